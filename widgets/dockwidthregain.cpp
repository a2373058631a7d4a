#include "dockwidthregain.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>

void DockWidthRegain::install(QMainWindow *window, const QList<QDockWidget *> &docks)
{
    window->installEventFilter(new DockWidthRegain(window, docks));
}

DockWidthRegain::DockWidthRegain(QMainWindow *window, const QList<QDockWidget *> &docks)
    : QObject(window)
    , window(window)
    , docks(docks)
{
}

bool DockWidthRegain::eventFilter(QObject *watched, QEvent *event)
{
    // A first showing is no growth: the docks start at the widths given them.
    if (watched == window && event->type() == QEvent::Resize) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        if (resize->oldSize().isValid() && resize->size().width() > resize->oldSize().width())
            QTimer::singleShot(0, this, &DockWidthRegain::regain); // once the layout has shared the gain out
    }
    return false;
}

void DockWidthRegain::regain()
{
    QWidget *central = window->centralWidget();
    if (!central)
        return;
    int spare = central->width() - std::max(central->minimumWidth(), central->minimumSizeHint().width());
    for (QDockWidget *dock : docks) {
        const auto *area = qobject_cast<QScrollArea *>(dock->widget());
        if (spare <= 0 || !area || !area->widget() || dock->isFloating() || !dock->isVisible())
            continue;
        const int missing = area->widget()->minimumWidth() - area->viewport()->width();
        if (missing <= 0)
            continue;
        const int gained = std::min(missing, spare);
        window->resizeDocks({dock}, {dock->width() + gained}, Qt::Horizontal);
        spare -= gained;
    }
}
