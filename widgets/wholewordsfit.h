#ifndef WHOLEWORDSFIT_H
#define WHOLEWORDSFIT_H

#include <QObject>
#include <QString>

class QLabel;

// Keeps a word-wrapped label from breaking inside a word. The line breaker
// may break within a word where the text allows it ("500µs/" over "div"), or
// anywhere in a word wider than the line. Where the width its layout gives
// would do so, the label is held to the nearest widths that break between
// words only: narrower ones where there are (its lines between words, as
// "Time =" over "500µs/div"), else the width of its whole text on one line
// and more. That holds until its text or font changes. A label that wraps
// between words keeps the width limits it was given, and its layout stays as
// it is.
class WholeWordsFit : public QObject
{
    Q_OBJECT

public:
    // Fits the label for as long as it lives.
    static void install(QLabel *label);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WholeWordsFit(QLabel *label);
    void fit();

    QLabel *label;
    int givenMinimumWidth;
    int givenMaximumWidth;
    QString fittedText;
};

#endif // WHOLEWORDSFIT_H
