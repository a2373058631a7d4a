#ifndef APPLICATIONSTYLE_H
#define APPLICATIONSTYLE_H

#include <QProxyStyle>

// The desktop's style with two mends the forms need.
// Group-box titles get room for the whole text: some styles size a title by
// its glyphs' ink but draw it laid out by advances, clipped to that size:
// with some fonts (Noto Sans at 9 pt, for one) the last letter of a title is
// cut. Here the title's room is never less than its laid-out width.
// The keyboard's focus shows where the style shows none: a dialog's default
// push button wears the highlighted frame with or without the focus, so
// with it the button also wears the style's focus frame; a read-only text
// view, which has no caret, and a list, whose current row's focus frame is
// lost in its highlight, get the frame of a focused line edit.
class ApplicationStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Makes the application's style one of these, wrapping the style it has;
    // once is enough, later calls change nothing.
    static void install();

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;

private:
    explicit ApplicationStyle(const QString &baseKey);
};

#endif // APPLICATIONSTYLE_H
