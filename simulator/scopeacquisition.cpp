/*
 * Simulates the oscilloscope's capture loop, one frame per acquire() call. Each call either finds
 * a trigger and fills a linear block around it, or in roll mode appends fresh samples to ring
 * buffers. Samples come from the SignalSource; the frame gets a header, the sample blocks and two
 * channel measurement records. m_time is the signal time the next capture starts from. When paced,
 * m_time follows wall time through m_originUs, which start() sets; force() makes the next call
 * skip the trigger and roll paths. Callers run acquire() at nextAttemptUs(), which each call
 * reschedules.
 */
#include "scopeacquisition.h"

#include "channelmeasurement.h"
#include "scopeframe.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int64_t kMinFrameIntervalUs = 2000;   // at most 500 frames a second
constexpr int64_t kRollIntervalUs = 40000;      // roll updates at most 25 times a second
constexpr int64_t kUnpacedRetryUs = 5000;       // next look for a trigger when unpaced
}

ScopeAcquisition::ScopeAcquisition(const InstrumentConfig &config, const SignalSource &source)
    : m_config(config), m_signals(source)
{
}

// Clears run state and signal time; m_lastTrigger far in the past keeps the first hold-off from
// delaying any search, and m_rollTimeBase -1 makes the next roll frame rebuild its rings.
// m_originUs and m_nextAttemptUs are left as they are.
void ScopeAcquisition::reset()
{
    m_running = false;
    m_singleDone = false;
    m_forcePending = false;
    m_frameNumber = 0;
    m_time = 0;
    m_lastFrameTime = 0;
    m_lastTrigger = -1e9;
    m_rollTimeBase = -1;
}

void ScopeAcquisition::start(int64_t nowUs)
{
    if (!m_running) {
        // Only on a stopped-to-running change: the origin is placed so nowUs maps to the current
        // m_time, keeping signal time continuous across a stop. E.g. m_time 0.5 s at nowUs
        // 10,000,000 gives origin 9,500,000. The roll rings are discarded too.
        m_originUs = nowUs - int64_t(m_time * 1e6);
        resetRing();
    }
    m_running = true;
    m_singleDone = false;
    // The first attempt is due at once, and a restart re-arms a finished single shot.
    m_nextAttemptUs = nowUs;
}

void ScopeAcquisition::stop()
{
    m_running = false;
}

void ScopeAcquisition::force(int64_t nowUs)
{
    // The next acquire() sees the flag, clears it and builds one untriggered linear frame whatever
    // the trigger type or roll mode.
    m_forcePending = true;
    m_nextAttemptUs = nowUs;
}

bool ScopeAcquisition::active() const
{
    // A single shot that has triggered produces nothing more until start() clears m_singleDone,
    // but a pending force still counts as active.
    return m_forcePending || (m_running && !(m_singleDone && m_config.triggerType() == TRIGGER_SINGLE));
}

double ScopeAcquisition::frameInterval() const
{
    // Roll mode updates every 40 ms, or every sample period if that is longer. Otherwise one frame
    // takes the time of its whole record, at least 2 ms; e.g. 1000 samples at 10 µs give 10 ms.
    const double dt = SignalSource::samplePeriod(m_config.timeBase());
    if (m_config.rollMode())
        return std::max(kRollIntervalUs / 1e6, dt);
    return std::max(kMinFrameIntervalUs / 1e6, m_config.samplesPerChannel() * dt);
}

int ScopeAcquisition::triggerValue(double t) const
{
    const int source = m_config.triggerSource();
    // For a logic source the sample index nearest t selects the logic byte, and bit (source -
    // SOURCE_LOGIC0) gives 0 or 1.
    if (source >= SOURCE_LOGIC0 && source < SOURCE_EXT) {
        const double dt = SignalSource::samplePeriod(m_config.timeBase());
        const uint8_t bits = m_signals.logicByte(std::llround(t / dt));
        return (bits >> (source - SOURCE_LOGIC0)) & 1;
    }
    // EXT and the Schmitt input carry the generator output, like CH1.
    return m_signals.sampleAt(source == SOURCE_CH2 ? 1 : 0, t);
}

