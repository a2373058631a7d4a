/*
 * Fills each channel's measurement record of a parsed frame, either copied from the frame as the
 * device measured it or computed here from the frame's sample blocks, and converts a record into
 * readings in volts and hertz. measureShown measures the traces as plotted instead: it turns drawn
 * values back into raw samples around the zero line, sets min and max, and runs the same software
 * measurement on them, taking gain and time base from the shown scale.
 */
#include "framemeasurement.h"

#include "scopevalues.h"
#include "softwaremeasurement.h"

#include <limits>
#include <vector>

namespace FrameMeasurement {
namespace {

// Period, crossings, mean and RMS of raw samples whose extremes the record holds.
void measureRaw(const signed char *samples, int count, channela_t *record)
{
    mmzeros_t zeros{};
    record->period = SoftwareMeasurement::scopeGetMeasureFrequency(
        samples, static_cast<unsigned short>(count), record->min, record->max, &zeros);
    record->firstCrossing = zeros.first;
    record->secondCrossing = zeros.second;
    short average = 0;
    short rms = 0;
    // Mean and RMS use the crossings the period measurement just found, so this call must follow
    // it.
    SoftwareMeasurement::scopeGetAverRMS(samples, &zeros, &average, &rms);
    record->average = average;
    record->rms = rms;
}

void measureSamples(const unsigned char *block, int count, const unsigned char *frameRecord,
                    channela_t *record)
{
    measureRaw(reinterpret_cast<const signed char *>(block), count, record);
    ScopeFrame::readRecordSettings(record, frameRecord);
}

void measureShownChannel(const QVector<double> &values, int keys, const ShownScale &scale, channela_t *record,
                         double *minY, double *maxY, std::vector<signed char> *shownSamples)
{
    // Capped at 65535 because the period measurement takes an unsigned short count, and at the key
    // count so values beyond the plot's x axis are ignored.
    const int count = qMin(qMin(values.size(), keys), int(std::numeric_limits<unsigned short>::max()));
    std::vector<signed char> &samples = *shownSamples;
    samples.assign(std::size_t(count), 0);
    // An empty trace reads as a flat one on its zero line.
    record->min = record->max = 0;
    *minY = *maxY = scale.zeroLine;
    for (int i = 0; i < count; ++i) {
        const double y = values.at(i);
        const signed char s = TraceBuilder::rawSample(y, scale.zeroLine);
        samples[std::size_t(i)] = s;
        // The first sample seeds both extremes, so later ones only widen them.
        if (i == 0) {
            record->min = record->max = s;
            *minY = *maxY = y;
            continue;
        }
        record->min = qMin(record->min, s);
        record->max = qMax(record->max, s);
        if (y < *minY)
            *minY = y;
        if (y > *maxY)
            *maxY = y;
    }
    measureRaw(samples.data(), count, record);
    // Gain and time base come from the shown scale, so readings() converts at the scale the trace
    // is drawn with.
    record->gain = static_cast<uint8_t>(scale.gain);
    record->timeBase = static_cast<uint8_t>(scale.timeBase);
}

} // namespace

void measure(const unsigned char *frame, bool measuredOnDevice, TraceBuilder::Traces *traces)
{
    if (!traces->valid)
        return;
    const std::size_t n = traces->sampleCount;
    const uint8_t mask = traces->header.channelMask;
    // Both records are located even for an absent channel; their offsets depend on the sample
    // count and on which channels the mask marks present.
    const unsigned char *ch1Record = frame + ScopeFrame::ch1RecordOffset(n, mask);
    const unsigned char *ch2Record = frame + ScopeFrame::ch2RecordOffset(n, mask);
    // A device-measured frame already carries both records, so they are copied whole and nothing
    // is computed.
    if (measuredOnDevice) {
        traces->ch1Record = ScopeFrame::readRecord(ch1Record);
        traces->ch2Record = ScopeFrame::readRecord(ch2Record);
        return;
    }
    if (traces->hasCh1)
        measureSamples(frame + ScopeFrame::ch1BlockOffset(), int(n), ch1Record, &traces->ch1Record);
    if (traces->hasCh2)
        measureSamples(frame + ScopeFrame::ch2BlockOffset(n, mask), int(n), ch2Record,
                       &traces->ch2Record);
}

void measureShown(const ShownScale &ch1, const ShownScale &ch2, TraceBuilder::Traces *traces)
{
    // Each channel is limited by the key count, the same span as the plot's x axis.
    if (traces->hasCh1)
        measureShownChannel(traces->ch1, traces->keys.size(), ch1, &traces->ch1Record, &traces->ch1MinY,
                            &traces->ch1MaxY, &traces->ch1ShownSamples);
    if (traces->hasCh2)
        measureShownChannel(traces->ch2, traces->keys.size(), ch2, &traces->ch2Record, &traces->ch2MinY,
                            &traces->ch2MaxY, &traces->ch2ShownSamples);
}

Readings readings(const channela_t &record)
{
    using namespace ScopeValues;
    Readings values;
    values.vpp = int8ToVolt_f(record.gain, record.max, record.min);
    values.max = int8ToVolt_f(record.gain, record.max);
    values.min = int8ToVolt_f(record.gain, record.min);
    values.rms = int16ToVolt_f(record.gain, record.rms);
    values.average = int16ToVolt_f(record.gain, record.average);
    // A period with its top bit set is no measurement; read as a signed
    // number it would still convert to a plausible frequency.
    values.frequency = record.period <= 0 ? std::numeric_limits<double>::quiet_NaN()
                                          : samplex100ToFrequency_f(record.period, record.timeBase);
    return values;
}

} // namespace FrameMeasurement
