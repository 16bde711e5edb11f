/*
 * Press, drag and wheel handling for a knob, built on KnobDrag: it reads the knob's value, range
 * and modifiers and writes results back through setValue. mouseDown classifies the press and
 * resets, opens value entry or starts a drag kept in knobDrag, which later mouseMoved calls
 * continue. notify invalidates and informs the listener only when the value changed.
 */
#include "controls/PanelKnobGestures.h"

#include "controls/ValueEntryEditor.h"
#include "toolkit/CFrame.h"

namespace qel {

using namespace VSTGUI;

namespace {

uint32_t buttonWord(const CButtonState& buttons) { return static_cast<uint32_t>(buttons.getButtonState()); }

bool has(const CButtonState& buttons, int32_t flag) { return (buttons & flag) != 0; }

void notify(CKnob& knob)
{
    if (knob.isDirty()) {
        knob.invalid();
        knob.getListener()->valueChanged(&knob);
    }
}

}  // namespace

CMouseEventResult PanelKnobGestures::mouseDown(CKnob& knob, CPoint& where, const CButtonState& buttons)
{
    const KnobPress press = classifyKnobPress(buttons.isLeftButton(), knob.getListener() != nullptr,
                                              has(buttons, kControl), buttons.isDoubleClick());
    if (press == KnobPress::NotHandled)
        return kMouseEventNotHandled;
    // Every handled press opens an edit; the reset and value-entry paths close it themselves and
    // ask for no move or up events.
    knob.beginEdit();
    if (press == KnobPress::ResetToDefault) {
        knob.setValue(knob.getDefaultValue());
        notify(knob);
        knob.endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    if (press == KnobPress::OpenValueEntry) {
        // Only an editor that offers typed entry can open it; for any other
        // listener the double-click does nothing.
        if (auto* editor = dynamic_cast<ValueEntryEditor*>(knob.getListener()))
            editor->openValueEntry(knob.getTag());
        knob.endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    knobDrag.begin(knob.getValue(), knob.getOldValue(), knob.getMin(), knob.getMax(), buttonWord(buttons));
    // A knob outside a frame counts as circular unless Alt is held.
    const bool frameLinear = knob.getFrame() != nullptr && knob.getFrame()->getKnobMode() == kLinearMode;
    if (isLinearKnobDrag(frameLinear, has(buttons, kAlt))) {
        knobDrag.startLinear(where.h, where.v, has(buttons, kShift));
    } else {
        CPoint local = where - knob.getViewSize().getTopLeft();
        knobDrag.startCircular(knob.valueFromPoint(local));
    }
    // The first move is applied at the press point, so a circular drag takes the value under the
    // mouse at once while a linear one starts with zero travel.
    return knob.onMouseMoved(where, buttons);
}

CMouseEventResult PanelKnobGestures::mouseMoved(CKnob& knob, CPoint& where, const CButtonState& buttons)
{
    // Moves with the button held that did not start on this knob (the
    // press went elsewhere) must not replay an old drag.
    if (!buttons.isLeftButton() || !knob.isEditing() || knob.getListener() == nullptr)
        return kMouseEventNotHandled;
    if (knobDrag.isLinear()) {
        knob.setValue(knobDrag.moveLinear(where.h, where.v, buttonWord(buttons), has(buttons, kShift)));
        knob.bounceValue();
    } else {
        CPoint local = where - knob.getViewSize().getTopLeft();
        knob.setValue(knobDrag.moveCircular(knob.valueFromPoint(local)));
    }
    notify(knob);
    return kMouseEventHandled;
}

bool PanelKnobGestures::wheel(CKnob& knob, float distance, const CButtonState& buttons)
{
    knob.setValue(
        knobWheelValue(knob.getValue(), distance, has(buttons, kShift), knob.getMin(), knob.getMax()));
    knob.bounceValue();
    // The wheel opens and closes its own edit around the single change and reports it only when
    // the value moved and a listener exists; true is returned either way.
    if (knob.isDirty() && knob.getListener() != nullptr) {
        knob.invalid();
        knob.beginEdit();
        knob.getListener()->valueChanged(&knob);
        knob.endEdit();
    }
    return true;
}

}  // namespace qel
