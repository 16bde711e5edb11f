/*
 * Draws the stored label text at each redraw and nothing else. The pointer passed in is kept, not
 * copied.
 */
#include "controls/CLabel2.h"

#include <cstring>

namespace qel {

using namespace VSTGUI;

CLabel2::CLabel2(const CRect& rect, const char* labelText) : CParamDisplay(rect, nullptr, 0), text(labelText)
{
}

void CLabel2::draw(CDrawContext* context)
{
    // A null text draws nothing, but the label is still marked clean.
    if (text != nullptr) {
        context->setFont(kNormalFontVerySmall);
        context->setFontColor(kBlackCColor);
        context->drawString(text, size, kLeftText, true);
    }
    setDirty(false);
}

bool CLabel2::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "CLabel2") == 0) || CParamDisplay::isTypeOf(name);
}

}  // namespace qel
