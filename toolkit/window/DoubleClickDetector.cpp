/*
 * Compares each press with the one stored before it.
 */
#include "toolkit/window/DoubleClickDetector.h"

#include <cmath>

namespace VSTGUI::window {

bool DoubleClickDetector::press(uint32_t button, double timeSeconds, double x, double y)
{
    const double interval = timeSeconds - previousTimeSeconds;
    // Same button, 0 to 0.4 s later and within 4 px on each axis; a negative interval never
    // counts.
    const bool isDouble = havePrevious && button == previousButton && interval >= 0.0 &&
                          interval <= kMaximumIntervalSeconds &&
                          std::fabs(x - previousX) <= kMaximumDistancePixels &&
                          std::fabs(y - previousY) <= kMaximumDistancePixels;
    // After a double the history is dropped: presses at 0.0, 0.3 and 0.5 s give single, double,
    // single.
    havePrevious = !isDouble;
    previousButton = button;
    previousTimeSeconds = timeSeconds;
    previousX = x;
    previousY = y;
    return isDouble;
}

}  // namespace VSTGUI::window
