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
// What changed is painted in bands while these read fewer than this share
// of the cells that painting the whole picture reads; past it, the whole
// picture in one piece costs as little.
constexpr double wholeShare = 0.9;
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
    // Whether the span lies outside first..last widened by margin on both sides.
    bool outside(int first, int last, int margin) const
    {
        return low > high || high < first - margin || low > last + margin;
    }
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

// The pixels of a 32-bit image within a clip rectangle, taken once:
// QImage::scanLine checks for a shared copy on every call.
struct Canvas
{
    uchar *bits;
    qsizetype bytesPerLine;
    QRect clip;

    Canvas(QImage *image, const QRect &clip)
        : bits(image->bits())
        , bytesPerLine(image->bytesPerLine())
        , clip(clip & image->rect())
    {
    }

    void fillRect(int left, int top, int right, int bottom, QRgb colour) const
    {
        left = std::max(left, clip.left());
        top = std::max(top, clip.top());
        right = std::min(right, clip.right());
        bottom = std::min(bottom, clip.bottom());
        for (int y = top; y <= bottom; ++y) {
            auto *line = reinterpret_cast<QRgb *>(bits + y * bytesPerLine);
            std::fill(line + left, line + std::max(left, right + 1), colour);
        }
    }

    void fillRect(const QRect &rect, QRgb colour) const
    {
        fillRect(rect.left(), rect.top(), rect.right(), rect.bottom(), colour);
    }
};

// A horizontal stroke of a point mark, `thickness` pixels thick.
QRect stroke(double centreX, double y, double halfLength, int thickness)
{
    const int left = pixel(std::floor(centreX - halfLength + 0.5));
    const int right = std::max(left, pixel(std::floor(centreX + halfLength + 0.5)) - 1);
    const int top = pixel(std::floor(y - thickness / 2.0 + 0.5));
    return QRect(QPoint(left, top), QPoint(right, top + thickness - 1));
}

// Rows of a column that look alike in one pass: a fill or a pen from row
// `first` to `last`, or the mark at row `first`.
struct Run
{
    quint16 first, last, key;
    bool operator==(const Run &other) const { return first == other.first && last == other.last && key == other.key; }
};

// What a pen writes into a cell.
quint16 penned(quint16 cell, int id, bool marked)
{
    if (marked)
        return quint16((cell & ~(penMask | markBit)) | id | markBit);
    if (!(cell & markBit) || (cell & penMask) == id)
        return quint16((cell & ~penMask) | id); // a mark keeps its trace's colour
    return cell;
}

} // namespace

// Rows written in one column, noted once for the column.
struct PersistenceGrid::ColumnRows
{
    int low = std::numeric_limits<int>::max(), high = -1;
    int changedLow = std::numeric_limits<int>::max(), changedHigh = -1;

    void write(quint16 *cell, quint16 value, int row)
    {
        low = std::min(low, row);
        high = std::max(high, row);
        if (*cell != value) {
            *cell = value;
            changedLow = std::min(changedLow, row);
            changedHigh = std::max(changedHigh, row);
        }
    }
};

// Paints the grid into an image: the pixel spans of its rows and columns in
// one mapping, the fill colours of the looks, and how far a cell reaches
// beyond its own pixels by its pen and its mark.
class PersistenceGrid::Painter
{
public:
    Painter(const PersistenceGrid &grid, QImage *image, const Mapping &mapping, const QVector<Look> &looks);

