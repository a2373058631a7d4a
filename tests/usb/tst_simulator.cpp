// The simulated instrument, seen through plain libusb calls the way a host
// would talk to it.
#include "usbtestmain.h"

#include "instrumentmodel.h"
#include "protocol.h"
#include "scopeframe.h"
#include "sniffframe.h"

#include <libusb.h>

#include <QElapsedTimer>
#include <bitset>
#include <memory>

namespace {

// The vendor and product pair that HostLink opens and that deviceListed looks for in the bus's
// device list.
constexpr uint16_t kVendorId = 0x1D50;
constexpr uint16_t kProductId = 0x60EB;
// Default time-out for every control and bulk transfer here. The "hold" fault depends on it: an
// unanswered request comes back as LIBUSB_ERROR_TIMEOUT only after about this long, which is why
// that test waits for at least 900 ms.
constexpr unsigned kTimeoutMs = 1000;

// A host's side of the link: context, handle, interface 0 claimed.
class HostLink
{
public:
    // Each step runs only if the one before it succeeded. If any step fails, m_claimed stays false
    // and isOpen reports the failure, and the destructor undoes only the steps that were done. A
    // kernel driver bound to interface 0 is detached first, because libusb cannot claim an
    // interface that a kernel driver holds.
    HostLink()
    {
        if (libusb_init(&m_context) != 0)
            return;
        m_handle = libusb_open_device_with_vid_pid(m_context, kVendorId, kProductId);
        if (!m_handle)
            return;
        if (libusb_kernel_driver_active(m_handle, 0) == 1)
            libusb_detach_kernel_driver(m_handle, 0);
        m_claimed = libusb_claim_interface(m_handle, 0) == 0;
    }
    // Teardown runs in the reverse order of the constructor: interface, then handle, then context.
    // Each step is guarded, so a link that failed part-way is torn down just as far as it got.
    ~HostLink()
    {
        if (m_claimed)
            libusb_release_interface(m_handle, 0);
        if (m_handle)
            libusb_close(m_handle);
        if (m_context)
            libusb_exit(m_context);
    }
    // True only when the interface was claimed, and a claim can happen only after the context and
    // handle were opened.
    bool isOpen() const { return m_claimed; }
    libusb_device_handle *handle() const { return m_handle; }
    libusb_context *context() const { return m_context; }

    // The reply is first sized to length so libusb has room to write into it. Afterwards it is
    // trimmed to the bytes actually received, or to nothing when n is a negative libusb error. The
    // return is libusb's own value. For example, the "short identification" row asks for 64 bytes
    // and gets n = 10 and a 10-byte reply.
    int read(uint8_t request, uint16_t index, QByteArray *reply, int length, uint16_t value = 0)
    {
        reply->resize(length);
        const int n = libusb_control_transfer(m_handle, REQUEST_TYPE_VENDOR_IN, request, value, index,
                                              reinterpret_cast<unsigned char *>(reply->data()), uint16_t(length),
                                              kTimeoutMs);
        reply->resize(std::max(n, 0));
        return n;
    }
    // Uses the same vendor request type as read but has no data stage, so a successful request
    // returns 0 bytes and a failure returns a negative libusb code. The tests compare the result
    // with 0.
    int write(uint8_t request, uint16_t index, uint16_t value = 0)
    {
        return libusb_control_transfer(m_handle, REQUEST_TYPE_VENDOR_IN, request, value, index, nullptr, 0,
                                       kTimeoutMs);
    }
    // The block is copied because libusb_bulk_transfer takes a non-const buffer. On success the
    // return is the number of bytes sent; otherwise it is libusb's negative error code. So callers
    // compare the result with BULK_BLOCK_SIZE, or with an error in the fault test.
    int bulkOut(const QByteArray &block)
    {
        int sent = 0;
        QByteArray copy = block;
        const int r = libusb_bulk_transfer(m_handle, BULK_OUT_ENDPOINT, reinterpret_cast<unsigned char *>(copy.data()),
                                           copy.size(), &sent, kTimeoutMs);
        return r == 0 ? sent : r;
    }
    // One bulk IN read of up to 16384 bytes; the frame, or empty on a
    // time-out. *result gets libusb's code.
    QByteArray frame(int *result = nullptr, unsigned timeoutMs = kTimeoutMs)
    {
        // The buffer starts at ScopeFrame::bufferSize. It is cut to the received length only when
        // libusb reports success, so any failure, not only a time-out, yields an empty array.
        QByteArray buffer(int(ScopeFrame::bufferSize), 0);
        int received = 0;
        const int r = libusb_bulk_transfer(m_handle, BULK_IN_ENDPOINT, reinterpret_cast<unsigned char *>(buffer.data()),
                                           buffer.size(), &received, timeoutMs);
        if (result)
            *result = r;
        buffer.resize(r == 0 ? received : 0);
        return buffer;
    }

private:
    // Each member stays null or false until its step in the constructor succeeds; the destructor
    // tests each one on its own.
    libusb_context *m_context = nullptr;
    libusb_device_handle *m_handle = nullptr;
    bool m_claimed = false;
};

// Reads little-endian: the low byte comes first. Bytes 01 02 give 0x0201, which is 513. The
// uint8_t casts stop a char above 0x7F from sign-extending into the high bits.
uint16_t u16(const QByteArray &bytes, int at)
{
    return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}

uint32_t u32(const QByteArray &bytes, int at)
{
    // Builds the 32-bit value from two u16 halves, low half first. So the bytes at, at+1, at+2 and
    // at+3 are the least to most significant.
    return uint32_t(u16(bytes, at)) | uint32_t(u16(bytes, at + 2)) << 16;
}

// A request the host sends before the check: bRequest, wIndex, wValue.
struct Step
{
    // When request is REQ_SET_CONFIG_CONFIRM, runSteps sends it as a 2-byte read that must be
    // accepted; any other request goes out as a plain write.
    int request;
    int index;
    int value;
};
using Steps = QVector<Step>;

// A field of a reply: offset, width in bytes (1, 2 or 4, signed when
// negative), expected value.
struct Field
{
    // A width that is not 1, -1, 2 or -2 falls to fieldValue's default case and is read as 4
    // unsigned bytes.
    int offset;
    int width;
    qint64 expected;
};
using Fields = QVector<Field>;

// A signed width reads the same bytes through a signed cast. For example, the byte 0x9A gives 154
// at width 1 and -102 at width -1.
qint64 fieldValue(const QByteArray &bytes, const Field &field)
{
    switch (field.width) {
    case 1:
        return uint8_t(bytes[field.offset]);
    case -1:
        return int8_t(bytes[field.offset]);
    case 2:
        return u16(bytes, field.offset);
    case -2:
        return int16_t(u16(bytes, field.offset));
    default:
        return u32(bytes, field.offset);
    }
}

// The parts of a sniffer frame's header that tell what it carries.
struct SnifferHeader
{
    // Compared with frame byte 3 (protocol) and the u16 at byte 4 (the first ring's write index),
    // as lateSnifferFrames reads them.
    int protocol;
    int writeIndex1;
};
using SnifferHeaders = QVector<SnifferHeader>;

// A write index after `written` slots of a ring: it goes back to 0 only
// when the slot past the ring's end is written.
int writeIndexAfter(qint64 written, int ringSize)
{
    // Worked example with a ring of 100: written 0 gives 0, written 100 gives 100, and written 101
    // gives 1. So the index reads the full ring size, not 0, right after a complete lap.
    return written == 0 ? 0 : int((written - 1) % ringSize) + 1;
}

} // namespace

// These declarations let the QVector types serve as QTest data columns and be read back with
// QFETCH.
Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(Fields)
Q_DECLARE_METATYPE(SnifferHeaders)

