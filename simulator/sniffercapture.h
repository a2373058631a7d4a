#ifndef SNIFFERCAPTURE_H
#define SNIFFERCAPTURE_H

// The protocol sniffer of the simulated instrument: while it runs, each bus
// carries a fixed, recognisable message every message interval (100 ms by
// default), captured into the rings of the chosen protocol; the frames it
// streams always have the largest (UART) length. Synchronised UART keeps both
// directions in step, one slot per byte of either; without synchronisation
// each direction fills its own ring. Frames may reach the host a few reads
// after they were made, as from an instrument that keeps frames ready.

#include "instrumentconfig.h"

#include <cstdint>
#include <deque>
#include <vector>

class SnifferCapture
{
public:
    explicit SnifferCapture(const InstrumentConfig &config);

    void start(int64_t nowUs);
    void stop() { m_running = false; }
    // The rings are emptied of what the buses carried until now, also of
    // the messages no frame has taken yet.
    void clear(int64_t nowUs);
    void reset();
    void setPaced(bool paced) { m_paced = paced; }
    // From the next message on; at least shortestMessageIntervalUs.
    void setMessageInterval(int64_t microseconds);
    void setFramesLate(int frames);

    bool running() const { return m_running; }
    int64_t nextAttemptUs() const { return m_nextFrameUs; }
    // Messages the rings took since they were last emptied.
    uint64_t messagesSinceClear() const { return m_messagesCarried - m_messagesCarriedAtEmpty; }
    // Messages the rings took since power-on.
    uint64_t messagesCarried() const { return m_messagesCarried; }
    // Makes the next frame, after capturing what arrived since the last one,
    // and hands over the one made `framesLate` frames before.
    std::vector<uint8_t> frame(int64_t nowUs);

    static constexpr int64_t defaultMessageIntervalUs = 100000;
    static constexpr int64_t shortestMessageIntervalUs = 100;
    static constexpr int64_t frameIntervalUs = 40000;

private:
    struct Slot
    {
        uint8_t byte1;
        uint8_t byte2;
        uint8_t flags;
    };
    void emptyRings();
    std::vector<uint8_t> makeFrame(int64_t nowUs);
    void captureDueMessages(int64_t nowUs);
    bool captureMessage();
    bool captureUartApart();
    bool write(const Slot &slot);
    bool writeApart(std::vector<uint8_t> &ring, int &writeIndex, uint8_t byte, uint8_t flag);
    bool makeRoom(int &writeIndex) const;
    int ringSize() const;

    const InstrumentConfig &m_config;
    bool m_paced = true;
    bool m_running = false;
    int m_protocol = -1;
    bool m_uartSynchronised = false;
    uint16_t m_frameNumber = 1;
    int m_writeIndex1 = 0;
    int m_writeIndex2 = 0;
    std::vector<uint8_t> m_ring1;
    std::vector<uint8_t> m_ring2;
    std::vector<uint8_t> m_flags;
    uint64_t m_messagesCarried = 0;
    uint64_t m_messagesCarriedAtEmpty = 0;
    int64_t m_messageIntervalUs = defaultMessageIntervalUs;
    int64_t m_nextMessageUs = 0;
    int64_t m_nextFrameUs = 0;
    int m_framesLate = 0;
    std::deque<std::vector<uint8_t>> m_madeFrames;   // oldest first, the one to hand over
};

#endif // SNIFFERCAPTURE_H
