// The mouse buttons and modifier keys of one mouse event, and what a view
// answers to a mouse event.
#pragma once

#include <cstdint>

namespace VSTGUI {

enum CButton : int32_t {
    kLButton = 1 << 0,
    kMButton = 1 << 1,
    kRButton = 1 << 2,
    kShift = 1 << 3,
    kControl = 1 << 4,
    kAlt = 1 << 5,
    kApple = 1 << 6,
    kDoubleClick = 1 << 7,
};

class CButtonState {
public:
    constexpr CButtonState(int32_t buttonState = 0) : state(buttonState) {}

    constexpr int32_t getButtonState() const { return state; }
    constexpr int32_t getModifierState() const { return state & (kShift | kControl | kAlt | kApple); }
    constexpr bool isLeftButton() const { return (state & kLButton) != 0; }
    constexpr bool isRightButton() const { return (state & kRButton) != 0; }
    constexpr bool isDoubleClick() const { return (state & kDoubleClick) != 0; }
    constexpr int32_t operator&(int32_t mask) const { return state & mask; }
    constexpr bool operator==(const CButtonState& other) const = default;

private:
    int32_t state;
};

enum CMouseEventResult {
    kMouseEventNotImplemented = 0,
    kMouseEventHandled,
    kMouseEventNotHandled,
    kMouseDownEventHandledButDontNeedMovedOrUpEvents,
};

// How knobs turn when dragged.
enum CKnobMode : int32_t {
    kCircularMode = 0,
    kRelativCircularMode = 1,
    kLinearMode = 2,
};

}  // namespace VSTGUI
