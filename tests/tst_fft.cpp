/*
 * Checks the complex FFT, the window weights and the spectrum built from them. Each transform is
 * compared against a slow direct DFT computed here, and each spectrum against a transform rebuilt
 * by hand from the same samples. Random signals come from seeded generators where the expected
 * values depend on them, so a failing row repeats. Window and spectrum tests use the rectangular
 * window where the raw transform is the reference, and the Hann window where the weighting itself
 * is under test.
 */
#include "testmain.h"
#include "fft.h"
#include "fftwindow.h"
#include "fftspectrum.h"

#include <QRandomGenerator>
#include <cmath>

// Lets FftWindow::Type serve as a QTest data column; without it addColumn and QFETCH for that type
// do not compile.
Q_DECLARE_METATYPE(FftWindow::Type)

namespace {

// Sums every input sample against every output bin, O(n²), with no scaling in either direction.
// For n = 4 and k = 1, the forward angles are 0, -π/2, -π and -3π/2.
QVector<complex> directDft(const QVector<complex> &in, bool inverse)
{
    const int n = in.size();
    QVector<complex> out(n);
    const double sign = inverse ? 1 : -1;
    for (int k = 0; k < n; ++k) {
        complex sum;
        for (int t = 0; t < n; ++t) {
            const double angle = sign * 2 * M_PI * double(k) * t / n;
            sum = sum + in[t] * complex(std::cos(angle), std::sin(angle));
        }
        out[k] = sum;
    }
    return out;
}

// Reads b at each index of a, so b must be at least as long as a.
double largestError(const QVector<complex> &a, const QVector<complex> &b)
{
    double error = 0;
    for (int k = 0; k < a.size(); ++k)
        error = qMax(error, (a[k] - b[k]).abs());
    return error;
}

// Real and imaginary parts each lie in [-128, 128), about the range of the signed 8-bit samples
// the spectrum sees.
QVector<complex> randomSignal(int n, quint32 seed)
{
    QRandomGenerator random(seed);
    QVector<complex> signal(n);
    for (auto &value : signal)
        value = complex(random.bounded(256.0) - 128, random.bounded(256.0) - 128);
    return signal;
}

} // namespace

