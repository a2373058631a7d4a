#include "persistencegrid.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Cells across the whole extent that a short frame is spread over: a few per
// sample where that costs little, one per plot unit on the longest frames.
constexpr int targetColumns = 4096;

// A cell: the pen's trace id, the mark flag, the fill's trace id and the
// number of fill layers, low bits first.
constexpr quint16 penMask = 0x1f;
constexpr quint16 markBit = 0x20;
constexpr int fillShift = 6;
constexpr int layersShift = 11;
constexpr int maxLayers = 31;

constexpr int widestPen = 64;
// Pixel positions are bounded before they become integers: far beyond any image.
constexpr double pixelLimit = 1 << 24;

// Nearest cell of a cell coordinate kept within -0.5 .. count - 0.5.
int nearestCell(double coordinate, int count)
{
    return std::clamp(int(std::floor(coordinate + 0.5)), 0, count - 1);
}

// A line's part within the grid, as parameters 0..1 along it. An end that a
// bound cut off lies on that bound, which is kept as it is: found again from
// the parameter, it would be lost to rounding on a line from far off.
struct Clip
{
    enum Axis { None, Keys, Values };
    double t0 = 0, t1 = 1;
    Axis startAxis = None, endAxis = None;
    double startBound = 0, endBound = 0;

    // Liang-Barsky on one axis: narrows to where p + t d lies within low..high.
    bool narrow(Axis axis, double p, double d, double low, double high)
    {
        if (d == 0)
            return p >= low && p <= high;
        double a = (low - p) / d, b = (high - p) / d;
        double boundA = low, boundB = high;
        if (a > b) {
            std::swap(a, b);
            std::swap(boundA, boundB);
        }
        if (a > t0) {
            t0 = a;
            startAxis = axis;
            startBound = boundA;
        }
        if (b < t1) {
            t1 = b;
            endAxis = axis;
            endBound = boundB;
        }
        return t0 <= t1;
    }
    double start(Axis axis, double p, double d) const { return startAxis == axis ? startBound : p + t0 * d; }
    double end(Axis axis, double p, double d) const { return endAxis == axis ? endBound : p + t1 * d; }
};

int pixel(double coordinate)
{
    return int(std::clamp(coordinate, -pixelLimit, pixelLimit));
}

// Pixels covered by a cell whose edges map to a and b: at least one.
struct Span
{
    int low = 1, high = 0;
    double centre = 0;
    bool missing(int size, int margin) const { return low > high || high < -margin || low >= size + margin; }
};

Span cellSpan(double a, double b)
{
    Span span;
    if (!std::isfinite(a) || !std::isfinite(b))
        return span;
    span.low = pixel(std::floor(std::min(a, b)));
    span.high = std::max(span.low, pixel(std::ceil(std::max(a, b))) - 1);
    span.centre = std::clamp(a / 2 + b / 2, -pixelLimit, pixelLimit);
    return span;
}

// The pixels of a 32-bit image, taken once: QImage::scanLine checks for a
// shared copy on every call.
struct Canvas
{
    uchar *bits;
    qsizetype bytesPerLine;
    int width, height;

    explicit Canvas(QImage *image)
        : bits(image->bits())
        , bytesPerLine(image->bytesPerLine())
        , width(image->width())
        , height(image->height())
    {
    }

    void fillRect(int left, int top, int right, int bottom, QRgb colour) const
    {
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, width - 1);
        bottom = std::min(bottom, height - 1);
        for (int y = top; y <= bottom; ++y) {
            auto *line = reinterpret_cast<QRgb *>(bits + y * bytesPerLine);
            std::fill(line + left, line + std::max(left, right + 1), colour);
        }
    }

    // A horizontal stroke of a point mark, `thickness` pixels thick.
    void stroke(double centreX, double y, double halfLength, int thickness, QRgb colour) const
    {
        const int left = pixel(std::floor(centreX - halfLength + 0.5));
        const int right = std::max(left, pixel(std::floor(centreX + halfLength + 0.5)) - 1);
        const int top = pixel(std::floor(y - thickness / 2.0 + 0.5));
        fillRect(left, top, right, top + thickness - 1, colour);
    }
};

} // namespace

