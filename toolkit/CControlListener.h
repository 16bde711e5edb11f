// Who hears about a control's changes: the editor, as a rule.
#pragma once

namespace VSTGUI {

class CControl;

class CControlListener {
public:
    virtual ~CControlListener() = default;
    // The user changed the control's value (editor thread).
    virtual void valueChanged(CControl* control) = 0;
    // An edit (a drag, a typed entry) starts or ends on the control.
    virtual void controlBeginEdit(CControl*) {}
    virtual void controlEndEdit(CControl*) {}
};

}  // namespace VSTGUI
