#ifndef TEXTWIDTHFIT_H
#define TEXTWIDTHFIT_H

#include <QStringList>

class QWidget;

// Maximum widths a form gives in pixels suit its texts in the font it was
// drawn with; a larger font (more dots per inch, larger desktop text) would
// have them cut the texts. These widen such a maximum to what a text needs,
// and leave it where it is wide enough.
namespace TextWidthFit {

// The label or button is given at least the width each of the texts needs
// (the texts it shows now and later: a button that toggles its caption).
void widen(QWidget *widget, const QStringList &texts);

// Every label and button under root that shows one line of text and has a
// maximum width, for the text it shows.
void widenAll(QWidget *root);

} // namespace TextWidthFit

#endif // TEXTWIDTHFIT_H
