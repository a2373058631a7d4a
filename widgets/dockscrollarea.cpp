#include "dockscrollarea.h"

#include <QLayout>

DockScrollArea::DockScrollArea(QWidget *content, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // A container, not a Tab stop: it would hold the focus with nothing to
    // show for it. Tabbing to a control scrolls that control into view, and
    // the page keys a control does not take still scroll the area.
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
