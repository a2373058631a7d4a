/*
 * Makes a widget visible by selecting, at every level from the widget outward, the page that
 * contains it in each enclosing stacked widget or tab widget.
 */
#include "bringintoview.h"

#include <QStackedWidget>
#include <QTabWidget>

void VeskTest::bringIntoView(QWidget *widget)
{
    // Each ancestor whose parent is a stack is the page to select there, so nested stacks are all
    // switched, innermost first.
    for (QWidget *page = widget; page->parentWidget(); page = page->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
        if (!stack)
            continue;
        // A tab widget's own stack follows its tabs.
        if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
            tabs->setCurrentWidget(page);
        else
            stack->setCurrentWidget(page);
    }
}
