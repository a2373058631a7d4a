#ifndef FFTSPECTRUM_H
#define FFTSPECTRUM_H

#include "fftwindow.h"

#include <QVector>

// Magnitude spectrum of the first 256 weighted samples of a channel, as the
// plot draws it: 128 bins at x = 0, 2, .. 254.
namespace Spectrum {

constexpr int transformSize = 256;
constexpr int binCount = transformSize / 2;

struct Settings
{
    bool complexInput = false; // CH1 + j CH2 in one transform ("IQ")
    bool ch1 = true;
    bool ch2 = true;
    bool logarithmic = false;  // 16 x log2 of the magnitude, else 0.05 x magnitude
    int ringStart = 0;         // first bin shown in complex mode (roll mode ring start)
};

struct Traces
{
    QVector<double> keys;
    QVector<double> ch1; // empty when not shown or CH1 absent
    QVector<double> ch2; // empty when not shown or CH2 absent (always in complex mode)
};

// Drawn height of a bin magnitude. In the logarithmic scale magnitudes below
// 1 are drawn at 0, so an empty bin never yields minus infinity.
double scaled(double magnitude, bool logarithmic);

// A channel's raw samples: a frame's block, or those a file's trace stands
// for; absent when null or empty.
struct Samples
{
    const signed char *data = nullptr;
    int count = 0;
};

// Each channel is weighted by `window` for its own first min(count, 256)
// samples, as a file's channels need not be as long as each other; fewer
// than 256 are followed by zeros. In complex mode the count is CH1's, and
// CH2 reads as zeros beyond its own samples.
Traces compute(Samples ch1, Samples ch2, FftWindow &window, const Settings &settings);

} // namespace Spectrum

#endif // FFTSPECTRUM_H
