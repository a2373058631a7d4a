/*
 * Lays the label's text out again, word-wrapped at the label's contents width, and returns the
 * first word that one of those line ends falls inside.
 */
#include "wrappedlines.h"

#include <QLabel>
#include <QTextLayout>
#include <QVector>

QString VeskTest::wordBrokenAcrossLines(QLabel *label)
{
    const QString text = label->text();
    QTextLayout layout(text, label->font(), label);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(wrap);
    layout.beginLayout();
    QVector<int> breaks;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Every line gets the same width, the label's contents rectangle less its margins.
        line.setLineWidth(label->contentsRect().width());
        breaks << line.textStart() + line.textLength();
    }
    layout.endLayout();
    for (int at : breaks) {
        // A break between two non-blanks splits a word. For "abc def" broken at 2, text[1] and
        // text[2] are both letters, so the word from 0 to the blank at 3, "abc", is returned.
        if (at > 0 && at < text.size() && text[at - 1] != ' ' && text[at] != ' ') {
            const int start = text.lastIndexOf(' ', at - 1) + 1;
            const int end = text.indexOf(' ', at);
            // With no blank after the break, the word runs to the end of the text.
            return text.mid(start, end < 0 ? -1 : end - start);
        }
    }
    return QString();
}