    // Clears the rectangle and paints the cells that reach into it, as a
    // painting of the whole image leaves it there.
    void paintWithin(const QRect &rect) const;
    // How many cells painting within the rectangle reads.
    qint64 cellsWithin(const QRect &rect) const;
    // Rectangles that cover every pixel the changed cells reach, few and
    // without overlap.
    std::vector<QRect> changedBands() const;

private:
    // The rectangle within the image in strips, so that the runs read at once stay few.
    template <typename StripFunction>
    void forEachStrip(const QRect &rect, const StripFunction &function) const;
    // The columns that reach into a strip, each with its used rows that do.
    template <typename ColumnFunction>
    void forEachColumn(const QRect &strip, const ColumnFunction &function) const;
    void paintStrip(const QRect &rect) const;
    // Columns whose pixels lie within left..right widened by the margin, or all of them.
    std::pair<int, int> columnsWithin(int left, int right) const;
    // The runs of one pass of each column gathered, with the columns they belong to.
    struct Pass
    {
        std::vector<Run> runs;
        std::vector<std::pair<int, std::size_t>> columnEnds; // column, end of its runs
        void clear()
        {
            runs.clear();
            columnEnds.clear();
        }
        void endColumn(int column)
        {
            if (columnEnds.empty() ? !runs.empty() : columnEnds.back().second != runs.size())
                columnEnds.emplace_back(column, runs.size());
        }
    };

    const PersistenceGrid &m_grid;
    QImage *m_image;
    const QVector<Look> &m_looks;
    std::vector<std::array<QRgb, maxLayers + 1>> m_fills;
    std::vector<Span> m_rowSpans, m_columnSpans;
    bool m_columnsInOrder = false;
    int m_marginX = 0, m_marginY = 0;
    // Reused from one rectangle to the next.
    mutable Pass m_fillRuns, m_penRuns, m_markRuns;
};

PersistenceGrid::Painter::Painter(const PersistenceGrid &grid, QImage *image, const Mapping &mapping,
                                  const QVector<Look> &looks)
    : m_grid(grid)
    , m_image(image)
    , m_looks(looks)
    , m_fills(std::size_t(looks.size()))
    , m_rowSpans(std::size_t(grid.m_rows))
    , m_columnSpans(std::size_t(grid.m_columns))
{
    // Fill colours by trace and layers: n layers of opacity a cover 1 - (1 - a)^n.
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
            m_fills[std::size_t(id)][std::size_t(layers)] =
                qRgba(int(qRed(look.fill) * scale + 0.5), int(qGreen(look.fill) * scale + 0.5),
                      int(qBlue(look.fill) * scale + 0.5), int(qAlpha(look.fill) * scale + 0.5));
        }
    }
    // A cell off the image still reaches into it by its pen and its mark.
    m_marginX = pixel(std::ceil(markWidth)) + widest + 1;
    m_marginY = pixel(std::ceil(markHeight / 2)) + widest + 1;

    for (int row = 0; row < grid.m_rows; ++row)
        m_rowSpans[std::size_t(row)] = cellSpan(mapping.valueOffset + mapping.valueScale * (row - 0.5),
                                                mapping.valueOffset + mapping.valueScale * (row + 0.5));
    const double halfCell = 0.5 / grid.m_cellsPerKey;
    for (int column = 0; column < grid.m_columns; ++column) {
        const double key = column / grid.m_cellsPerKey;
        m_columnSpans[std::size_t(column)] = cellSpan(mapping.keyOffset + mapping.keyScale * (key - halfCell),
                                                      mapping.keyOffset + mapping.keyScale * (key + halfCell));
    }
    // Left to right the spans only move right: a range of them is found by halving.
    m_columnsInOrder = mapping.keyScale > 0 && std::isfinite(mapping.keyScale) && std::isfinite(mapping.keyOffset);
}

std::pair<int, int> PersistenceGrid::Painter::columnsWithin(int left, int right) const
{
    if (!m_columnsInOrder)
        return {0, m_grid.m_columns - 1};
    const auto first = std::partition_point(m_columnSpans.begin(), m_columnSpans.end(),
                                            [&](const Span &span) { return span.high < left - m_marginX; });
    const auto end = std::partition_point(first, m_columnSpans.end(),
                                          [&](const Span &span) { return span.low <= right + m_marginX; });
    return {int(first - m_columnSpans.begin()), int(end - m_columnSpans.begin()) - 1};
}

