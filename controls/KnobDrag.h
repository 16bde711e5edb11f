// What a panel knob does with a press, a drag and the wheel, free of any
// window: the knob feeds it the mouse and its value range and applies the
// values it answers. User-interface thread.
//
// A linear drag sweeps the whole range over 300 pixels of vertical travel
// (600 sideways, which counts half), over 1500 with Shift. Changing any
// button or modifier mid-drag rebases the drag at the current position, so
// pressing or releasing Shift changes the speed without a jump. A circular
// drag follows the angle of the mouse around the knob's centre but never
// jumps across the dead zone at the bottom: a sweep through it pins the value
// at the end it came from.
#pragma once

#include <cstdint>

namespace qel {

enum class KnobPress {
    NotHandled,      // no left button, or a knob nobody listens to
    ResetToDefault,  // Control-click, also on a double-click
    OpenValueEntry,  // double-click: typed entry in the editor
    Drag,
};

// The order of the tests matters: Control wins over a double-click.
KnobPress classifyKnobPress(bool leftButton, bool hasListener, bool control, bool doubleClick);

// The frame's knob mode is linear or circular; Alt picks the other one.
inline bool isLinearKnobDrag(bool frameModeLinear, bool alt) { return frameModeLinear != alt; }

// Wheel: 0.01 of the range unit per notch, 0.001 with Shift, kept in range.
float knobWheelValue(float value, float distance, bool fine, float minValue, float maxValue);

class KnobDrag {
public:
    static constexpr int32_t kCircularMode = 0;
    static constexpr int32_t kLinearMode = 2;
    static constexpr float kDragRangePx = 300.0f;
    static constexpr float kFineDragRangePx = 1500.0f;

    // Mouse-down of a drag: value and oldValue are the knob's, buttons the
    // whole button and modifier word.
    void begin(float value, float oldValue, float minValue, float maxValue, uint32_t buttons);
    // Then one of the two: a linear drag from the mouse-down point, or a
    // circular one from the value under the mouse.
    void startLinear(double x, double y, bool fine);
    void startCircular(float valueAtPoint);

    // Each mouse move: the new value, within [minValue, maxValue].
    float moveLinear(double x, double y, uint32_t buttons, bool fine);
    float moveCircular(float valueAtPoint);

    bool isLinear() const { return linearDrag; }
    int32_t mode() const { return dragMode; }
    float pixelsForFullRange() const { return dragRange; }

private:
    float bounce(float value) const;

    float entryValue = 0.0f;
    uint32_t lastButtons = 0;
    int32_t dragMode = kCircularMode;
    double firstPointX = 0.0;
    double firstPointY = 0.0;
    float dragRange = kDragRangePx;
    bool linearDrag = false;
    float startValue = 0.0f;
    float valuePerPixel = 0.0f;
    float halfRange = 0.0f;
    float minimum = 0.0f;
    float maximum = 1.0f;
};

}  // namespace qel
