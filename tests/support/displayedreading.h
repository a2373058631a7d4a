#pragma once

class MultimeterDisplay;

namespace VeskTest {
// The reading as the display holds it, taken as its context menu copies it;
// not-a-number when it shows no number.
double displayedReading(MultimeterDisplay *display);
}
