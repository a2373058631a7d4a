/*
 * Turns each shown sniffer frame's write indexes into a fill level and two "from start" flags, and
 * decides which reads count at all. restart() sets a cut-off read number that takesRead() checks
 * before update(). update() keeps its own copy of the indexes only in circular mode, where
 * follow() pins a ring that has wrapped at its last slot.
 */
#include "snifferringtracker.h"

void SnifferRingTracker::restart(quint64 newestRead)
{
    m_progress = 0;
    m_writeIndex1 = 0;
    m_writeIndex2 = 0;
    m_ring1FromStart = true;
    m_ring2FromStart = true;
    // With a newest completed read of 40, reads 41 and 42 are passed over and read 43 is the first
    // taken.
    m_lastReadPassedOver = newestRead + readsOnTheirWay;
}

bool SnifferRingTracker::takesRead(quint64 readNumber) const
{
    return readNumber > m_lastReadPassedOver;
}

// A fall below the stored index pins the stored index at `fullIndex`, and every later index below
// it keeps it there. For example, with stored 300, frame 10 and fullIndex 511, the stored index
// becomes 511, and since 10 < 511 the ring stops showing from its start. A following frame at 20
// leaves it at 511.
void SnifferRingTracker::follow(int frameIndex, int fullIndex, int *stored, bool *fromStart)
{
    *stored = frameIndex < *stored ? fullIndex : frameIndex;
    if (frameIndex < *stored)
        *fromStart = false;
}

void SnifferRingTracker::update(int writeIndex1, int writeIndex2, bool circular, int fullIndex)
{
    if (circular) {
        follow(writeIndex1, fullIndex, &m_writeIndex1, &m_ring1FromStart);
        follow(writeIndex2, fullIndex, &m_writeIndex2, &m_ring2FromStart);
        // Progress comes from the stored indexes, so a wrapped ring reports the full index rather
        // than the frame's.
        m_progress = qMax(m_writeIndex1, m_writeIndex2);
    } else {
        m_ring1FromStart = true;
        m_ring2FromStart = true;
        // Outside circular mode the stored indexes are left alone and progress is taken straight
        // from the frame.
        m_progress = qMax(writeIndex1, writeIndex2);
    }
}
