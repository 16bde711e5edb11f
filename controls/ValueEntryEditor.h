// The editor as the knobs and the value-entry field see it: besides
// hearing of value changes it opens typed entry for a parameter (a knob's
// double-click) and takes the text typed for it. The products' editors
// implement it and pass themselves as the controls' listener. The listener
// base is virtual: a product editor is the preset strip's listener too, and
// hears every control through one CControlListener. Editor thread.
#pragma once

#include <cstdint>

#include "toolkit/CControlListener.h"

namespace qel {

class ValueEntryEditor : public virtual VSTGUI::CControlListener {
public:
    // Opens the value-entry field for the parameter `tag`.
    virtual void openValueEntry(int32_t tag) = 0;
    // The text typed for the parameter `tag` when the field closed keeping it.
    virtual void commitValueEntry(int32_t tag, const char* text) = 0;
};

}  // namespace qel