class TestSimulator : public QObject
{
    Q_OBJECT

private:
    // cleanup resets host before instrument, so the interface is released and the handle closed
    // while the simulated device still exists.
    std::unique_ptr<SimulatedInstrument> instrument;
    std::unique_ptr<HostLink> host;

    // The instrument must be started before the HostLink is built, because HostLink opens the
    // device by vendor and product at construction time.
    void plugIn(const SimulatedInstrument::Options &options = SimulatedInstrument::Options())
    {
        instrument.reset(new SimulatedInstrument(options));
        std::string error;
        QVERIFY2(instrument->start(&error), error.c_str());
        host.reset(new HostLink);
        QVERIFY(host->isOpen());
    }

private slots:
    // Runs after every test function and every data row, so each row starts from a fresh
    // instrument and link. The order matters: host first, then instrument.
    void cleanup()
    {
        host.reset();
        instrument.reset();
    }

    // A confirmed write must come back as two bytes whose first byte is CONFIRM_ACCEPTED, so a
    // refused step fails the row. Every other step is a no-data write that must return 0. Steps
    // run in list order, so a later setting sees the earlier ones applied.
    void runSteps(const Steps &steps)
    {
        for (const Step &step : steps) {
            if (step.request == REQ_SET_CONFIG_CONFIRM) {
                QByteArray reply;
                QCOMPARE(host->read(REQ_SET_CONFIG_CONFIRM, uint16_t(step.index), &reply, 2, uint16_t(step.value)), 2);
                QCOMPARE(int(reply[0]), int(CONFIRM_ACCEPTED));
                continue;
            }
            QCOMPARE(host->write(uint8_t(step.request), uint16_t(step.index), uint16_t(step.value)), 0);
        }
    }

    void identificationAndReads_data();
    void identificationAndReads();
    void scopeFrames_data();
    void scopeFrames();
    void trigger_data();
    void trigger();
    void confirmedWrites_data();
    void confirmedWrites();
    void meterReply_data();
    void meterReply();
    void snifferFrames_data();
    void snifferFrames();
    void lateSnifferFrames_data();
    void lateSnifferFrames();
    void busyBusWrapsTheRings_data();
    void busyBusWrapsTheRings();
    void bulkRecords();
    void paceChangeBringsTheNextFrame_data();
    void paceChangeBringsTheNextFrame();
    void faults_data();
    void faults();
    void unplugAndReplug();
    void restartsPoweredOn();
};

// expected is either a byte count or a negative libusb error. prefix is what the reply must start
// with; a stalled request leaves an empty reply, so its prefix is empty.
void TestSimulator::identificationAndReads_data()
{
    QTest::addColumn<int>("identificationLength");
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("expected");   // byte count, or a libusb error
    QTest::addColumn<QByteArray>("prefix");

    // With identificationLength set to 10, only the first 10 bytes of the identification come
    // back, even though 64 are asked for.
    const QByteArray id = QByteArray::fromStdString(SimulatedInstrument::defaultIdentification());
    QTest::newRow("identification") << 64 << int(REQ_READ) << int(READ_DEVICE_INFO) << 64 << 64 << id;
    QTest::newRow("short identification") << 10 << int(REQ_READ) << int(READ_DEVICE_INFO) << 64 << 10 << id.left(10);
    QTest::newRow("health") << 64 << int(REQ_READ) << int(READ_HEALTH) << 1 << 1 << QByteArray("\xff", 1);
    QTest::newRow("max ADC blocks") << 64 << int(REQ_READ) << int(READ_MAX_ADC_BLOCKS) << 1 << 1
                                    << QByteArray("\x0f", 1);
    QTest::newRow("max DAC blocks") << 64 << int(REQ_READ) << int(READ_MAX_DAC_BLOCKS) << 1 << 1
                                    << QByteArray("\x02", 1);
    // Power-on generator: 1 kHz on one block is 32 MHz / (256 x 125) exactly.
    QTest::newRow("generator frequency") << 64 << int(REQ_READ) << int(READ_AWG_FREQUENCY) << 4 << 4
                                         << QByteArray("\xa0\x86\x01\x00", 4);
    // Stalls show up on the host as LIBUSB_ERROR_PIPE: one row uses an unknown read index, the
    // other an unknown bRequest.
    QTest::newRow("unknown read stalls") << 64 << int(REQ_READ) << 9 << 4 << int(LIBUSB_ERROR_PIPE) << QByteArray();
    QTest::newRow("unknown request stalls") << 64 << 0x50 << 0 << 0 << int(LIBUSB_ERROR_PIPE) << QByteArray();
}

// Each row makes exactly one request on a fresh instrument, so the wire log must hold exactly one
// record. That record must mirror the request and its outcome, and its data must equal the bytes
// the host received.
void TestSimulator::identificationAndReads()
{
    QFETCH(int, identificationLength);
    QFETCH(int, request);
    QFETCH(int, index);
    QFETCH(int, length);
    QFETCH(int, expected);
    QFETCH(QByteArray, prefix);

    SimulatedInstrument::Options options;
    options.identificationLength = identificationLength;
    plugIn(options);
    QByteArray reply;
    QCOMPARE(host->read(uint8_t(request), uint16_t(index), &reply, length), expected);
    QVERIFY2(reply.startsWith(prefix), reply.toHex().constData());
    // Only for the full 64-byte identification: every byte after the identification string must be
    // zero.
    if (request == REQ_READ && index == READ_DEVICE_INFO && expected == 64)
        QCOMPARE(reply.mid(prefix.size()), QByteArray(64 - prefix.size(), '\0'));

    const std::vector<WireRecord> log = instrument->wireLog();
    QCOMPARE(log.size(), size_t(1));
    QCOMPARE(log[0].requestType, REQUEST_TYPE_VENDOR_IN);
    QCOMPARE(int(log[0].request), request);
    QCOMPARE(int(log[0].index), index);
    QCOMPARE(int(log[0].length), length);
    QCOMPARE(log[0].outcome, expected < 0 ? WireRecord::Stalled : WireRecord::Answered);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(log[0].data.data()), int(log[0].data.size())), reply);
}

// Mask bit 0 is CH1, bit 1 is CH2 and bit 2 is the logic inputs, as scopeFrames splits them into
// the three channel-control writes.
void TestSimulator::scopeFrames_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("blocks");

    for (int blocks : {1, 3, 15}) {
        QTest::addRow("CH1, %d blocks", blocks) << 1 << blocks;
        QTest::addRow("CH2 and logic, %d blocks", blocks) << 6 << blocks;
        QTest::addRow("all three, %d blocks", blocks) << 7 << blocks;
    }
    QTest::addRow("logic only, 2 blocks") << 4 << 2;
}