bool ScopeAcquisition::triggerCondition(int previous, int current) const
{
    const int source = m_config.triggerSource();
    const bool logic = source >= SOURCE_LOGIC0 && source < SOURCE_EXT;
    // A logic input triggers on its change, at the middle of 0 and 1.
    const double level = logic ? 0.5 : m_config.triggerLevel();
    // A crossing needs the previous value strictly on one side and the current at or past the
    // level, so a signal resting on the level does not fire on every sample.
    const bool rising = previous < level && current >= level;
    const bool falling = previous > level && current <= level;
    switch (m_config.triggerMode()) {
    case TRIGGER_FALLING_EDGE:
    case TRIGGER_NEGATIVE_SLOPE:
        return falling;
    case TRIGGER_DUAL_EDGE:
        return rising || falling;
    case TRIGGER_WINDOW: {
        if (logic)
            return rising;
        // The window limits are sorted, so swapped limits still work; the condition fires when the
        // value leaves [low, high] in either direction.
        const int low = std::min(m_config.windowLow(), m_config.windowHigh());
        const int high = std::max(m_config.windowLow(), m_config.windowHigh());
        const bool wasInside = previous >= low && previous <= high;
        const bool isInside = current >= low && current <= high;
        return wasInside && !isInside;
    }
    default:
        // Every other mode, the rising-edge one included, uses a rising crossing.
        return rising;
    }
}

double ScopeAcquisition::findTrigger(double from, double span) const
{
    const double dt = SignalSource::samplePeriod(m_config.timeBase());
    // Steps from `from` one sample period at a time, at least one step, and returns the first
    // sample time where the condition turns true; e.g. a 1 ms span at 10 µs checks 100 samples.
    const long steps = std::max(1L, std::lround(span / dt));
    int previous = triggerValue(from);
    for (long k = 1; k <= steps; ++k) {
        const double t = from + k * dt;
        const int current = triggerValue(t);
        if (triggerCondition(previous, current))
            return t;
        previous = current;
    }
    return -1;
}

void ScopeAcquisition::fillLinear(double startTime)
{
    const int n = m_config.samplesPerChannel();
    const double dt = SignalSource::samplePeriod(m_config.timeBase());
    for (int channel = 0; channel < 2; ++channel) {
        m_analog[channel].resize(n);
        for (int k = 0; k < n; ++k)
            m_analog[channel][k] = m_signals.sampleAt(channel, startTime + k * dt);
    }
    m_logic.resize(n);
    // Logic bytes are indexed by absolute sample number, the same numbering triggerValue and
    // fillRoll use, so logic data line up with the trigger search.
    const int64_t first = std::llround(startTime / dt);
    for (int k = 0; k < n; ++k)
        m_logic[k] = m_signals.logicByte(first + k);
}

void ScopeAcquisition::resetRing()
{
    // -1 never equals a real time base, so the next fillRoll() rebuilds the rings from zero.
    m_rollTimeBase = -1;
}

void ScopeAcquisition::fillRoll(double untilTime)
{
    const int n = m_config.samplesPerChannel();
    const double dt = SignalSource::samplePeriod(m_config.timeBase());
    // The rings are rebuilt when the time base or sample count changes. m_rollTime is set one
    // sample before untilTime, so the first pass writes exactly one sample and the rest of the
    // ring stays zero.
    if (m_rollTimeBase != m_config.timeBase() || m_rollSamples != n) {
        m_rollTimeBase = m_config.timeBase();
        m_rollSamples = n;
        m_rollWrite = 0;
        m_rollTime = untilTime - dt;
        for (auto &block : m_analog)
            block.assign(n, 0);
        m_logic.assign(n, 0);
    }
    // The number of samples owed since the newest written one, at least 1 and at most one full
    // ring. E.g. dt 1 ms and 40 ms elapsed give 40; a gap longer than the ring rewrites it once.
    const long fresh = std::clamp(std::lround((untilTime - m_rollTime) / dt), 1L, long(n));
    for (long i = 0; i < fresh; ++i) {
        m_rollTime += dt;
        for (int channel = 0; channel < 2; ++channel)
            m_analog[channel][m_rollWrite] = m_signals.sampleAt(channel, m_rollTime);
        m_logic[m_rollWrite] = m_signals.logicByte(std::llround(m_rollTime / dt));
        // After the loop m_rollWrite points one past the newest sample, which is the oldest. It is
        // sent as the frame's startIndex.
        m_rollWrite = (m_rollWrite + 1) % n;
    }
}

