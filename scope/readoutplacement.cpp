#include "readoutplacement.h"

#include <QFontMetrics>
#include <QString>

namespace ReadoutPlacement {

namespace {

constexpr int edgeGap = 24;      // between the right edge and the texts' ends
constexpr int timeTop = 40;      // below the time cursors' handles
constexpr int voltBottom = 44;   // the last voltage line above the bottom edge
constexpr int leastLine = 15;    // a 10-point line at 96 dots per inch
constexpr int leastColumn = 149; // the voltage column there

} // namespace

Places places(const QFontMetrics &metrics, int right, int bottom)
{
    const int line = qMax(leastLine, metrics.height());
    // The widest voltage read-out: a sign, three digits and a prefixed unit.
    const int column = qMax(leastColumn, edgeGap + metrics.horizontalAdvance(QStringLiteral("ΔV = -00.0 mV")));
    Places places;
    places.timeDelta = QPointF(right - edgeGap, timeTop);
    places.timeFrequency = QPointF(right - edgeGap, timeTop + line);
    places.voltDelta = QPointF(right - column, bottom - voltBottom);
    places.voltB = QPointF(right - column, bottom - voltBottom - line);
    places.voltA = QPointF(right - column, bottom - voltBottom - 2 * line);
    return places;
}

} // namespace ReadoutPlacement
