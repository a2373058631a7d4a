/*
 * Exercises the scope frame drawing pipeline under Qt Test. makeFrame lays out a raw frame whose
 * samples come from closed formulas, TraceBuilder::build turns it into plot-unit traces, and
 * FrameMeasurement fills each channel's record either from the device's record or from the built
 * samples. Further slots check the helpers that work on built traces: the crossing cursors, the
 * fading FrameHistory, PersistenceShade, PersistenceGrid and TraceReferences. The persistence
 * tests share one rule: painting only a grid's changes onto a running image must give the same
 * pixels as painting a copy of the whole grid from scratch.
 */
#include "testmain.h"
#include "framehistory.h"
#include "framemeasurement.h"
#include "persistencegrid.h"
#include "pointmark.h"
#include "persistenceshade.h"
#include "scopeframecheck.h"
#include "tracebuilder.h"
#include "tracereferences.h"

#include <QRandomGenerator>

#include <cmath>

// Lets PersistenceGrid::Join be stored in QTest data columns and fetched with QFETCH, as
// persistenceGrid_data needs.
Q_DECLARE_METATYPE(PersistenceGrid::Join)

namespace {

// Recognisable samples: CH1 a ramp, CH2 a falling ramp, logic the index.
signed char ch1Sample(int i) { return static_cast<signed char>(i % 200 - 100); }
// Counts down from 50 to -49 over each 100 samples, so a block of 256 or more holds every value
// -49..50, with 50 at index 0.
signed char ch2Sample(int i) { return static_cast<signed char>(50 - i % 100); }
// Truncated to a byte, so the pattern repeats every 256 samples and bit b of sample i is bit b of
// (7 * i) mod 256.
unsigned char logicByte(int i) { return static_cast<unsigned char>(i * 7); }

// Owns a frame's bytes and hands them out as the unsigned pointer and int size that
// TraceBuilder::build and FrameMeasurement::measure take.
struct Frame
{
    QByteArray bytes;
    const unsigned char *data() const { return reinterpret_cast<const unsigned char *>(bytes.constData()); }
    int size() const { return bytes.size(); }
};

// The frame holds blocks * 256 samples per present channel. The header carries frame type 'A', the
// mask, the count, time base 7 and the start index. Then each block whose mask bit is set (1 CH1,
// 2 CH2, 4 logic) is filled from the sample formulas, at the offsets ScopeFrame gives for that
// count and mask.
Frame makeFrame(uint8_t mask, int blocks, uint16_t start = 0)
{
    const int n = blocks * 256;
    Frame frame;
    // Zero-filled, so every byte that neither writeHeader nor the loop writes stays zero.
    frame.bytes = QByteArray(int(ScopeFrame::frameLength(std::size_t(n), mask)), '\0');
    auto *bytes = reinterpret_cast<unsigned char *>(frame.bytes.data());
    frameconfig_t header{};
    header.frameType = 'A';
    header.channelMask = mask;
    header.samplesPerChannel = uint16_t(n);
    header.timeBase = 7;
    header.startIndex = start;
    ScopeFrame::writeHeader(header, bytes);
    // The CH2 and logic offsets are asked of ScopeFrame with both n and the mask, since the bytes
    // before them depend on both.
    for (int i = 0; i < n; ++i) {
        if (mask & 1)
            bytes[ScopeFrame::ch1BlockOffset() + i] = uint8_t(ch1Sample(i));
        if (mask & 2)
            bytes[ScopeFrame::ch2BlockOffset(n, mask) + i] = uint8_t(ch2Sample(i));
        if (mask & 4)
            bytes[ScopeFrame::logicBlockOffset(n, mask) + i] = logicByte(i);
    }
    return frame;
}

// A different position for each trace, so a swapped or missing offset shows: CH1 raised by 200,
// CH2 lowered by 100, logic 600 below, each logic level 30 high.
TraceBuilder::Settings settings()
{
    TraceBuilder::Settings s;
    s.ch1Position = 200;
    s.ch2Position = -100;
    s.logicPosition = -600;
    s.logicSize = 30;
    return s;
}

// The expected plot y of an analog sample is 1.5625 plot units per raw unit above a zero line at
// 640 + position. For -100 on CH1 at 200 that gives -156.25 + 200 + 640 = 683.75.
double analogY(signed char s, int position) { return 1.5625 * s + position + 640; }

// Builds into a freshly made Traces, the baseline that reusedTracesMatchFreshOnes compares a
// reused one against.
TraceBuilder::Traces built(const unsigned char *frame, int size, const TraceBuilder::Settings &s)
{
    TraceBuilder::Traces traces;
    TraceBuilder::build(frame, size, s, &traces);
    return traces;
}

// The whole picture of what a grid gathered painted afresh, the grid left
// with its changes still to paint.
QImage paintedAfreshFrom(const PersistenceGrid &grid, const QSize &size, const PersistenceGrid::Mapping &mapping,
                         const QVector<PersistenceGrid::Look> &looks)
{
    // Painting a copy leaves the caller's grid with its pending changes, so the test can still
    // call paintChanges on the grid itself afterwards.
    PersistenceGrid copy = grid;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    copy.paint(&image, mapping, looks);
    return image;
}

} // namespace

