/*
 * Sizes point marks to the plot: the unit grows with the axis rectangle's width and is at least
 * one, and the marks reach fixed multiples of it, twice as far upward for a plain pen.
 */
#include "pointmark.h"

#include <algorithm>

namespace {

constexpr double unitsPerWidth = 220.0;

} // namespace

PointMark PointMark::forPlot(double axisRectWidth, bool plainPen)
{
    PointMark mark;
    // For example, a 1100-pixel width gives a unit of 5 and an upper half-length of 25 or 12.5.
    mark.unit = std::max(1.0, axisRectWidth / unitsPerWidth);
    mark.upperHalfLength = (plainPen ? 10 : 5) * mark.unit / 2;
    mark.lowerHalfLength = 5 * mark.unit / 2;
    return mark;
}

PointMark PointMark::scaled(double ratio) const
{
    return {unit * ratio, upperHalfLength * ratio, lowerHalfLength * ratio};
}

bool PointMark::operator==(const PointMark &other) const
{
    return unit == other.unit && upperHalfLength == other.upperHalfLength
           && lowerHalfLength == other.lowerHalfLength;
}
