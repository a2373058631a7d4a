/*
 * Draws a QCustomPlot graph either as the base class does or, while its ScopePlot asks for
 * persistence drawing, as separate segments plus a mark at each point. draw() skips the graph
 * while it is drawn elsewhere. drawTrace() sets adaptive sampling from the flag and hands over to
 * QCPGraph::draw, which calls the drawLinePlot override. The flag is read from the parent plot at
 * each draw.
 */
#include "scopegraph.h"

#include "pointmark.h"
#include "scopeplot.h"

#include <cmath>

namespace {

// NaN or infinite pixel coordinates mark gaps and are left undrawn.
bool drawable(const QPointF &point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

} // namespace

ScopeGraph::ScopeGraph(QCPAxis *keyAxis, QCPAxis *valueAxis)
    : QCPGraph(keyAxis, valueAxis)
{
}

bool ScopeGraph::persistenceDrawing() const
{
    // A parent that is not a ScopePlot means normal drawing.
    const auto *plot = qobject_cast<const ScopePlot *>(mParentPlot);
    return plot && plot->persistenceDrawing();
}

bool ScopeGraph::hasPlainPen() const
{
    return pen().style() == Qt::SolidLine && !antialiased();
}

void ScopeGraph::draw(QCPPainter *painter)
{
    if (!m_drawnElsewhere)
        drawTrace(painter);
}

void ScopeGraph::drawTrace(QCPPainter *painter)
{
    // Adaptive sampling merges points that share a pixel column, and every
    // persistent point needs its own mark.
    setAdaptiveSampling(!persistenceDrawing());
    QCPGraph::draw(painter);
}

void ScopeGraph::drawLinePlot(QCPPainter *painter, const QVector<QPointF> &lines) const
{
    if (!persistenceDrawing()) {
        QCPGraph::drawLinePlot(painter, lines);
        return;
    }
    // With no visible pen, neither segments nor marks are drawn.
    if (painter->pen().style() == Qt::NoPen || painter->pen().color().alpha() == 0)
        return;
    applyDefaultAntialiasingHint(painter);
    // Points of several frames interleave by key, so each segment is drawn
    // on its own rather than as one polyline; one call takes them all.
    QVector<QLineF> segments;
    segments.reserve(lines.size());
    // A segment needs both ends drawable: p0, p1, NaN, p3 gives the segment p0 to p1 alone.
    for (int i = 1; i < lines.size(); ++i) {
        if (drawable(lines.at(i - 1)) && drawable(lines.at(i)))
            segments.append(QLineF(lines.at(i - 1), lines.at(i)));
    }
    painter->drawLines(segments);
    if (mLineStyle == lsLine)
        drawMarks(painter);
}

void ScopeGraph::drawMarks(QCPPainter *painter) const
{
    QVector<QLineF> marks;
    marks.reserve(2 * dataCount());
    const PointMark mark = PointMark::forPlot(mKeyAxis->axisRect()->width(), hasPlainPen());
    const double unit = mark.unit;
    const double upper = mark.upperHalfLength;
    const double lower = mark.lowerHalfLength;
    QCPGraphDataContainer::const_iterator begin, end;
    getVisibleDataBounds(begin, end, QCPDataRange(0, dataCount()));
    for (auto it = begin; it != end; ++it) {
        const QPointF centre = coordsToPixels(it->key, it->value);
        if (!drawable(centre))
            continue;
        // Half a unit each way puts the two strokes one unit apart.
        const double top = centre.y() - unit / 2;
        const double bottom = centre.y() + unit / 2;
        marks.append(QLineF(centre.x() - upper, top, centre.x() + upper, top));
        marks.append(QLineF(centre.x() - lower, bottom, centre.x() + lower, bottom));
    }
    painter->drawLines(marks);
}
