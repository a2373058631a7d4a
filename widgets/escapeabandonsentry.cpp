#include "escapeabandonsentry.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QMetaProperty>

void EscapeAbandonsEntry::install(QAbstractSpinBox *box)
{
    box->installEventFilter(new EscapeAbandonsEntry(box));
}

EscapeAbandonsEntry::EscapeAbandonsEntry(QAbstractSpinBox *box)
    : QObject(box)
{
}

bool EscapeAbandonsEntry::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
        return false;
    auto *box = static_cast<QAbstractSpinBox *>(watched);
    // A tracking box has taken each keystroke already.
    if (box->keyboardTracking())
        return false;
    // Setting the value the box holds shows it again and drops the pending
    // entry without a change to announce.
    const QString typed = box->text();
    const QMetaProperty value = box->metaObject()->userProperty();
    if (!value.isValid())
        return false;
    value.write(box, value.read(box));
    return box->text() != typed;
}