template <typename StripFunction>
void PersistenceGrid::Painter::forEachStrip(const QRect &rect, const StripFunction &function) const
{
    constexpr int stripWidth = 512;
    const QRect clip = rect & m_image->rect();
    for (int left = clip.left(); left <= clip.right(); left += stripWidth)
        function(QRect(QPoint(left, clip.top()), QPoint(std::min(clip.right(), left + stripWidth - 1), clip.bottom())));
}

template <typename ColumnFunction>
void PersistenceGrid::Painter::forEachColumn(const QRect &strip, const ColumnFunction &function) const
{
    int firstRow = m_grid.m_rows, lastRow = -1;
    for (int row = 0; row < m_grid.m_rows; ++row) {
        if (!m_rowSpans[std::size_t(row)].outside(strip.top(), strip.bottom(), m_marginY)) {
            firstRow = std::min(firstRow, row);
            lastRow = row;
        }
    }
    const auto [firstColumn, lastColumn] = columnsWithin(strip.left(), strip.right());
    for (int column = firstColumn; column <= lastColumn; ++column) {
        if (!m_columnSpans[std::size_t(column)].outside(strip.left(), strip.right(), m_marginX))
            function(column, std::max(firstRow, m_grid.m_usedRows[std::size_t(column)].first),
                     std::min(lastRow, m_grid.m_usedRows[std::size_t(column)].second));
    }
}

void PersistenceGrid::Painter::paintWithin(const QRect &rect) const
{
    forEachStrip(rect, [this](const QRect &strip) { paintStrip(strip); });
}

qint64 PersistenceGrid::Painter::cellsWithin(const QRect &rect) const
{
    qint64 cells = 0;
    if (!m_grid.m_cells.empty()) {
        forEachStrip(rect, [&](const QRect &strip) {
            forEachColumn(strip, [&](int, int low, int high) { cells += std::max(0, high - low + 1); });
        });
    }
    return cells;
}

