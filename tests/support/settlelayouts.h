#pragma once

namespace VeskTest {
// Lets the layouts take in what changed. A widget's new size hint travels up
// one layout per pass of the event loop, each level asking the next.
void settleLayouts();
}
