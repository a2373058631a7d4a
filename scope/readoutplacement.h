#ifndef READOUTPLACEMENT_H
#define READOUTPLACEMENT_H

#include <QPointF>

class QFontMetrics;

// Where the cursor read-outs stand on the plot, in the plot widget's pixels.
// The time pair stands right-aligned at the top right, below the band the
// time cursors' handles slide in; the voltage trio stands left-aligned at the
// bottom right, so that its "=" signs line up, far enough from the right edge
// for its widest text. Lines are one line of the read-outs' font apart. A
// larger font (more dots per inch) moves them apart; they never stand closer
// than a 10-point font at 96 dots per inch has them.
namespace ReadoutPlacement {

struct Places
{
    QPointF timeDelta;     // right-aligned, vertically centred
    QPointF timeFrequency; // right-aligned, vertically centred
    QPointF voltA;         // left-aligned, vertically centred
    QPointF voltB;
    QPointF voltDelta;
};

// right and bottom: the plot widget's last pixel column and row.
Places places(const QFontMetrics &metrics, int right, int bottom);

} // namespace ReadoutPlacement

#endif // READOUTPLACEMENT_H