// Frames of exactly 48 + n x blocks bytes, numbered, with CH2 the 1 kHz,
// 1 V sine and the logic inputs counting.
void TestSimulator::scopeFrames()
{
    QFETCH(int, mask);
    QFETCH(int, blocks);

    SimulatedInstrument::Options options;
    options.paced = false;
    plugIn(options);
    // Each channel-control write gets 0 or 1 from its own mask bit. The time base is fixed at 7
    // and the CH2 gain at 4 (0.4 V/div), so the sine's figures checked below do not depend on the
    // row.
    runSteps({{REQ_SET_CONFIG, CFG_CH1_CONTROL, mask & 1}, {REQ_SET_CONFIG, CFG_CH2_CONTROL, (mask >> 1) & 1},
              {REQ_SET_CONFIG, CFG_CHD_CONTROL, (mask >> 2) & 1}, {REQ_SET_CONFIG, CFG_CH_BUFFER_BLOCKS, blocks},
              {REQ_SET_CONFIG, CFG_SAMPLING_RATE, 7}, {REQ_SET_CONFIG, CFG_CH2_GAIN, 4},
              {REQ_RUN_CONTROL, RUN_SCOPE_START, 0}});

    // There are 256 samples per block in each enabled channel. For example, 3 blocks with mask 6
    // give n = 768 and two channels, so 48 + 2 × 768 = 1584 bytes.
    const int n = blocks * 256;
    const int expectedLength = 48 + n * int(std::bitset<3>(mask).count());
    int previousNumber = -1;
    for (int i = 0; i < 3; ++i) {
        const QByteArray frame = host->frame();
        QCOMPARE(frame.size(), expectedLength);
        const frameconfig_t header = ScopeFrame::readHeader(reinterpret_cast<const unsigned char *>(frame.data()));
        QCOMPARE(header.frameType, uint8_t('A'));
        QCOMPARE(int(header.channelMask), mask);
        // Only bits 0 and 1 are analog channels, so the analog mask is the channel mask with the
        // logic bit cleared.
        QCOMPARE(int(header.analogMask), mask & 3);
        QCOMPARE(int(header.samplesPerChannel), n);
        QCOMPARE(int(header.timeBase), 7);
        QCOMPARE(int(header.startIndex), 0);
        // Frame numbers are 16 bits wide, so 0xFFFF must be followed by 0; the & 0xFFFF accounts
        // for that.
        if (previousNumber >= 0)
            QCOMPARE(int(header.frameNumber), (previousNumber + 1) & 0xFFFF);
        previousNumber = header.frameNumber;

        const auto *bytes = reinterpret_cast<const unsigned char *>(frame.data());
        // The logic bytes rise by one per sample. The subtraction is taken as uint8_t, so a step
        // from 255 to 0 also counts as 1.
        if (mask & 4) {
            const size_t logic = ScopeFrame::logicBlockOffset(n, uint8_t(mask));
            for (int k = 1; k < n; ++k)
                QCOMPARE(uint8_t(bytes[logic + k] - bytes[logic + k - 1]), uint8_t(1));
        }
        // 1 ms/div is 16 samples a period; 1 V at 0.4 V/div is 102 raw units.
        const channela_t ch2 = ScopeFrame::readRecord(bytes + ScopeFrame::ch2RecordOffset(n, uint8_t(mask)));
        // The check expects 100 per sample of period: 16 samples give 1600, just as meterReply's
        // 4-sample aliased period gives 400. The CH2 record is checked for every mask, including
        // masks without CH2.
        QCOMPARE(int(ch2.period), 1600);
        QCOMPARE(int(ch2.max), 102);
        QCOMPARE(int(ch2.min), -102);
        QVERIFY(std::abs(int(ch2.average)) < 128);
        // The rms is compared at 128 units per raw unit, the same scale as the DC meter average
        // (102 × 128). 102 / √2 × 128 is about 9232, and the allowed error is one raw unit (128).
        QVERIFY(std::abs(int(ch2.rms) - 102 / std::sqrt(2.0) * 128) < 128);
        // The CH2 sample block exists only when bit 1 is set. At 16 samples a period, sample 16
        // must repeat sample 0.
        if (mask & 2) {
            const size_t block = ScopeFrame::ch2BlockOffset(n, uint8_t(mask));
            const int8_t first = int8_t(bytes[block]);
            QCOMPARE(int8_t(bytes[block + 16]), first);   // one period later
        }
    }
}

// framesExpected -1 means each of three reads must bring a frame. Otherwise the test makes one
// read more than expected, so an unwanted extra frame would be counted. A level of 125 lies above
// the sine's 102 peak, so it is never crossed.
void TestSimulator::trigger_data()
{
    QTest::addColumn<int>("triggerControl");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("framesExpected");   // -1: a frame for every read

    QTest::newRow("free runs") << (TRIGGER_FREE | TRIGGER_RISING_EDGE) << 125 << -1;
    QTest::newRow("normal, level crossed") << (TRIGGER_NORMAL | TRIGGER_RISING_EDGE) << 0 << -1;
    QTest::newRow("normal, falling edge") << (TRIGGER_NORMAL | TRIGGER_FALLING_EDGE) << 40 << -1;
    QTest::newRow("normal, level never reached") << (TRIGGER_NORMAL | TRIGGER_RISING_EDGE) << 125 << 0;
    QTest::newRow("single shot") << (TRIGGER_SINGLE | TRIGGER_RISING_EDGE) << 0 << 1;
    QTest::newRow("auto without a trigger") << (TRIGGER_AUTO | TRIGGER_RISING_EDGE) << 125 << -1;
}

// Trigger on the CH2 sine (raw amplitude 102): triggered frames put the
// crossing at samples - post; Force always yields one frame.
void TestSimulator::trigger()
{
    QFETCH(int, triggerControl);
    QFETCH(int, level);
    QFETCH(int, framesExpected);

    SimulatedInstrument::Options options;
    options.paced = false;
    plugIn(options);
    // With 200 samples after the trigger, the crossing must fall between samples 567 and 568 of a
    // 768-sample channel.
    const int post = 200;
    runSteps({{REQ_SET_CONFIG, CFG_CH2_CONTROL, 1}, {REQ_SET_CONFIG, CFG_CH2_GAIN, 4},
              {REQ_SET_CONFIG, CFG_SAMPLING_RATE, 7}, {REQ_SET_CONFIG, CFG_TRIGGER_SOURCE, SOURCE_CH2},
              {REQ_SET_CONFIG, CFG_TRIGGER_CONTROL, triggerControl}, {REQ_SET_CONFIG, CFG_TRIGGER_LEVEL, level},
              {REQ_SET_CONFIG, CFG_TRIGGER_POST, post}, {REQ_SET_CONFIG, CFG_AUTO_TRIGGER, 0},
              {REQ_RUN_CONTROL, RUN_SCOPE_START, 0}});

    // The power-on buffer is 3 blocks of 256 samples, and CH1 stays on beside CH2. That is why
    // frames are 48 + 2n bytes and the CH2 block offset uses mask 3.
    const int n = 768;
    // Free and auto frames do not depend on a crossing, so only frame sizes are checked for them.
    const bool triggered = !(triggerControl & (TRIGGER_FREE | TRIGGER_AUTO));
    const int reads = framesExpected < 0 ? 3 : framesExpected + 1;
    int frames = 0;
    for (int i = 0; i < reads; ++i) {
        int result = 0;
        // A 300 ms time-out keeps the no-trigger rows short. An empty frame must be a time-out and
        // not some other error.
        const QByteArray frame = host->frame(&result, 300);
        if (frame.isEmpty()) {
            QCOMPARE(result, int(LIBUSB_ERROR_TIMEOUT));
            continue;
        }
        ++frames;
        QCOMPARE(frame.size(), 48 + 2 * n);
        if (!triggered)
            continue;
        const size_t block = ScopeFrame::ch2BlockOffset(n, 3);
        const int at = n - post;
        const int before = int8_t(frame[int(block) + at - 1]);
        const int after = int8_t(frame[int(block) + at]);
        // For a falling edge the sample before the crossing must be above the level and the one at
        // the crossing at or below it; for every other row the opposite holds.
        if ((triggerControl & TRIGGER_MODE_MASK) == TRIGGER_FALLING_EDGE)
            QVERIFY2(before > level && after <= level, qPrintable(QString("%1 %2").arg(before).arg(after)));
        else
            QVERIFY2(before < level && after >= level, qPrintable(QString("%1 %2").arg(before).arg(after)));
    }
    // For single shot: two reads and exactly one frame. For the never-reached row: one read and no
    // frame.
    QCOMPARE(frames, framesExpected < 0 ? reads : framesExpected);

    // A forced trigger yields a frame even where the level is never reached or the single shot is
    // spent.
    QCOMPARE(host->write(REQ_RUN_CONTROL, RUN_FORCE_TRIGGER), 0);
    QCOMPARE(host->frame().size(), 48 + 2 * n);
}

