/*
 * Hands the panel bitmap straight to the parameter display as its background, with style 0.
 */
#include "controls/CBackDisplay.h"

namespace qel {

using namespace VSTGUI;

CBackDisplay::CBackDisplay(const CRect& rect, CBitmap* bitmap) : CParamDisplay(rect, bitmap, 0) {}

}  // namespace qel