void PersistenceGrid::reset(double width, double height)
{
    // What lies beyond the largest grid is not kept, however wide the extent.
    width = std::isfinite(width) ? std::clamp(width, 0.0, maxColumns - 1.0) : 0;
    height = std::isfinite(height) ? std::clamp(height, 0.0, maxRows - 1.0) : 0;
    m_cellsPerKey = width > 0 ? std::clamp(std::floor(targetColumns / width), 1.0, double(targetColumns)) : 1;
    m_columns = width > 0 ? std::min(maxColumns, int(std::floor(width * m_cellsPerKey)) + 1) : 0;
    m_rows = height > 0 ? int(std::floor(height)) + 1 : 0;
    m_cells.clear();
    m_usedRows.clear();
    ++m_generation;
}

void PersistenceGrid::clear()
{
    std::vector<quint16>().swap(m_cells);
    std::vector<std::pair<int, int>>().swap(m_usedRows);
    ++m_generation;
}

bool PersistenceGrid::cellOf(double key, double value, int *column, int *row) const
{
    const double x = key * m_cellsPerKey;
    if (m_cells.empty() || !(x >= -0.5 && x < m_columns - 0.5) || !(value >= -0.5 && value < m_rows - 0.5))
        return false;
    *column = nearestCell(x, m_columns);
    *row = nearestCell(value, m_rows);
    return true;
}

int PersistenceGrid::idAt(double key, double value) const
{
    int column = 0, row = 0;
    return cellOf(key, value, &column, &row) ? m_cells[cellIndex(column, row)] & penMask : 0;
}

bool PersistenceGrid::markedAt(double key, double value) const
{
    int column = 0, row = 0;
    return cellOf(key, value, &column, &row) && (m_cells[cellIndex(column, row)] & markBit);
}

void PersistenceGrid::add(int id, Join join, const QVector<QPointF> &points, bool marked)
{
    if (points.isEmpty() || m_columns == 0 || m_rows == 0 || id < 1 || id > maxId)
        return;
    allocate();
    bool joined = false; // whether the last point can be joined to the next
    QPointF last;
    for (const QPointF &p : points) {
        const double key = p.x();
        const double value = p.y();
        if (!std::isfinite(key) || !std::isfinite(value)) {
            joined = false; // a gap, as the graph draws it
            continue;
        }
        switch (join) {
        case Join::Lines:
            if (joined)
                line(id, last.x(), last.y(), key, value);
            break;
        case Join::CentredSteps:
            if (joined) {
                const double middle = last.x() / 2 + key / 2;
                line(id, last.x(), last.y(), middle, last.y());
                line(id, middle, last.y(), middle, value);
                line(id, middle, value, key, value);
            }
            break;
        case Join::Impulses:
            line(id, key, 0, key, value);
            break;
        case Join::Points:
            break;
        }
        // A line drawn through the point leaves only its mark to set.
        const bool drawn = join == Join::Impulses || (joined && join != Join::Points);
        if (marked || !drawn)
            point(id, key, value, marked);
        joined = true;
        last = p;
    }
}

void PersistenceGrid::allocate()
{
    if (m_cells.empty()) {
        m_cells.assign(std::size_t(m_columns) * std::size_t(m_rows), 0);
        m_usedRows.assign(std::size_t(m_columns), {m_rows, -1});
    }
    ++m_generation;
}

inline void PersistenceGrid::touch(int column, int lowRow, int highRow)
{
    std::pair<int, int> &used = m_usedRows[std::size_t(column)];
    used.first = std::min(used.first, lowRow);
    used.second = std::max(used.second, highRow);
}

inline void PersistenceGrid::pen(int id, int column, int row, bool marked)
{
    touch(column, row, row);
    quint16 &cell = m_cells[cellIndex(column, row)];
    if (marked)
        cell = quint16((cell & ~(penMask | markBit)) | id | markBit);
    else if (!(cell & markBit) || (cell & penMask) == id)
        cell = quint16((cell & ~penMask) | id); // a mark keeps its trace's colour
}

