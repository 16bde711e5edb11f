// The scale factor of the user's screen when the host does not tell it:
// QEL_UI_SCALE when set (tests and users who want another size), otherwise
// Xft.dpi / 96 from the X resources of $DISPLAY, otherwise 1. Held to 1..4.
// Host thread; opens and closes a short connection of its own.
#pragma once

namespace VSTGUI::window {

double displayScaleFactor();
// A scale from any source held to the range the editors draw at; anything
// not a number counts as 1.
double sanitizeScale(double scale);

}  // namespace VSTGUI::window
