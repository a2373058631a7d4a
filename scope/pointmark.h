#ifndef POINTMARK_H
#define POINTMARK_H

// The mark that persistence drawing gives every point of a line graph: two
// short horizontal strokes one unit apart, centred on the point, drawn with
// the graph's pen. A unit is a 220th of the axis rectangle's width, at least
// one pixel; the strokes are five units long, the upper one ten when the pen
// is plain (solid, not antialiased). Sizes in pixels.
struct PointMark
{
    double unit = 1;
    double upperHalfLength = 2.5;
    double lowerHalfLength = 2.5;

    static PointMark forPlot(double axisRectWidth, bool plainPen);
    // The same mark on a device of `ratio` pixels per plot pixel.
    PointMark scaled(double ratio) const;
    bool operator==(const PointMark &other) const;
};

#endif // POINTMARK_H