// A reply is [status, blocks per channel]. budget is the total buffer the instrument has, in
// blocks, shared between channels and generator.
void TestSimulator::confirmedWrites_data()
{
    QTest::addColumn<int>("budget");
    QTest::addColumn<bool>("refuseAll");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("firstReply");
    QTest::addColumn<QByteArray>("replyAfterShrinking");   // empty: no second attempt

    // Power-on: CH1 on with 3 blocks, generator off with 1 block.
    QTest::newRow("fits") << 47 << false << int(CFG_CH2_CONTROL) << QByteArray("\x00\x0f", 2) << QByteArray();
    QTest::newRow("generator fits exactly") << 4 << false << int(CFG_DAC_CONTROL) << QByteArray("\x00\x03", 2)
                                            << QByteArray();
    // Budget 4: with CH1 and CH2 both on, each gets 4 / 2 = 2 blocks. The power-on 3 blocks are
    // too many, so the request is refused with an offer of 2. Once the buffer is shrunk to 2, the
    // request is accepted.
    QTest::newRow("second channel refused, then fits")
        << 4 << false << int(CFG_CH2_CONTROL) << QByteArray("\x01\x02", 2) << QByteArray("\x00\x02", 2);
    QTest::newRow("logic refused, no room at all")
        << 2 << false << int(CFG_CHD_CONTROL) << QByteArray("\x01\x01", 2) << QByteArray("\x00\x01", 2);
    // setConfirmRefused makes every confirm fail even with room to spare. The second attempt is
    // refused as well, so the maxima are never read.
    QTest::newRow("refusal on demand") << 47 << true << int(CFG_CH2_CONTROL) << QByteArray("\x01\x0f", 2)
                                       << QByteArray("\x01\x0f", 2);
}

// The buffer budget: [0, n] applies the item, [1, n] leaves it and offers n
// blocks per channel; the maxima agree with what is left.
void TestSimulator::confirmedWrites()
{
    QFETCH(int, budget);
    QFETCH(bool, refuseAll);
    QFETCH(int, index);
    QFETCH(QByteArray, firstReply);
    QFETCH(QByteArray, replyAfterShrinking);

    SimulatedInstrument::Options options;
    options.bufferBudgetBlocks = budget;
    plugIn(options);
    instrument->setConfirmRefused(refuseAll);

    QByteArray reply;
    QCOMPARE(host->read(REQ_SET_CONFIG_CONFIRM, uint16_t(index), &reply, 2, 1), 2);
    QCOMPARE(reply.toHex(), firstReply.toHex());
    // The item's low bit must show whether the confirm applied it: set on acceptance, unchanged on
    // refusal.
    QCOMPARE(instrument->configurationValue(index) & 1, int(reply[0]) == CONFIRM_ACCEPTED ? 1 : 0);
    if (replyAfterShrinking.isEmpty())
        return;

    // Shrinks the per-channel buffer to the offered size. std::max keeps it at no less than 1
    // block even if the offer is 0.
    QCOMPARE(host->write(REQ_SET_CONFIG, CFG_CH_BUFFER_BLOCKS, uint16_t(std::max(1, int(reply[1])))), 0);
    QCOMPARE(host->read(REQ_SET_CONFIG_CONFIRM, uint16_t(index), &reply, 2, 1), 2);
    QCOMPARE(reply.toHex(), replyAfterShrinking.toHex());
    if (int(reply[0]) != CONFIRM_ACCEPTED)
        return;
    QByteArray maximum;
    QCOMPARE(host->read(REQ_READ, READ_MAX_ADC_BLOCKS, &maximum, 1), 1);
    QCOMPARE(int(maximum[0]), int(reply[1]));
    QCOMPARE(host->read(REQ_READ, READ_MAX_DAC_BLOCKS, &maximum, 1), 1);
    // The generator gets what two channels at the accepted size leave over, capped at 2. In the
    // "second channel" row that is clamp(4 − 2 × 2, 0, 2) = 0.
    QCOMPARE(int(maximum[0]), std::clamp(budget - 2 * int(reply[1]), 0, 2));
}

void TestSimulator::meterReply_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<Fields>("fields");

    // Switching the generator on goes through a confirmed write, so runSteps requires it to be
    // accepted.
    const Step generatorOn{REQ_SET_CONFIG_CONFIRM, CFG_DAC_CONTROL, 1};
    // CH1 record at offset 0, CH2 at 18: gain 1, max 3, min 4, rms 5, average 7,
    // period 9, time base 17.
    QTest::newRow("DC, constant 1 V on CH1")
        << Steps{generatorOn, {REQ_SET_CONFIG, CFG_WAVE_TYPE, WAVE_CONSTANT},
                 {REQ_SET_CONFIG, CFG_WAVE_CONSTANT_LEVEL, 14848}, {REQ_SET_CONFIG, CFG_MAIN_MODE, MODE_METER_DC}}
        << Fields{{1, 1, 4}, {3, -1, 102}, {4, -1, 102}, {7, -2, 102 * 128}, {9, 4, 0}, {17, 1, 7}};
    // 1 V at 2 V/div is 1 / (2 / 40.96) = 20.48 raw units, checked as 20 and -20.
    QTest::newRow("AC, CH2 sine, 2 V/div")
        << Steps{{REQ_SET_CONFIG, CFG_CH2_GAIN, 2}, {REQ_SET_CONFIG, CFG_MAIN_MODE, MODE_METER_AC}}
        << Fields{{19, 1, 2}, {21, -1, 20}, {22, -1, -20}, {27, 4, 1600}, {35, 1, 7}};
    // Sampled every 1.25 ms the 1 kHz sine aliases to a period of 4 samples.
    QTest::newRow("AC, 20 ms/div, aliased")
        << Steps{{REQ_SET_CONFIG, CFG_SAMPLING_RATE, 11}, {REQ_SET_CONFIG, CFG_MAIN_MODE, MODE_METER_AC}}
        << Fields{{27, 4, 400}, {35, 1, 11}};
    QTest::newRow("counter, frequency")
        << Steps{generatorOn, {REQ_SET_AWG_FREQUENCY, 34464, 1}, {REQ_SET_CONFIG, CFG_TRIGGER_SOURCE, SOURCE_EXT},
                 {REQ_SET_CONFIG, CFG_MAIN_MODE, MODE_COUNTER_FREQUENCY}}
        << Fields{{9, 4, 1000}};
    // The high time of 8000 is a quarter of the 32000 period, which is the 25 % duty the row
    // names.
    QTest::newRow("counter, period and high time of a 25 % square")
        << Steps{generatorOn, {REQ_SET_CONFIG, CFG_WAVE_TYPE, WAVE_SQUARE}, {REQ_SET_CONFIG, CFG_WAVE_DUTY, 64},
                 {REQ_SET_CONFIG, CFG_MAIN_MODE, MODE_COUNTER_PERIOD}}
        << Fields{{9, 4, 32000}, {27, 4, 8000}};
    QTest::newRow("counter, logic bit 0 at 1 ms/div")
        << Steps{{REQ_SET_CONFIG, CFG_TRIGGER_SOURCE, SOURCE_LOGIC0},
                 {REQ_SET_CONFIG, CFG_MAIN_MODE, MODE_COUNTER_FREQUENCY}}
        << Fields{{9, 4, 8000}};
    QTest::newRow("counter, generator off")
        << Steps{{REQ_SET_CONFIG, CFG_MAIN_MODE, MODE_COUNTER_PERIOD}} << Fields{{9, 4, 0}, {27, 4, 0}};
}

