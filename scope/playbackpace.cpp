/*
 * Converts a sample count at a time base into a hold time, clamped to the caller's shortest and
 * longestHoldMs.
 */
#include "playbackpace.h"

#include "scopevalues.h"

#include <QtGlobal>

namespace PlaybackPace {

int holdMilliseconds(int samples, int timeBase, int shortestMs)
{
    const double ms = ScopeValues::samplesSeconds(samples, timeBase) * 1000;
    return qMax(shortestMs, int(qMin(ms, double(longestHoldMs))));
}

} // namespace PlaybackPace