void PersistenceGrid::Painter::paintStrip(const QRect &rect) const
{
    const Canvas canvas(m_image, rect);
    const QRect &clip = canvas.clip;
    if (clip.isEmpty())
        return;
    canvas.fillRect(clip.left(), clip.top(), clip.right(), clip.bottom(), 0);
    if (m_grid.m_cells.empty())
        return;

    // The cells are read once, into the runs of each pass: fills beneath,
    // pens over them, marks on top.
    for (Pass *pass : {&m_fillRuns, &m_penRuns, &m_markRuns})
        pass->clear();
    forEachColumn(clip, [&](int column, int low, int high) {
        const quint16 *cells = m_grid.m_cells.data() + m_grid.cellIndex(column, 0);
        Run fill{quint16(low), 0, 0}, pen{quint16(low), 0, 0};
        for (int row = low; row <= high; ++row) {
            const quint16 cell = at(cells, row);
            if (cell >> fillShift != fill.key) {
                if (fill.key)
                    m_fillRuns.runs.push_back({fill.first, quint16(row - 1), fill.key});
                fill = {quint16(row), 0, quint16(cell >> fillShift)};
            }
            if ((cell & penMask) != pen.key) {
                if (pen.key)
                    m_penRuns.runs.push_back({pen.first, quint16(row - 1), pen.key});
                pen = {quint16(row), 0, quint16(cell & penMask)};
            }
            if (cell & markBit)
                m_markRuns.runs.push_back({quint16(row), quint16(row), quint16(cell & penMask)});
        }
        if (fill.key)
            m_fillRuns.runs.push_back({fill.first, quint16(high), fill.key});
        if (pen.key)
            m_penRuns.runs.push_back({pen.first, quint16(high), pen.key});
        for (Pass *pass : {&m_fillRuns, &m_penRuns, &m_markRuns})
            pass->endColumn(column);
    });

    // A column whose runs and pixels are the ones of the column painted just
    // before would write the same again (marks lie at each column's centre).
    const auto paintPass = [&](const Pass &pass, bool sameSpanSamePixels, const auto &paintRun) {
        std::size_t begin = 0;
        const Span *lastSpan = nullptr;
        std::size_t lastBegin = 0, lastEnd = 0;
        for (const auto &[column, end] : pass.columnEnds) {
            const Span &x = m_columnSpans[std::size_t(column)];
            if (!(sameSpanSamePixels && lastSpan && lastSpan->low == x.low && lastSpan->high == x.high
                  && std::equal(pass.runs.begin() + std::ptrdiff_t(begin), pass.runs.begin() + std::ptrdiff_t(end),
                                pass.runs.begin() + std::ptrdiff_t(lastBegin), pass.runs.begin() + std::ptrdiff_t(lastEnd)))) {
                for (std::size_t i = begin; i < end; ++i)
                    paintRun(x, pass.runs[i]);
            }
            lastSpan = &x;
            lastBegin = begin;
            lastEnd = end;
            begin = end;
        }
    };
    // Rows map to pixels in order, so a run's pixels lie between its ends'.
    const auto rowsOf = [&](const Run &run) {
        const Span &a = m_rowSpans[std::size_t(run.first)];
        const Span &b = m_rowSpans[std::size_t(run.last)];
        return std::make_pair(std::min(a.low, b.low), std::max(a.high, b.high));
    };
    paintPass(m_fillRuns, true, [&](const Span &x, const Run &run) {
        const int id = run.key & penMask;
        const QRgb colour =
            id < m_looks.size() ? m_fills[std::size_t(id)][std::size_t(run.key >> (layersShift - fillShift))] : 0;
        if (qAlpha(colour)) {
            const auto [top, bottom] = rowsOf(run);
            canvas.fillRect(x.low, top, x.high, bottom, colour);
        }
    });
    paintPass(m_penRuns, true, [&](const Span &x, const Run &run) {
        if (run.key >= m_looks.size() || !qAlpha(m_looks.at(run.key).pen))
            return;
        const int penWidth = std::clamp(m_looks.at(run.key).penWidth, 1, widestPen);
        const int before = (penWidth - 1) / 2;
        const int after = penWidth - 1 - before;
        const auto [top, bottom] = rowsOf(run);
        canvas.fillRect(x.low - before, top - before, x.high + after, bottom + after, m_looks.at(run.key).pen);
    });
    // Two strokes a mark; a mark with the strokes of the one painted just
    // before writes the same again.
    QRect lastUpper, lastLower;
    QRgb lastColour = 0;
    paintPass(m_markRuns, false, [&](const Span &x, const Run &run) {
        if (run.key >= m_looks.size() || !qAlpha(m_looks.at(run.key).pen))
            return;
        const Look &look = m_looks.at(run.key);
        const Span &y = m_rowSpans[std::size_t(run.first)];
        const int penWidth = std::clamp(look.penWidth, 1, widestPen);
        const QRect upper = stroke(x.centre, y.centre - look.mark.unit / 2, look.mark.upperHalfLength, penWidth);
        const QRect lower = stroke(x.centre, y.centre + look.mark.unit / 2, look.mark.lowerHalfLength, penWidth);
        if (upper == lastUpper && lower == lastLower && look.pen == lastColour)
            return;
        canvas.fillRect(upper, look.pen);
        canvas.fillRect(lower, look.pen);
        lastUpper = upper;
        lastLower = lower;
        lastColour = look.pen;
    });
}