void PersistenceGrid::point(int id, double key, double value, bool marked)
{
    int column = 0, row = 0;
    if (cellOf(key, value, &column, &row))
        pen(id, column, row, marked);
}

void PersistenceGrid::line(int id, double key0, double value0, double key1, double value1)
{
    const double columnEnd = m_columns - 0.5, rowEnd = m_rows - 0.5;
    const double x0 = key0 * m_cellsPerKey, x1 = key1 * m_cellsPerKey;
    if (x0 >= -0.5 && x0 <= columnEnd && x1 >= -0.5 && x1 <= columnEnd && value0 >= -0.5 && value0 <= rowEnd
        && value1 >= -0.5 && value1 <= rowEnd) {
        penLine(id, x0, value0, x1, value1); // within the grid: nothing to clip
        return;
    }
    // Halved, the difference of any two finite numbers is finite.
    const double k0 = key0 / 2, v0 = value0 / 2;
    const double dk = key1 / 2 - k0, dv = value1 / 2 - v0;
    Clip clip;
    if (!clip.narrow(Clip::Keys, k0, dk, -0.25 / m_cellsPerKey, (m_columns - 0.5) / m_cellsPerKey / 2)
        || !clip.narrow(Clip::Values, v0, dv, -0.25, (m_rows - 0.5) / 2))
        return;
    const auto column = [&](double halfKey) { return std::clamp(2 * halfKey * m_cellsPerKey, -0.5, columnEnd); };
    const auto row = [&](double halfValue) { return std::clamp(2 * halfValue, -0.5, rowEnd); };
    const double startX = column(clip.start(Clip::Keys, k0, dk)), endX = column(clip.end(Clip::Keys, k0, dk));
    const double startY = row(clip.start(Clip::Values, v0, dv)), endY = row(clip.end(Clip::Values, v0, dv));
    if (std::isfinite(startX) && std::isfinite(endX) && std::isfinite(startY) && std::isfinite(endY))
        penLine(id, startX, startY, endX, endY);
}

void PersistenceGrid::penLine(int id, double x0, double y0, double x1, double y1)
{
    // One cell per step along the longer side leaves no gap between cells.
    const int steps = std::max(std::abs(nearestCell(x1, m_columns) - nearestCell(x0, m_columns)),
                               std::abs(nearestCell(y1, m_rows) - nearestCell(y0, m_rows)));
    const double stepX = steps ? (x1 - x0) / steps : 0;
    const double stepY = steps ? (y1 - y0) / steps : 0;
    // Shifted by half a cell, a coordinate within the grid truncates to its nearest cell.
    double x = x0 + 0.5, y = y0 + 0.5;
    for (int i = 0; i <= steps; ++i, x += stepX, y += stepY)
        pen(id, std::min(int(std::max(x, 0.0)), m_columns - 1), std::min(int(std::max(y, 0.0)), m_rows - 1), false);
}

std::vector<double> PersistenceGrid::columnValues(Join join, const QVector<QPointF> &points) const
{
    // The trace's value at each column's key, as it is joined; NaN where it has none.
    std::vector<double> values(std::size_t(m_columns), std::nan(""));
    const auto setValue = [&](int column, double value) {
        values[std::size_t(column)] = std::clamp(value, -1.0, double(m_rows));
    };
    bool joined = false;
    QPointF last;
    for (const QPointF &p : points) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y())) {
            joined = false;
            continue;
        }
        if (joined && (join == Join::Lines || join == Join::CentredSteps)) {
            const QPointF &a = last.x() <= p.x() ? last : p;
            const QPointF &b = last.x() <= p.x() ? p : last;
            const double first = std::max(0.0, std::ceil(a.x() * m_cellsPerKey));
            const double final = std::min(m_columns - 1.0, std::floor(b.x() * m_cellsPerKey));
            const double halfSpan = b.x() / 2 - a.x() / 2;
            for (int column = int(std::min(first, double(m_columns))); column <= final; ++column) {
                const double key = column / m_cellsPerKey;
                if (join == Join::CentredSteps) {
                    setValue(column, key < a.x() / 2 + b.x() / 2 ? a.y() : b.y());
                } else {
                    const double f = halfSpan > 0 ? std::clamp((key / 2 - a.x() / 2) / halfSpan, 0.0, 1.0) : 1;
                    setValue(column, 2 * (a.y() / 2 + f * (b.y() / 2 - a.y() / 2)));
                }
            }
        } else {
            const double x = p.x() * m_cellsPerKey;
            if (x >= -0.5 && x < m_columns - 0.5)
                setValue(nearestCell(x, m_columns), p.y());
        }
        joined = true;
        last = p;
    }
    return values;
}