// Each private slot is one QTest case; a slot with a _data twin runs once for each row added
// there.
class TestTraceBuilder : public QObject
{
    Q_OBJECT
private slots:
    void layouts_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("blocks");
        // Eight masks times three block counts cover every mix of CH1, CH2 and logic, including
        // none, at 256, 768 and 3840 samples.
        for (int mask = 0; mask <= 7; ++mask)
            for (int blocks : {1, 3, 15})
                QTest::addRow("mask %d, %d blocks", mask, blocks) << mask << blocks;
    }
    void layouts()
    {
        QFETCH(int, mask);
        QFETCH(int, blocks);
        const Frame frame = makeFrame(uint8_t(mask), blocks);
        const TraceBuilder::Traces traces = built(frame.data(), frame.size(), settings());
        const int n = blocks * 256;
        // Even with mask 0 the frame is valid and carries its keys; only the traces of absent
        // blocks are empty.
        QVERIFY(traces.valid);
        QCOMPARE(traces.sampleCount, n);
        QCOMPARE(traces.keys.size(), n);
        QCOMPARE(traces.ch1.size(), mask & 1 ? n : 0);
        QCOMPARE(traces.ch2.size(), mask & 2 ? n : 0);
        for (int bit = 0; bit < 8; ++bit) {
            QCOMPARE(traces.logicLevels[bit].size(), mask & 4 ? n : 0);
            QCOMPARE(traces.logicBaselines[bit].size(), mask & 4 ? n : 0);
        }
        // The first, second, block-edge, middle and last samples are checked, so a stride or
        // offset error in any block shows.
        for (int k : {0, 1, 255, n / 2 + 3, n - 1}) {
            // Keys advance 2 plot units per sample whatever blocks are present, so k = 255 sits at
            // 510.
            QCOMPARE(traces.keys[k], 2.0 * k);
            if (mask & 1)
                QCOMPARE(traces.ch1[k], analogY(ch1Sample(k), 200));
            if (mask & 2)
                QCOMPARE(traces.ch2[k], analogY(ch2Sample(k), -100));
            if (mask & 4) {
                for (int bit = 0; bit < 8; ++bit) {
                    // Base lines 50 apart (size 30 + 20) from 640 - 600; a set bit 10 + 30 above.
                    const double line = bit * 50 + 40;
                    const bool set = (logicByte(k) >> bit) & 1;
                    // For example, sample 1 has logic byte 7, with bits 0..2 set. Bit 1 then
                    // stands at 90 + 40 = 130, while bit 3 stays on its line at 190.
                    QCOMPARE(traces.logicLevels[bit][k], set ? line + 40 : line);
                    // The base line is drawn one unit below the low level of its bit.
                    QCOMPARE(traces.logicBaselines[bit][k], line - 1);
                }
            }
        }
    }

    // One Traces is filled frame after frame: nothing of an earlier frame
    // may survive into a later one, and copies taken from it stay as they were.
    void reusedTracesMatchFreshOnes()
    {
        // Roll mode is on and the frames' start indexes differ (33, 0, 0, 0, 5), so a rotation
        // left over from an earlier frame would show.
        TraceBuilder::Settings roll = settings();
        roll.rollMode = true;
        const Frame all = makeFrame(7, 15, 33);
        const Frame logicOnly = makeFrame(4, 1);
        const Frame ch2Only = makeFrame(2, 3, 5);
        // One header byte is altered so that build refuses this frame. The reused Traces must then
        // match a fresh failed build rather than keep the previous frame.
        Frame lying = makeFrame(1, 1);
        lying.bytes[6] = 2;
        TraceBuilder::Traces reused;
        QVector<double> keptCh1;
        // The order puts each kind of trace first present, then absent in the next frame: full,
        // logic only, full again, the refused frame, then CH2 only.
        for (const Frame *frame :
             std::initializer_list<const Frame *>{&all, &logicOnly, &all, &lying, &ch2Only}) {
            // build returns whether the frame was accepted, and only the altered frame is refused.
            QCOMPARE(TraceBuilder::build(frame->data(), frame->size(), roll, &reused),
                     frame != &lying);
            const TraceBuilder::Traces fresh = built(frame->data(), frame->size(), roll);
            QCOMPARE(reused.valid, fresh.valid);
            QCOMPARE(reused.sampleCount, fresh.sampleCount);
            QCOMPARE(reused.ringStart, fresh.ringStart);
            QCOMPARE(reused.hasCh1, fresh.hasCh1);
            QCOMPARE(reused.hasCh2, fresh.hasCh2);
            QCOMPARE(reused.hasLogic, fresh.hasLogic);
            QCOMPARE(reused.keys, fresh.keys);
            QCOMPARE(reused.ch1, fresh.ch1);
            QCOMPARE(reused.ch2, fresh.ch2);
            QCOMPARE(reused.logicLevels, fresh.logicLevels);
            QCOMPARE(reused.logicBaselines, fresh.logicBaselines);
            // The records are compared byte for byte over their first 18 bytes, so any field left
            // over from an earlier frame fails the check.
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(&reused.ch1Record), 18),
                     QByteArray(reinterpret_cast<const char *>(&fresh.ch1Record), 18));
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(&reused.ch2Record), 18),
                     QByteArray(reinterpret_cast<const char *>(&fresh.ch2Record), 18));
            QCOMPARE(reused.ch2MaxY, fresh.ch2MaxY);
            // Taken after the first full frame. The later builds into reused must leave this copy
            // as it was, which the check after the loop confirms.
            if (frame == &all)
                keptCh1 = reused.ch1;
        }
        QCOMPARE(keptCh1, built(all.data(), all.size(), roll).ch1);
    }

    void extremesOfTheBlock()
    {
        // Mask 3 with 768 samples: CH1 runs through all of -100..99 and CH2 through all of
        // -49..50, so the record extremes are the formulas' ends.
        const Frame frame = makeFrame(3, 3);
        const TraceBuilder::Traces traces = built(frame.data(), frame.size(), settings());
        QCOMPARE(int(traces.ch1Record.min), -100);
        QCOMPARE(int(traces.ch1Record.max), 99);
        // The plot extremes follow analogY. -100 on CH1 gives -156.25 + 840 = 683.75, and 99 gives
        // 154.6875 + 840 = 994.6875.
        QCOMPARE(traces.ch1MinY, analogY(-100, 200));
        QCOMPARE(traces.ch1MaxY, analogY(99, 200));
        QCOMPARE(int(traces.ch2Record.min), -49);
        QCOMPARE(int(traces.ch2Record.max), 50);
        // For CH2 the maximum 50 gives 78.125 + 640 - 100 = 618.125.
        QCOMPARE(traces.ch2MaxY, analogY(50, -100));
        // The rest of the working records are the defaults.
        QCOMPARE(int(traces.ch1Record.firstCrossing), 64);
        QCOMPARE(int(traces.ch1Record.timeBase), 1);
    }

    void rollModeStartsAtTheRingStart_data()
    {
        QTest::addColumn<bool>("roll");
        QTest::addColumn<int>("firstSample");
        // The frame's start index is 100. The roll row expects the ring to start there, while
        // without roll mode the start index is ignored and the ring starts at 0.
        QTest::newRow("roll mode") << true << 100;
        QTest::newRow("roll mode off") << false << 0;
    }
    void rollModeStartsAtTheRingStart()
    {
        QFETCH(bool, roll);
        QFETCH(int, firstSample);
        const Frame frame = makeFrame(5, 1, 100);
        TraceBuilder::Settings s = settings();
        s.rollMode = roll;
        const TraceBuilder::Traces traces = built(frame.data(), frame.size(), s);
        QCOMPARE(traces.ringStart, firstSample);
        // When rolling, k = 155 is the last sample before the wrap (sample 255) and k = 156 the
        // first after it (sample 0).
        for (int k : {0, 155, 156, 255}) {
            const int sample = (firstSample + k) % 256;
            QCOMPARE(traces.keys[k], 2.0 * k);
            QCOMPARE(traces.ch1[k], analogY(ch1Sample(sample), 200));
            // Logic bit 0 lies on its line at 40 and rises by 40 to 80 when set.
            QCOMPARE(traces.logicLevels[0][k], logicByte(sample) & 1 ? 80.0 : 40.0);
        }
    }

    void xyModeDrawsAgainstCh1_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("roll");
        QTest::newRow("both channels") << 3 << 0 << false;
        // Ring start 17 with roll mode: keys and CH2 follow the rotated order, so k = 255 reads
        // sample (17 + 255) % 256 = 16.
        QTest::newRow("both channels, rolling") << 3 << 17 << true;
        QTest::newRow("no CH1") << 2 << 0 << false;
    }
    void xyModeDrawsAgainstCh1()
    {
        QFETCH(int, mask);
        QFETCH(int, start);
        QFETCH(bool, roll);
        const Frame frame = makeFrame(uint8_t(mask), 1, uint16_t(start));
        TraceBuilder::Settings s = settings();
        s.xyMode = true;
        s.rollMode = roll;
        const TraceBuilder::Traces traces = built(frame.data(), frame.size(), s);
        if (!(mask & 1)) {
            // Nothing to draw against: no keys rather than bytes of another block.
            QVERIFY(traces.keys.isEmpty());
            return;
        }
        QCOMPARE(traces.keys.size(), 256);
        for (int k : {0, 99, 255}) {
            const int sample = (start + k) % 256;
            // In XY mode the key is the raw CH1 sample plus 255 in place of the sample index, so
            // sample 0 gives -100 + 255 = 155.
            QCOMPARE(traces.keys[k], ch1Sample(sample) + 255.0);
            // CH2 keeps the analog mapping and is taken from the same rotated sample as its key.
            QCOMPARE(traces.ch2[k], analogY(ch2Sample(sample), -100));
        }
    }

    void unreadableHeadersDrawNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("size");
        Frame good = makeFrame(7, 1);
        // Copies the good frame and overwrites bytes at one offset, so each patched row differs
        // from a valid frame in one place only.
        auto patch = [&](int offset, QByteArray value) {
            QByteArray bytes = good.bytes;
            bytes.replace(offset, value.size(), value);
            return bytes;
        };
        QTest::newRow("more samples than the buffer") << patch(5, QByteArray("\x00\xff", 2)) << good.size();
        QTest::newRow("no samples") << patch(5, QByteArray("\x00\x00", 2)) << good.size();
        QTest::newRow("ring start beyond the block") << patch(8, QByteArray("\x00\x01", 2)) << good.size();
        QTest::newRow("unknown block bit") << patch(3, QByteArray("\x0f", 1)) << good.size();
        // The bytes are whole, but the size passed is one short of what the header announces.
        QTest::newRow("frame longer than the bytes") << good.bytes << good.size() - 1;
        // Nine bytes are fewer than a header, so build must give up before reading one.
        QTest::newRow("not even a header") << good.bytes << 9;
    }
    void unreadableHeadersDrawNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, size);
        const TraceBuilder::Traces traces = built(reinterpret_cast<const unsigned char *>(bytes.constData()),
                                                size, settings());
        // Every rejection leaves valid false and every trace empty, with no partial output.
        QVERIFY(!traces.valid);
        QVERIFY(traces.keys.isEmpty() && traces.ch1.isEmpty() && traces.ch2.isEmpty());
        QVERIFY(traces.logicLevels[0].isEmpty());
    }

    void emptyCacheDrawsFlatTraces()
    {
        // A zeroed buffer of ScopeFrame::bufferSize bytes under a header from
        // ScopeFrameCheck::emptyHeader.
        QByteArray cache(int(ScopeFrame::bufferSize), '\0');
        auto *bytes = reinterpret_cast<unsigned char *>(cache.data());
        ScopeFrame::writeHeader(ScopeFrameCheck::emptyHeader(true, false, true, 2, 8), bytes);
        const TraceBuilder::Traces traces = built(bytes, cache.size(), settings());
        QVERIFY(traces.valid);
        // Every zero sample draws on CH1's zero line, 0 * 1.5625 + 200 + 640 = 840, for all 768
        // samples.
        QCOMPARE(traces.ch1, QVector<double>(768, 840));
        QVERIFY(traces.ch2.isEmpty());
        // Zero logic bytes leave each bit low, so bit 7 stays on its line at 390.
        QCOMPARE(traces.logicLevels[7], QVector<double>(768, 7 * 50 + 40));
    }

    void measurements_data()
    {
        QTest::addColumn<bool>("onDevice");
        QTest::newRow("measured on the device") << true;
        QTest::newRow("measured from the samples") << false;
    }
    void measurements()
    {
        QFETCH(bool, onDevice);
        // CH1 a square of period 40, CH2 flat; the device's records say otherwise.
        Frame frame = makeFrame(3, 3);
        auto *bytes = reinterpret_cast<unsigned char *>(frame.bytes.data());
        for (int i = 0; i < 768; ++i) {
            // Written straight at offset 10 and at 10 + 768, which this test takes as the starts
            // of the CH1 and CH2 blocks for mask 3 and 768 samples.
            bytes[10 + i] = uint8_t(i % 40 < 20 ? 80 : -80);
            bytes[10 + 768 + i] = uint8_t(12);
        }
        // The device's record carries values the samples would not give. It is written at CH1's
        // record offset and again, with gain 2, at CH2's.
        channela_t device = ScopeFrame::defaultRecord();
        device.control = 0x41;
        device.gain = 6;
        device.rms = 1234;
        device.period = 777;
        device.timeBase = 9;
        ScopeFrame::writeRecord(device, bytes + ScopeFrame::ch1RecordOffset(768, 3));
        device.gain = 2;
        ScopeFrame::writeRecord(device, bytes + ScopeFrame::ch2RecordOffset(768, 3));

        TraceBuilder::Traces traces = built(frame.data(), frame.size(), settings());
        // measure keeps the device's figures when onDevice is set and otherwise measures the built
        // samples. In both rows control, gain and time base come from the device's record.
        FrameMeasurement::measure(frame.data(), onDevice, &traces);
        const channela_t &ch1 = traces.ch1Record;
        const channela_t &ch2 = traces.ch2Record;
        QCOMPARE(int(ch1.control), 0x41);
        QCOMPARE(int(ch1.gain), 6);
        QCOMPARE(int(ch1.timeBase), 9);
        QCOMPARE(int(ch2.gain), 2);
        if (onDevice) {
            // With onDevice set, the device's period and rms pass through unchanged.
            QCOMPARE(int(ch1.period), 777);
            QCOMPARE(int(ch1.rms), 1234);
            QCOMPARE(int(ch1.max), 100);
            return;
        }
        // Crossings 40 samples apart give a period of 4000.
        QCOMPARE(int(ch1.period), 4000);
        QCOMPARE(ch1.secondCrossing - ch1.firstCrossing, 40);
        // The square spends 20 samples at 80 and 20 at -80, so its mean is 0 and its RMS is 80.
        // Average and rms are held times 128, giving 10240 for CH1 and 12 * 128 = 1536 for CH2's
        // flat average.
        QCOMPARE(int(ch1.average), 0);
        QCOMPARE(int(ch1.rms), 80 * 128);
        QCOMPARE(int(ch1.max), 80);
        QCOMPARE(int(ch1.min), -80);
        // A flat trace has no crossings, so its period is 0.
        QCOMPARE(int(ch2.period), 0);
        QCOMPARE(int(ch2.average), 12 * 128);

        const auto ch1Readings = FrameMeasurement::readings(ch1);
        // 0.1 V/div, 64 plot units per division, 1.5625 plot units per raw unit.
        QCOMPARE(ch1Readings.vpp, 0.1 * 160 * 1.5625 / 64);
        QCOMPARE(ch1Readings.rms, 0.1 * 80 * 1.5625 / 64);
        // 40 samples at 5 ms/div (16 samples per division): 12.5 ms.
        QCOMPARE(ch1Readings.frequency, 80.0);
        // A period of 0 reads as no frequency, which is NaN.
        QVERIFY(std::isnan(FrameMeasurement::readings(ch2).frequency));
        channela_t topBitSet = ch1;
        // A period with its top bit set, negative as an int32_t, also reads as NaN.
        topBitSet.period = int32_t(0x80000010u);
        QVERIFY(std::isnan(FrameMeasurement::readings(topBitSet).frequency));
    }

    // Traces shown from a file are measured as the samples they were drawn
    // from, wherever the channel stood, whatever the device measured: at
    // the volt/div and time/div given, keeping the frame's control byte.
    void shownTracesMeasureAsTheirSamples_data()
    {
        QTest::addColumn<int>("position");
        QTest::newRow("at the centre") << 0;
        QTest::newRow("raised") << 200;
        QTest::newRow("lowered") << -300;
    }
    void shownTracesMeasureAsTheirSamples()
    {
        QFETCH(int, position);
        // CH1 a square of period 40, CH2 a falling ramp.
        Frame frame = makeFrame(3, 3);
        auto *bytes = reinterpret_cast<unsigned char *>(frame.bytes.data());
        // A square between 70 and -90, so its mean and extremes are not symmetric about zero and a
        // wrong zero line would shift them.
        for (int i = 0; i < 768; ++i)
            bytes[10 + i] = uint8_t(i % 40 < 20 ? 70 : -90);
        channela_t device = ScopeFrame::defaultRecord();
        device.control = 0x41;
        device.period = 777;
        ScopeFrame::writeRecord(device, bytes + ScopeFrame::ch1RecordOffset(768, 3));
        TraceBuilder::Settings drawn = settings();
        drawn.ch1Position = position;
        // Integer division: position -300 puts CH2 at 150, and 200 puts it at -100.
        drawn.ch2Position = -position / 2;
        // The reference: the same frame drawn at these positions and measured from its own
        // samples.
        const TraceBuilder::Traces measured = [&] {
            TraceBuilder::Traces traces = built(frame.data(), frame.size(), drawn);
            FrameMeasurement::measure(frame.data(), false, &traces);
            return traces;
        }();
        // As drawn over another frame whose device measured it.
        TraceBuilder::Traces shown = built(frame.data(), frame.size(), settings());
        // shown starts with the device's records and the default positions, so any field
        // measureShown fails to replace would differ from the reference.
        FrameMeasurement::measure(frame.data(), true, &shown);
        // The drawn traces are swapped in, as if loaded from a file.
        shown.ch1 = measured.ch1;
        shown.ch2 = measured.ch2;
        // Each channel gets its zero line (640 plus its drawn position), a gain and time base 12.
        // Every measured field must then match the reference, while gain and time base follow
        // these arguments.
        FrameMeasurement::measureShown({position + 640.0, 3, 12}, {-position / 2 + 640.0, 8, 12}, &shown);
        for (const auto &pair : {std::make_pair(shown.ch1Record, measured.ch1Record),
                                 std::make_pair(shown.ch2Record, measured.ch2Record)}) {
            const channela_t &got = pair.first;
            const channela_t &expected = pair.second;
            QCOMPARE(int(got.min), int(expected.min));
            QCOMPARE(int(got.max), int(expected.max));
            QCOMPARE(int(got.period), int(expected.period));
            QCOMPARE(int(got.firstCrossing), int(expected.firstCrossing));
            QCOMPARE(int(got.secondCrossing), int(expected.secondCrossing));
            QCOMPARE(int(got.average), int(expected.average));
            QCOMPARE(int(got.rms), int(expected.rms));
            // timeBase follows the argument, not the frame's 7.
            QCOMPARE(int(got.timeBase), 12);
        }
        QCOMPARE(int(shown.ch1Record.period), 4000);
        QCOMPARE(int(shown.ch1Record.gain), 3);
        QCOMPARE(int(shown.ch2Record.gain), 8);
        // The control byte stays as the frame's record had it.
        QCOMPARE(int(shown.ch1Record.control), 0x41);
        QCOMPARE(shown.ch1MinY, measured.ch1MinY);
        QCOMPARE(shown.ch1MaxY, measured.ch1MaxY);
        QCOMPARE(shown.ch2MinY, measured.ch2MinY);
        QCOMPARE(shown.ch2MaxY, measured.ch2MaxY);
        // The samples the spectrum and XY take are the frame's blocks.
        const auto block = [&](std::size_t offset) {
            const auto *first = reinterpret_cast<const signed char *>(frame.data()) + offset;
            return std::vector<signed char>(first, first + 768);
        };
        // The samples recovered from the shown traces equal the frame's blocks exactly, so
        // converting back from plot units loses nothing here.
        QVERIFY(shown.ch1ShownSamples == block(ScopeFrame::ch1BlockOffset()));
        QVERIFY(shown.ch2ShownSamples == block(ScopeFrame::ch2BlockOffset(768, 3)));
    }

    // A file may hold values no sample gives: they read as the nearest
    // sample; an empty trace reads as a flat one on its zero line.
    void shownTracesBeyondTheSamples()
    {
        // Built by hand, with no frame behind it.
        TraceBuilder::Traces shown;
        shown.hasCh1 = shown.hasCh2 = true;
        // 1640 and -360 lie beyond any sample, while 3.4 and 3.6 raw units round to 3 and 4. The
        // fifth value has no key.
        shown.ch1 = {640 + 1000.0, 640 - 1000.0, 640 + 1.5625 * 3.4, 640 + 1.5625 * 3.6, -1360};
        // Only the points with a key are drawn, and measured.
        shown.keys = {0, 2, 4, 6};
        // CH1's zero line is 640 and CH2's is 600. CH2 has no points at all.
        FrameMeasurement::measureShown({640, 5, 7}, {600, 5, 7}, &shown);
        QCOMPARE(int(shown.ch1Record.max), 127);
        QCOMPARE(int(shown.ch1Record.min), -128);
        // The plot extremes keep the drawn values, not the clamped ones.
        QCOMPARE(shown.ch1MaxY, 1640.0);
        QCOMPARE(shown.ch1MinY, -360.0);
        // 127, -128, 3 and 4: no period, the mean over all four.
        QCOMPARE(int(shown.ch1Record.period), 0);
        // 127 - 128 + 3 + 4 = 6, held times 128 and divided by four, gives 192.
        QCOMPARE(int(shown.ch1Record.average), 6 * 128 / 4);
        QVERIFY(shown.ch1ShownSamples == std::vector<signed char>({127, -128, 3, 4}));
        // Rounds to the nearest value, so -3.6 becomes -4, not -3.
        QCOMPARE(int(TraceBuilder::rawSample(640 + 1.5625 * -3.6, 640)), -4);
        // A NaN value reads as raw 0.
        QCOMPARE(int(TraceBuilder::rawSample(qQNaN(), 640)), 0);

        const FrameMeasurement::Readings empty = FrameMeasurement::readings(shown.ch2Record);
        QCOMPARE(empty.vpp, 0.0);
        QCOMPARE(empty.rms, 0.0);
        QVERIFY(std::isnan(empty.frequency));
        // With no samples the plot extremes collapse onto the zero line at 600.
        QCOMPARE(shown.ch2MinY, 600.0);
        QCOMPARE(shown.ch2MaxY, 600.0);
    }

    void crossingCursors_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("ringStart");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        // Without a ring, sample s is at plot x 2s, so crossings 10 and 50 give 20 and 100.
        QTest::newRow("no ring") << 4000 << 0 << 10 << 50 << 20 << 100;
        // With ring start 100, the crossing at sample 10 is shown at index 10 - 100 + 256 = 166,
        // that is x 332. Sample 50 gives 412.
        QTest::newRow("crossings before the ring start") << 4000 << 100 << 10 << 50 << 332 << 412;
        // Crossings after the ring start move back by it: 150 - 100 = 50, so x 100.
        QTest::newRow("crossings after the ring start") << 4000 << 100 << 150 << 190 << 100 << 180;
        // No period: the call returns false and leaves both positions at -1.
        QTest::newRow("no period") << 0 << 0 << 10 << 50 << -1 << -1;
        // The cursors may take plot x 8 .. 504: a pair reaching out moves in whole.
        QTest::newRow("first crossing at the first sample") << 1300 << 0 << 0 << 13 << 8 << 34;
        // 242 and 255 give 484 and 510, moved left by 6 to 478 and 504.
        QTest::newRow("second crossing at the last sample") << 1300 << 0 << 242 << 255 << 478 << 504;
        // Indexes 84 - 100 + 256 = 240 and 253 give 480 and 506, moved left by 2.
        QTest::newRow("roll: the ring puts it at the end") << 1300 << 100 << 84 << 97 << 478 << 504;
        // 4 to 508 is wider than the 496 the range allows, so the pair is left where it falls.
        QTest::newRow("a pair wider than the range stays") << 25200 << 0 << 2 << 254 << 4 << 508;
    }
    void crossingCursors()
    {
        QFETCH(int, period);
        QFETCH(int, ringStart);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, a);
        QFETCH(int, b);
        channela_t record = ScopeFrame::defaultRecord();
        record.period = period;
        record.firstCrossing = uint16_t(first);
        record.secondCrossing = uint16_t(second);
        int positionA = -1, positionB = -1;
        // The call takes the record, the ring start, 256 samples and the allowed range 8..504. Its
        // result says whether the record had a period.
        QCOMPARE(TraceBuilder::crossingCursorPositions(record, ringStart, 256, 8, 504, &positionA, &positionB),
                 period != 0);
        QCOMPARE(positionA, a);
        QCOMPARE(positionB, b);
    }

    void fadingHistoryKeepsTheLastFrames()
    {
        FrameHistory history;
        // Five frames at depth 3 keep the last three, 3 to 5, oldest first.
        for (int frame = 1; frame <= 5; ++frame)
            history.append(QVector<double>(4, frame), 3);
        QCOMPARE(history.size(), 3);
        QCOMPARE(history.frames().first().first(), 3.0);
        QCOMPARE(history.frames().last().first(), 5.0);
        // A smaller depth trims the oldest frames at once.
        history.append(QVector<double>(4, 6), 1);
        QCOMPARE(history.size(), 1);
        QCOMPARE(history.frames().first().first(), 6.0);
        // A depth of 1000 is held to FrameHistory::maxDepth.
        for (int frame = 0; frame < 50; ++frame)
            history.append(QVector<double>(4, frame), 1000);
        QCOMPARE(history.size(), FrameHistory::maxDepth);
        // Depth 0 empties the history.
        history.append(QVector<double>(4, 0), 0);
        QCOMPARE(history.size(), 0);

        // A frame drawn again takes its own place: nothing older goes.
        for (int frame = 1; frame <= 3; ++frame)
            history.append(QVector<double>(4, frame), 3);
        // replaceNewest swaps frame 3 for 30 and leaves 1 and 2 in place.
        history.replaceNewest(QVector<double>(4, 30), 3);
        QCOMPARE(history.size(), 3);
        QCOMPARE(history.frames().first().first(), 1.0);
        QCOMPARE(history.frames().last().first(), 30.0);
        // Replacing at depth 2 also drops the oldest, leaving 2 and 31.
        history.replaceNewest(QVector<double>(4, 31), 2);
        QCOMPARE(history.size(), 2);
        QCOMPARE(history.frames().first().first(), 2.0);
        history.clear();
        // On an empty history, replaceNewest adds the frame.
        history.replaceNewest(QVector<double>(4, 32), 2);
        QCOMPARE(history.size(), 1);
        history.replaceNewest(QVector<double>(4, 33), 0);
        QCOMPARE(history.size(), 0);
    }

    void persistenceShade_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<int>("intensity");
        QTest::addColumn<double>("lightness");
        // Trace lightness 0.6: 0 keeps it, 10 goes to 0.05 (or its mirror on a light theme).
        QTest::newRow("dark, 0") << 0 << 0 << 0.6;
        // Halfway: 0.6 + (0.05 - 0.6) * 5 / 10 = 0.325.
        QTest::newRow("dark, 5") << 0 << 5 << 0.325;
        QTest::newRow("dark, 10") << 0 << 10 << 0.05;
        // A light theme mirrors the values: 1 - 0.6 = 0.4 at 0, and 1 - 0.05 = 0.95 at 10.
        QTest::newRow("light, 0") << 1 << 0 << 0.4;
        QTest::newRow("light, 10") << 1 << 10 << 0.95;
        QTest::newRow("custom follows dark") << 2 << 10 << 0.05;
        // Stored values outside 0..10 act as the nearest end.
        QTest::newRow("stored value beyond the slider") << 0 << 99 << 0.05;
        QTest::newRow("negative stored value") << 1 << -4 << 0.4;
    }
    void persistenceShade()
    {
        QFETCH(int, theme);
        QFETCH(int, intensity);
        QFETCH(double, lightness);
        QVERIFY(std::fabs(PersistenceShade::lightness(0.6, intensity, theme) - lightness) < 1e-12);
        const QColor trace = QColor::fromHslF(0.3, 0.5, 0.6);
        // faded keeps the hue and saturation of the first colour. It takes the lightness that
        // lightness() gives for the trace colour's 0.6 and is fully opaque.
        const QColor faded = PersistenceShade::faded(QColor::fromHslF(0.7, 0.8, 0.2), trace, intensity, theme);
        QVERIFY(faded.isValid());
        QVERIFY(std::fabs(faded.hslHueF() - 0.7) < 0.01);
        QVERIFY(std::fabs(faded.hslSaturationF() - 0.8) < 0.01);
        QVERIFY(std::fabs(faded.lightnessF() - lightness) < 0.01);
        QCOMPARE(faded.alphaF(), 1.0);
    }

    // Gathered persistence keeps each trace as its graph joins the points:
    // no gap along a steep edge, steps turning halfway, impulses from 0,
    // a break at a missing value, nothing kept outside the extent, and
    // lines between far-apart finite values where they cross the extent.
    // Every point carries its mark; the line between points does not.
    void persistenceGrid_data()
    {
        const double nan = std::nan("");
        using Join = PersistenceGrid::Join;
        // Each row gives the join, the points added, the points that must hold id 3, and the
        // points that must hold nothing.
        QTest::addColumn<Join>("join");
        QTest::addColumn<QVector<QPointF>>("points");
        QTest::addColumn<QVector<QPointF>>("filled");
        QTest::addColumn<QVector<QPointF>>("empty");
        // A rise of 800 over 2 keys fills the columns between, so in-between values such as 300 at
        // key 100.5 are kept.
        QTest::newRow("steep line") << Join::Lines << QVector<QPointF>{{100, 100}, {102, 900}}
                                    << QVector<QPointF>{{100, 100}, {100.5, 300}, {101, 500}, {102, 900}}
                                    << QVector<QPointF>{{100, 900}, {102, 100}, {101, 901}};
        // The step turns at the middle key 101 and rises there from 100 to 300.
        QTest::newRow("centred steps") << Join::CentredSteps << QVector<QPointF>{{100, 100}, {102, 300}}
                                       << QVector<QPointF>{{100.5, 100}, {101, 200}, {101.5, 300}}
                                       << QVector<QPointF>{{100, 300}, {102, 100}, {101, 350}};
        // An impulse runs from value 0 up to its point.
        QTest::newRow("impulse") << Join::Impulses << QVector<QPointF>{{50, 400}}
                                 << QVector<QPointF>{{50, 0}, {50, 200}, {50, 400}}
                                 << QVector<QPointF>{{50, 401}, {51, 200}};
        QTest::newRow("bare points") << Join::Points << QVector<QPointF>{{10, 10}, {20, 20}}
                                     << QVector<QPointF>{{10, 10}, {20, 20}} << QVector<QPointF>{{15, 15}};
        QTest::newRow("missing value breaks the line")
            << Join::Lines << QVector<QPointF>{{10, 10}, {12, nan}, {14, 30}}
            << QVector<QPointF>{{10, 10}, {14, 30}} << QVector<QPointF>{{12, 20}, {11, 15}};
        // The key -1e9 is cut at the extent's left edge 0, and the value 1e9 at the top edge 1280.
        QTest::newRow("clipped to the extent")
            << Join::Lines << QVector<QPointF>{{-1e9, 5}, {10, 5}, {20, 1e9}}
            << QVector<QPointF>{{0, 5}, {10, 5}, {10, 1280}} << QVector<QPointF>{{20, 1280}, {1536, 1280}};
        // Lines between +1e308 and -1e308 cross the whole extent halfway, at keys 11 and 13. The
        // points themselves lie outside it.
        QTest::newRow("adjacent values of +1e308 and -1e308")
            << Join::Lines << QVector<QPointF>{{10, 1e308}, {12, -1e308}, {14, 1e308}}
            << QVector<QPointF>{{11, 0}, {11, 640}, {11, 1280}, {13, 0}, {13, 1280}}
            << QVector<QPointF>{{10, 640}, {12, 640}, {14, 640}};
        // The step turns halfway between the keys, at 0, and runs on at 7 to the right edge.
        QTest::newRow("keys of -1e308 and +1e308")
            << Join::CentredSteps << QVector<QPointF>{{-1e308, 5}, {1e308, 7}}
            << QVector<QPointF>{{0, 5}, {0, 6}, {0, 7}, {1536, 7}} << QVector<QPointF>{{768, 5}, {1536, 5}};
        // Every point, and every impulse from 0 to it, lies outside the extent, so nothing is
        // kept.
        QTest::newRow("largest finite values everywhere")
            << Join::Impulses << QVector<QPointF>{{1.7e308, -1.7e308}, {-1.7e308, 1.7e308}}
            << QVector<QPointF>{} << QVector<QPointF>{{0, 0}, {1536, 0}, {768, 640}};
    }
    void persistenceGrid()
    {
        QFETCH(PersistenceGrid::Join, join);
        QFETCH(QVector<QPointF>, points);
        QFETCH(QVector<QPointF>, filled);
        QFETCH(QVector<QPointF>, empty);
        PersistenceGrid grid;
        // An extent of 1536 keys by 1280 values, empty after reset.
        grid.reset(1536, 1280);
        QVERIFY(grid.isEmpty());
        // Added as id 3 with marks, so each added point carries a mark.
        grid.add(3, join, points, true);
        for (const QPointF &point : filled) {
            QVERIFY2(grid.idAt(point.x(), point.y()) == 3, qPrintable(QStringLiteral("%1, %2 not kept").arg(point.x()).arg(point.y())));
            // Only the added points are marked, not the cells that joining them filled.
            QCOMPARE(grid.markedAt(point.x(), point.y()), points.contains(point));
        }
        for (const QPointF &point : empty)
            QVERIFY2(grid.idAt(point.x(), point.y()) == 0, qPrintable(QStringLiteral("%1, %2 kept").arg(point.x()).arg(point.y())));

        // Painted at any scale, every kept cell shows: here the whole extent
        // in 100 x 80 pixels, the later trace on top where two cross.
        grid.add(1, PersistenceGrid::Join::Lines, {{0, 640}, {1536, 640}}, false);
        // With these values, pixel y = 80 - value / 16 and x = key * 100 / 1536, so value 640 is
        // row 40 and key 768 is column 50.
        QImage image(100, 80, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        PersistenceGrid::Mapping mapping;
        mapping.keyScale = 100.0 / 1536;
        mapping.valueOffset = 80;
        mapping.valueScale = -80.0 / 1280;
        // Looks are indexed by id: trace 1 paints red, trace 3 blue.
        QVector<PersistenceGrid::Look> looks(4);
        looks[1].pen = qRgb(255, 0, 0);
        looks[3].pen = qRgb(0, 0, 255);
        grid.paint(&image, mapping, looks);
        for (const QPointF &point : filled) {
            // Clamped to 99 and 79 so points on the far edges land on the last pixel.
            const QPoint pixel(qMin(99, int(point.x() * mapping.keyScale)), qMin(79, int(80 - point.y() / 16)));
            // Points on value 640 are under trace 1, which was added later, so they show red.
            QCOMPARE(image.pixel(pixel), point.y() == 640 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
        }
        QCOMPARE(image.pixel(50, 40), qRgb(255, 0, 0));

        // However far a view is zoomed in, the one cell in view covers the
        // image and nothing else reaches into it.
        mapping.keyScale = 1e300;
        // The offsets keep key 768 at x 50 and value 640 at y 40, so only the cell of trace 1's
        // line is in view.
        mapping.keyOffset = 50 - 768 * mapping.keyScale;
        mapping.valueScale = -1e300;
        mapping.valueOffset = 40 - 640 * mapping.valueScale;
        grid.paint(&image, mapping, looks);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(image.pixel(x, y), qRgb(255, 0, 0));
        }
    }

    // Painted in any view, the gathered picture is drawn in pixels as the
    // graphs draw it: a pen as wide as the graph's, a mark of the same
    // pixel size at every point however far the view is zoomed, and a fill
    // that builds up layer after layer beneath the pens.
    void persistenceGridLooks()
    {
        PersistenceGrid grid;
        grid.reset(1000, 1000);
        // Trace 1 is a marked flat line. Trace 2 is an unmarked step with one layer of fill down
        // to its base.
        grid.add(1, PersistenceGrid::Join::Lines, {{100, 500}, {300, 500}}, true);
        const QVector<QPointF> high{{500, 600}, {600, 600}, {700, 600}};
        const QVector<QPointF> base{{500, 400}, {600, 400}, {700, 400}};
        grid.add(2, PersistenceGrid::Join::CentredSteps, high, false);
        grid.addFill(2, PersistenceGrid::Join::CentredSteps, high, base);

        QVector<PersistenceGrid::Look> looks(3);
        looks[1].pen = qRgb(0, 255, 0);
        looks[1].penWidth = 3;
        looks[1].mark = PointMark::forPlot(880, false);
        looks[2].pen = qRgb(255, 0, 0);
        looks[2].fill = qPremultiply(qRgba(255, 0, 0, 35));
        const auto painted = [&](double pixelsPerUnit, double left, double bottom) {
            QImage image(500, 400, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            PersistenceGrid::Mapping mapping;
            // Whole plot units fall on pixel centres.
            mapping.keyScale = pixelsPerUnit;
            // Pixel x = 0.5 + (key - left) * scale, and y = 399.5 - (value - bottom) * scale.
            mapping.keyOffset = 0.5 - left * pixelsPerUnit;
            mapping.valueScale = -pixelsPerUnit;
            mapping.valueOffset = 399.5 + bottom * pixelsPerUnit;
            grid.paint(&image, mapping, looks);
            return image;
        };
        // Rows of a colour in one column of an image.
        const auto rowsOf = [](const QImage &image, int x, QRgb colour) {
            QVector<int> rows;
            for (int y = 0; y < image.height(); ++y) {
                if (image.pixel(x, y) == colour)
                    rows << y;
            }
            return rows;
        };
        // Columns of a colour in one row, left of the next point's mark.
        const auto columnsOf = [](const QImage &image, int y, QRgb colour) {
            int count = 0;
            for (int x = 0; x < 100; ++x)
                count += image.pixel(x, y) == colour;
            return count;
        };
        for (const double scale : {0.5, 1.0}) {
            // At scale 0.5, left 0 and bottom 100 put (100, 500) at (50.5, 199.5). At scale 1,
            // left 50 and bottom 300 put it at the same place.
            const QImage image = painted(scale, 100 - 50 / scale, 500 - 200 / scale);
            // The point at (100, 500) is at pixel (50, 199): its line three
            // pixels thick to the right, two strokes of twenty pixels two
            // pixels above and below, three pixels thick.
            QCOMPARE(rowsOf(image, 80, qRgb(0, 255, 0)), QVector<int>({198, 199, 200}));
            QCOMPARE(rowsOf(image, 45, qRgb(0, 255, 0)), QVector<int>({196, 197, 198, 200, 201, 202}));
            QVERIFY(qAbs(columnsOf(image, 196, qRgb(0, 255, 0)) - 20) <= 1);
        }

        // One layer of fill between the step and its base, the pen above it.
        const QImage once = painted(1, 450, 300);
        // With left 450 and bottom 300, value 600 is row 99 and value 400 is row 199. Pixel (100,
        // 200) reads value 499.5, between the step and its base.
        const QRgb layer = once.pixel(100, 200);
        QCOMPARE(qAlpha(layer), 35);
        // Row 99 is the step's pen at value 600, painted over the fill.
        QCOMPARE(once.pixel(100, 99), qRgb(255, 0, 0));
        // Row 350 reads value 49.5, below the base, so it holds no fill.
        QCOMPARE(qAlpha(once.pixel(100, 350)), 0);
        for (int frame = 0; frame < 40; ++frame)
            grid.addFill(2, PersistenceGrid::Join::CentredSteps, high, base);
        // Forty more layers of alpha 35 build up to nearly opaque.
        QVERIFY(qAlpha(painted(1, 450, 300).pixel(100, 200)) >= 250);
    }

    // Frames painted onto the picture where they changed it give the pixels
    // of the whole picture painted afresh: pens, marks and fills, in a view
    // of the whole extent (many cells a pixel), a zoomed one (many pixels a
    // cell) and one the traces leave at its edges.
    void persistenceChangesPaintAsAfresh_data()
    {
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<double>("top");
        QTest::newRow("whole extent") << 0.0 << 2048.0 << 0.0 << 1000.0;
        QTest::newRow("zoomed in") << 300.0 << 340.0 << 380.0 << 420.0;
        QTest::newRow("traces leave the view") << 900.0 << 1500.0 << 300.0 << 700.0;
    }
    void persistenceChangesPaintAsAfresh()
    {
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(double, bottom);
        QFETCH(double, top);
        PersistenceGrid grid;
        grid.reset(2048, 1000);
        // Pen, pen width, mark and fill of each trace.
        const QVector<PersistenceGrid::Look> looks{{},
                                                   {qRgb(0, 255, 0), 2, PointMark::forPlot(300, true), 0},
                                                   {qRgb(255, 255, 0), 1, {}, qPremultiply(qRgba(255, 0, 0, 35))},
                                                   {qRgb(0, 0, 255), 3, {}, 0}};
        PersistenceGrid::Mapping mapping;
        // x = (key - left) * 300 / (right - left), and y = 200 - (value - bottom) * 200 / (top -
        // bottom), so the view fills 300 by 200 pixels.
        mapping.keyScale = 300 / (right - left);
        mapping.keyOffset = -left * mapping.keyScale;
        mapping.valueScale = -200 / (top - bottom);
        mapping.valueOffset = 200 - bottom * mapping.valueScale;
        const auto paintedAfresh = [&] { return paintedAfreshFrom(grid, QSize(300, 200), mapping, looks); };
        QImage painted = paintedAfresh();
        // Painting the whole grid clears its pending changes.
        grid.paint(&painted, mapping, looks);
        QVERIFY(!grid.hasChanges());
        // A noisy line with a mark at every point, a logic step filled down
        // to its base line, a spectrum of impulses: each frame a little moved.
        for (int frame = 0; frame < 6; ++frame) {
            QVector<QPointF> line, level, base, impulses;
            for (int i = 0; i <= 256; ++i) {
                const double key = 8 * i + frame;
                // Keys step by 8 and shift by the frame number, so each frame lands partly on new
                // cells.
                line << QPointF(key, 400 + 150 * std::sin((i + 3 * frame) / 9.0) + (i * 37 + frame * 11) % 23);
                level << QPointF(key, ((i + frame) / 16) % 2 ? 620 : 560);
                base << QPointF(key, 560);
                if (i % 4 == 0)
                    impulses << QPointF(key, 100 + (i * frame) % 90);
            }
            grid.add(1, PersistenceGrid::Join::Lines, line, true);
            grid.add(2, PersistenceGrid::Join::CentredSteps, level, false);
            grid.addFill(2, PersistenceGrid::Join::CentredSteps, level, base);
            grid.add(3, PersistenceGrid::Join::Impulses, impulses, false);
            QVERIFY(grid.hasChanges());
            grid.paintChanges(&painted, mapping, looks);
            QVERIFY(!grid.hasChanges());
            // After each frame, the changes painted onto the running image must equal a full
            // repaint of the grid.
            QCOMPARE(painted, paintedAfresh());
        }
        // A trace gathered again where it lies changes nothing.
        grid.add(3, PersistenceGrid::Join::Impulses, {{5, 100}}, false);
        // The impulse (5, 100) was already gathered in frame 5 at i = 0, so the grid records no
        // change.
        QVERIFY(!grid.hasChanges());
    }

    // Noisy frames, each with noise of its own, painted onto the picture
    // where they changed it give the pixels of the whole picture painted
    // afresh. Frames whose noise moves the traces all along have the whole
    // image painted; frames that move them over a third of the extent, or
    // add a short stroke, are painted where they changed it.
    void persistenceNoisyFramesPaintAsAfresh_data()
    {
        QTest::addColumn<bool>("crossing");
        QTest::addColumn<bool>("marked");
        QTest::newRow("one trace, marks") << false << true;
        QTest::newRow("one trace, no marks") << false << false;
        QTest::newRow("two traces crossing, marks") << true << true;
        QTest::newRow("two traces crossing, no marks") << true << false;
    }
    void persistenceNoisyFramesPaintAsAfresh()
    {
        QFETCH(bool, crossing);
        QFETCH(bool, marked);
        PersistenceGrid grid;
        grid.reset(2048, 1000);
        const PointMark mark = PointMark::forPlot(600, true);
        const QVector<PersistenceGrid::Look> looks{
            {}, {qRgb(0, 255, 0), 2, mark, 0}, {qRgb(255, 255, 0), 2, mark, 0}};
        PersistenceGrid::Mapping mapping;
        mapping.keyScale = 600 / 2048.0;
        mapping.valueScale = -300 / 1000.0;
        mapping.valueOffset = 300;
        const auto paintedAfresh = [&] { return paintedAfreshFrom(grid, QSize(600, 300), mapping, looks); };
        QImage painted = paintedAfresh();
        grid.paint(&painted, mapping, looks);
        // Two periods of a sine over the extent, upside down for the second
        // trace; after the first frames only the middle third moves.
        QRandomGenerator random(7);
        QVector<QPointF> traces[2];
        for (QVector<QPointF> &points : traces)
            points.resize(1025);
        // Seed 7 makes the noise the same on every run.
        for (int frame = 0; frame < 10; ++frame) {
            // The first four frames move every point; later frames move only indexes 342..682.
            const bool all = frame < 4;
            for (int t = 0; t < (crossing ? 2 : 1); ++t) {
                for (int i = 0; i <= 1024; ++i) {
                    if (all || (i > 341 && i < 683))
                        traces[t][i] = QPointF(2 * i, 500 + (t ? -350 : 350) * std::sin(4 * M_PI * i / 1024)
                                                          + random.bounded(61) - 30);
                }
                grid.add(t + 1, PersistenceGrid::Join::Lines, traces[t], marked);
            }
            // paintChanges reports true when it repainted the whole image, as for the frames
            // moving every point, and false when it painted only where they changed.
            QCOMPARE(grid.paintChanges(&painted, mapping, looks), all);
            QCOMPARE(painted, paintedAfresh());
        }
        // A short stroke away from the traces.
        grid.add(1, PersistenceGrid::Join::Lines, {{1200, 930}, {1260, 960}, {1300, 940}}, marked);
        // A short stroke changes little, so only its part of the image is painted.
        QVERIFY(!grid.paintChanges(&painted, mapping, looks));
        QCOMPARE(painted, paintedAfresh());
    }

    void references()
    {
        // The expected ranges for CH1 at 200 and for logic at -600 in a plot 1280 high.
        QCOMPARE(TraceReferences::analogCaptureRange(200, 1280), qMakePair(-72, 952));
        QCOMPARE(TraceReferences::logicCaptureRange(-600, 1280), qMakePair(608, 1632));
        const Frame frame = makeFrame(7, 1);
        const TraceBuilder::Traces traces = built(frame.data(), frame.size(), settings());
        TraceReferences references;
        references.capture(traces);
        QCOMPARE(references.ch1(0), traces.ch1);
        // The argument offsets the captured trace, so -5 lowers each value by 5.
        QCOMPARE(references.ch2(-5).first(), traces.ch2.first() - 5);
        QCOMPARE(references.logic(3, 10).last(), traces.logicLevels[3].last() + 10);
        // Only bits 0..7 exist, and bit 8 gives an empty trace.
        QVERIFY(references.logic(8, 0).isEmpty());
        // A later frame does not move what was captured.
        const Frame logicOnly = makeFrame(4, 1);
        const TraceBuilder::Traces later = built(logicOnly.data(), logicOnly.size(), settings());
        QCOMPARE(references.ch1(0), traces.ch1);
        references.capture(later);
        // Capturing a frame without CH1 replaces the CH1 reference with an empty one.
        QVERIFY(references.ch1(0).isEmpty());
    }
};

VESK_TEST_MAIN(TestTraceBuilder)
#include "tst_tracebuilder.moc"
