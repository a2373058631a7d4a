#ifndef PERSISTENCEGRID_H
#define PERSISTENCEGRID_H

#include "pointmark.h"

#include <QImage>
#include <QPointF>
#include <QVector>
#include <limits>
#include <vector>

// The gathered picture of infinite persistence in plot coordinates. Each
// cell of a grid over the traces' extent keeps which trace's pen passed
// through it last, whether a point of that trace lies in it (so it carries
// a point mark), and which trace's fill covered it last and how many times.
// Across, a cell is a fraction of a plot unit (a few per sample, fewer the
// longer the frame); up, one plot unit, finer than a sample's step. Its size
// follows from the extent alone, never from how long it gathers: two bytes a
// cell, at most maxColumns x maxRows cells, and the used and the changed rows
// of each column. Every view of the plot, the one it gathered in as much as a
// zoomed, scrolled or resized one, is painted from it alike: pens, marks and
// fills in pixels, as the graphs draw them. Once painted, a view is painted
// again only where the cells changed since reach.
class PersistenceGrid
{
public:
    // How a trace's points are joined, as its graph draws them.
    enum class Join { Lines, CentredSteps, Impulses, Points };

    static constexpr int maxId = 31;
    static constexpr int maxColumns = 8192;
    static constexpr int maxRows = 2048;

    // Keys 0..width and values 0..height are kept (as far as the largest
    // grid reaches); what lies outside is not. Empties the grid; memory is
    // taken by the first trace added.
    void reset(double width, double height);
    // Empties the grid and gives its memory back.
    void clear();
    bool isEmpty() const { return m_cells.empty(); }

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    // Id of the trace whose pen passed last through the cell holding a point
    // (0: none), and whether that cell carries a mark of it.
    int idAt(double key, double value) const;
    bool markedAt(double key, double value) const;
    // How many times a fill covered the cell holding a point, up to its cap.
    int layersAt(double key, double value) const;

    // Gathers a trace (`id` 1..maxId) as its graph joins the points: lines,
    // steps centred on the points, impulses from value 0, or bare points; a
    // point that is not a finite number breaks the trace. With `marked`,
    // every point carries a mark. Points come in key order, as a graph keeps
    // them.
    void add(int id, Join join, const QVector<QPointF> &points, bool marked);
    // Gathers the area between two traces, over the keys both reach, as the
    // fill of trace `id`. Points come in key order; of two values for the
    // same cell column the later counts.
    void addFill(int id, Join join, const QVector<QPointF> &edge, const QVector<QPointF> &otherEdge);

    // Linear map from plot coordinates to pixels of an image.
    struct Mapping
    {
        double keyOffset = 0, keyScale = 1;
        double valueOffset = 0, valueScale = -1;
    };
    // How trace id is painted; colours premultiplied, a transparent one not painted.
    struct Look
    {
        QRgb pen = 0;
        int penWidth = 1; // pixels
        PointMark mark;
        QRgb fill = 0; // one layer of fill; layers build up as the graph's do frame after frame
        bool operator==(const Look &other) const;
    };
    // Paints the whole picture anew into a 32-bit premultiplied image: fills,
    // then pens (each cell at least one pixel, widened to the pen's width),
    // then the marks.
    void paint(QImage *image, const Mapping &mapping, const QVector<Look> &looks);
    // Whether cells changed since the picture was last painted.
    bool hasChanges() const { return m_allChanged || m_firstChanged <= m_lastChanged; }
    // Paints anew only the pixels that the cells changed since the last
    // painting reach, into an image that painting left with the same mapping
    // and looks: the same pixels as paint() gives, at the cost of what changed.
    // Where what changed reaches most of the picture, paints the whole image
    // instead; returns whether it did.
    bool paintChanges(QImage *image, const Mapping &mapping, const QVector<Look> &looks);

private:
    class Painter;
    struct ColumnRows;

    // Cells lie in blocks of columns, row after row within a block, so that
    // a run along a row as much as one up a column stays within a few cache
    // lines and pages.
    static constexpr int blockColumns = 32;
    std::size_t cellIndex(int column, int row) const
    {
        return (std::size_t(column / blockColumns) * std::size_t(m_rows) + std::size_t(row)) * blockColumns
               + std::size_t(column % blockColumns);
    }
    // The cell of a column's row, from the column's first cell.
    static quint16 &at(quint16 *column, int row) { return column[std::size_t(row) * blockColumns]; }
    static quint16 at(const quint16 *column, int row) { return column[std::size_t(row) * blockColumns]; }
    bool cellOf(double key, double value, int *column, int *row) const;
    void allocate();
    void point(int id, double key, double value, bool marked);
    void line(int id, double key0, double value0, double key1, double value1);
    // The cells along a line between two points in cell coordinates within the grid.
    void penLine(int id, double x0, double y0, double x1, double y1);
    // Pens one cell and notes its row.
    void pen(int id, int column, int row, bool marked);
    // Notes rows written in a column: those used, and those whose cells changed.
    void noteRows(int column, const ColumnRows &rows);
    // A value of the trace's over a run of columns: constant, or along the line from a to b.
    struct Piece
    {
        int first, last;
        QPointF a, b;
        bool linear;
        double valueAt(int column, double cellsPerKey) const;
    };
    void readPieces(Join join, const QVector<QPointF> &points, std::vector<Piece> *pieces) const;
    void fillColumns(int id, int first, int last, double a, double b);
    void forgetChanges();

    double m_cellsPerKey = 1;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<quint16> m_cells;
    // The rows of each column that hold anything, so that painting passes over no empty run.
    std::vector<std::pair<int, int>> m_usedRows;
    // The rows of each column changed since the last painting, and the columns that have any.
    std::vector<std::pair<int, int>> m_changedRows;
    int m_firstChanged = std::numeric_limits<int>::max(), m_lastChanged = -1;
    // Everything is to be painted anew: the grid was emptied.
    bool m_allChanged = true;
    // The edges of the fill being added, kept so that no fill allocates.
    std::vector<Piece> m_edgePieces, m_otherEdgePieces;
};

#endif // PERSISTENCEGRID_H
