// Wave and record files as a user may open them, the cursor levels taken
// from their traces, and their traces gathered and painted as infinite
// persistence does.
#include "fuzzinput.h"

#include "cursorreadouts.h"
#include "persistencegrid.h"
#include "recordreader.h"
#include "wavetext.h"

#include <QBuffer>
#include <cstdlib>

namespace
{
void placeCursors(const WaveText::Frame &frame)
{
    for (const QVector<double> &trace : frame.traces) {
        for (double value : trace) {
            const int level = CursorReadouts::traceLevel(value, 640, 1280);
            if (std::abs(level) > 1280)
                std::abort();
        }
    }
}

// Every trace in another way of joining, each filled down to the one before,
// on a grid of a 32nd of the plot's height that keeps a run quick.
void gather(const WaveText::Frame &frame)
{
    constexpr PersistenceGrid::Join joins[] = {PersistenceGrid::Join::Lines, PersistenceGrid::Join::CentredSteps,
                                               PersistenceGrid::Join::Impulses, PersistenceGrid::Join::Points};
    PersistenceGrid grid;
    grid.reset(1536, 40);
    QVector<PersistenceGrid::Look> looks(1);
    QVector<QPointF> previous;
    for (int t = 0; t < int(frame.traces.size()); ++t) {
        QVector<QPointF> points;
        for (int i = 0; i < frame.traces[t].size(); ++i)
            points.append(QPointF(2 * i, frame.traces[t][i] / 32));
        const PersistenceGrid::Join join = joins[t % 4];
        grid.add(t + 1, join, points, t % 2 == 0);
        grid.addFill(t + 1, join, points, previous);
        previous = points;
        looks.append({qRgb(t, 255, 0), 1 + t % 3, PointMark::forPlot(880, t % 2), qPremultiply(qRgba(255, 0, t, 35))});
    }
    QImage image(110, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    PersistenceGrid::Mapping mapping;
    mapping.keyScale = 110.0 / 1536;
    mapping.valueOffset = 40;
    mapping.valueScale = -1;
    grid.paint(&image, mapping, looks);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    int missing = 0;
    QString error;
    const WaveText::Frame wave = WaveText::parseWaveFile(text, &missing, &error);
    placeCursors(wave);
    gather(wave);
    // Small reads, so blocks and separators split between them.
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char *>(data), int(size));
    buffer.open(QIODevice::ReadOnly);
    RecordReader reader(&buffer, 7);
    RecordReader::Check checked;
    while ((checked = reader.check(64, &error)) == RecordReader::Check::Pending) {
    }
    WaveText::RecordedFrame recorded;
    for (int frames = 0; reader.next(&recorded); ++frames) {
        placeCursors(recorded.frame);
        if (frames < 3)
            gather(recorded.frame);
    }
    if (checked == RecordReader::Check::Refused && reader.framesRead() > 0)
        std::abort();
    return 0;
}
