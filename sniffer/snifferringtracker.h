#ifndef SNIFFERRINGTRACKER_H
#define SNIFFERRINGTRACKER_H

// Follows how far the two capture rings of a sniffer run have filled, frame
// by frame, for the fill bar and for where the printers start. In circular
// mode a write index smaller than the last one means the ring has wrapped:
// from then on, until the next start or clear, the ring is shown whole from
// its write index and counts as full.
//
// A clear during a run empties the instrument's rings and starts its write
// indexes again, but the frames it sent before still arrive with the old
// indexes. Those are passed over, so that the smaller indexes after them are
// taken for the new start they are, not for a wrap.
class SnifferRingTracker
{
public:
    // A new run: nothing captured, both rings shown from their start.
    void reset();
    // The instrument was asked to empty its rings: the tracking starts again
    // as for a new run, and frames sent before the request are passed over.
    void clear();
    // Takes the write indexes of every new frame, shown or not (paused),
    // before update(). False for a frame sent before the last clear: it is
    // neither shown nor tracked.
    bool noteFrame(int writeIndex1, int writeIndex2);
    // One shown frame's write indexes. `fullIndex` is what a wrapped ring's
    // index becomes: the last slot of the ring.
    void update(int writeIndex1, int writeIndex2, bool circular, int fullIndex);

    int progress() const { return m_progress; }
    bool ring1FromStart() const { return m_ring1FromStart; }
    bool ring2FromStart() const { return m_ring2FromStart; }

private:
    static void follow(int frameIndex, int fullIndex, int *stored, bool *fromStart);

    // The frames on their way when a clear is sent are the few the link
    // already carries: one taken and not yet shown, the newest waiting on
    // the host, the one being read and one the instrument has ready. A
    // capture after the clear that reaches the old indexes before its first
    // frame looks the same, and is shown once these have gone by.
    static constexpr int framesOnTheirWay = 4;

    int m_progress = 0;
    int m_writeIndex1 = 0;
    int m_writeIndex2 = 0;
    bool m_ring1FromStart = true;
    bool m_ring2FromStart = true;
    // The indexes of the newest frame noted, as the instrument sent them.
    int m_newestIndex1 = 0;
    int m_newestIndex2 = 0;
    // Frames still to pass over unless their indexes fall.
    int m_framesToPassOver = 0;
};

#endif // SNIFFERRINGTRACKER_H
