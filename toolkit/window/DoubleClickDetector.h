// Tells a double click from two single ones by the times and places of the
// presses; pugl reports every press as a single one. Used on the thread
// that pumps the editor's events.
#pragma once

#include <cstdint>

namespace VSTGUI::window {

class DoubleClickDetector {
public:
    static constexpr double kMaximumIntervalSeconds = 0.4;
    static constexpr double kMaximumDistancePixels = 4.0;

    // A press of `button` at `timeSeconds` (the event's time), at x, y in
    // window pixels. Answers whether it completes a double click; the press
    // after a double click starts over.
    bool press(uint32_t button, double timeSeconds, double x, double y);

private:
    bool havePrevious = false;
    uint32_t previousButton = 0;
    double previousTimeSeconds = 0.0;
    double previousX = 0.0;
    double previousY = 0.0;
};

}  // namespace VSTGUI::window
