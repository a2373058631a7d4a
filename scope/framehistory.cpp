/*
 * Keeps a bounded list of frames: each append or replace is followed by keep(), which drops the
 * oldest until at most the clamped depth remain.
 */
#include "framehistory.h"

#include <QtGlobal>

void FrameHistory::append(const QVector<double> &values, int depth)
{
    m_frames.append(values);
    keep(depth);
}

void FrameHistory::replaceNewest(const QVector<double> &values, int depth)
{
    if (m_frames.isEmpty())
        m_frames.append(values);
    else
        m_frames.last() = values;
    keep(depth);
}

void FrameHistory::keep(int depth)
{
    depth = qBound(0, depth, maxDepth);
    while (m_frames.size() > depth)
        m_frames.removeFirst();
}

void FrameHistory::clear()
{
    m_frames.clear();
}
