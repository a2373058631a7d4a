/*
 * Maps one frame's raw bytes to plot vectors, and maps values back. build() clears the Traces and
 * checks the header and the frame's length against the bytes. It then walks the samples once from
 * the ring start, filling keys, CH1 and CH2 values with their extremes, and logic levels.
 * rawSample undoes the analogue mapping, shownXyKeys rebuilds XY keys from shown raw samples, and
 * crossingCursorPositions turns a record's crossings into cursor x.
 */
#include "tracebuilder.h"

#include "scopeframecheck.h"

#include <cmath>

namespace TraceBuilder {
namespace {

// A high logic level stands 10 plus the size slider above the base line.
constexpr int logicHighOffset = 10;

// With the defaults, s = -128 gives 127 and s = 127 gives 382.
double xyKey(const Settings &settings, signed char ch1Sample)
{
    return settings.xyZeroKey + ch1Sample * settings.xyKeysPerRaw;
}

// Points into the Traces being built, so one loop writes a channel's values, raw extremes and y
// extremes.
struct AnalogTrace
{
    const signed char *samples = nullptr;
    double *values = nullptr;
    channela_t *record = nullptr;
    double *minY = nullptr;
    double *maxY = nullptr;
    double zeroLine = 0;

    // k is the place on screen, i the index in the block. The first sample seeds both extremes;
    // each later one can move only one of them.
    void add(int k, int i) const
    {
        const signed char s = samples[i];
        // s = 10 over a zero line at 640 gives 655.625.
        const double y = s * plotUnitsPerRaw + zeroLine;
        values[k] = y;
        if (k == 0) {
            record->min = record->max = s;
            *minY = *maxY = y;
        } else if (s < record->min) {
            record->min = s;
            *minY = y;
        } else if (s > record->max) {
            record->max = s;
            *maxY = y;
        }
    }
};

} // namespace

int logicBaseLine(int bit, int logicSize, int logicPosition, int plotYRange)
{
    // Channels stand logicSize + 20 apart: bit 2 with size 0, position 0 and range 1280 gives 680.
    return bit * (logicSize + 20) + logicPosition + plotYRange / 2;
}

signed char rawSample(double y, double zeroLine)
{
    const double raw = (y - zeroLine) / plotUnitsPerRaw;
    // Without this, qBound's comparisons would turn NaN into -128.
    if (std::isnan(raw))
        return 0;
    // Clamped before rounding: 655.625 over 640 gives 10, and a raw 300 gives 127.
    return static_cast<signed char>(std::lround(qBound(-128.0, raw, 127.0)));
}

bool build(const unsigned char *frame, int size, const Settings &settings, Traces *traces)
{
    // Cleared first, so a false return leaves invalid, empty traces.
    traces->valid = false;
    traces->header = frameconfig_t{};
    traces->sampleCount = 0;
    traces->ringStart = 0;
    traces->hasCh1 = traces->hasCh2 = traces->hasLogic = false;
    traces->ch1Record = traces->ch2Record = ScopeFrame::defaultRecord();
    traces->ch1MinY = traces->ch1MaxY = traces->ch2MinY = traces->ch2MaxY = 0;
    traces->ch1ShownSamples.clear();
    traces->ch2ShownSamples.clear();
    traces->keys.clear();
    traces->ch1.clear();
    traces->ch2.clear();
    for (int bit = 0; bit < logicChannels; ++bit) {
        traces->logicLevels[bit].clear();
        traces->logicBaselines[bit].clear();
    }
    if (!frame || size < int(ScopeFrame::headerSize))
        return false;

    const frameconfig_t header = ScopeFrame::readHeader(frame);
    const int n = header.samplesPerChannel;
    // A frame longer than the bytes would make the block offsets below read past them.
    if (!ScopeFrameCheck::layoutValid(header)
        || ScopeFrame::frameLength(std::size_t(n), header.channelMask) > std::size_t(size))
        return false;

    traces->valid = true;
    traces->header = header;
    traces->sampleCount = n;
    traces->hasCh1 = header.channelMask & ScopeFrame::maskCh1;
    traces->hasCh2 = header.channelMask & ScopeFrame::maskCh2;
    traces->hasLogic = header.channelMask & ScopeFrame::maskLogic;
    traces->ringStart = settings.rollMode ? header.startIndex : 0;

    const auto block = [&](std::size_t offset) {
        return reinterpret_cast<const signed char *>(frame + offset);
    };
    const signed char *ch1Samples = traces->hasCh1 ? block(ScopeFrame::ch1BlockOffset()) : nullptr;
    const unsigned char *logicBytes =
        traces->hasLogic ? frame + ScopeFrame::logicBlockOffset(n, header.channelMask) : nullptr;

    const int centre = settings.plotYRange / 2;
    const signed char *ch2Samples =
        traces->hasCh2 ? block(ScopeFrame::ch2BlockOffset(n, header.channelMask)) : nullptr;
    const bool xyKeys = settings.xyMode;
    // XY mode without CH1 leaves the keys empty, so nothing is drawn.
    if (!xyKeys || ch1Samples)
        traces->keys.resize(n);
    if (ch1Samples)
        traces->ch1.resize(n);
    if (ch2Samples)
        traces->ch2.resize(n);
    // Raw pointers, taken once the vectors are sized and detached, keep the
    // loop free of per-element detach checks.
    double *keys = traces->keys.isEmpty() ? nullptr : traces->keys.data();
    AnalogTrace ch1{ch1Samples, ch1Samples ? traces->ch1.data() : nullptr, &traces->ch1Record,
                    &traces->ch1MinY, &traces->ch1MaxY, double(settings.ch1Position + centre)};
    AnalogTrace ch2{ch2Samples, ch2Samples ? traces->ch2.data() : nullptr, &traces->ch2Record,
                    &traces->ch2MinY, &traces->ch2MaxY, double(settings.ch2Position + centre)};

    // Set and read only when the logic block is present.
    double high[logicChannels];
    double base[logicChannels];
    double *levels[logicChannels];
    if (logicBytes) {
        for (int bit = 0; bit < logicChannels; ++bit) {
            const int line = logicBaseLine(bit, settings.logicSize, settings.logicPosition,
                                           settings.plotYRange);
            base[bit] = line;
            high[bit] = line + logicHighOffset + settings.logicSize;
            traces->logicLevels[bit].resize(n);
            levels[bit] = traces->logicLevels[bit].data();
            traces->logicBaselines[bit].fill(line - 1, n);
        }
    }

    // The ring walk: with n = 4 and ringStart 2, k = 0..3 reads i = 2, 3, 0, 1.
    int i = traces->ringStart;
    for (int k = 0; k < n; ++k, ++i) {
        if (i == n)
            i = 0;
        if (keys)
            keys[k] = xyKeys ? xyKey(settings, ch1Samples[i]) : 2 * k;
        if (ch1.samples)
            ch1.add(k, i);
        if (ch2.samples)
            ch2.add(k, i);
        if (logicBytes) {
            // Bit b of each logic byte is channel b.
            const unsigned char bits = logicBytes[i];
            for (int bit = 0; bit < logicChannels; ++bit)
                levels[bit][k] = (bits >> bit) & 1 ? high[bit] : base[bit];
        }
    }
    return true;
}

void shownXyKeys(const Settings &settings, Traces *traces)
{
    // CH1 of 100 and CH2 of 80 samples give 80 keys.
    const std::size_t count = qMin(traces->ch1ShownSamples.size(), traces->ch2ShownSamples.size());
    traces->keys.resize(int(count));
    for (std::size_t k = 0; k < count; ++k)
        traces->keys[int(k)] = xyKey(settings, traces->ch1ShownSamples[k]);
}

bool crossingCursorPositions(const channela_t &record, int ringStart, int sampleCount, int rangeMin,
                             int rangeMax, int *positionA, int *positionB)
{
    if (record.period == 0 || sampleCount <= 0)
        return false;
    const auto onScreen = [&](int crossing) {
        // In roll mode crossing c moves to (c - ringStart + n) mod n: n 100, ringStart 30 and c 10
        // give 80, so x is 160.
        return ringStart > 0 ? (crossing - ringStart + sampleCount) % sampleCount : crossing;
    };
    int a = 2 * onScreen(record.firstCrossing);
    int b = 2 * onScreen(record.secondCrossing);
    const int low = qMin(a, b);
    const int high = qMax(a, b);
    // A pair that fits shifts whole: range 0..198 with a 190 and b 210 shifts by -12, to 178 and
    // 198.
    if (high - low <= rangeMax - rangeMin) {
        const int shift = low < rangeMin ? rangeMin - low : high > rangeMax ? rangeMax - high : 0;
        a += shift;
        b += shift;
    }
    *positionA = a;
    *positionB = b;
    return true;
}

} // namespace TraceBuilder