std::vector<QRect> PersistenceGrid::Painter::changedBands() const
{
    // The image in bands of rows and those in tiles of columns: how far up
    // and down within its band each tile is reached by the changed cells.
    constexpr int tile = 16, bandHeight = 64;
    const int width = m_image->width(), height = m_image->height();
    const int across = (width + tile - 1) / tile, down = (height + bandHeight - 1) / bandHeight;
    struct Reach
    {
        int top = std::numeric_limits<int>::max(), bottom = -1;
    };
    std::vector<Reach> reached(std::size_t(across) * std::size_t(down));
    const int lastColumn = std::min(m_grid.m_lastChanged, m_grid.m_columns - 1);
    for (int column = std::max(0, m_grid.m_firstChanged); column <= lastColumn; ++column) {
        const auto [lowRow, highRow] = m_grid.m_changedRows[std::size_t(column)];
        if (lowRow > highRow)
            continue;
        const Span &x = m_columnSpans[std::size_t(column)];
        const Span &a = m_rowSpans[std::size_t(lowRow)];
        const Span &b = m_rowSpans[std::size_t(highRow)];
        if (x.low > x.high || a.low > a.high || b.low > b.high)
            continue; // a cell off any finite pixel is never painted
        const int left = std::max(0, x.low - m_marginX), right = std::min(width - 1, x.high + m_marginX);
        const int top = std::max(0, std::min(a.low, b.low) - m_marginY);
        const int bottom = std::min(height - 1, std::max(a.high, b.high) + m_marginY);
        if (left > right || top > bottom)
            continue;
        for (int band = top / bandHeight; band <= bottom / bandHeight; ++band) {
            const int bandTop = std::max(top, band * bandHeight);
            const int bandBottom = std::min(bottom, band * bandHeight + bandHeight - 1);
            Reach *row = reached.data() + std::size_t(band) * across;
            for (int t = left / tile; t <= right / tile; ++t) {
                row[t].top = std::min(row[t].top, bandTop);
                row[t].bottom = std::max(row[t].bottom, bandBottom);
            }
        }
    }
    // Across each band, the runs of reached tiles, a run joined to the next
    // over a gap narrower than the margins both would read anyway: two
    // rectangles side by side never read the same cells for a mark's wide
    // margin, and a cell is read twice only in the few rows of margin above
    // and below a band.
    const int joinAcross = 2 * m_marginX / tile;
    std::vector<QRect> bands;
    for (int band = 0; band < down; ++band) {
        const Reach *row = reached.data() + std::size_t(band) * across;
        for (int first = 0; first < across; ++first) {
            if (row[first].top > row[first].bottom)
                continue;
            int last = first, top = row[first].top, bottom = row[first].bottom;
            for (int next = first + 1; next < across && next - last <= joinAcross + 1; ++next) {
                if (row[next].top <= row[next].bottom) {
                    last = next;
                    top = std::min(top, row[next].top);
                    bottom = std::max(bottom, row[next].bottom);
                }
            }
            bands.emplace_back(QPoint(first * tile, top), QPoint(std::min(width, (last + 1) * tile) - 1, bottom));
            first = last;
        }
    }
    return bands;
}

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
    m_changedRows.clear();
    forgetChanges();
    m_allChanged = true;
}

void PersistenceGrid::clear()
{
    std::vector<quint16>().swap(m_cells);
    std::vector<std::pair<int, int>>().swap(m_usedRows);
    std::vector<std::pair<int, int>>().swap(m_changedRows);
    std::vector<Piece>().swap(m_edgePieces);
    std::vector<Piece>().swap(m_otherEdgePieces);
    forgetChanges();
    m_allChanged = true;
}

