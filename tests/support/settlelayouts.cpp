/*
 * Handles posted events twenty times over, so that layout requests posted one after another all
 * reach the top.
 */
#include "settlelayouts.h"

#include <QCoreApplication>

void VeskTest::settleLayouts()
{
    for (int pass = 0; pass < 20; ++pass)
        QCoreApplication::processEvents();
}
