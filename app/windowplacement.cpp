#include "windowplacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

const char *const correctionName = "windowPlacementCorrection";

// Top-left corner that centres a window of this size in the area.
QPoint centredPosition(const QRect &area, const QSize &window)
{
    const QPoint windowCentre((window.width() - 1) / 2, (window.height() - 1) / 2);
    return area.center() - windowCentre;
}

// The free area of the screen the widget's window is on.
QRect availableArea(const QWidget *widget)
{
    const QScreen *screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize extent(const QMargins &frame)
{
    return QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
}

// The frame the window manager gave a shown window; none for a window that is
// not on the screen.
QMargins shownFrame(const QWidget *window)
{
    const QWindow *handle = window ? window->windowHandle() : nullptr;
    return handle && handle->isVisible() ? handle->frameMargins() : QMargins();
}

QRect fit(QWidget *window, const QRect &area, const QSize &wanted, const QMargins &frame)
{
    // A layout sets the minimum of a window that has none of its own.
    if (QLayout *layout = window->layout())
        layout->activate();
    return WindowPlacement::fitted(area, wanted, window->minimumSize(), frame);
}

void apply(QWidget *window, const QRect &geometry, const QMargins &frame)
{
    window->resize(geometry.size());
    // A window's position is that of its frame.
    window->move(geometry.topLeft() - QPoint(frame.left(), frame.top()));
}

// Neither minimised, nor maximised, nor full screen.
bool isNormal(const QWidget *window)
{
    return !(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// Places the window once more when it is first exposed, now with the frame it
// really has, unless it was assumed right or the window was given another
// size before it was shown: that size was chosen after the fit and stays. A
// window shown maximised or full screen is placed so when it first comes back
// to its normal state: the window manager then restores the geometry it was
// mapped with, fitted without the frame. It may tell of that geometry only
// after the new state and a move, resize or expose at the maximised one, and
// of the normal frame later still: from the new state on, each change is
// looked at until the frame lies in the area.
class ExposedFrameCorrection : public QObject
{
public:
    ExposedFrameCorrection(QWidget *window, const QRect &area, const QMargins &assumed)
        : QObject(window),
          window(window),
          area(area),
          assumed(assumed),
          placedSize(window->size())
    {
        setObjectName(QLatin1String(correctionName));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QWindow *handle = window->windowHandle();
        if (!handle)
            return false;
        const QEvent::Type type = event->type();
        if (watched == window) {
            if (type == QEvent::Show && awaited == FirstExpose) {
                handle->installEventFilter(this);
            } else if (type == QEvent::WindowStateChange && awaited == NormalState && isNormal(window)) {
                awaited = RestoredGeometry;
                handle->installEventFilter(this);
            }
        } else if (watched == handle) {
            if (awaited == FirstExpose && type == QEvent::Expose && handle->isExposed()) {
                handle->removeEventFilter(this);
                if (window->normalGeometry().size() != placedSize)
                    finish();
                else if (isNormal(window))
                    correct(handle->frameMargins());
                else
                    awaited = NormalState;
            } else if (awaited == RestoredGeometry && isNormal(window)
                       && (type == QEvent::Expose || type == QEvent::Resize || type == QEvent::Move)) {
                keepRestoredOnArea(handle);
            }
        }
        return false;
    }

private:
    void correct(const QMargins &frame)
    {
        if (frame != assumed)
            apply(window, fit(window, area, placedSize, frame), frame);
        finish();
    }

    // Also when the frame is the assumed one: the geometry may not be the
    // one placed. Done once the frame lies in the area, or once the window
    // has what fits (with a minimum larger than the area, the frame cannot).
    void keepRestoredOnArea(QWindow *handle)
    {
        // Until the mapped size is back, the window still shows another
        // geometry, the maximised one among them, which may lie in the area.
        if (!restored && handle->geometry().size() != placedSize)
            return;
        restored = true;
        const QMargins frame = handle->frameMargins();
        const QRect fitting = fit(window, area, placedSize, frame);
        if (area.contains(handle->frameGeometry()) || handle->geometry() == fitting) {
            handle->removeEventFilter(this);
            finish();
        } else {
            apply(window, fitting, frame);
        }
    }

    void finish()
    {
        window->removeEventFilter(this);
        deleteLater();
    }

    QWidget *window;
    QRect area;
    QMargins assumed;
    QSize placedSize;
    enum { FirstExpose, NormalState, RestoredGeometry } awaited = FirstExpose;
    bool restored = false;
};

} // namespace

QRect WindowPlacement::fitted(const QRect &area, const QSize &wanted, const QSize &minimum, const QMargins &frame)
{
    const QSize room = (area.size() - extent(frame)).expandedTo(QSize(1, 1));
    const QSize size = wanted.boundedTo(room).expandedTo(minimum);
    const QSize outer = size + extent(frame);
    QPoint corner = centredPosition(area, size);
    // Where the frame cannot lie wholly in the area, its top-left edges do.
    corner.setX(std::max(area.left(), std::min(corner.x(), area.left() + area.width() - outer.width())));
    corner.setY(std::max(area.top(), std::min(corner.y(), area.top() + area.height() - outer.height())));
    return QRect(corner + QPoint(frame.left(), frame.top()), size);
}

void WindowPlacement::place(QWidget *window, const QWidget *anchor)
{
    const QRect area = availableArea(anchor);
    if (area.isEmpty())
        return;
    // Sized first as showing it would size it, so that the fit starts there.
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    QMargins frame = shownFrame(window);
    if (frame.isNull())
        frame = shownFrame(anchor ? anchor->window() : nullptr);
    apply(window, fit(window, area, window->size(), frame), frame);
    delete window->findChild<QObject *>(QLatin1String(correctionName), Qt::FindDirectChildrenOnly);
    if (!window->isVisible())
        new ExposedFrameCorrection(window, area, frame);
}
