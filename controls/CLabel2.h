// A static text label: the creator's string in the smallest normal font,
// opaque black, left-aligned and anti-aliased, over whatever lies behind.
// The label does not copy the text: the string must outlive it. Editor
// thread.
#pragma once

#include "toolkit/CParamDisplay.h"

namespace qel {

class CLabel2 : public VSTGUI::CParamDisplay {
public:
    CLabel2(const VSTGUI::CRect& size, const char* text);

    void draw(VSTGUI::CDrawContext* context) override;
    bool isTypeOf(const char* name) const override;
    const char* getLabelText() const { return text; }

protected:
    ~CLabel2() override = default;

private:
    const char* text;
};

}  // namespace qel