// Each row runs its steps on a fresh instrument and then makes one meter read of the full reply
// length. Every listed field is decoded at its own width, and a mismatch reports offset, actual
// value and expected value.
void TestSimulator::meterReply()
{
    QFETCH(Steps, steps);
    QFETCH(Fields, fields);

    plugIn();
    runSteps(steps);
    QByteArray reply;
    QCOMPARE(host->read(REQ_READ, READ_METER, &reply, REPLY_METER_LENGTH), REPLY_METER_LENGTH);
    for (const Field &field : fields)
        QVERIFY2(fieldValue(reply, field) == field.expected,
                 qPrintable(QString("byte %1: %2, expected %3")
                                .arg(field.offset).arg(fieldValue(reply, field)).arg(field.expected)));
}

void TestSimulator::snifferFrames_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<int>("options");
    QTest::addColumn<QByteArray>("ring1");
    QTest::addColumn<int>("ring2Offset");
    QTest::addColumn<QByteArray>("ring2");
    QTest::addColumn<int>("flagsOffset");
    QTest::addColumn<QByteArray>("flags");
    QTest::addColumn<int>("writeIndex1");
    QTest::addColumn<int>("writeIndex2");

    // pong is 19 bytes and "ping\r\n" is 6. In step, the two share one slot sequence: TX fills
    // slots 0–5 and RX fills slots 6–24, so both write indexes read 25.
    const QByteArray pong("pong from VESKSIM\r\n");
    // In step, a slot holds a byte of one direction and the flags say which.
    QTest::newRow("UART synchronised") << int(PROTOCOL_UART) << int(SNIFF_UART_SYNC) << QByteArray(6, '\0') + pong
                                       << SNIFF_UART_TX_OFFSET << QByteArray("ping\r\n") + QByteArray(19, '\0')
                                       << SNIFF_UART_FLAGS_OFFSET
                                       << QByteArray(6, SNIFF_UART_FLAG_TX) + QByteArray(19, SNIFF_UART_FLAG_RX)
                                       << 25 << 25;
    // Apart, each direction fills its own ring from slot 0.
    QTest::newRow("UART unsynchronised")
        << int(PROTOCOL_UART) << 0 << pong + QByteArray(2, '\0') << SNIFF_UART_TX_OFFSET
        << QByteArray("ping\r\n") + QByteArray(2, '\0') << SNIFF_UART_FLAGS_OFFSET
        << QByteArray(6, SNIFF_UART_FLAG_RX | SNIFF_UART_FLAG_TX) + QByteArray(13, SNIFF_UART_FLAG_RX)
               + QByteArray(2, '\0')
        << 19 << 6;
    // SPI puts one 4-byte exchange in each ring, so both indexes read 4.
    QTest::newRow("SPI") << int(PROTOCOL_SPI) << 0 << QByteArray("\x9f\x00\x00\x00", 4) << SNIFF_SPI_MISO_OFFSET
                         << QByteArray("\xff\x56\x53\x4d", 4) << 0 << QByteArray() << 4 << 4;
    // I2C has no second ring, so its index stays 0 and only the flags are checked.
    QTest::newRow("I2C") << int(PROTOCOL_I2C) << 0 << QByteArray("\x00\xa0\x1f\x00\x00", 5) << 0 << QByteArray()
                         << SNIFF_I2C_FLAGS_OFFSET << QByteArray("\x84\x83\x81\x81\x90", 5) << 5 << 0;
    // Only the first 16 bytes are compared. The index of 22 is the full "VESKSIM parallel port\n"
    // message used in busyBusWrapsTheRings.
    QTest::newRow("parallel") << int(PROTOCOL_PARALLEL) << 0 << QByteArray("VESKSIM parallel") << 0 << QByteArray()
                              << 0 << QByteArray() << 22 << 0;
}

// Sniffer frames are always 4618 bytes; the write indexes and the frame
// number move only when traffic arrives.
void TestSimulator::snifferFrames()
{
    QFETCH(int, protocol);
    QFETCH(int, options);
    QFETCH(QByteArray, ring1);
    QFETCH(int, ring2Offset);
    QFETCH(QByteArray, ring2);
    QFETCH(int, flagsOffset);
    QFETCH(QByteArray, flags);
    QFETCH(int, writeIndex1);
    QFETCH(int, writeIndex2);

    plugIn();
    runSteps({{REQ_SET_CONFIG, CFG_DECODE_PROTOCOL, protocol}, {REQ_SET_CONFIG, CFG_SNIFFER_OPTIONS, options},
              {REQ_SET_CONFIG, CFG_MAIN_MODE, MODE_SNIFFER}, {REQ_RUN_CONTROL, RUN_SNIFFER_START, 0}});

    // Header layout as read here: byte 0 is the type, bytes 1–2 the frame number, byte 3 the
    // protocol, bytes 4–5 and 6–7 the two write indexes.
    QByteArray frame = host->frame();
    QCOMPARE(frame.size(), SNIFF_FRAME_MIN_LENGTH);
    QCOMPARE(frame[0], char(SNIFF_FRAME_TYPE));
    QCOMPARE(int(frame[3]), protocol);
    const int firstNumber = u16(frame, 1);
    QCOMPARE(u16(frame, 4), writeIndex1);
    QCOMPARE(u16(frame, 6), writeIndex2);
    QCOMPARE(frame.mid(SNIFF_HEADER_SIZE, ring1.size()).toHex(), ring1.toHex());
    if (!ring2.isEmpty())
        QCOMPARE(frame.mid(ring2Offset, ring2.size()).toHex(), ring2.toHex());
    if (!flags.isEmpty())
        QCOMPARE(frame.mid(flagsOffset, flags.size()).toHex(), flags.toHex());

    // A new message every 100 ms; frames between carry the same number. Any
    // two frames in a row may show the repeat: on a loaded machine the first
    // message's 100 ms can pass before the next frame is read.
    QElapsedTimer clock;
    clock.start();
    bool repeated = false;
    bool advanced = false;
    int lastNumber = firstNumber;
    int lastWriteIndex = writeIndex1;
    // Stops after at most 10 s, or once a repeat and an advance have both been seen.
    while (clock.elapsed() < 10000 && !(repeated && advanced)) {
        frame = host->frame();
        QCOMPARE(frame.size(), SNIFF_FRAME_MIN_LENGTH);
        repeated |= u16(frame, 1) == lastNumber && u16(frame, 4) == lastWriteIndex;
        // A slow read may find more than one new message.
        const int messages = u16(frame, 4) / writeIndex1;
        advanced |= u16(frame, 1) != firstNumber && messages >= 2 && u16(frame, 4) == messages * writeIndex1
                    && u16(frame, 6) == messages * writeIndex2;
        lastNumber = u16(frame, 1);
        lastWriteIndex = u16(frame, 4);
    }
    QVERIFY(repeated);
    QVERIFY(advanced);

    // After a CLEAR, a message may still arrive before the next frame, so the index may be up to
    // one message's worth but no more.
    QCOMPARE(host->write(REQ_RUN_CONTROL, RUN_SNIFFER_CLEAR), 0);
    frame = host->frame();
    QVERIFY(u16(frame, 4) <= writeIndex1);
}

