// Frames through the window's real processing and replot path: offscreen,
// 1280 x 800, dark theme, a fresh settings store. Prints frames per second
// and milliseconds per frame, split into the processing of a frame and its
// replot, for the fresh set-up and the heaviest set-up; then infinite
// persistence on a noisy signal at the fresh set-up and at the largest
// buffer: frames per second over the first and the last 10 s of the run,
// the painting of the gathered picture per replot and resident memory at
// both ends (the cost must stay flat over time); then the largest buffer
// whole in a plot over 1500 pixels wide, its gathering (the processing it
// adds to the same frames without persistence) and its painting apart; last
// the painting of what each frame changed beside the painting of the whole
// picture, on plots over 1500 pixels wide where marks sit on every point.
// Each persistence frame carries noise of its own, made outside the timings.
// Run by hand: bench_scopereplot [seconds per case] [persistence seconds]

#include "common.h"
#include "veskinterface.h"
#include "ui_veskinterface.h"

#include "persistenceimage.h"
#include "processstatus.h"
#include "replotpacer.h"
#include "scopeframecheck.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// What the channels carry: a busy sine on CH1, a square wave on CH2 and a
// counter on the logic lines, moving a little from frame to frame; or two
// periods of a sine over the frame on CH1 and the same upside down on CH2,
// the two crossing four times.
enum class Signal { Busy, TwoPeriods };

// A frame for what the window's controls expect; with `noise`, random noise
// of that many raw units on both channels as well, its own for each frame
// number.
QByteArray makeFrame(const VeskInterface &w, int frameNumber, int noise = 0, Signal signal = Signal::Busy)
{
    QRandomGenerator random(quint32(frameNumber + 1));
    const auto jitter = [&] { return noise ? random.bounded(2 * noise + 1) - noise : 0; };
    const bool ch1 = w.ui->checkBoxCH1Trace->isChecked();
    const bool ch2 = w.ui->checkBoxCH2Trace->isChecked();
    const bool logic = w.ui->checkBoxCHDTrace->isChecked();
    const int adcIndex = w.ui->comboBoxADCBuffer->currentIndex();
    frameconfig_t header = ScopeFrameCheck::emptyHeader(ch1, ch2, logic, adcIndex,
                                                        w.ui->samplingSlider->value());
    header.frameNumber = uint16_t(frameNumber);
    const int n = header.samplesPerChannel;
    QByteArray bytes(ScopeFrameCheck::expectedLength(ch1, ch2, logic, adcIndex), '\0');
    auto *data = reinterpret_cast<unsigned char *>(bytes.data());
    ScopeFrame::writeHeader(header, data);
    for (int i = 0; i < n; ++i) {
        long first = 0, second = 0;
        if (signal == Signal::TwoPeriods) {
            first = std::lround(90 * std::sin(4 * M_PI * i / n));
            second = -first;
        } else {
            first = std::lround(90 * std::sin(2 * M_PI * (i + 3 * frameNumber) / 97.0)) + (i * 7 + frameNumber) % 5 - 2;
            second = (i + frameNumber) % 128 < 64 ? 70 : -70;
        }
        if (ch1)
            data[ScopeFrame::ch1BlockOffset() + i] = uint8_t(first + jitter());
        if (ch2)
            data[ScopeFrame::ch2BlockOffset(n, header.channelMask) + i] = uint8_t(second + jitter());
        if (logic)
            data[ScopeFrame::logicBlockOffset(n, header.channelMask) + i] = uint8_t((i + frameNumber) / 4);
    }
    return bytes;
}

struct Figures
{
    int frames = 0;
    int replots = 0;
    double seconds = 0;
    double processingMs = 0; // acceptance, copy and trace building, no replot
    // Bringing the persistence image up to date, per replot: its mean and largest.
    double paintingMs = 0;
    double paintingMaxMs = 0;
};

// Frame numbers of the noisy frames go on from run to run, so that each
// frame's noise is its own.
int noisyFrames = 0;

// Hands a frame to the 4 ms tick's slot, which accepts it, processes it and
// asks for a replot; returns the nanoseconds that took.
qint64 deliver(VeskInterface &w, const QByteArray &frame)
{
    w.libUsbDevice.receiveBuffer = reinterpret_cast<const unsigned char *>(frame.constData());
    w.libUsbDevice.receivedCount = frame.size();
    w.libUsbDevice.dataReady = true;
    QElapsedTimer processing;
    processing.start();
    QMetaObject::invokeMethod(&w, "dataShow", Qt::DirectConnection);
    const qint64 ns = processing.nsecsElapsed();
    if (w.libUsbDevice.dataReady) {
        std::fprintf(stderr, "frame refused\n");
        std::exit(1);
    }
    return ns;
}

