#include "wheelscrollspage.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>
#include <QTabBar>

namespace {

// A scroll bar moves a page itself.
bool isValueControl(const QWidget *widget)
{
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
           || qobject_cast<const QTabBar *>(widget)
           || (qobject_cast<const QAbstractSlider *>(widget) && !qobject_cast<const QScrollBar *>(widget));
}

} // namespace

void WheelScrollsPage::install(QWidget *page)
{
    auto *rule = new WheelScrollsPage(page);
    for (QWidget *widget : page->findChildren<QWidget *>()) {
        if (!isValueControl(widget))
            continue;
        // The wheel would give the focus before the filter is asked.
        if (widget->focusPolicy() == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
        widget->installEventFilter(rule);
    }
}

WheelScrollsPage::WheelScrollsPage(QWidget *page)
    : QObject(page)
{
}

bool WheelScrollsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel || static_cast<QWidget *>(watched)->hasFocus())
        return false;
    // Refused, the wheel goes on to the control's parents, up to the page.
    event->ignore();
    return true;
}