class TestFft : public QObject
{
    Q_OBJECT
private slots:
    void refusesBadArguments_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("nullData");
        QTest::newRow("no points") << 0 << false;
        QTest::newRow("three points") << 3 << false;
        QTest::newRow("768 points") << 768 << false;
        QTest::newRow("null data") << 8 << true;
    }
    void refusesBadArguments()
    {
        QFETCH(int, size);
        QFETCH(bool, nullData);
        // The signal has at least one point even for size 0, so data() is non-null and the null
        // case comes only from the nullData row.
        const QVector<complex> original = randomSignal(qMax(size, 1), 3);
        QVector<complex> data = original;
        QVector<complex> out(data.size(), complex(-1, -1));
        complex *in = nullData ? nullptr : data.data();
        // A refused call must neither write to its input nor to out, which starts filled with (-1,
        // -1); the two comparisons at the end check both.
        QVERIFY(!CFFT::Forward(in, unsigned(size)));
        QVERIFY(!CFFT::Inverse(in, unsigned(size), true));
        QVERIFY(!CFFT::Forward(in, out.data(), unsigned(size)));
        QVERIFY(!CFFT::Inverse(in, out.data(), unsigned(size), false));
        // Passes a valid input with a null output; for the null-data row this is the only call
        // whose input is non-null.
        QVERIFY(!CFFT::Forward(data.data(), nullptr, unsigned(size)));
        QVERIFY(data == original);
        QVERIFY(out == QVector<complex>(data.size(), complex(-1, -1)));
    }

    void matchesDirectTransform_data()
    {
        QTest::addColumn<int>("size");
        // Every power of two from 1 to 1024, eleven rows.
        for (int size = 1; size <= 1024; size *= 2)
            QTest::addRow("%d points", size) << size;
    }
    void matchesDirectTransform()
    {
        QFETCH(int, size);
        const QVector<complex> signal = randomSignal(size, quint32(size));
        const QVector<complex> expected = directDft(signal, false);
        // The error grows with the number of terms summed and with their size of up to 128; at
        // 1024 points this allows about 1.3e-4.
        const double tolerance = 1e-9 * 128 * size;

        QVector<complex> outOfPlace(size);
        QVERIFY(CFFT::Forward(signal.constData(), outOfPlace.data(), unsigned(size)));
        QVERIFY2(largestError(outOfPlace, expected) < tolerance, "out of place");

        QVector<complex> inPlace = signal;
        QVERIFY(CFFT::Forward(inPlace.data(), unsigned(size)));
        QVERIFY2(largestError(inPlace, expected) < tolerance, "in place");

        QVector<complex> unscaled(size);
        // Without scaling, the inverse equals the direct inverse sum, whose values are up to size
        // times larger, hence the wider tolerance.
        QVERIFY(CFFT::Inverse(expected.constData(), unscaled.data(), unsigned(size), false));
        QVERIFY2(largestError(unscaled, directDft(expected, true)) < tolerance * size, "inverse");

        // With scaling, the inverse of the forward transform must give back the original signal.
        QVERIFY(CFFT::Inverse(inPlace.data(), unsigned(size), true));
        QVERIFY2(largestError(inPlace, signal) < tolerance, "round trip");
    }

    void knownTransforms()
    {
        // A unit impulse at sample 0 transforms to 1 in every bin.
        QVector<complex> impulse(8);
        impulse[0] = complex(1);
        QVERIFY(CFFT::Forward(impulse.data(), 8));
        for (const complex &bin : impulse)
            QVERIFY(largestError({bin}, {complex(1)}) < 1e-12);

        // A constant of 1 over 256 points puts all of its sum, 256, in bin 0 and nothing
        // elsewhere.
        QVector<complex> constant(256, complex(1));
        QVERIFY(CFFT::Forward(constant.data(), 256));
        QVERIFY(std::fabs(constant[0].re() - 256) < 1e-9);
        for (int k = 1; k < 256; ++k)
            QVERIFY2(constant[k].abs() < 1e-9, qPrintable(QString::number(k)));
    }

    void windowWeights_data()
    {
        QTest::addColumn<FftWindow::Type>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("weight");
        QTest::newRow("rectangular") << FftWindow::Rectangular << 768 << 0 << 1.0;
        QTest::newRow("Hann start") << FftWindow::Hann << 768 << 0 << 0.0;
        QTest::newRow("Hann end") << FftWindow::Hann << 768 << 767 << 0.0;
        // With five points, the Hann weight at index 1 is 0.5·(1 − cos(2π·1/4)) = 0.5.
        QTest::newRow("Hann quarter") << FftWindow::Hann << 5 << 1 << 0.5;
        QTest::newRow("Hann centre") << FftWindow::Hann << 5 << 2 << 1.0;
        QTest::newRow("Hamming start") << FftWindow::Hamming << 256 << 0 << 0.07672;
        QTest::newRow("Hamming centre") << FftWindow::Hamming << 5 << 2 << 1.0;
        QTest::newRow("Blackman start") << FftWindow::Blackman << 256 << 0 << 0.0;
        QTest::newRow("Blackman centre") << FftWindow::Blackman << 5 << 2 << 1.0;
        // A one-sample window has weight 1 rather than the zero a Hann or Blackman end would give.
        QTest::newRow("single sample") << FftWindow::Blackman << 1 << 0 << 1.0;
    }
    void windowWeights()
    {
        QFETCH(FftWindow::Type, type);
        QFETCH(int, size);
        QFETCH(int, index);
        QFETCH(double, weight);
        const QVector<double> weights = FftWindow::build(type, size);
        QCOMPARE(weights.size(), size);
        QVERIFY2(std::fabs(weights[index] - weight) < 1e-12, qPrintable(QString::number(weights[index])));
        // Every window must be symmetric, weight i equal to weight size − 1 − i.
        for (int i = 0; i < size; ++i)
            QVERIFY(std::fabs(weights[i] - weights[size - 1 - i]) < 1e-12);
    }

    void hannPeaksInTheMiddleOfTheFrame()
    {
        const QVector<double> weights = FftWindow::build(FftWindow::Hann, 768);
        // An even size has no single middle sample, so the two central weights, 383 and 384, are
        // equal and just below 1.
        QVERIFY(weights[383] > 0.99999 && weights[383] == weights[384]);
        QVERIFY(weights[255] < weights[383]);
    }

    void windowFollowsFrameSize()
    {
        FftWindow window(FftWindow::Hann);
        QCOMPARE(window.weights(768).size(), 768);
        // A larger frame without a window change still gets a weight per sample.
        QCOMPARE(window.weights(3840).size(), 3840);
        // The first Hann weight of the rebuilt frame is 0.
        QCOMPARE(window.weights(3840).at(0), 0.0);
        window.setType(FftWindow::Rectangular);
        // Changing the type rebuilds the weights even though the size is unchanged.
        QCOMPARE(window.weights(3840).at(0), 1.0);
        QCOMPARE(window.weights(256).size(), 256);
    }

    void spectrumScaling_data()
    {
        QTest::addColumn<bool>("logarithmic");
        QTest::addColumn<double>("bin0");
        // Only 256 samples are transformed, so a constant of 10 sums to 2560 in bin 0. Without a
        // quadrature channel both parts carry the sample, giving a magnitude of √2·2560 ≈ 3620.4.
        // Linear scaling gives 0.05 × that ≈ 181.0; logarithmic gives 16·log2 ≈ 189.1.
        const double magnitude = std::sqrt(2.0) * 2560;
        QTest::newRow("linear") << false << 0.05 * magnitude;
        QTest::newRow("logarithmic") << true << 16 * std::log2(magnitude);
    }
    void spectrumScaling()
    {
        QFETCH(bool, logarithmic);
        QFETCH(double, bin0);
        const QVector<signed char> ch1(768, 10);
        Spectrum::Settings settings;
        settings.logarithmic = logarithmic;
        FftWindow window(FftWindow::Rectangular);
        // CH2 is passed empty, so only the CH1 trace is expected.
        const auto traces = Spectrum::compute({ch1.constData(), ch1.size()}, {}, window, settings);
        QCOMPARE(traces.keys.size(), 128);
        // 128 keys ending at 254 means the keys step by 2 from 0.
        QCOMPARE(traces.keys.last(), 254.0);
        QCOMPARE(traces.ch1.size(), 128);
        QVERIFY(std::fabs(traces.ch1[0] - bin0) < 1e-6);
        QVERIFY(std::fabs(traces.ch1[0] - (logarithmic ? 189.1 : 181.0)) < 0.1);
        // Empty bins are drawn at the bottom, never at minus infinity.
        for (int j = 1; j < 128; ++j)
            QVERIFY2(std::isfinite(traces.ch1[j]) && std::fabs(traces.ch1[j]) < 1e-6,
                     qPrintable(QString::number(traces.ch1[j])));
        QVERIFY(traces.ch2.isEmpty());
    }

    void spectrumChannels_data()
    {
        QTest::addColumn<bool>("complexInput");
        QTest::addColumn<bool>("showCh1");
        QTest::addColumn<bool>("showCh2");
        QTest::addColumn<bool>("ch2Present");
        QTest::addColumn<int>("ch1Bins");
        QTest::addColumn<int>("ch2Bins");
        QTest::newRow("both channels") << false << true << true << true << 128 << 128;
        QTest::newRow("CH2 only") << false << false << true << true << 0 << 128;
        QTest::newRow("CH2 block absent") << false << true << true << false << 128 << 0;
        QTest::newRow("complex input") << true << false << true << true << 128 << 0;
        QTest::newRow("complex input without CH2") << true << true << true << false << 128 << 0;
    }
    void spectrumChannels()
    {
        QFETCH(bool, complexInput);
        QFETCH(bool, showCh1);
        QFETCH(bool, showCh2);
        QFETCH(bool, ch2Present);
        QFETCH(int, ch1Bins);
        QFETCH(int, ch2Bins);
        QVector<signed char> ch1(256), ch2(256);
        for (int i = 0; i < 256; ++i) {
            // Eight whole cycles in 256 samples, amplitude 100, so a real channel alone has its
            // peak at bin 8.
            ch1[i] = static_cast<signed char>(std::lround(100 * std::cos(2 * M_PI * 8 * i / 256)));
            ch2[i] = static_cast<signed char>(std::lround(100 * std::sin(2 * M_PI * 8 * i / 256)));
        }
        Spectrum::Settings settings;
        settings.complexInput = complexInput;
        settings.ch1 = showCh1;
        settings.ch2 = showCh2;
        FftWindow window(FftWindow::Rectangular);
        // In complex mode CH2 feeds the imaginary part and no CH2 trace is drawn; the CH1 trace is
        // drawn even when showCh1 is off.
        const auto traces = Spectrum::compute({ch1.constData(), 256},
                                              ch2Present ? Spectrum::Samples{ch2.constData(), 256} : Spectrum::Samples{},
                                              window, settings);
        QCOMPARE(traces.ch1.size(), ch1Bins);
        QCOMPARE(traces.ch2.size(), ch2Bins);
        if (complexInput && ch2Present) {
            // cos + j sin turns one way only: all energy in bin 8.
            QVERIFY(traces.ch1[8] > 0.05 * 25000);
            QVERIFY(traces.ch1[120] < 1);
        }
    }

    // A file's channels need not be as long as each other: each is weighted
    // by the window for its own length, and in complex mode CH2 reads as
    // zeros beyond its samples.
    void channelsOfTheirOwnLength_data()
    {
        QTest::addColumn<bool>("complexInput");
        QTest::addColumn<int>("ch1Count");
        QTest::addColumn<int>("ch2Count");
        QTest::newRow("CH1 shorter") << false << 100 << 300;
        QTest::newRow("CH2 shorter") << false << 300 << 60;
        QTest::newRow("complex, CH2 shorter") << true << 200 << 50;
        QTest::newRow("complex, CH2 longer") << true << 90 << 256;
        QTest::newRow("complex, CH2 empty") << true << 200 << 0;
    }
    void channelsOfTheirOwnLength()
    {
        QFETCH(bool, complexInput);
        QFETCH(int, ch1Count);
        QFETCH(int, ch2Count);
        const auto randomSamples = [](int count) {
            QVector<signed char> samples(count);
            for (signed char &s : samples)
                s = static_cast<signed char>(QRandomGenerator::global()->bounded(-128, 128));
            return samples;
        };
        const QVector<signed char> ch1 = randomSamples(ch1Count), ch2 = randomSamples(ch2Count);
        // Without a quadrature channel both parts get the weighted sample.
        const auto expected = [](const QVector<signed char> &real, const QVector<signed char> *quadrature) {
            // The reference takes at most 256 samples. It weights them by a Hann window of that
            // count, zero-pads to 256, and keeps the first 128 bins in linear scale.
            const int count = qMin(real.size(), 256);
            const QVector<double> weights = FftWindow::build(FftWindow::Hann, count);
            QVector<complex> bins(256);
            for (int i = 0; i < count; ++i) {
                const double re = weights[i] * real[i];
                if (!quadrature)
                    bins[i] = complex(re, re);
                else
                    bins[i] = complex(re, i < quadrature->size() ? weights[i] * quadrature->at(i) : 0.0);
            }
            CFFT::Forward(bins.data(), 256);
            QVector<double> values;
            for (int j = 0; j < 128; ++j)
                values << Spectrum::scaled(bins[j].abs(), false);
            return values;
        };
        // A size mismatch fails at once, so a trace that is missing or too long cannot pass.
        const auto same = [](const QVector<double> &a, const QVector<double> &b) {
            if (a.size() != b.size())
                return false;
            for (int j = 0; j < a.size(); ++j)
                if (std::fabs(a[j] - b[j]) > 1e-9)
                    return false;
            return true;
        };
        Spectrum::Settings settings;
        settings.complexInput = complexInput;
        FftWindow window(FftWindow::Hann);
        const auto traces = Spectrum::compute({ch1.constData(), ch1Count}, {ch2.constData(), ch2Count}, window,
                                              settings);
        // CH1 is built with CH2 as its quadrature; CH2, shorter or empty, reads as zeros beyond
        // its samples.
        if (complexInput) {
            QVERIFY(same(traces.ch1, expected(ch1, &ch2)));
            QVERIFY(traces.ch2.isEmpty());
        } else {
            QVERIFY(same(traces.ch1, expected(ch1, nullptr)));
            QVERIFY(same(traces.ch2, expected(ch2, nullptr)));
        }
    }

    void complexInputStartsAtRingStart_data()
    {
        QTest::addColumn<int>("ringStart");
        QTest::addColumn<int>("firstBin");
        QTest::newRow("no ring") << 0 << 0;
        QTest::newRow("ring start 150") << 150 << 150;
        QTest::newRow("ring start beyond the transform") << 300 << 0;
    }
    void complexInputStartsAtRingStart()
    {
        QFETCH(int, ringStart);
        QFETCH(int, firstBin);
        QVector<signed char> ch1(256), ch2(256);
        QVector<complex> bins(256);
        for (int i = 0; i < 256; ++i) {
            ch1[i] = static_cast<signed char>(QRandomGenerator::global()->bounded(-100, 100));
            ch2[i] = static_cast<signed char>(QRandomGenerator::global()->bounded(-100, 100));
            // With a rectangular window the spectrum must equal this plain transform of ch1 +
            // j·ch2, only rotated.
            bins[i] = complex(ch1[i], ch2[i]);
        }
        QVERIFY(CFFT::Forward(bins.data(), 256));
        Spectrum::Settings settings;
        settings.complexInput = true;
        settings.ringStart = ringStart;
        FftWindow window(FftWindow::Rectangular);
        const auto traces = Spectrum::compute({ch1.constData(), 256}, {ch2.constData(), 256}, window, settings);
        QCOMPARE(traces.ch1.size(), 128);
        for (int j = 0; j < 128; ++j)
            QCOMPARE(traces.ch1[j], Spectrum::scaled(bins[(firstBin + j) % 256].abs(), false));
    }
};

VESK_TEST_MAIN(TestFft)
#include "tst_fft.moc"