// Feeds frames for `seconds`, each one through the 4 ms tick's slot and the
// event loop that carries out its queued replot. Without noise the same
// frames come again and again; with it each frame is made afresh, outside
// the run's time.
Figures run(VeskInterface &w, double seconds, int noise = 0)
{
    QVector<QByteArray> frames;
    if (!noise) {
        for (int f = 0; f < 16; ++f)
            frames << makeFrame(w, f);
    }
    Figures figures;
    QElapsedTimer clock;
    qint64 makingNs = 0;
    const auto elapsedNs = [&] { return clock.nsecsElapsed() - makingNs; };
    qint64 processingNs = 0;
    qint64 paintingNs = 0;
    // Each replot paints the persistence image first, timed, then replots as
    // the window does, which finds the image up to date.
    QObject::disconnect(&w.replotPacer, &ReplotPacer::replotDue, &w, &VeskInterface::scopeReplot);
    const QMetaObject::Connection replot =
        QObject::connect(&w.replotPacer, &ReplotPacer::replotDue, &w, [&] {
            ++figures.replots;
            if (w.ui->checkBoxPersistence->isChecked()) {
                QElapsedTimer painting;
                painting.start();
                w.persistenceImage->refresh();
                const qint64 ns = painting.nsecsElapsed();
                paintingNs += ns;
                figures.paintingMaxMs = std::max(figures.paintingMaxMs, ns / 1e6);
            }
            w.scopeReplot();
        });
    QByteArray frame;
    clock.start();
    while (elapsedNs() < seconds * 1e9) {
        if (noise) {
            QElapsedTimer making;
            making.start();
            frame = makeFrame(w, noisyFrames++, noise);
            makingNs += making.nsecsElapsed();
        } else {
            frame = frames[figures.frames % frames.size()];
        }
        processingNs += deliver(w, frame);
        QCoreApplication::processEvents();
        ++figures.frames;
    }
    figures.seconds = elapsedNs() / 1e9;
    QObject::disconnect(replot);
    QObject::connect(&w.replotPacer, &ReplotPacer::replotDue, &w, &VeskInterface::scopeReplot);
    figures.processingMs = processingNs / 1e6 / figures.frames;
    figures.paintingMs = figures.replots ? paintingNs / 1e6 / figures.replots : 0;
    return figures;
}

void print(const char *name, const Figures &f)
{
    std::printf("%-58s %7.1f frames/s %7.2f ms/frame (processing %.3f ms, %d replots of %d frames)\n",
                name, f.frames / f.seconds, 1000 * f.seconds / f.frames, f.processingMs, f.replots,
                f.frames);
    if (f.paintingMs > 0)
        std::printf("%-58s painting %.2f ms a replot, at most %.2f\n", "", f.paintingMs, f.paintingMaxMs);
    std::fflush(stdout);
}

void useLargestBuffer(VeskInterface &w)
{
    QComboBox *buffer = w.ui->comboBoxADCBuffer;
    const QSignalBlocker blocker(buffer);
    while (buffer->count() < 15)
        buffer->addItem(QString::number(256 * (buffer->count() + 1)));
    buffer->setCurrentIndex(14);
}

void useFullBuffer(VeskInterface &w)
{
    w.ui->checkBoxCH1Trace->setChecked(true);
    w.ui->checkBoxCH2Trace->setChecked(true);
    w.ui->checkBoxCHDTrace->setChecked(true);
    useLargestBuffer(w);
    for (bool &enabled : w.chdBitEnabled)
        enabled = true;
    w.ui->checkBoxFFTTrace->setChecked(true);
    w.ui->checkBoxFFTCH1->setChecked(true);
    w.ui->checkBoxFFTCH2->setChecked(true);
    w.ui->decaySlider->setValue(w.ui->decaySlider->maximum());
}

// Milliseconds of painting: their sum, count and largest.
struct Painting
{
    double sumMs = 0, maxMs = 0;
    int count = 0;
    void add(double ms)
    {
        sumMs += ms;
        maxMs = std::max(maxMs, ms);
        ++count;
    }
    double meanMs() const { return count ? sumMs / count : 0; }
};

