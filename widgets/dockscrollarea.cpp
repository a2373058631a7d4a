#include "dockscrollarea.h"

#include <QLayout>

DockScrollArea::DockScrollArea(QWidget *content, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // A container, not a Tab stop: it would hold the focus with nothing to
    // show for it; the page keys a control does not take still scroll the
    // area. The area scrolls a control into view only when the focus moves
    // to it from another of its own controls; KeyboardFocusInView does it
    // wherever the keyboard's focus comes from.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setWidget(content);
}

QSize DockScrollArea::sizeHint() const
{
    const int frame = 2 * frameWidth();
    const QSize content = widget() ? QLayout::closestAcceptableSize(widget(), widget()->sizeHint()) : QSize();
    return content + QSize(frame, frame);
}