void PersistenceGrid::addFill(int id, Join join, const QVector<QPointF> &edge, const QVector<QPointF> &otherEdge)
{
    if (edge.isEmpty() || otherEdge.isEmpty() || m_columns == 0 || m_rows == 0 || id < 1 || id > maxId)
        return;
    allocate();
    const std::vector<double> one = columnValues(join, edge);
    const std::vector<double> other = columnValues(join, otherEdge);
    for (int column = 0; column < m_columns; ++column) {
        const double a = one[std::size_t(column)];
        const double b = other[std::size_t(column)];
        if (std::isnan(a) || std::isnan(b))
            continue;
        const double low = std::max(std::min(a, b), -0.5);
        const double high = std::min(std::max(a, b), m_rows - 0.5);
        if (low > high)
            continue;
        quint16 *cells = m_cells.data() + cellIndex(column, 0);
        touch(column, nearestCell(low, m_rows), nearestCell(high, m_rows));
        for (int row = nearestCell(low, m_rows); row <= nearestCell(high, m_rows); ++row) {
            const int layers = std::min(maxLayers, (cells[row] >> layersShift) + 1);
            cells[row] = quint16((cells[row] & (penMask | markBit)) | (id << fillShift) | (layers << layersShift));
        }
    }
}

bool PersistenceGrid::Look::operator==(const Look &other) const
{
    return pen == other.pen && penWidth == other.penWidth && mark == other.mark && fill == other.fill;
}

