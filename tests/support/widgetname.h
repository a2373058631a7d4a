#pragma once
#include <QString>

class QWidget;

namespace VeskTest {
// The widget's class and the object name of the nearest widget up from it
// that has one of its own (not Qt's "qt_" inner parts): "QTabBar mainTabWidget".
QString widgetName(const QWidget *widget);
}
