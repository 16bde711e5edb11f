// A view holding views. Children's rectangles are in the container's own
// coordinates (its top-left corner is their origin); children added later
// lie above earlier ones, for drawing and for the mouse. The container keeps
// one reference to each child and forgets it when the child is removed with
// release or when the container itself goes.
#pragma once

#include <vector>

#include "toolkit/CColor.h"
#include "toolkit/CView.h"

namespace VSTGUI {

class CViewContainer : public CView {
public:
    explicit CViewContainer(const CRect& size, CBitmap* background = nullptr);
    // The frame argument is accepted for the usual construction and not
    // needed: a container learns its frame when it is attached.
    CViewContainer(const CRect& size, CFrame* frame, CBitmap* background = nullptr);

    // Takes over the caller's reference. Answers false (and keeps nothing)
    // for null or for a view that already has a parent.
    virtual bool addView(CView* view);
    // Removes a child; with `withForget` the container's reference is
    // released (deleting the view when nobody else keeps one), without it
    // the caller owns the view afterwards.
    virtual bool removeView(CView* view, bool withForget = true);
    virtual bool removeAll(bool withForget = true);
    bool isChild(const CView* view) const;
    int32_t getNbViews() const { return static_cast<int32_t>(children.size()); }
    CView* getView(int32_t index) const;
    // The topmost visible child under `where` (the container's parent's
    // coordinates, like getViewSize()); with `deep` the innermost view inside
    // child containers. Null when none.
    CView* getViewAt(const CPoint& where, bool deep = false) const;

    void setBackgroundColor(const CColor& color) { backgroundColor = color; }
    const CColor& getBackgroundColor() const { return backgroundColor; }
    void setBackgroundOffset(const CPoint& offset) { backgroundOffset = offset; }
    const CPoint& getBackgroundOffset() const { return backgroundOffset; }

    // Marks `rect` (the container's own coordinates) to be drawn again.
    void invalidRect(const CRect& rect);

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    // Draws the background and the children inside `updateRect`, given in
    // the container's own coordinates with the context's origin at its corner.
    void drawBackgroundAndChildren(CDrawContext* context, const CRect& updateRect);

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;

    bool isDirty() const override;
    bool isTypeOf(const char* name) const override;
    void attached(CViewContainer* newParent, CFrame* newFrame) override;
    void removed() override;

    // Calls `visit` for every visible view below this one, depth first.
    template <typename Visit> void forEachVisibleDescendant(Visit&& visit) const
    {
        for (CView* child : children) {
            if (!child->isVisible())
                continue;
            visit(child);
            if (auto* container = dynamic_cast<CViewContainer*>(child))
                container->forEachVisibleDescendant(visit);
        }
    }

    // A view of this container's subtree is leaving: drop the mouse tracking
    // that points at it.
    void forgetTracking(const CView* view);

protected:
    ~CViewContainer() override;

private:
    CView* childAt(const CPoint& local) const;

    std::vector<CView*> children;
    CColor backgroundColor = kTransparentCColor;
    CPoint backgroundOffset;
    // The child that took the last mouse-down and gets moves and the
    // mouse-up until then; the child the mouse is over.
    CView* mouseDownView = nullptr;
    CView* mouseOverView = nullptr;
};

}  // namespace VSTGUI
