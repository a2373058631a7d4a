#include "dockwidthregain.h"

#include <QDockWidget>
#include <QLayout>
#include <QMainWindow>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>

namespace {

int leastWidth(const QWidget *widget)
{
    return std::max(widget->minimumWidth(), widget->minimumSizeHint().width());
}

} // namespace

void DockWidthRegain::install(QMainWindow *window, const QList<QDockWidget *> &docks)
{
    auto *regain = new DockWidthRegain(window, docks);
    window->installEventFilter(regain);
    for (QDockWidget *dock : docks)
        dock->installEventFilter(regain);
}

DockWidthRegain::DockWidthRegain(QMainWindow *window, const QList<QDockWidget *> &docks)
    : QObject(window)
    , window(window)
    , docks(docks)
{
}

bool DockWidthRegain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Resize)
        return false;
    const auto *resize = static_cast<QResizeEvent *>(event);
    const bool firstLayout = !resize->oldSize().isValid();
    if (watched == window) {
        // The window's layout has resized the docks before this sees the
        // window's resize: until here, a dock resized with the window has
        // the window's size differ from the one noted.
        windowSize = resize->size();
        // A first showing is no growth: the docks start at the widths given them.
        if (!firstLayout && resize->size().width() > resize->oldSize().width())
            QTimer::singleShot(0, this, &DockWidthRegain::regain); // once the layout has shared the gain out
    } else if (!regaining && window->size() == windowSize
               && (firstLayout || resize->size().width() != resize->oldSize().width())) {
        noteGivenWidth(static_cast<QDockWidget *>(watched), firstLayout);
    }
    return false;
}

void DockWidthRegain::noteGivenWidth(QDockWidget *dock, bool firstLayout)
{
    if (dock->isFloating())
        return;
    // A dock first laid out in a window too narrow for it may have been
    // squeezed there: what it was given is not known.
    const QWidget *central = window->centralWidget();
    if (firstLayout && central && central->width() <= leastWidth(central))
        givenWidths.remove(dock);
    else
        givenWidths.insert(dock, dock->width());
}

void DockWidthRegain::regain()
{
    QWidget *central = window->centralWidget();
    if (!central)
        return;
    int spare = central->width() - leastWidth(central);
    for (QDockWidget *dock : docks) {
        const auto *area = qobject_cast<QScrollArea *>(dock->widget());
        if (spare <= 0 || !area || !area->widget() || dock->isFloating() || !dock->isVisible())
            continue;
        int missing = area->widget()->minimumWidth() - area->viewport()->width();
        const auto given = givenWidths.constFind(dock);
        if (given != givenWidths.constEnd())
            missing = std::min(missing, *given - dock->width());
        if (missing <= 0)
            continue;
        const int gained = std::min(missing, spare);
        // Laid out at once, so that this resize is not taken for a width given.
        regaining = true;
        window->resizeDocks({dock}, {dock->width() + gained}, Qt::Horizontal);
        window->layout()->activate();
        regaining = false;
        spare -= gained;
    }
}