void PersistenceGrid::forgetChanges()
{
    const int last = std::min(m_lastChanged, int(m_changedRows.size()) - 1);
    for (int column = std::max(0, m_firstChanged); column <= last; ++column)
        m_changedRows[std::size_t(column)] = {m_rows, -1};
    m_firstChanged = std::numeric_limits<int>::max();
    m_lastChanged = -1;
    m_allChanged = false;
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

int PersistenceGrid::layersAt(double key, double value) const
{
    int column = 0, row = 0;
    return cellOf(key, value, &column, &row) ? m_cells[cellIndex(column, row)] >> layersShift : 0;
}

void PersistenceGrid::add(int id, Join join, const QVector<QPointF> &points, bool marked)
{
    if (points.isEmpty() || m_columns == 0 || m_rows == 0 || id < 1 || id > maxId)
        return;
    allocate();
    bool joined = false; // whether the last point can be joined to the next
    QPointF last;
    // Centred steps: where the level of the last point began. One line
    // crosses all the points at a level, not three between each two.
    double levelStart = 0;
    const auto endLevel = [&] {
        if (joined && join == Join::CentredSteps && levelStart != last.x())
            line(id, levelStart, last.y(), last.x(), last.y());
    };
    for (const QPointF &p : points) {
        const double key = p.x();
        const double value = p.y();
        if (!std::isfinite(key) || !std::isfinite(value)) {
            endLevel();
            joined = false; // a gap, as the graph draws it
            continue;
        }
        switch (join) {
        case Join::Lines:
            if (joined)
                line(id, last.x(), last.y(), key, value);
            break;
        case Join::CentredSteps:
            if (!joined) {
                levelStart = key;
            } else if (key < last.x()) {
                // Out of key order: this step on its own.
                const double middle = last.x() / 2 + key / 2;
                endLevel();
                line(id, last.x(), last.y(), middle, last.y());
                line(id, middle, last.y(), middle, value);
                line(id, middle, value, key, value);
                levelStart = key;
            } else if (value != last.y()) {
                const double middle = last.x() / 2 + key / 2;
                line(id, levelStart, last.y(), middle, last.y());
                line(id, middle, last.y(), middle, value);
                levelStart = middle;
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
    endLevel();
}

void PersistenceGrid::allocate()
{
    if (m_cells.empty()) {
        const int blocks = (m_columns + blockColumns - 1) / blockColumns;
        m_cells.assign(std::size_t(blocks) * blockColumns * std::size_t(m_rows), 0);
        m_usedRows.assign(std::size_t(m_columns), {m_rows, -1});
        m_changedRows.assign(std::size_t(m_columns), {m_rows, -1});
    }
}

inline void PersistenceGrid::noteRows(int column, const ColumnRows &rows)
{
    std::pair<int, int> &used = m_usedRows[std::size_t(column)];
    used.first = std::min(used.first, rows.low);
    used.second = std::max(used.second, rows.high);
    if (rows.changedLow > rows.changedHigh)
        return;
    std::pair<int, int> &changed = m_changedRows[std::size_t(column)];
    changed.first = std::min(changed.first, rows.changedLow);
    changed.second = std::max(changed.second, rows.changedHigh);
    m_firstChanged = std::min(m_firstChanged, column);
    m_lastChanged = std::max(m_lastChanged, column);
}

void PersistenceGrid::point(int id, double key, double value, bool marked)
{
    int column = 0, row = 0;
    if (cellOf(key, value, &column, &row))
        pen(id, column, row, marked);
}

inline void PersistenceGrid::pen(int id, int column, int row, bool marked)
{
    quint16 &cell = m_cells[cellIndex(column, row)];
    ColumnRows rows;
    rows.write(&cell, penned(cell, id, marked), row);
    noteRows(column, rows);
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
    if (y0 == y1) {
        // A level, as the logic rows are made of: one row, each column from
        // one end's to the other's once.
        const int row = nearestCell(y0, m_rows);
        const int last = nearestCell(std::max(x0, x1), m_columns);
        for (int column = nearestCell(std::min(x0, x1), m_columns); column <= last; ++column)
            pen(id, column, row, false);
        return;
    }
    // One cell per step along the longer side leaves no gap between cells.
    const int steps = std::max(std::abs(nearestCell(x1, m_columns) - nearestCell(x0, m_columns)),
                               std::abs(nearestCell(y1, m_rows) - nearestCell(y0, m_rows)));
    const double stepX = steps ? (x1 - x0) / steps : 0;
    const double stepY = steps ? (y1 - y0) / steps : 0;
    // Shifted by half a cell, a coordinate within the grid truncates to its nearest cell.
    double x = x0 + 0.5, y = y0 + 0.5;
    int column = -1;
    quint16 *cells = nullptr;
    ColumnRows rows;
    for (int i = 0; i <= steps; ++i, x += stepX, y += stepY) {
        const int here = std::min(int(std::max(x, 0.0)), m_columns - 1);
        if (here != column) {
            if (column >= 0)
                noteRows(column, rows);
            column = here;
            cells = m_cells.data() + cellIndex(column, 0);
            rows = ColumnRows();
        }
        const int row = std::min(int(std::max(y, 0.0)), m_rows - 1);
        quint16 &cell = at(cells, row);
        rows.write(&cell, penned(cell, id, false), row);
    }
    noteRows(column, rows);
}

double PersistenceGrid::Piece::valueAt(int column, double cellsPerKey) const
{
    if (!linear)
        return a.y();
    const double key = column / cellsPerKey;
    const double halfSpan = b.x() / 2 - a.x() / 2;
    const double f = halfSpan > 0 ? std::clamp((key / 2 - a.x() / 2) / halfSpan, 0.0, 1.0) : 1;
    return 2 * (a.y() / 2 + f * (b.y() / 2 - a.y() / 2));
}

void PersistenceGrid::readPieces(Join join, const QVector<QPointF> &points, std::vector<Piece> *pieces) const
{
    // The trace's value at each column's key as it is joined, in runs of
    // columns; none where it has no value.
    pieces->clear();
    const auto append = [&](int first, int last, const QPointF &a, const QPointF &b, bool linear) {
        if (!pieces->empty() && first <= pieces->back().last + 1) {
            Piece &before = pieces->back();
            if (!linear && !before.linear && a.y() == before.a.y() && first >= before.first) {
                before.last = std::max(before.last, last); // the level goes on
                return;
            }
        }
        if (!pieces->empty() && first <= pieces->back().last) {
            Piece &before = pieces->back();
            if (first == before.last && first >= before.first) {
                // A column two runs share takes the later's value.
                if (--before.last < before.first)
                    pieces->pop_back();
            } else {
                first = before.last + 1;
            }
        }
        if (first <= last)
            pieces->push_back({first, last, a, b, linear});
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
            const int first = int(std::clamp(std::ceil(a.x() * m_cellsPerKey), 0.0, double(m_columns)));
            const int final = int(std::clamp(std::floor(b.x() * m_cellsPerKey), -1.0, m_columns - 1.0));
            if (join == Join::Lines) {
                append(first, final, a, b, true);
            } else if (a.y() == b.y()) {
                append(first, final, a, a, false); // a level that goes on: no middle to find
            } else {
                // The level of a up to the middle, of b from there.
                const double middle = a.x() / 2 + b.x() / 2;
                int split = int(std::clamp(std::ceil(middle * m_cellsPerKey), double(first), double(std::max(first, final + 1))));
                while (split > first && (split - 1) / m_cellsPerKey >= middle)
                    --split;
                while (split <= final && split / m_cellsPerKey < middle)
                    ++split;
                append(first, split - 1, a, a, false);
                append(split, final, b, b, false);
            }
        } else {
            const double x = p.x() * m_cellsPerKey;
            if (x >= -0.5 && x < m_columns - 0.5) {
                const int column = nearestCell(x, m_columns);
                append(column, column, p, p, false);
            }
        }
        joined = true;
        last = p;
    }
}

void PersistenceGrid::fillColumns(int id, int first, int last, double a, double b)
{
    a = std::clamp(a, -1.0, double(m_rows));
    b = std::clamp(b, -1.0, double(m_rows));
    const double low = std::max(std::min(a, b), -0.5);
    const double high = std::min(std::max(a, b), m_rows - 0.5);
    if (low > high)
        return;
    const int lowRow = nearestCell(low, m_rows), highRow = nearestCell(high, m_rows);
    const quint16 fill = quint16(id << fillShift);
    constexpr quint16 layerMask = quint16(maxLayers << layersShift), oneLayer = quint16(1 << layersShift);
    // Along the rows of a block at a time, which lie side by side. The
    // changed rows are noted for the whole part of the block.
    for (int start = first; start <= last;) {
        const int end = std::min(last, start / blockColumns * blockColumns + blockColumns - 1);
        quint16 *cells = m_cells.data() + cellIndex(start, 0);
        ColumnRows rows;
        rows.low = lowRow;
        rows.high = highRow;
        for (int row = lowRow; row <= highRow; ++row) {
            quint16 *line = &at(cells, row);
            quint16 changed = 0;
            for (int i = 0; i <= end - start; ++i) {
                const quint16 cell = line[i];
                const quint16 layers = cell & layerMask;
                const quint16 next = quint16((cell & (penMask | markBit)) | fill
                                             | (layers == layerMask ? layers : quint16(layers + oneLayer)));
                changed |= quint16(next ^ cell);
                line[i] = next;
            }
            if (changed) {
                rows.changedLow = std::min(rows.changedLow, row);
                rows.changedHigh = row;
            }
        }
        for (int column = start; column <= end; ++column)
            noteRows(column, rows);
        start = end + 1;
    }
}

void PersistenceGrid::addFill(int id, Join join, const QVector<QPointF> &edge, const QVector<QPointF> &otherEdge)
{
    if (edge.isEmpty() || otherEdge.isEmpty() || m_columns == 0 || m_rows == 0 || id < 1 || id > maxId)
        return;
    allocate();
    readPieces(join, edge, &m_edgePieces);
    readPieces(join, otherEdge, &m_otherEdgePieces);
    // Where both edges hold a level, a run of columns is filled at once.
    auto i = m_edgePieces.cbegin(), j = m_otherEdgePieces.cbegin();
    while (i != m_edgePieces.cend() && j != m_otherEdgePieces.cend()) {
        const int first = std::max(i->first, j->first);
        const int last = std::min(i->last, j->last);
        if (!i->linear && !j->linear) {
            fillColumns(id, first, last, i->a.y(), j->a.y());
        } else {
            for (int column = first; column <= last; ++column)
                fillColumns(id, column, column, i->valueAt(column, m_cellsPerKey), j->valueAt(column, m_cellsPerKey));
        }
        if (i->last < j->last)
            ++i;
        else
            ++j;
    }
}

bool PersistenceGrid::Look::operator==(const Look &other) const
{
    return pen == other.pen && penWidth == other.penWidth && mark == other.mark && fill == other.fill;
}

void PersistenceGrid::paint(QImage *image, const Mapping &mapping, const QVector<Look> &looks)
{
    if (!image->isNull() && image->depth() == 32)
        Painter(*this, image, mapping, looks).paintWithin(image->rect());
    forgetChanges();
}

bool PersistenceGrid::paintChanges(QImage *image, const Mapping &mapping, const QVector<Look> &looks)
{
    if (m_allChanged) {
        paint(image, mapping, looks);
        return true;
    }
    bool whole = false;
    if (hasChanges() && !image->isNull() && image->depth() == 32) {
        const Painter painter(*this, image, mapping, looks);
        const std::vector<QRect> bands = painter.changedBands();
        qint64 cells = 0;
        for (const QRect &band : bands)
            cells += painter.cellsWithin(band);
        const qint64 all = painter.cellsWithin(image->rect());
        whole = cells > wholeShare * all;
        if (whole) {
            painter.paintWithin(image->rect());
        } else {
            for (const QRect &band : bands)
                painter.paintWithin(band);
        }
    }
    forgetChanges();
    return whole;
}
