#include "waitcursor.h"

#include <QDockWidget>

void WaitCursor::show(QWidget *window)
{
    if (isShown())
        return;
    const auto covered = [window](const QWidget *widget) {
        const QWidget *top = widget->window();
        return top == window || (qobject_cast<const QDockWidget *>(top) && top->parentWidget() == window);
    };
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        // The window's own children pass the cursor on to theirs. The window
        // itself is left alone: a main window sets its own cursor over the
        // dock separators and puts back the one it found there, which could
        // be this one long after it was restored.
        const bool ownCursor = widget->testAttribute(Qt::WA_SetCursor);
        if (!covered(widget) || (widget->parentWidget() != window && !ownCursor))
            continue;
        kept.push_back({widget, ownCursor, widget->cursor()});
        widget->setCursor(Qt::WaitCursor);
    }
}

void WaitCursor::restore()
{
    for (const Kept &k : kept) {
        QWidget *widget = k.widget;
        if (!widget || !widget->testAttribute(Qt::WA_SetCursor) || widget->cursor().shape() != Qt::WaitCursor)
            continue;
        if (k.ownCursor)
            widget->setCursor(k.cursor);
        else
            widget->unsetCursor();
    }
    kept.clear();
}