// Persistence of the largest buffer of two periods of a sine with noise, a
// mark on every point, in two windows of one size fed the same frames in
// turn: one paints what each frame changed, as the window does; the other's
// view moves by a plot unit before each painting, so that it paints the
// whole picture. Timed from frame `from` on.
void compareChanges(const char *name, const QSize &size, bool crossing, int frames, int from)
{
    VeskInterface changes, whole;
    for (VeskInterface *w : {&changes, &whole}) {
        w->resize(size);
        w->show();
        w->dataTimer.stop();
        w->mainMode = 0;
        w->ui->checkBoxCH1Trace->setChecked(true);
        w->ui->checkBoxCH2Trace->setChecked(crossing);
        w->ui->checkBoxCHDTrace->setChecked(false);
        useLargestBuffer(*w);
        QCoreApplication::processEvents();
        deliver(*w, makeFrame(*w, 0, 0, Signal::TwoPeriods)); // the extent of the largest buffer
        w->ui->plotterWidget->xAxis->setRange(0, w->plotXRange);
        w->ui->plotterWidget->yAxis->setRange(0, w->plotYRange);
        w->ui->checkBoxPersistence->setChecked(true);
        QCoreApplication::processEvents();
    }
    Painting painted[2];
    for (int f = 0; f < frames; ++f) {
        const QByteArray frame = makeFrame(changes, noisyFrames++, 8, Signal::TwoPeriods);
        for (VeskInterface *w : {&changes, &whole}) {
            deliver(*w, frame);
            if (w == &whole)
                w->ui->plotterWidget->xAxis->setRange(f % 2, w->plotXRange);
            QElapsedTimer painting;
            painting.start();
            w->persistenceImage->refresh();
            if (f >= from)
                painted[w == &whole].add(painting.nsecsElapsed() / 1e6);
            QCoreApplication::processEvents();
        }
    }
    std::printf("  %s, plot %d x %d pixels: changes %.2f ms a frame (at most %.2f), the whole picture %.2f (at most %.2f)\n",
                name, changes.ui->plotterWidget->width(), changes.ui->plotterWidget->height(), painted[0].meanMs(),
                painted[0].maxMs, painted[1].meanMs(), painted[1].maxMs);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir store;
    qputenv("XDG_CONFIG_HOME", store.path().toLocal8Bit());
    QApplication app(argc, argv);
    applyApplicationIdentity();
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5;
    const double persistenceSeconds = argc > 2 ? std::atof(argv[2]) : 120;

    VeskInterface w;
    w.resize(1280, 800);
    w.show();
    w.dataTimer.stop();
    w.mainMode = 0;
    QCoreApplication::processEvents();
    std::printf("plot %d x %d pixels in a %d x %d window\n", w.ui->plotterWidget->width(),
                w.ui->plotterWidget->height(), w.width(), w.height());

    print("fresh store set-up", run(w, seconds));

    useFullBuffer(w);
    w.ui->plotterWidget->xAxis->setRange(0, 2 * 3840);
    w.ui->plotterWidget->yAxis->setRange(0, 1280);
    print("heaviest: CH1+CH2+8 logic, 15 blocks, spectra, decay max", run(w, seconds));

    // Infinite persistence on a noisy signal, each set-up in a window of its own.
    for (const bool largest : {false, true}) {
        VeskInterface p;
        p.resize(1280, 800);
        p.show();
        p.dataTimer.stop();
        p.mainMode = 0;
        if (largest) {
            useFullBuffer(p);
            p.ui->plotterWidget->xAxis->setRange(0, 2 * 3840);
            p.ui->plotterWidget->yAxis->setRange(0, 1280);
        }
        p.ui->checkBoxPersistence->setChecked(true);
        QCoreApplication::processEvents();
        const char *setUp = largest ? "largest buffer" : "fresh set-up";
        const double edge = std::min(10.0, persistenceSeconds / 3);
        const long startKb = processStatusKiB("VmRSS");
        std::printf("persistence %s: %.0f s, resident %ld kB at the start\n", setUp, persistenceSeconds,
                    startKb);
        const Figures first = run(p, edge, 8);
        print("  first seconds", first);
        run(p, persistenceSeconds - 2 * edge, 8);
        const Figures last = run(p, edge, 8);
        print("  last seconds", last);
        std::printf("  last/first %.3f, resident %ld kB at the end (%+ld kB)\n",
                    (last.frames / last.seconds) / (first.frames / first.seconds), processStatusKiB("VmRSS"),
                    processStatusKiB("VmRSS") - startKb);
        std::fflush(stdout);
    }

    // The whole largest frame in a wide plot: the same frames without
    // persistence, then with it; what persistence adds to the processing is
    // its gathering.
    VeskInterface wide;
    wide.resize(2700, 900);
    wide.show();
    wide.dataTimer.stop();
    wide.mainMode = 0;
    useFullBuffer(wide);
    wide.ui->plotterWidget->xAxis->setRange(0, 2 * 3840);
    wide.ui->plotterWidget->yAxis->setRange(0, 1280);
    QCoreApplication::processEvents();
    std::printf("largest buffer in a plot %d x %d pixels, all of it in view\n", wide.ui->plotterWidget->width(),
                wide.ui->plotterWidget->height());
    const Figures plain = run(wide, seconds, 8);
    print("  without persistence", plain);
    wide.ui->checkBoxPersistence->setChecked(true);
    QCoreApplication::processEvents();
    const Figures gathered = run(wide, seconds, 8);
    print("  with persistence", gathered);
    // A changed view paints the whole picture again.
    QElapsedTimer whole;
    wide.ui->plotterWidget->xAxis->setRange(0, 2 * 3840 + 1);
    whole.start();
    wide.persistenceImage->refresh();
    const double wholeMs = whole.nsecsElapsed() / 1e6;
    std::printf("  %.1f replots/s; gathering %.3f ms a frame, painting %.2f ms a replot (at most %.2f), "
                "the whole picture %.2f ms\n",
                gathered.replots / gathered.seconds, gathered.processingMs - plain.processingMs,
                gathered.paintingMs, gathered.paintingMaxMs, wholeMs);

    constexpr int frames = 60, from = 20;
    std::printf("painting what a frame changed against the whole picture, noise of its own each frame, "
                "a mark on every point, frames %d to %d\n", from, frames - 1);
    compareChanges("one trace, two periods", QSize(2700, 900), false, frames, from);
    compareChanges("two traces crossing", QSize(3700, 900), true, frames, from);
    return 0;
}
