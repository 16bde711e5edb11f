// Anything drawn in an editor: a rectangle in its parent container's
// coordinates, an optional background bitmap, and the mouse, wheel, key
// and focus events it may answer. Views are counted objects (CBaseObject):
// the container a view is added to keeps the creator's reference.
//
// Threads: everything runs on the editor thread, except that the engine's
// threads may change a control's value and mark views dirty (atomics); the
// frame draws dirty views at its next idle.
#pragma once

#include <atomic>
#include <cstdint>

#include "host/VstAbi.h"
#include "toolkit/CBaseObject.h"
#include "toolkit/CButtonState.h"
#include "toolkit/CRect.h"

namespace VSTGUI {

class CBitmap;
class CDrawContext;
class CFrame;
class CViewContainer;

using VstKeyCode = qel::vst::VstKeyCode;

class CView : public CBaseObject {
public:
    explicit CView(const CRect& size);

    // Draws the view into `context`, whose origin is the parent container's
    // corner. The default draws the background bitmap, if any.
    virtual void draw(CDrawContext* context);
    // Draws the part of the view inside `updateRect` (parent coordinates);
    // the default draws all of it.
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);

    // `where` is in the parent container's coordinates, like getViewSize().
    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons);
    // `distance` in wheel notches, positive away from the user; answers
    // whether the view used it.
    virtual bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons);
    // Answer 1 when the key was used, -1 when not.
    virtual int32_t onKeyDown(VstKeyCode& keyCode);
    virtual int32_t onKeyUp(VstKeyCode& keyCode);

    // The frame calls these when the view gains or loses the focus.
    virtual void takeFocus() {}
    virtual void looseFocus() {}
    bool wantsFocus() const { return focusWanted; }
    void setWantsFocus(bool wants) { focusWanted = wants; }

    // Dirty views are drawn again at the frame's next idle. Any thread.
    virtual bool isDirty() const { return dirtyFlag.load(std::memory_order_relaxed); }
    virtual void setDirty(bool value = true) { dirtyFlag.store(value, std::memory_order_relaxed); }
    // Has the view drawn again at the frame's next idle and counts its
    // current state as shown: a control is no longer dirty afterwards, so
    // "if dirty: invalid and notify" tells the listener once per change.
    // Any thread.
    virtual void invalid()
    {
        setDirty(false);
        redrawRequested.store(true, std::memory_order_relaxed);
    }
    // Dirty or invalidated since the last draw.
    bool needsRedraw() const { return isDirty() || redrawRequested.load(std::memory_order_relaxed); }
    void redrawDone() { redrawRequested.store(false, std::memory_order_relaxed); }

    const CRect& getViewSize() const { return size; }
    CRect& getViewSize(CRect& rect) const { return rect = size; }
    virtual void setViewSize(const CRect& rect, bool invalidate = true);
    CCoord getWidth() const { return size.width(); }
    CCoord getHeight() const { return size.height(); }
    // The view's rectangle in frame coordinates.
    CRect getFrameRect() const;
    // Converts a point from frame coordinates to this view's parent's.
    CPoint frameToParent(const CPoint& where) const;

    virtual void setBackground(CBitmap* bitmap);
    CBitmap* getBackground() const { return background; }

    void setMouseEnabled(bool enabled) { mouseEnabledFlag = enabled; }
    bool getMouseEnabled() const { return mouseEnabledFlag; }
    virtual void setVisible(bool state);
    bool isVisible() const { return visibleFlag; }

    CViewContainer* getParentView() const { return parentContainer; }
    CFrame* getFrame() const { return owningFrame; }
    virtual bool isTypeOf(const char* name) const;

    // Called by containers when the view joins or leaves the tree.
    virtual void attached(CViewContainer* newParent, CFrame* newFrame);
    virtual void removed();

protected:
    ~CView() override;

    CRect size;
    CBitmap* background = nullptr;

private:
    std::atomic<bool> dirtyFlag{true};
    std::atomic<bool> redrawRequested{false};
    bool mouseEnabledFlag = true;
    bool visibleFlag = true;
    bool focusWanted = false;
    CViewContainer* parentContainer = nullptr;
    CFrame* owningFrame = nullptr;
};

}  // namespace VSTGUI
