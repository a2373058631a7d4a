#pragma once
#include <QString>

class QLabel;

namespace VeskTest {
// The first word that a word-wrapped label's lines, as the label breaks
// them at its width, part; empty when each line ends at a blank.
QString wordBrokenAcrossLines(QLabel *label);
}
