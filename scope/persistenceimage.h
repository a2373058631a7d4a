#ifndef PERSISTENCEIMAGE_H
#define PERSISTENCEIMAGE_H

#include "persistencegrid.h"

#include <qcustomplot.h>

class ScopeGraph;

// Infinite persistence of the oscilloscope plot: every frame of the traces
// is gathered in plot coordinates (PersistenceGrid: pens, point marks and
// fills) and the image of the axis rectangle that the plot shows in place of
// those traces is always painted from it. A changed view (axis ranges or the
// rectangle's size) or changed pens paint it again, so a zoom, a scroll or a
// resize shows what was gathered as it was shown, and a return to a range
// gives back its picture; a new frame paints again only where it changed the
// picture. Memory and drawing cost stay those of one image and one grid
// however long the run.
class PersistenceImage : public QCPLayerable
{
    Q_OBJECT

public:
    // What a gathered point stands for. Frames that mean something else by
    // the same plot coordinates start the gathering afresh.
    struct Meaning
    {
        double width = 0, height = 0; // extent of the traces in plot units
        int timeBase = -1;
        int ch1Gain = -1, ch2Gain = -1;
        int spectrumWindow = -1;
        bool spectrumLogarithmic = false;
        bool spectrumComplex = false;
        bool operator==(const Meaning &other) const;
    };

    PersistenceImage(QCustomPlot *plot, const QString &layer, const QVector<ScopeGraph *> &graphs);

    // Gathers the graphs' current data; from now on they are seen through
    // the image only. A new frame is gathered whole; a redraw of what was
    // gathered last adds only the traces whose points changed since (a
    // trace moved while stopped), so redrawing the same points adds nothing.
    void addFrame(const Meaning &meaning, bool newFrame);
    // Forgets what was gathered and lets the graphs draw themselves again.
    void clear();

    // The meaning of the points gathered so far.
    const Meaning &meaning() const { return m_meaning; }
    const QImage &image() const { return m_image; }
    const PersistenceGrid &grid() const { return m_grid; }
    // Paints the image again where the gathered picture or the view changed
    // since it was painted; drawing does this first.
    void refresh();

protected:
    void applyDefaultAntialiasingHint(QCPPainter *painter) const override;
    void draw(QCPPainter *painter) override;
    QRect clipRect() const override;

private:
    // Everything the painted image depends on.
    struct View
    {
        QCPRange x, y;
        QRect rect;
        double pixelRatio = 1;
        QVector<PersistenceGrid::Look> looks;
        bool operator==(const View &other) const;
    };
    // What a trace gave when it was last gathered.
    struct Gathered
    {
        QVector<QPointF> points, otherEdge;
    };

    View currentView() const;
    PersistenceGrid::Mapping mapping(const View &view) const;

    QVector<ScopeGraph *> m_graphs;
    QVector<Gathered> m_gathered;
    PersistenceGrid m_grid;
    Meaning m_meaning;
    bool m_gathering = false;
    QImage m_image;
    View m_view;
};

#endif // PERSISTENCEIMAGE_H
