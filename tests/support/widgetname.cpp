/*
 * Names a widget for test messages by its class and the nearest non-"qt_" object name up its
 * parent chain.
 */
#include "widgetname.h"

#include <QWidget>

QString VeskTest::widgetName(const QWidget *widget)
{
    const QString name = QString::fromLatin1(widget->metaObject()->className());
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return name + QLatin1Char(' ') + w->objectName();
    }
    return name;
}
