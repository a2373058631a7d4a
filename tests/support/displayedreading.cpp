/*
 * Reads a multimeter display's value by calling its copy slot by name, then parsing what that slot
 * put on the clipboard.
 */
#include "displayedreading.h"

#include "multimeterdisplay.h"

#include <QApplication>
#include <QClipboard>
#include <QtNumeric>

double VeskTest::displayedReading(MultimeterDisplay *display)
{
    // This is a direct connection, so the slot has filled the clipboard before the next line reads
    // it. The call also overwrites whatever the clipboard held.
    QMetaObject::invokeMethod(display, "copyAsDouble", Qt::DirectConnection);
    bool number = false;
    const double value = QApplication::clipboard()->text().trimmed().toDouble(&number);
    return number ? value : qQNaN();
}