void TestSimulator::lateSnifferFrames_data()
{
    QTest::addColumn<int>("framesLate");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<SnifferHeaders>("after");   // the frames read after the steps
    QTest::addColumn<int>("messages");           // since the rings were emptied, after them

    // SPI, whose bus carries one 4-slot message at START and none for 10 s after.
    const SnifferHeader beforeSteps{PROTOCOL_SPI, 4};
    // madeAfter is the header of the first frame made after the steps. messages is the count since
    // the rings were last emptied.
    struct Action
    {
        const char *name;
        Steps steps;
        SnifferHeader madeAfter;
        int messages;
    };
    // "stop and start": the restart puts another 4-slot message on the bus, so index 8 and 2
    // messages. "clear" and "protocol change" both empty the rings, so index 0 and 0 messages.
    const Action actions[] = {
        {"clear", {{REQ_RUN_CONTROL, RUN_SNIFFER_CLEAR, 0}}, {PROTOCOL_SPI, 0}, 0},
        {"stop and start", {{REQ_RUN_CONTROL, RUN_SNIFFER_STOP, 0}, {REQ_RUN_CONTROL, RUN_SNIFFER_START, 0}},
         {PROTOCOL_SPI, 8}, 2},
        {"protocol change", {{REQ_SET_CONFIG, CFG_DECODE_PROTOCOL, PROTOCOL_I2C}}, {PROTOCOL_I2C, 0}, 0},
    };
    // after holds framesLate copies of the pre-step SPI/4 header, then the header made after the
    // steps.
    for (int framesLate : {0, 1, 2}) {
        for (const Action &action : actions)
            QTest::addRow("%d late, %s", framesLate, action.name)
                << framesLate << action.steps << (SnifferHeaders(framesLate, beforeSteps) << action.madeAfter)
                << action.messages;
    }
}

// Frames made before a CLEAR, a restart or a protocol change still arrive
// after it, as many as the instrument holds ready; each frame's number
// changes exactly when what it carries does.
void TestSimulator::lateSnifferFrames()
{
    QFETCH(int, framesLate);
    QFETCH(Steps, steps);
    QFETCH(SnifferHeaders, after);
    QFETCH(int, messages);

    SimulatedInstrument::Options options;
    options.snifferFramesLate = framesLate;
    // A 10 s interval means only the message sent at START reaches the bus during the test.
    options.snifferMessageIntervalUs = 10000000;
    plugIn(options);
    runSteps({{REQ_SET_CONFIG, CFG_DECODE_PROTOCOL, PROTOCOL_SPI}, {REQ_SET_CONFIG, CFG_MAIN_MODE, MODE_SNIFFER},
              {REQ_RUN_CONTROL, RUN_SNIFFER_START, 0}});

    // Until the queue fills, the first frame made stands in for the rest.
    QByteArray frame = host->frame();
    int number = u16(frame, 1);
    // The first frame plus framesLate more all carry the same number and index 4, because nothing
    // new arrives on the bus.
    for (int i = 0; i < framesLate; ++i) {
        frame = host->frame();
        QCOMPARE(u16(frame, 1), number);
        QCOMPARE(int(frame[3]), int(PROTOCOL_SPI));
        QCOMPARE(int(u16(frame, 4)), 4);
    }
    QCOMPARE(instrument->snifferMessagesSinceClear(), uint64_t(1));

    runSteps(steps);
    SnifferHeader previous{PROTOCOL_SPI, 4};
    for (const SnifferHeader &expected : after) {
        frame = host->frame();
        QCOMPARE(int(frame[3]), expected.protocol);
        QCOMPARE(int(u16(frame, 4)), expected.writeIndex1);
        // The number must change exactly when protocol or write index does. For example, with 1
        // late frame and a clear: the late SPI/4 frame keeps its number, and the SPI/0 frame that
        // follows gets a new one.
        const bool sameContent = expected.protocol == previous.protocol && expected.writeIndex1 == previous.writeIndex1;
        QCOMPARE(u16(frame, 1) == number, sameContent);
        number = u16(frame, 1);
        previous = expected;
    }
    QCOMPARE(instrument->snifferMessagesSinceClear(), uint64_t(messages));
}

void TestSimulator::busyBusWrapsTheRings_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<int>("intervalUs");
    QTest::addColumn<QByteArray>("message");   // what one message leaves in ring 1
    // UART also puts its 6-byte ping into the TX ring. SPI's MISO ring takes 4 slots, and I2C and
    // parallel use no second ring.
    QTest::addColumn<int>("slots2");           // slots one message fills in ring 2
    QTest::addColumn<int>("ringSize");

    // Intervals at which each ring wraps about every eight 40 ms frames.
    QTest::newRow("UART, 4 ms") << int(PROTOCOL_UART) << 4000 << QByteArray("pong from VESKSIM\r\n") << 6
                                << SNIFF_UART_RING_SIZE;
    QTest::newRow("SPI, 650 us") << int(PROTOCOL_SPI) << 650 << QByteArray("\x9f\x00\x00\x00", 4) << 4
                                 << SNIFF_SPI_RING_SIZE;
    QTest::newRow("I2C, 800 us") << int(PROTOCOL_I2C) << 800 << QByteArray("\x00\xa0\x1f\x00\x00", 5) << 0
                                 << SNIFF_I2C_RING_SIZE;
    QTest::newRow("parallel, 1.8 ms") << int(PROTOCOL_PARALLEL) << 1800 << QByteArray("VESKSIM parallel port\n")
                                      << 0 << SNIFF_PARALLEL_RING_SIZE;
}

// With a short message interval every frame brings all the messages that
// fell due since the last one, the write indexes wrap within a few frames,
// and a CLEAR empties the rings of all the bus carried before it.
void TestSimulator::busyBusWrapsTheRings()
{
    QFETCH(int, protocol);
    QFETCH(int, intervalUs);
    QFETCH(QByteArray, message);
    QFETCH(int, slots2);
    QFETCH(int, ringSize);

    SimulatedInstrument::Options options;
    options.snifferMessageIntervalUs = intervalUs;
    plugIn(options);
    runSteps({{REQ_SET_CONFIG, CFG_DECODE_PROTOCOL, protocol}, {REQ_SET_CONFIG, CFG_MAIN_MODE, MODE_SNIFFER},
              {REQ_RUN_CONTROL, RUN_SNIFFER_START, 0}});

    // No frame is made between two reads, so the count after a read is the
    // one its frame shows.
    const auto checkIndexes = [&](const QByteArray &frame, qint64 messages) {
        QCOMPARE(frame.size(), SNIFF_FRAME_MIN_LENGTH);
        QCOMPARE(int(u16(frame, 4)), writeIndexAfter(messages * message.size(), ringSize));
        QCOMPARE(int(u16(frame, 6)), writeIndexAfter(messages * slots2, ringSize));
    };
    QByteArray frame;
    qint64 messages = 0;
    int frames = 0;
    bool wrapped = false;
    // Reads at most 12 frames. A wrap shows as ring 1's index dropping below its value in the
    // previous frame.
    while (!wrapped && frames < 12) {
        const int previousIndex = frames ? u16(frame, 4) : 0;
        const qint64 previousMessages = messages;
        frame = host->frame();
        messages = qint64(instrument->snifferMessagesSinceClear());
        checkIndexes(frame, messages);
        // A failed QCOMPARE inside the lambda returns only from the lambda, so the failure is
        // checked here to end the test.
        if (QTest::currentTestFailed())
            return;
        // Ten fall due in each 40 ms frame.
        if (frames++)
            QVERIFY2(messages - previousMessages >= 5, qPrintable(QString::number(messages - previousMessages)));
        // Each frame after the first must bring at least half of the roughly ten messages that
        // fall due in its 40 ms.
        wrapped = u16(frame, 4) < previousIndex;
    }
    QVERIFY2(wrapped, qPrintable(QString("%1 frames").arg(frames)));
    // The newest message ends just before the write index, across the ring's end.
    QByteArray newest;
    for (int k = 0; k < message.size(); ++k)
        newest += frame[SNIFF_HEADER_SIZE + (u16(frame, 4) - message.size() + k + ringSize) % ringSize];
    QCOMPARE(newest.toHex(), message.toHex());

    // Messages that fell due while no frame was made were on the bus before
    // the CLEAR: they go with the rings, not into the next frame.
    QTest::qWait(200);
    QElapsedTimer sinceClear;
    sinceClear.start();
    QCOMPARE(host->write(REQ_RUN_CONTROL, RUN_SNIFFER_CLEAR), 0);
    QCOMPARE(instrument->snifferMessagesSinceClear(), uint64_t(0));
    frame = host->frame();
    // Messages due since the CLEAR, counting one at time 0. For example, 9 ms at a 4 ms interval
    // gives 9000 / 4000 + 1 = 3.
    const qint64 dueSinceClear = sinceClear.nsecsElapsed() / 1000 / intervalUs + 1;
    messages = qint64(instrument->snifferMessagesSinceClear());
    QVERIFY2(messages <= dueSinceClear, qPrintable(QString("%1 of %2").arg(messages).arg(dueSinceClear)));
    checkIndexes(frame, messages);
}

