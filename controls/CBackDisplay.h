// A numeric readout drawn over the panel: the editors give it the panel's
// bitmap with its own top-left corner as the background offset, so it
// paints exactly the panel pixels behind its text. Editor thread.
#pragma once

#include "toolkit/CParamDisplay.h"

namespace qel {

class CBackDisplay : public VSTGUI::CParamDisplay {
public:
    CBackDisplay(const VSTGUI::CRect& size, VSTGUI::CBitmap* background);

protected:
    ~CBackDisplay() override = default;
};

}  // namespace qel
