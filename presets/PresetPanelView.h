// What the preset strip shows of the bank, as the headless preset pieces
// tell it: the current preset's name, and the whole list after a bank was
// read. The editor that draws the strip implements it; without a window
// there is nothing to show and a null view is fine. User-interface thread.
#pragma once

namespace qel {

class PresetPanelView {
public:
    virtual ~PresetPanelView() = default;

    // name (24 bytes at most, terminated) goes into the name field and
    // becomes the title of the preset menu's current entry.
    virtual void showPresetName(const char* name) = 0;
    // After a bank was read: retitle every entry of the preset menu from
    // the bank, make the current preset's entry current and show its name.
    virtual void showPresetList() = 0;
};

}  // namespace qel
