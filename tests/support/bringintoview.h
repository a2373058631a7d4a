#pragma once

class QWidget;

namespace VeskTest {
// Shows the pages and tabs the widget lies on, so that it can be seen and
// take the focus.
void bringIntoView(QWidget *widget);
}
