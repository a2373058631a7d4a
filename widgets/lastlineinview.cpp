#include "lastlineinview.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QScrollBar>

void LastLineInView::bring(QPlainTextEdit *view)
{
    if (view->isVisible()) {
        scroll(view);
        return;
    }
    auto *waiting = view->findChild<LastLineInView *>(QString(), Qt::FindDirectChildrenOnly);
    if (!waiting) {
        waiting = new LastLineInView(view);
        view->installEventFilter(waiting);
        view->viewport()->installEventFilter(waiting);
    }
    waiting->state = State::WaitsForShow;
}

LastLineInView::LastLineInView(QPlainTextEdit *view)
    : QObject(view)
    , view(view)
{
}

bool LastLineInView::eventFilter(QObject *watched, QEvent *event)
{
    // Queued: after the view's own handling of the show (which may scroll to
    // its cursor) or of the resize (which counts its range again).
    const auto bringQueued = [this] {
        QMetaObject::invokeMethod(this, &LastLineInView::bringShown, Qt::QueuedConnection);
    };
    switch (event->type()) {
    case QEvent::Show:
        if (watched == view && state == State::WaitsForShow) {
            state = State::FollowsLayout;
            bringQueued();
        }
        break;
    // The layouts above the shown page may size the view anew for a few
    // passes of the event loop after the show.
    case QEvent::Resize:
        if (watched == view && state == State::FollowsLayout)
            bringQueued();
        break;
    case QEvent::Hide:
        if (watched == view && state == State::FollowsLayout)
            state = State::WaitsForShow;
        break;
    // The viewport drawn: its page has settled, and where it is scrolled is
    // the user's.
    case QEvent::Paint:
        if (watched != view && state == State::FollowsLayout)
            state = State::Idle;
        break;
    default:
        break;
    }
    return false;
}

void LastLineInView::bringShown()
{
    if (!view->isVisible())
        return;
    // The view counts its range again when its size or text changes, or
    // when this switch does: flipped and back, nothing else changes.
    view->setCenterOnScroll(!view->centerOnScroll());
    view->setCenterOnScroll(!view->centerOnScroll());
    scroll(view);
}

void LastLineInView::scroll(QPlainTextEdit *view)
{
    QScrollBar *bar = view->verticalScrollBar();
    bar->setValue(bar->maximum());
}
