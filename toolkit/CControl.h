// A view with a value: a tag (the parameter it shows, as a rule), a value
// between a minimum and a maximum, a default, a listener told of the user's
// changes, and the bracket of an edit (beginEdit/endEdit) that the editor
// passes on to the host.
//
// Threads: the engine may call setValue from its own threads; the value and
// the value last drawn are atomics, and the control counts as dirty while
// they differ, so the frame draws the change at its next idle.
#pragma once

#include <atomic>
#include <cstdint>

#include "toolkit/CView.h"

namespace VSTGUI {

class CControlListener;

class CControl : public CView {
public:
    CControl(const CRect& size, CControlListener* listener = nullptr, int32_t tag = 0,
             CBitmap* background = nullptr);

    void draw(CDrawContext* context) override;

    virtual void setValue(float newValue) { value.store(newValue, std::memory_order_relaxed); }
    virtual float getValue() const { return value.load(std::memory_order_relaxed); }
    virtual void setMin(float newMin) { minValue = newMin; }
    virtual float getMin() const { return minValue; }
    virtual void setMax(float newMax) { maxValue = newMax; }
    virtual float getMax() const { return maxValue; }
    virtual void setDefaultValue(float newDefault) { defaultValue = newDefault; }
    virtual float getDefaultValue() const { return defaultValue; }
    // The value as last drawn.
    virtual void setOldValue(float newOldValue) { oldValue.store(newOldValue, std::memory_order_relaxed); }
    virtual float getOldValue() const { return oldValue.load(std::memory_order_relaxed); }
    // Holds the value within [min, max].
    virtual void bounceValue();

    virtual void setTag(int32_t newTag) { tag = newTag; }
    int32_t getTag() const { return tag; }
    virtual void setListener(CControlListener* newListener) { listener = newListener; }
    CControlListener* getListener() const { return listener; }

    // The bracket around one user edit; the listener and the frame's editor
    // hear of both ends.
    virtual void beginEdit();
    virtual void endEdit();
    bool isEditing() const { return editDepth > 0; }

    void setWheelInc(float increment) { wheelIncrement = increment; }
    float getWheelInc() const { return wheelIncrement; }
    // Where in the background bitmap the control's picture starts.
    void setBackOffset(const CPoint& offset) { backOffset = offset; }
    const CPoint& getBackOffset() const { return backOffset; }

    // Dirty while the value differs from the value last drawn, or when
    // marked. Marking clean takes the current value as drawn.
    bool isDirty() const override;
    void setDirty(bool value = true) override;
    bool isTypeOf(const char* name) const override;

protected:
    CControlListener* listener;
    int32_t tag;
    std::atomic<float> value{0.0f};
    std::atomic<float> oldValue{1.0f};
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float defaultValue = 0.5f;
    float wheelIncrement = 0.1f;
    CPoint backOffset;
    int32_t editDepth = 0;
};

}  // namespace VSTGUI
