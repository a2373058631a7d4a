#include "textwidthfit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace TextWidthFit {

void widen(QWidget *widget, const QStringList &texts)
{
    // The size hint measures the text in the widget's own font, style-sheet
    // fonts included, and adds what the style draws around it.
    widget->ensurePolished();
    const QVariant shown = widget->property("text");
    int needed = 0;
    for (const QString &text : texts) {
        widget->setProperty("text", text);
        needed = qMax(needed, widget->sizeHint().width());
    }
    widget->setProperty("text", shown);
    if (needed > widget->maximumWidth())
        widget->setMaximumWidth(needed);
}

void widenAll(QWidget *root)
{
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (widget->maximumWidth() >= QWIDGETSIZE_MAX)
            continue;
        auto *label = qobject_cast<QLabel *>(widget);
        const bool oneLine = label ? !label->wordWrap() && label->pixmap(Qt::ReturnByValue).isNull()
                                   : qobject_cast<QAbstractButton *>(widget) != nullptr;
        const QString text = widget->property("text").toString();
        if (oneLine && !text.isEmpty())
            widen(widget, {text});
    }
}

} // namespace TextWidthFit
