/*
 * Turns a frame's raw channel samples into the plot's magnitude traces. Each channel is weighted
 * into a 256-point complex buffer, zero-padded, transformed forward, and 128 bins are scaled for
 * drawing. In complex mode CH1 and CH2 are the real and imaginary parts of one transform, whose
 * 128 bins start at the ring start.
 */
#include "fftspectrum.h"

#include "complex.h"
#include "fft.h"

#include <cmath>

namespace Spectrum {
namespace {

bool present(const Samples &samples)
{
    return samples.data && samples.count > 0;
}

// For example a 300-sample block uses 256 samples, a 100-sample one uses 100 and zeros after.
int usable(const Samples &samples)
{
    return present(samples) ? qMin(samples.count, transformSize) : 0;
}

// Both parts of a bin get the weighted sample, as the plot has always shown it.
QVector<complex> weighted(const Samples &samples, FftWindow &window)
{
    const int count = usable(samples);
    const QVector<double> &weights = window.weights(count);
    QVector<complex> work(transformSize);
    for (int i = 0; i < count; ++i) {
        const double value = weights[i] * samples.data[i];
        work[i] = complex(value, value);
    }
    return work;
}

QVector<double> magnitudes(const QVector<complex> &bins, int first, bool logarithmic)
{
    QVector<double> values(binCount);
    for (int j = 0; j < binCount; ++j)
        values[j] = scaled(bins[(first + j) % transformSize].abs(), logarithmic);
    return values;
}

} // namespace

double scaled(double magnitude, bool logarithmic)
{
    if (!logarithmic)
        return 0.05 * magnitude;
    // For example magnitude 256 gives 16 × 8 = 128 logarithmic, or 12.8 linear.
    return magnitude < 1 ? 0 : 16 * std::log2(magnitude);
}

Traces compute(Samples ch1, Samples ch2, FftWindow &window, const Settings &settings)
{
    Traces traces;
    traces.keys.resize(binCount);
    for (int j = 0; j < binCount; ++j)
        traces.keys[j] = 2 * j;

    if (settings.complexInput) {
        if (!present(ch1))
            return traces;
        const int count = usable(ch1);
        const int quadrature = qMin(usable(ch2), count);
        const QVector<double> &weights = window.weights(count);
        QVector<complex> work(transformSize);
        for (int i = 0; i < count; ++i) {
            const double q = i < quadrature ? weights[i] * ch2.data[i] : 0.0;
            work[i] = complex(weights[i] * ch1.data[i], q);
        }
        CFFT::Forward(work.data(), transformSize);
        // A ring start outside 1..255 falls back to 0, the unrotated spectrum.
        const int first =
            settings.ringStart > 0 && settings.ringStart < transformSize ? settings.ringStart : 0;
        traces.ch1 = magnitudes(work, first, settings.logarithmic);
        return traces;
    }
    if (settings.ch1 && present(ch1)) {
        QVector<complex> work = weighted(ch1, window);
        CFFT::Forward(work.data(), transformSize);
        traces.ch1 = magnitudes(work, 0, settings.logarithmic);
    }
    if (settings.ch2 && present(ch2)) {
        QVector<complex> work = weighted(ch2, window);
        CFFT::Forward(work.data(), transformSize);
        traces.ch2 = magnitudes(work, 0, settings.logarithmic);
    }
    return traces;
}

} // namespace Spectrum