// The settings block configures every item but those that follow it singly;
// the custom wave arrives in two halves; both are in the wire log byte for byte.
void TestSimulator::bulkRecords()
{
    plugIn();
    settingsblock_t block{};
    // Configurable items get 1000·i − 7, so each value is distinct and recognisable; slots past
    // CFG_COUNT get -1.
    for (int i = 0; i < SETTINGS_SLOT_COUNT; ++i)
        block.slot[i] = i < CFG_COUNT ? 1000 * i - 7 : -1;
    const QByteArray settings(reinterpret_cast<const char *>(&block), sizeof block);
    const std::array<int32_t, 36> before = instrument->configuration();
    // The settings block travels as exactly one bulk block. The configuration changes only when it
    // is committed afterwards.
    QCOMPARE(host->bulkOut(settings), BULK_BLOCK_SIZE);
    QCOMPARE(host->write(REQ_COMMIT_BULK, BULK_SETTINGS), 0);
    const std::array<int32_t, 36> after = instrument->configuration();
    for (int i = 0; i < CFG_COUNT; ++i) {
        // These four items keep their earlier values; every other item takes the value from the
        // block.
        const bool single = i == CFG_DAC_CONTROL || i == CFG_CHD_CONTROL || i == CFG_DAC_BUFFER_BLOCKS
                            || i == CFG_CH_BUFFER_BLOCKS;
        QCOMPARE(after[i], single ? before[i] : 1000 * i - 7);
    }

    customwave_t wave{};
    for (int i = 0; i < CUSTOM_WAVE_SAMPLES; ++i)
        wave.sample[i] = int16_t(i * 64 - 16384);
    const QByteArray waveBytes(reinterpret_cast<const char *>(&wave), sizeof wave);
    // The custom wave is two bulk blocks, each committed as its own half, and the whole wave must
    // come back sample for sample.
    QCOMPARE(host->bulkOut(waveBytes.left(BULK_BLOCK_SIZE)), BULK_BLOCK_SIZE);
    QCOMPARE(host->write(REQ_COMMIT_BULK, BULK_WAVE_FIRST_HALF), 0);
    QCOMPARE(host->bulkOut(waveBytes.mid(BULK_BLOCK_SIZE)), BULK_BLOCK_SIZE);
    QCOMPARE(host->write(REQ_COMMIT_BULK, BULK_WAVE_SECOND_HALF), 0);
    QCOMPARE(instrument->customWave(), std::vector<int16_t>(wave.sample, wave.sample + CUSTOM_WAVE_SAMPLES));

    // A commit with no block before it changes nothing.
    QCOMPARE(host->write(REQ_COMMIT_BULK, BULK_SETTINGS), 0);
    QCOMPARE(instrument->configuration(), after);

    // Only the three bulk OUT records carry data, and they are in order. The commit with no block
    // before it adds nothing to the log.
    QByteArray logged;
    for (const WireRecord &record : instrument->wireLog())
        if (record.kind == WireRecord::BulkOut)
            logged += QByteArray(reinterpret_cast<const char *>(record.data.data()), int(record.data.size()));
    QCOMPARE(logged, settings + waveBytes);
}

// A frame at the slowest time base schedules the next one about forty
// minutes ahead; a new time base, buffer size or roll mode does not wait for
// it, while another item leaves the schedule alone.
void TestSimulator::paceChangeBringsTheNextFrame_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("value");
    QTest::addColumn<double>("withinSeconds");   // of the change; negative: the old schedule stays
    // 768 samples at 8 us/div, 16 a division: the fastest frame takes 384 us, paced to 2 ms.
    QTest::newRow("fastest time base") << int(CFG_SAMPLING_RATE) << 0 << 0.002;
    // A zero bound means the next frame is due no later than the moment of the change.
    QTest::newRow("buffer size") << int(CFG_CH_BUFFER_BLOCKS) << 1 << 0.0;
    QTest::newRow("roll mode") << int(CFG_MIXED_CONTROL) << int(MIXED_ROLL) << 0.0;
    QTest::newRow("trigger level") << int(CFG_TRIGGER_LEVEL) << 20 << -1.0;
}

void TestSimulator::paceChangeBringsTheNextFrame()
{
    QFETCH(int, item);
    QFETCH(int, value);
    QFETCH(double, withinSeconds);
    // Drives InstrumentModel directly on a microsecond clock passed in by the caller, without USB.
    // Arguments go in the order request, value, index, time.
    InstrumentModel model;
    int64_t nowUs = 1000000;
    QVERIFY(!model.vendorRequest(REQ_RUN_CONTROL, 0, RUN_SCOPE_START, nowUs).stall);
    QVERIFY(!model.vendorRequest(REQ_SET_CONFIG, SAMPLING_RATE_MAX, CFG_SAMPLING_RATE, nowUs).stall);
    std::vector<uint8_t> frame;
    QVERIFY(model.takeFrame(nowUs, &frame));
    const int64_t slowNextUs = model.nextFrameUs();
    // More than 1800 s ahead of the frame just taken, at the slowest time base.
    QVERIFY(slowNextUs - nowUs > int64_t(1800e6));

    // The change comes one second later, well before the slow schedule falls due.
    nowUs += 1000000;
    QVERIFY(!model.vendorRequest(REQ_SET_CONFIG, uint16_t(value), uint16_t(item), nowUs).stall);
    if (withinSeconds < 0) {
        QCOMPARE(model.nextFrameUs(), slowNextUs);
        return;
    }
    // The next frame must fall within the bound, and takeFrame must produce it at the end of that
    // bound.
    QVERIFY(model.nextFrameUs() - nowUs <= int64_t(withinSeconds * 1e6));
    QVERIFY(model.takeFrame(nowUs + int64_t(withinSeconds * 1e6), &frame));
}

void TestSimulator::faults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("expected");   // libusb result of the faulted transfer

    QTest::newRow("held request") << "hold" << int(LIBUSB_ERROR_TIMEOUT);
    QTest::newRow("stall") << "stall" << int(LIBUSB_ERROR_PIPE);
    QTest::newRow("bulk OUT failing") << "bulk" << int(LIBUSB_ERROR_PIPE);
    QTest::newRow("wrong frame type") << "type" << 0;
    QTest::newRow("lying header") << "header" << 0;
    QTest::newRow("short frame") << "short" << 0;
}

