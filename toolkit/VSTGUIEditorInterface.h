// The editor as its frame sees it: the knob mode the knobs follow, and the
// begin and end of an edit, which the editor passes on to the host.
#pragma once

#include <cstdint>

#include "toolkit/CButtonState.h"

namespace VSTGUI {

class CFrame;

class VSTGUIEditorInterface {
public:
    virtual ~VSTGUIEditorInterface() = default;
    virtual int32_t getKnobMode() const { return kCircularMode; }
    virtual void beginEdit(int32_t /*index*/) {}
    virtual void endEdit(int32_t /*index*/) {}
    virtual CFrame* getFrame() const { return frame; }

protected:
    CFrame* frame = nullptr;
};

}  // namespace VSTGUI
