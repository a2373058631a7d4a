#include "lastlineinview.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QScrollBar>

void LastLineInView::bring(QPlainTextEdit *view)
{
    auto *follower = view->findChild<LastLineInView *>(QString(), Qt::FindDirectChildrenOnly);
    if (!follower)
        follower = new LastLineInView(view);
    if (view->isVisible()) {
        follower->scroll();
        follower->state = State::FollowsTheEnd;
    } else {
        follower->state = State::WaitsForShow;
    }
}

LastLineInView::LastLineInView(QPlainTextEdit *view)
    : QObject(view)
    , view(view)
{
    QScrollBar *bar = view->verticalScrollBar();
    value = bar->value();
    maximum = bar->maximum();
    view->installEventFilter(this);
    connect(bar, &QScrollBar::valueChanged, this, [this](int now) { value = now; });
    connect(bar, &QScrollBar::rangeChanged, this, [this](int, int now) { followRange(now); });
    // The user's scroll (wheel, drag, keys, a click in the trough): where the
    // view stands is now the user's.
    connect(bar, &QScrollBar::actionTriggered, this, [this, bar] {
        state = State::KeepsTheUsersPlace;
        usersPlace = bar->sliderPosition();
    });
}

bool LastLineInView::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (state == State::WaitsForShow) {
            state = State::FollowsTheEnd;
            // Queued: after the view's own handling of the show, which may
            // scroll to its cursor.
            QMetaObject::invokeMethod(this, &LastLineInView::bringShown, Qt::QueuedConnection);
        }
        break;
    case QEvent::Hide:
        if (state == State::FollowsTheEnd)
            state = State::WaitsForShow;
        break;
    // Typed in, the view follows its cursor as any text view does.
    case QEvent::KeyPress:
        state = State::Idle;
        break;
    default:
        break;
    }
    return false;
}

void LastLineInView::bringShown()
{
    if (state != State::FollowsTheEnd)
        return;
    // The view counts its range again when its size or text changes, or
    // when this switch does: flipped and back, nothing else changes.
    view->setCenterOnScroll(!view->centerOnScroll());
    view->setCenterOnScroll(!view->centerOnScroll());
    scroll();
}

void LastLineInView::scroll()
{
    QScrollBar *bar = view->verticalScrollBar();
    bar->setValue(bar->maximum());
}

void LastLineInView::followRange(int now)
{
    const bool stoodAtTheEnd = value == maximum;
    maximum = now;
    // Set before the range's own clamp of the value, which then holds.
    if (state == State::FollowsTheEnd && stoodAtTheEnd)
        view->verticalScrollBar()->setValue(now);
    else if (state == State::KeepsTheUsersPlace)
        view->verticalScrollBar()->setValue(qMin(usersPlace, now));
}