// Each fault hits one transfer; the next one is served normally.
void TestSimulator::faults()
{
    QFETCH(QString, fault);
    QFETCH(int, expected);

    SimulatedInstrument::Options options;
    options.paced = false;
    plugIn(options);
    QByteArray reply;
    // The fault is armed only for the health read. The device-info read first goes through, then
    // the health read fails, and the health read after that is answered normally.
    if (fault == "hold" || fault == "stall") {
        if (fault == "hold")
            instrument->holdNextRequest(REQ_READ, READ_HEALTH);
        else
            instrument->stallNextRequest(REQ_READ, READ_HEALTH);
        QCOMPARE(host->read(REQ_READ, READ_DEVICE_INFO, &reply, 64), 64);   // other requests pass
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(host->read(REQ_READ, READ_HEALTH, &reply, 1), expected);
        // A held request is answered only by the host's 1000 ms time-out; 900 ms leaves some
        // margin for timer granularity.
        if (fault == "hold")
            QVERIFY(clock.elapsed() >= 900);
        QCOMPARE(instrument->wireLog().back().outcome, fault == "hold" ? WireRecord::Held : WireRecord::Stalled);
        QCOMPARE(host->read(REQ_READ, READ_HEALTH, &reply, 1), 1);
        return;
    }
    // With bulk OUT failing, the block is refused as a stall. Once the failure is cleared, a whole
    // block goes through.
    if (fault == "bulk") {
        instrument->setBulkOutFailing(true);
        QCOMPARE(host->bulkOut(QByteArray(BULK_BLOCK_SIZE, 'x')), expected);
        QCOMPARE(instrument->wireLog().back().outcome, WireRecord::Stalled);
        instrument->setBulkOutFailing(false);
        QCOMPARE(host->bulkOut(QByteArray(BULK_BLOCK_SIZE, 'x')), BULK_BLOCK_SIZE);
        return;
    }

    // Power-on is CH1 alone with 3 blocks, so a good frame is 48 + 768 bytes. One good frame is
    // read before the fault is injected.
    const int goodLength = 48 + 768;
    QCOMPARE(host->write(REQ_RUN_CONTROL, RUN_SCOPE_START), 0);
    QCOMPARE(host->frame().size(), goodLength);
    instrument->injectFrameFault(fault == "type"     ? SimulatedInstrument::FrameFault::WrongFrameType
                                 : fault == "header" ? SimulatedInstrument::FrameFault::LyingHeader
                                                     : SimulatedInstrument::FrameFault::ShortFrame);
    const QByteArray bad = host->frame();
    if (fault == "type") {
        QCOMPARE(bad.size(), goodLength);
        QVERIFY(bad[0] != 'A');
    } else if (fault == "header") {
        QCOMPARE(bad.size(), goodLength);
        QCOMPARE(int(u16(bad, 5)), 768 + 256);
    } else {
        QCOMPARE(bad.size(), goodLength / 2);
    }
    // The fault affects one frame only; the next frame has the correct type and sample count.
    const QByteArray good = host->frame();
    QCOMPARE(good.size(), goodLength);
    QCOMPARE(good[0], 'A');
    QCOMPARE(int(u16(good, 5)), 768);
}

namespace {
// Takes a fresh device list on each call, so the result follows the bus as it changes. If listing
// fails, count is negative, the loop does not run, and the device is reported as absent.
bool deviceListed(libusb_context *context)
{
    libusb_device **list = nullptr;
    const ssize_t count = libusb_get_device_list(context, &list);
    bool found = false;
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(list[i], &descriptor) == 0 && descriptor.idVendor == kVendorId
            && descriptor.idProduct == kProductId)
            found = true;
    }
    libusb_free_device_list(list, 1);
    return found;
}

// Stores the finished transfer's status in the int that user_data points to. libusb statuses are
// never negative, so the caller's initial -1 means the callback has not run yet.
void LIBUSB_CALL recordStatus(libusb_transfer *transfer)
{
    *static_cast<int *>(transfer->user_data) = transfer->status;
}
}

// A read in flight ends with "no device", later transfers fail, the device
// leaves the bus; plugged in again it is found and starts from power-on.
void TestSimulator::unplugAndReplug()
{
    // With a non-default buffer size and the scope stopped, the bulk read below has no frame to
    // complete with, and the buffer size later shows whether the replug reset the configuration.
    plugIn();
    QCOMPARE(host->write(REQ_SET_CONFIG, CFG_CH_BUFFER_BLOCKS, 9), 0);
    QCOMPARE(host->write(REQ_RUN_CONTROL, RUN_SCOPE_STOP), 0);

    std::vector<unsigned char> buffer(ScopeFrame::bufferSize);
    int status = -1;
    libusb_transfer *transfer = libusb_alloc_transfer(0);
    // The transfer's 5 s time-out outlasts the 3 s wait, so a status within the wait can only come
    // from the unplug.
    libusb_fill_bulk_transfer(transfer, host->handle(), BULK_IN_ENDPOINT, buffer.data(), int(buffer.size()), recordStatus,
                              &status, 5000);
    QCOMPARE(libusb_submit_transfer(transfer), 0);
    instrument->unplug();
    QVERIFY(!instrument->isPlugged());
    QElapsedTimer clock;
    clock.start();
    // libusb runs completion callbacks only from its event handling, so events are pumped in 100
    // ms steps until the status arrives or 3 s pass.
    while (status < 0 && clock.elapsed() < 3000) {
        timeval tv{0, 100000};
        libusb_handle_events_timeout(host->context(), &tv);
    }
    QCOMPARE(status, int(LIBUSB_TRANSFER_NO_DEVICE));
    libusb_free_transfer(transfer);
    QByteArray reply;
    // The old handle belongs to the device that left the bus, so every transfer on it fails with
    // NO_DEVICE.
    QCOMPARE(host->read(REQ_READ, READ_DEVICE_INFO, &reply, 64), int(LIBUSB_ERROR_NO_DEVICE));
    QTRY_VERIFY_WITH_TIMEOUT(!deviceListed(host->context()), 3000);

    std::string error;
    QVERIFY2(instrument->replug(&error), error.c_str());
    QTRY_VERIFY_WITH_TIMEOUT(deviceListed(host->context()), 3000);
    // A new link is needed because the replugged device is a new device; the old handle cannot
    // reach it. The buffer size is back at 3, the power-on value.
    host.reset(new HostLink);
    QVERIFY(host->isOpen());
    QCOMPARE(host->read(REQ_READ, READ_DEVICE_INFO, &reply, 64), 64);
    QCOMPARE(instrument->configurationValue(CFG_CH_BUFFER_BLOCKS), 3);
}

// Stopped and started again, the instrument is back on a new testbed in its
// power-on state, and streams again.
void TestSimulator::restartsPoweredOn()
{
    // The host is released before the instrument stops. Stopping must remove the testbed directory
    // that the first start created.
    SimulatedInstrument::Options options;
    options.paced = false;
    plugIn(options);
    QCOMPARE(host->write(REQ_SET_CONFIG, CFG_CH_BUFFER_BLOCKS, 9), 0);
    const std::string firstDir = instrument->testbedDir();
    host.reset();
    instrument->stop();
    QVERIFY(!instrument->isRunning());
    QVERIFY(!QFileInfo::exists(QString::fromStdString(firstDir)));

    std::string error;
    QVERIFY2(instrument->start(&error), error.c_str());
    host.reset(new HostLink);
    QVERIFY(host->isOpen());
    // The 9 blocks set before the stop are gone: the restarted instrument is back to 3 blocks and
    // streams frames of 48 + 768 bytes.
    QCOMPARE(instrument->configurationValue(CFG_CH_BUFFER_BLOCKS), 3);
    QCOMPARE(host->write(REQ_RUN_CONTROL, RUN_SCOPE_START), 0);
    QCOMPARE(host->frame().size(), 48 + 768);
}

VESK_USB_TEST_MAIN(TestSimulator)
#include "tst_simulator.moc"