bool ScopeAcquisition::acquire(int64_t nowUs, std::vector<uint8_t> *frame)
{
    const double interval = frameInterval();
    const int n = m_config.samplesPerChannel();
    const double dt = SignalSource::samplePeriod(m_config.timeBase());
    const double span = n * dt;
    if (m_paced) {
        // The frame covers the time just passed.
        m_time = std::max(m_time, (nowUs - m_originUs) / 1e6 - span);
    }

    // The force is consumed here, so one force() yields exactly one frame.
    const bool forced = m_forcePending;
    m_forcePending = false;
    // Paced: the next try comes one frame interval later. Unpaced: a delivered frame allows the
    // next try at once, and a missed trigger waits kUnpacedRetryUs.
    auto schedule = [&](bool delivered) {
        if (m_paced)
            m_nextAttemptUs = nowUs + int64_t(interval * 1e6);
        else
            m_nextAttemptUs = delivered ? nowUs : nowUs + kUnpacedRetryUs;
    };

    if (m_config.rollMode() && !forced) {
        // Unpaced roll advances by an eighth of the ring per call, at least one sample; e.g. 1000
        // samples give 125.
        fillRoll(m_paced ? (nowUs - m_originUs) / 1e6 : m_rollTime + std::max(1, n / 8) * dt);
        m_time = m_rollTime;
        *frame = buildFrame(uint16_t(m_rollWrite));
        schedule(true);
        return true;
    }

    Capture capture = Capture::Free;
    double start = m_time;
    const uint8_t type = m_config.triggerType();
    if (!forced && type != TRIGGER_FREE) {
        // The earliest trigger time whose pre-trigger part (n - samplesAfterTrigger samples) still
        // starts at or after m_time, pushed later until the hold-off after the last trigger has
        // passed.
        const double searchFrom = std::max(m_time + (n - m_config.samplesAfterTrigger()) * dt,
                                           m_lastTrigger + m_config.holdOffSeconds());
        // The search covers at least one frame span or one frame interval, whichever is longer.
        const double trigger = findTrigger(searchFrom, std::max(span, interval));
        if (trigger >= 0) {
            capture = Capture::Triggered;
            // The frame starts so the trigger falls n - samplesAfterTrigger samples in. E.g. n
            // 1000 with 600 after places the trigger at sample 400.
            start = trigger - (n - m_config.samplesAfterTrigger()) * dt;
            m_lastTrigger = trigger;
        } else {
            // With no trigger, m_time moves on so the next search starts where this one ended,
            // since the next searchFrom adds the same pre-trigger offset back.
            m_time = searchFrom + std::max(span, interval) - (n - m_config.samplesAfterTrigger()) * dt;
            // Auto trigger sends a free frame once the signal time since the last frame reaches
            // the time-out; any other type waits for a trigger.
            const bool autoDue = type == TRIGGER_AUTO && m_time - m_lastFrameTime >= m_config.autoTimeoutSeconds();
            if (!autoDue) {
                schedule(false);
                return false;
            }
            start = m_time;
        }
    }

    fillLinear(start);
    // m_time moves past this frame, and m_lastFrameTime restarts the auto time-out.
    m_time = start + span;
    m_lastFrameTime = m_time;
    // Only a triggered frame ends a single shot; forced and auto frames leave it armed.
    if (capture == Capture::Triggered && type == TRIGGER_SINGLE)
        m_singleDone = true;
    *frame = buildFrame(0);
    schedule(true);
    return true;
}

std::vector<uint8_t> ScopeAcquisition::buildFrame(uint16_t startIndex)
{
    const int n = m_config.samplesPerChannel();
    const uint8_t mask = m_config.channelMask();
    // The buffer is sized by ScopeFrame for this sample count and mask, and zero filled, so blocks
    // the mask leaves out take no room.
    std::vector<uint8_t> bytes(ScopeFrame::frameLength(n, mask), 0);

    frameconfig_t header{};
    header.frameType = ScopeFrame::frameTag;
    header.frameNumber = m_frameNumber++;
    header.channelMask = mask;
    // analogMask keeps only the CH1 and CH2 bits of the channel mask.
    header.analogMask = mask & (ScopeFrame::maskCh1 | ScopeFrame::maskCh2);
    header.samplesPerChannel = uint16_t(n);
    header.timeBase = uint8_t(m_config.timeBase());
    header.startIndex = startIndex;
    ScopeFrame::writeHeader(header, bytes.data());

    if (mask & ScopeFrame::maskCh1)
        std::copy(m_analog[0].begin(), m_analog[0].end(), bytes.begin() + ScopeFrame::ch1BlockOffset());
    if (mask & ScopeFrame::maskCh2)
        std::copy(m_analog[1].begin(), m_analog[1].end(), bytes.begin() + ScopeFrame::ch2BlockOffset(n, mask));
    if (mask & ScopeFrame::maskLogic)
        std::copy(m_logic.begin(), m_logic.end(), bytes.begin() + ScopeFrame::logicBlockOffset(n, mask));

    // Both measurement records are written every frame, whatever the mask, from the sample blocks
    // last filled; in roll mode that is the ring in its stored order.
    for (int channel = 0; channel < 2; ++channel) {
        const channela_t record = ChannelMeasurement::measure(m_analog[channel], m_config.channelControl(channel),
                                                              uint8_t(m_config.channelGain(channel)),
                                                              uint8_t(m_config.timeBase()));
        ScopeFrame::writeRecord(record, bytes.data() + ScopeFrame::ch1RecordOffset(n, mask)
                                            + channel * ScopeFrame::recordSize);
    }
    return bytes;
}
