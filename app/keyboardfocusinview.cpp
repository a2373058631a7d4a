#include "keyboardfocusinview.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Room shown beside the control where the view has it, as a scroll area
// gives a control the focus moves to within it.
constexpr int roomAround = 50;

// How far a view of `view` pixels from `shown` on moves, the least, so that
// the span of `length` pixels from `start` on lies in it whole; a span
// longer than the view shows from its start.
int scrollNeeded(int shown, int view, int start, int length)
{
    if (start >= shown && start + length <= shown + view)
        return 0;
    if (length >= view)
        return start - shown;
    const int room = qMin(roomAround, (view - length) / 2);
    if (start < shown)
        return start - room - shown;
    return start + length + room - (shown + view);
}

void showWhole(QScrollArea *area, const QWidget *control)
{
    const QWidget *content = area->widget();
    const QRect rect(control->mapTo(content, QPoint(0, 0)), control->size());
    const QRect shown(-content->pos(), area->viewport()->size());
    QScrollBar *across = area->horizontalScrollBar();
    QScrollBar *down = area->verticalScrollBar();
    across->setValue(across->value() + scrollNeeded(shown.x(), shown.width(), rect.x(), rect.width()));
    down->setValue(down->value() + scrollNeeded(shown.y(), shown.height(), rect.y(), rect.height()));
}

bool movedByKeyboard(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

} // namespace

void KeyboardFocusInView::install()
{
    if (qApp->findChild<KeyboardFocusInView *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new KeyboardFocusInView(qApp));
}

KeyboardFocusInView::KeyboardFocusInView(QObject *parent)
    : QObject(parent)
{
}

bool KeyboardFocusInView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusIn || !watched->isWidgetType()
        || !movedByKeyboard(static_cast<QFocusEvent *>(event)->reason()))
        return false;
    // Tab within a scroll area makes the area scroll after the focus has
    // moved, centring a control wider than its view, tick box out of sight:
    // the control is shown once that is done.
    QPointer<QWidget> control = static_cast<QWidget *>(watched);
    QMetaObject::invokeMethod(
        this,
        [control] {
            if (!control)
                return;
            // The innermost area first: scrolling an outer one moves the
            // inner view and the control together.
            for (QWidget *above = control->parentWidget(); above; above = above->parentWidget()) {
                auto *area = qobject_cast<QScrollArea *>(above);
                if (area && area->widget() && area->widget()->isAncestorOf(control))
                    showWhole(area, control);
            }
        },
        Qt::QueuedConnection);
    return false;
}
