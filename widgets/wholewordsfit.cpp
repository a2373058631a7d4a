#include "wholewordsfit.h"

#include <QEvent>
#include <QLabel>
#include <QTextLayout>

#include <cmath>

namespace {

// Breaks the text into lines of the given width as a word-wrapped label
// does; true when a line ends inside a word. The layout keeps its shaping
// from one width to the next.
bool breaksAWord(QTextLayout &layout, qreal width)
{
    const QString text = layout.text();
    bool broken = false;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // A line that ends between words ends with the blank it broke at.
        const int end = line.textStart() + line.textLength();
        if (end < text.size() && !text.at(end - 1).isSpace())
            broken = true;
    }
    layout.endLayout();
    return broken;
}

// The text's width on one line.
qreal oneLineWidth(QTextLayout &layout)
{
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setNumColumns(layout.text().size());
    const qreal width = line.naturalTextWidth();
    layout.endLayout();
    return width;
}

} // namespace

void WholeWordsFit::install(QLabel *label)
{
    auto *fit = new WholeWordsFit(label);
    label->installEventFilter(fit);
    // A new text has the layout above the label laid out: its parent hears of
    // that, the label only where its size changes.
    if (label->parentWidget())
        label->parentWidget()->installEventFilter(fit);
    fit->fit();
}

WholeWordsFit::WholeWordsFit(QLabel *label)
    : QObject(label)
    , label(label)
    , givenMinimumWidth(label->minimumWidth())
    , givenMaximumWidth(label->maximumWidth())
{
}

bool WholeWordsFit::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool newFont = watched == label && (type == QEvent::FontChange || type == QEvent::Polish);
    if (newFont)
        fittedText.clear();
    if (newFont || (watched == label && type == QEvent::Resize)
        || (watched != label && type == QEvent::LayoutRequest))
        fit();
    return false;
}

void WholeWordsFit::fit()
{
    const bool held = label->minimumWidth() != givenMinimumWidth || label->maximumWidth() != givenMaximumWidth;
    // A new text or font is first laid out within the given limits.
    if (label->text() != fittedText) {
        fittedText = label->text();
        if (held) {
            label->setMinimumWidth(givenMinimumWidth);
            label->setMaximumWidth(givenMaximumWidth);
            return;
        }
    }
    // Until shown, a label stands at no width its layout will give it.
    if (held || !label->isVisible())
        return;
    // Laid out as the label lays it out: in its font, on its device.
    QTextLayout lines(fittedText, label->font(), label);
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WordWrap);
    lines.setTextOption(wrapping);
    const int frame = label->width() - label->contentsRect().width() + 2 * label->margin() + qMax(0, label->indent());
    const int room = label->width() - frame;
    if (!breaksAWord(lines, room))
        return;
    // Held to the nearest run of widths that break between words only: below
    // the room where there is one, else above it, where at the latest the
    // whole line breaks nowhere.
    int widest = room - 1;
    while (widest > 0 && breaksAWord(lines, widest))
        --widest;
    int narrowest = widest;
    while (narrowest > 1 && !breaksAWord(lines, narrowest - 1))
        --narrowest;
    if (widest <= 0) {
        const int wholeLine = int(std::ceil(oneLineWidth(lines)));
        narrowest = room + 1;
        while (narrowest < wholeLine && breaksAWord(lines, narrowest))
            ++narrowest;
        widest = narrowest;
        while (widest < wholeLine && !breaksAWord(lines, widest + 1))
            ++widest;
        if (widest >= wholeLine)
            widest = givenMaximumWidth - frame;
    }
    label->setMaximumWidth(qMin(givenMaximumWidth, frame + widest));
    label->setMinimumWidth(qMax(givenMinimumWidth, frame + narrowest));
}
