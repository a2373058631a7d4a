#ifndef SNIFFERRINGTRACKER_H
#define SNIFFERRINGTRACKER_H

#include <QtGlobal>

// Follows how far the two capture rings of a sniffer run have filled, frame
// by frame, for the fill bar and for where the printers start. In circular
// mode a write index smaller than the last one means the ring has wrapped:
// from then on, until the next start or clear, the ring is shown whole from
// its write index and counts as full.
//
// A start or a clear empties the instrument's rings, but frames it made
// before still arrive afterwards. Their write indexes cannot tell them:
// in circular mode a fall is also an ordinary wrap. Their place on the link
// can. Once the last request of a start or clear has returned, every read
// that can hold such a frame is at most two past the newest read the
// transport had completed: the one read it keeps pending, and one frame the
// instrument may have ready to hand over. The transport queues no more
// reads than that one. Those reads are passed over; the first read after
// them starts the tracking afresh, whatever its indexes. If the new capture
// wrapped meanwhile, its ring shows from slot 0 until it wraps again.
class SnifferRingTracker
{
public:
    // Reads after the newest completed one that may still carry a frame made
    // before the rings were emptied.
    static constexpr quint64 readsOnTheirWay = 2;

    // A run starts or the instrument was asked to empty its rings, and the
    // newest read completed by then is `newestRead`: nothing captured, both
    // rings shown from their start, earlier frames passed over.
    void restart(quint64 newestRead);
    // Whether a new read is taken, paused or not, before update(): false
    // for a read that may carry a frame made before the last restart; it is
    // neither shown nor tracked.
    bool takesRead(quint64 readNumber) const;
    // One shown frame's write indexes. `fullIndex` is what a wrapped ring's
    // index becomes: the last slot of the ring.
    void update(int writeIndex1, int writeIndex2, bool circular, int fullIndex);

    int progress() const { return m_progress; }
    bool ring1FromStart() const { return m_ring1FromStart; }
    bool ring2FromStart() const { return m_ring2FromStart; }

private:
    static void follow(int frameIndex, int fullIndex, int *stored, bool *fromStart);

    int m_progress = 0;
    int m_writeIndex1 = 0;
    int m_writeIndex2 = 0;
    bool m_ring1FromStart = true;
    bool m_ring2FromStart = true;
    // Reads up to this number are passed over.
    quint64 m_lastReadPassedOver = 0;
};

#endif // SNIFFERRINGTRACKER_H
