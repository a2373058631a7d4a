#include "applicationstyle.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStyleOption>
#include <QTextEdit>

namespace {

// Views whose focus the style shows too faintly or not at all: a read-only
// text view has no caret, a list's focus frame is lost in the current row's
// highlight.
bool showsFocusAsLineEdit(const QWidget *widget)
{
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return plain->isReadOnly();
    return qobject_cast<const QListWidget *>(widget);
}

} // namespace

ApplicationStyle::ApplicationStyle(const QString &baseKey)
    : QProxyStyle(baseKey)
{
    // Known by the name of the style it wraps, as that style was.
    setObjectName(baseKey);
}

void ApplicationStyle::install()
{
    if (qobject_cast<ApplicationStyle *>(QApplication::style()))
        return;
    QApplication::setStyle(new ApplicationStyle(QApplication::style()->objectName()));
}

QRect ApplicationStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                       SubControl subControl, const QWidget *widget) const
{
    QRect rect = QProxyStyle::subControlRect(control, option, subControl, widget);
    const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
    if (control != CC_GroupBox || subControl != SC_GroupBoxLabel || !box || box->text.isEmpty())
        return rect;
    // Laid out as the title is drawn.
    const int width = box->fontMetrics.size(Qt::TextShowMnemonic, box->text).width();
    if (rect.width() >= width)
        return rect;
    if (box->direction == Qt::RightToLeft)
        rect.setLeft(rect.right() + 1 - width);
    else
        rect.setWidth(width);
    return rect;
}

void ApplicationStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    if (element == CE_ShapedFrame && (option->state & State_HasFocus) && showsFocusAsLineEdit(widget)) {
        // The outline of a focused line edit shows it.
        proxy()->drawPrimitive(PE_FrameLineEdit, option, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (element != CE_PushButton || !button || !(button->features & QStyleOptionButton::DefaultButton)
        || !(button->state & State_HasFocus))
        return;
    // The highlighted frame is the default's as much as the focus's; the
    // focus frame inside tells the focus apart. The style draws it only
    // once the keyboard has moved the focus, as it does its others.
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(*button);
    focus.rect = proxy()->subElementRect(SE_PushButtonFocusRect, button, widget);
    proxy()->drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
}
