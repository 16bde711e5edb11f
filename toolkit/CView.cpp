/*
 * Base behaviour shared by every view: drawing the background, default answers of "not
 * implemented" or "not used" to input events, and bookkeeping of rectangle, visibility and tree
 * membership. Coordinates are relative to the parent container; getFrameRect and frameToParent
 * walk the parent chain, adding or subtracting each container's top-left corner. The background
 * bitmap is reference counted: setBackground takes a reference on the new bitmap and the
 * destructor releases the one still held. attached and removed are driven by containers and only
 * set or clear the parent and frame pointers.
 */
#include "toolkit/CView.h"

#include <cstring>

#include "toolkit/CBitmap.h"
#include "toolkit/CViewContainer.h"

namespace VSTGUI {

CView::CView(const CRect& rect) : size(rect) {}

CView::~CView()
{
    // Releases the reference setBackground took.
    if (background != nullptr)
        background->forget();
}

void CView::draw(CDrawContext* context)
{
    if (background != nullptr)
        background->draw(context, size);
    setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect&) { draw(context); }

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseEntered(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseExited(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
bool CView::onWheel(const CPoint&, const float&, const CButtonState&) { return false; }
int32_t CView::onKeyDown(VstKeyCode&) { return -1; }
int32_t CView::onKeyUp(VstKeyCode&) { return -1; }

void CView::setViewSize(const CRect& rect, bool invalidate)
{
    // The area left behind is drawn again too.
    if (invalidate && parentContainer != nullptr)
        parentContainer->invalidRect(size);
    // The old rectangle was invalidated through the parent before this assignment and the new one
    // is invalidated after it, so both areas are drawn again.
    size = rect;
    if (invalidate)
        this->invalid();
}

CRect CView::getFrameRect() const
{
    // Adds each ancestor's corner: a view at (10, 10) inside a container at (100, 50) gives (110,
    // 60).
    CRect rect = size;
    for (const CViewContainer* container = parentContainer; container != nullptr;
         container = container->getParentView())
        rect.offset(container->getViewSize().getTopLeft());
    return rect;
}

CPoint CView::frameToParent(const CPoint& where) const
{
    CPoint local = where;
    for (const CViewContainer* container = parentContainer; container != nullptr;
         container = container->getParentView())
        local -= container->getViewSize().getTopLeft();
    return local;
}

void CView::setBackground(CBitmap* bitmap)
{
    // Setting the same bitmap again changes nothing and leaves the dirty flag as it is.
    if (bitmap == background)
        return;
    // The new bitmap is remembered before the old one is forgotten.
    if (bitmap != nullptr)
        bitmap->remember();
    if (background != nullptr)
        background->forget();
    background = bitmap;
    setDirty(true);
}

void CView::setVisible(bool state)
{
    // Unchanged visibility neither invalidates nor dirties.
    if (visibleFlag == state)
        return;
    visibleFlag = state;
    // Hiding needs the area behind drawn again: the parent redraws it.
    if (parentContainer != nullptr)
        parentContainer->invalidRect(size);
    setDirty(true);
}

bool CView::isTypeOf(const char* name) const { return name != nullptr && std::strcmp(name, "CView") == 0; }

void CView::attached(CViewContainer* newParent, CFrame* newFrame)
{
    parentContainer = newParent;
    owningFrame = newFrame;
    // A newly attached view is drawn at the next idle.
    setDirty(true);
}

void CView::removed()
{
    // Only the pointers are cleared; the reference the container holds is dealt with by the
    // container.
    parentContainer = nullptr;
    owningFrame = nullptr;
}

}  // namespace VSTGUI
