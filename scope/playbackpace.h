#ifndef PLAYBACKPACE_H
#define PLAYBACKPACE_H

// How long a played frame stays on the plot when no processed frame comes
// to replace it sooner.
namespace PlaybackPace {

// A frame of the slowest time bases lasts minutes (256 samples at 50 s/div:
// 800 s), yet arrives every few seconds in roll mode, which a record does
// not store: no frame is held longer than this.
constexpr int longestHoldMs = 3000;

// The time `samples` samples last at a time/div index, in milliseconds,
// within [shortestMs, longestHoldMs].
int holdMilliseconds(int samples, int timeBase, int shortestMs);

} // namespace PlaybackPace

#endif // PLAYBACKPACE_H
