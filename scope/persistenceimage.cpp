/*
 * Turns the plot's graphs into persistence: addFrame copies each visible graph's points, and its
 * fill partner's, into a per-trace record and hands them to the grid as trace id index + 1. It
 * also keeps the graphs from drawing themselves. draw calls refresh, which compares the current
 * View with the one last painted: an equal view repaints only changed cells, and any other view
 * repaints the whole image. A new Meaning, or the first frame, empties the grid and the records;
 * clear undoes everything and lets the graphs draw again.
 */
#include "persistenceimage.h"

#include "scopegraph.h"

#include <algorithm>
#include <cmath>

namespace {

// Any other line style, such as none, is gathered as bare points.
PersistenceGrid::Join joinOf(QCPGraph::LineStyle style)
{
    switch (style) {
    case QCPGraph::lsLine:
        return PersistenceGrid::Join::Lines;
    case QCPGraph::lsStepCenter:
        return PersistenceGrid::Join::CentredSteps;
    case QCPGraph::lsImpulse:
        return PersistenceGrid::Join::Impulses;
    default:
        return PersistenceGrid::Join::Points;
    }
}

// Overwrites the vector in place, sized to the data, so that holds() later compares against
// exactly these points.
void readPoints(const QCPGraph *graph, QVector<QPointF> *points)
{
    // The data taken once: each call of data() copies a shared pointer.
    const QCPGraphDataContainer &data = *graph->data();
    points->resize(data.size());
    QPointF *point = points->data();
    for (auto it = data.constBegin(); it != data.constEnd(); ++it)
        *point++ = QPointF(it->key, it->value);
}

bool sameValue(double a, double b)
{
    // A gap is a NaN, and NaN never equals itself, so two NaNs count as the same; otherwise an
    // unchanged trace with gaps would be gathered again on every redraw.
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Whether a graph holds the points it was last read into, gaps alike.
bool holds(const QCPGraph *graph, const QVector<QPointF> &points)
{
    const QCPGraphDataContainer &data = *graph->data();
    return std::equal(data.constBegin(), data.constEnd(), points.begin(), points.end(),
                      [](const QCPGraphData &d, const QPointF &p) {
                          return sameValue(d.key, p.x()) && sameValue(d.value, p.y());
                      });
}

// A fill counts only when there is a partner graph and a brush that actually paints.
bool hasChannelFill(const QCPGraph *graph)
{
    return graph->channelFillGraph() && graph->brush().style() != Qt::NoBrush;
}

} // namespace

// m_gathered holds one record per graph, indexed as m_graphs.
PersistenceImage::PersistenceImage(QCustomPlot *plot, const QString &layer,
                                   const QVector<ScopeGraph *> &graphs)
    : QCPLayerable(plot, layer)
    , m_graphs(graphs)
    , m_gathered(graphs.size())
{
}

bool PersistenceImage::Meaning::operator==(const Meaning &other) const
{
    return width == other.width && height == other.height && timeBase == other.timeBase
           && ch1Gain == other.ch1Gain && ch2Gain == other.ch2Gain && spectrumWindow == other.spectrumWindow
           && spectrumLogarithmic == other.spectrumLogarithmic && spectrumComplex == other.spectrumComplex;
}

bool PersistenceImage::View::operator==(const View &other) const
{
    return x == other.x && y == other.y && rect == other.rect && pixelRatio == other.pixelRatio
           && looks == other.looks;
}

PersistenceImage::View PersistenceImage::currentView() const
{
    View view;
    view.x = mParentPlot->xAxis->range();
    view.y = mParentPlot->yAxis->range();
    view.rect = mParentPlot->axisRect()->rect();
    view.pixelRatio = mParentPlot->bufferDevicePixelRatio();
    // The traces' pens and fills as they are now, so a theme chosen since
    // shows too; in device pixels, as the graphs draw them.
    view.looks.resize(m_graphs.size() + 1);
    for (int i = 0; i < m_graphs.size(); ++i) {
        const ScopeGraph *graph = m_graphs.at(i);
        if (!graph->realVisibility())
            continue;
        PersistenceGrid::Look &look = view.looks[i + 1];
        const QPen pen = graph->pen();
        if (pen.style() != Qt::NoPen) {
            // A pen drawn frame after frame builds up to its full colour.
            QColor colour = pen.color();
            // A fully transparent pen stays transparent, so it is still not painted.
            if (colour.alpha() > 0)
                colour.setAlpha(255);
            look.pen = colour.rgba();
        }
        // In device pixels, never below one: a 1.5 pen at ratio 2 gives 3, and a 0.2 pen at ratio
        // 1 gives 1.
        look.penWidth = qMax(1, int(std::lround(pen.widthF() * view.pixelRatio)));
        look.mark = PointMark::forPlot(view.rect.width(), graph->hasPlainPen()).scaled(view.pixelRatio);
        if (hasChannelFill(graph))
            look.fill = qPremultiply(graph->brush().color().rgba());
    }
    return view;
}

PersistenceGrid::Mapping PersistenceImage::mapping(const View &view) const
{
    // Grid cell to image pixel, through the axes as the graphs are drawn.
    QCPAxis *xAxis = mParentPlot->xAxis;
    QCPAxis *yAxis = mParentPlot->yAxis;
    PersistenceGrid::Mapping mapping;
    // The offset is the pixel of coordinate 0 from the rect's corner, and the scale is pixels per
    // plot unit. For example, x = 0 at pixel 50, rect left 40, x = 1 at pixel 52 and ratio 2 give
    // an offset of 20 and a scale of 4.
    mapping.keyOffset = (xAxis->coordToPixel(0) - view.rect.left()) * view.pixelRatio;
    mapping.keyScale = (xAxis->coordToPixel(1) - xAxis->coordToPixel(0)) * view.pixelRatio;
    mapping.valueOffset = (yAxis->coordToPixel(0) - view.rect.top()) * view.pixelRatio;
    mapping.valueScale = (yAxis->coordToPixel(1) - yAxis->coordToPixel(0)) * view.pixelRatio;
    return mapping;
}

void PersistenceImage::refresh()
{
    View view = currentView();
    // The same view over an existing image means that only cells changed since the last painting
    // need pixels.
    if (view == m_view && !m_image.isNull()) {
        if (m_grid.hasChanges())
            m_grid.paintChanges(&m_image, mapping(view), view.looks);
        return;
    }
    const QSize size = view.rect.size() * view.pixelRatio;
    // An empty rectangle leaves no image, so draw paints nothing.
    if (size.isEmpty()) {
        m_image = QImage();
        return;
    }
    // The buffer is reallocated only on a size change, since paint() repaints every pixel anyway.
    if (m_image.size() != size)
        m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_image.setDevicePixelRatio(view.pixelRatio);
    m_grid.paint(&m_image, mapping(view), view.looks);
    // Stored only after a full paint, so a later equal view is sure to match the image's pixels.
    m_view = std::move(view);
}

void PersistenceImage::addFrame(const Meaning &meaning, bool newFrame)
{
    // Dropping the image here forces the next refresh into a full paint of the emptied grid.
    if (!m_gathering || !(meaning == m_meaning)) {
        m_meaning = meaning;
        m_grid.reset(meaning.width, meaning.height);
        m_image = QImage();
        m_gathered.fill(Gathered());
        newFrame = true; // all of it is gathered afresh
    }
    m_gathering = true;
    for (int i = 0; i < m_graphs.size(); ++i) {
        ScopeGraph *graph = m_graphs.at(i);
        // Set for hidden and empty graphs too, so that none draws itself over the image.
        graph->setDrawnElsewhere(true);
        if (!graph->realVisibility() || graph->dataCount() == 0)
            continue;
        // The partner's points are kept only while the fill paints, so a fill switched off is seen
        // as a change.
        const QCPGraph *otherEdge = hasChannelFill(graph) ? graph->channelFillGraph() : nullptr;
        Gathered &gathered = m_gathered[i];
        // Compared in place: a redraw that moved nothing copies nothing.
        if (!newFrame && holds(graph, gathered.points)
            && (otherEdge ? holds(otherEdge, gathered.otherEdge) : gathered.otherEdge.isEmpty()))
            continue;
        readPoints(graph, &gathered.points);
        if (otherEdge)
            readPoints(otherEdge, &gathered.otherEdge);
        else
            gathered.otherEdge.clear();
        const PersistenceGrid::Join join = joinOf(graph->lineStyle());
        // Under persistence drawing a line graph marks every point.
        m_grid.add(i + 1, join, gathered.points, graph->lineStyle() == QCPGraph::lsLine);
        // The fill joins its edges in the same way as the trace's pen.
        if (otherEdge)
            m_grid.addFill(i + 1, join, gathered.points, gathered.otherEdge);
    }
}

void PersistenceImage::clear()
{
    m_gathering = false;
    m_grid.clear();
    m_gathered.fill(Gathered());
    m_image = QImage();
    for (ScopeGraph *graph : m_graphs)
        graph->setDrawnElsewhere(false);
}

void PersistenceImage::applyDefaultAntialiasingHint(QCPPainter *painter) const
{
    Q_UNUSED(painter)
}

void PersistenceImage::draw(QCPPainter *painter)
{
    // Until gathering starts, the graphs draw themselves and this layer adds nothing.
    if (!m_gathering)
        return;
    refresh();
    // The image carries the device pixel ratio, so at the rect's top-left it covers the rect
    // exactly.
    if (!m_image.isNull())
        painter->drawImage(m_view.rect.topLeft(), m_image);
}

// Anything the image paints outside the axis rectangle is clipped away.
QRect PersistenceImage::clipRect() const
{
    return mParentPlot->axisRect()->rect();
}