void PersistenceGrid::paint(QImage *image, const Mapping &mapping, const QVector<Look> &looks) const
{
    if (m_cells.empty() || image->isNull() || image->depth() != 32)
        return;
    const Canvas canvas(image);
    const int width = canvas.width;
    const int height = canvas.height;

    // Fill colours by trace and layers: n layers of opacity a cover 1 - (1 - a)^n.
    std::vector<std::array<QRgb, maxLayers + 1>> fills(std::size_t(looks.size()));
    int widest = 1;
    double markWidth = 0, markHeight = 0;
    for (int id = 0; id < looks.size(); ++id) {
        const Look &look = looks.at(id);
        widest = std::max(widest, std::clamp(look.penWidth, 1, widestPen));
        markWidth = std::max({markWidth, look.mark.upperHalfLength, look.mark.lowerHalfLength});
        markHeight = std::max(markHeight, look.mark.unit);
        const double opacity = qAlpha(look.fill) / 255.0;
        for (int layers = 0; layers <= maxLayers; ++layers) {
            const double scale = opacity > 0 ? (1 - std::pow(1 - opacity, layers)) / opacity : 0;
            fills[std::size_t(id)][std::size_t(layers)] =
                qRgba(int(qRed(look.fill) * scale + 0.5), int(qGreen(look.fill) * scale + 0.5),
                      int(qBlue(look.fill) * scale + 0.5), int(qAlpha(look.fill) * scale + 0.5));
        }
    }
    // A cell off the image still reaches into it by its pen and its mark.
    const int marginX = pixel(std::ceil(markWidth)) + widest + 1;
    const int marginY = pixel(std::ceil(markHeight / 2)) + widest + 1;

    std::vector<Span> rowSpans(static_cast<std::size_t>(m_rows));
    int firstRow = m_rows, lastRow = -1;
    for (int row = 0; row < m_rows; ++row) {
        Span &span = rowSpans[std::size_t(row)];
        span = cellSpan(mapping.valueOffset + mapping.valueScale * (row - 0.5),
                        mapping.valueOffset + mapping.valueScale * (row + 0.5));
        if (!span.missing(height, marginY)) {
            firstRow = std::min(firstRow, row);
            lastRow = row;
        }
    }
    std::vector<Span> columnSpans(static_cast<std::size_t>(m_columns));
    for (int column = 0; column < m_columns; ++column) {
        const double key = column / m_cellsPerKey;
        const double halfCell = 0.5 / m_cellsPerKey;
        columnSpans[std::size_t(column)] = cellSpan(mapping.keyOffset + mapping.keyScale * (key - halfCell),
                                                    mapping.keyOffset + mapping.keyScale * (key + halfCell));
    }

    // Fills beneath, pens over them, marks on top. Fills and pens are painted
    // a run of equal cells of a column at a time, and a column that looks
    // like the one before on the same pixels is not painted again.
    enum Pass { Fills, Pens, Marks };
    for (const Pass pass : {Fills, Pens, Marks}) {
        const auto runKey = [pass](quint16 cell) { return pass == Fills ? cell >> fillShift : cell & penMask; };
        const Span *lastSpan = nullptr;
        const quint16 *lastCells = nullptr;
        std::pair<int, int> lastRows;
        for (int column = 0; column < m_columns; ++column) {
            const Span &x = columnSpans[std::size_t(column)];
            if (x.missing(width, marginX))
                continue;
            const quint16 *cells = m_cells.data() + cellIndex(column, 0);
            const int low = std::max(firstRow, m_usedRows[std::size_t(column)].first);
            const int high = std::min(lastRow, m_usedRows[std::size_t(column)].second);
            if (pass != Marks && lastSpan && lastSpan->low == x.low && lastSpan->high == x.high
                && lastRows == std::make_pair(low, high)
                && std::equal(cells + std::max(low, 0), cells + std::max(low, high + 1), lastCells + std::max(low, 0)))
                continue;
            lastSpan = &x;
            lastCells = cells;
            lastRows = {low, high};
            for (int row = low; row <= high; ++row) {
                const quint16 cell = cells[row];
                if (!cell)
                    continue;
                if (pass == Marks) {
                    const int id = cell & penMask;
                    if (!(cell & markBit) || id >= looks.size() || !qAlpha(looks.at(id).pen))
                        continue;
                    const Look &look = looks.at(id);
                    const Span &y = rowSpans[std::size_t(row)];
                    const int penWidth = std::clamp(look.penWidth, 1, widestPen);
                    canvas.stroke(x.centre, y.centre - look.mark.unit / 2, look.mark.upperHalfLength, penWidth, look.pen);
                    canvas.stroke(x.centre, y.centre + look.mark.unit / 2, look.mark.lowerHalfLength, penWidth, look.pen);
                    continue;
                }
                const int key = runKey(cell);
                const int first = row;
                while (row < high && runKey(cells[row + 1]) == key)
                    ++row;
                if (!key)
                    continue;
                // Rows map to pixels in order, so a run's pixels lie between its ends'.
                const Span &a = rowSpans[std::size_t(first)];
                const Span &b = rowSpans[std::size_t(row)];
                const int top = std::min(a.low, b.low);
                const int bottom = std::max(a.high, b.high);
                if (pass == Fills) {
                    const int id = key & penMask;
                    const QRgb colour = id < looks.size() ? fills[std::size_t(id)][std::size_t(key >> (layersShift - fillShift))] : 0;
                    if (qAlpha(colour))
                        canvas.fillRect(x.low, top, x.high, bottom, colour);
                } else if (key < looks.size() && qAlpha(looks.at(key).pen)) {
                    const int penWidth = std::clamp(looks.at(key).penWidth, 1, widestPen);
                    const int before = (penWidth - 1) / 2;
                    const int after = penWidth - 1 - before;
                    canvas.fillRect(x.low - before, top - before, x.high + after, bottom + after, looks.at(key).pen);
                }
            }
        }
    }
}
