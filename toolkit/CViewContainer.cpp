/*
 * Keeps an ordered list of child views and routes drawing and mouse events to them, later children
 * lying above earlier ones. Points arrive in the container's parent coordinates and are shifted by
 * the container's top-left corner before they reach a child, so each child receives its own
 * parent's coordinates. A press is remembered in mouseDownView, and the following moves and
 * release go only to that child; without a press, moves keep mouseOverView current and send enter
 * and exit events. Removal clears the frame's and the container's tracking first, and invalidation
 * goes up to the frame in frame coordinates.
 */
#include "toolkit/CViewContainer.h"

#include <algorithm>
#include <cstring>

#include "toolkit/CBitmap.h"
#include "toolkit/CDrawContext.h"
#include "toolkit/CFrame.h"

namespace VSTGUI {

// setBackground takes the container's own reference on the bitmap.
CViewContainer::CViewContainer(const CRect& rect, CBitmap* bitmap) : CView(rect) { setBackground(bitmap); }

CViewContainer::CViewContainer(const CRect& rect, CFrame*, CBitmap* bitmap) : CViewContainer(rect, bitmap) {}

CViewContainer::~CViewContainer()
{
    // Each child is detached and then loses the container's reference, which may delete it.
    for (CView* child : children) {
        child->removed();
        child->forget();
    }
}

bool CViewContainer::addView(CView* view)
{
    // Rejects null, the container itself, a view that already has a parent and a duplicate; on
    // false the caller's reference stays with the caller.
    if (view == nullptr || view == this || view->getParentView() != nullptr || isChild(view))
        return false;
    children.push_back(view);
    // getFrame() may still be null here; attached passes the frame down later when this container
    // joins a frame.
    view->attached(this, getFrame());
    invalidRect(view->getViewSize());
    return true;
}

bool CViewContainer::removeView(CView* view, bool withForget)
{
    auto found = std::find(children.begin(), children.end(), view);
    if (found == children.end())
        return false;
    // Whatever the frame tracks inside the leaving view (focus, mouse) is
    // dropped before the view goes.
    if (CFrame* owner = getFrame())
        owner->onViewRemoved(view);
    forgetTracking(view);
    // The rectangle is copied before the view is detached and possibly deleted by forget, which
    // therefore comes last.
    const CRect area = view->getViewSize();
    children.erase(found);
    view->removed();
    invalidRect(area);
    if (withForget)
        view->forget();
    return true;
}

bool CViewContainer::removeAll(bool withForget)
{
    // Removing the last child each time empties the list, because removeView always finds
    // children.back().
    while (!children.empty())
        removeView(children.back(), withForget);
    return true;
}

void CViewContainer::forgetTracking(const CView* view)
{
    if (mouseDownView == view)
        mouseDownView = nullptr;
    if (mouseOverView == view)
        mouseOverView = nullptr;
}

bool CViewContainer::isChild(const CView* view) const
{
    return std::find(children.begin(), children.end(), view) != children.end();
}

CView* CViewContainer::getView(int32_t index) const
{
    if (index < 0 || index >= getNbViews())
        return nullptr;
    return children[static_cast<size_t>(index)];
}

CView* CViewContainer::childAt(const CPoint& local) const
{
    // Searched from the end because later children lie on top.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->isVisible() && (*it)->getViewSize().pointInside(local))
            return *it;
    }
    return nullptr;
}

CView* CViewContainer::getViewAt(const CPoint& where, bool deep) const
{
    // A container at (100, 50) turns (130, 70) into (30, 20); that point is already in the child's
    // parent coordinates, so it is passed on unchanged to a nested container.
    const CPoint local = where - size.getTopLeft();
    CView* child = childAt(local);
    if (child == nullptr || !deep)
        return child;
    if (auto* container = dynamic_cast<CViewContainer*>(child)) {
        CView* inner = container->getViewAt(local, true);
        // A child container with nothing under the point is itself the answer.
        return inner != nullptr ? inner : container;
    }
    return child;
}

void CViewContainer::invalidRect(const CRect& rect)
{
    CFrame* owner = getFrame();
    if (owner == nullptr)
        return;
    CRect inFrame = rect;
    // When the frame is this container, rect is already in frame coordinates; otherwise a
    // container whose frame rectangle starts at (100, 50) moves (0, 0, 20, 20) to (100, 50, 120,
    // 70).
    if (owner != static_cast<CView*>(this))
        inFrame.offset(getFrameRect().getTopLeft());
    owner->invalidRect(inFrame);
}

void CViewContainer::draw(CDrawContext* context) { drawRect(context, size); }

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect)
{
    CRect local = updateRect;
    // The update is cut to the container and then moved into its own coordinates: update (90, 40,
    // 130, 60) with size (100, 50, 200, 150) becomes (100, 50, 130, 60), then (0, 0, 30, 10); an
    // update that misses the container draws nothing.
    local.bound(size);
    if (local.isEmpty())
        return;
    local.offset(-size.left, -size.top);
    context->saveGlobalState();
    // Moving the origin to the container's corner lets children draw with their own rectangles
    // unchanged.
    context->setOffset(context->getOffset() + size.getTopLeft());
    drawBackgroundAndChildren(context, local);
    context->restoreGlobalState();
    // Clears only the container's own flag.
    CView::setDirty(false);
}

void CViewContainer::drawBackgroundAndChildren(CDrawContext* context, const CRect& updateRect)
{
    context->saveGlobalState();
    context->setClipRect(updateRect);
    const CRect own(0, 0, size.width(), size.height());
    // A fully transparent colour skips the fill.
    if (backgroundColor.alpha != 0) {
        context->setFillColor(backgroundColor);
        context->fillRect(own);
    }
    if (background != nullptr)
        background->draw(context, own, backgroundOffset);
    for (CView* child : children) {
        // Each child draws inside its own saved state, so clip or colour changes it makes do not
        // reach its siblings.
        if (!child->isVisible() || !child->getViewSize().rectOverlap(updateRect))
            continue;
        context->saveGlobalState();
        child->drawRect(context, updateRect);
        context->restoreGlobalState();
    }
    context->restoreGlobalState();
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    CPoint local = where - size.getTopLeft();
    // Cleared on every press, so a press that no child handles leaves nothing tracked.
    mouseDownView = nullptr;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CView* child = *it;
        if (!child->isVisible() || !child->getMouseEnabled() || !child->getViewSize().pointInside(local))
            continue;
        // The topmost view under the mouse decides, handled or not.
        child->remember();
        const CMouseEventResult result = child->onMouseDown(local, buttons);
        if (result == kMouseEventHandled && isChild(child))
            mouseDownView = child;
        child->forget();
        return result;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    // Tracking ends before the call, whatever the child answers.
    CView* target = mouseDownView;
    mouseDownView = nullptr;
    if (target == nullptr)
        return kMouseEventNotHandled;
    CPoint local = where - size.getTopLeft();
    target->remember();
    const CMouseEventResult result = target->onMouseUp(local, buttons);
    target->forget();
    return result;
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    CPoint local = where - size.getTopLeft();
    // During a press, moves go to the pressed child even outside its rectangle, and hover is not
    // updated.
    if (mouseDownView != nullptr) {
        CView* target = mouseDownView;
        target->remember();
        const CMouseEventResult result = target->onMouseMoved(local, buttons);
        target->forget();
        return result;
    }
    // Hovering: tell the views the mouse leaves and enters, then let the one
    // under it follow the move.
    CView* over = childAt(local);
    // A child that ignores the mouse counts as no hover target.
    if (over != nullptr && !over->getMouseEnabled())
        over = nullptr;
    if (over != mouseOverView) {
        if (mouseOverView != nullptr) {
            CView* leaving = mouseOverView;
            // Cleared before the exit call, so the hover no longer points at the leaving view when
            // it handles the event.
            mouseOverView = nullptr;
            leaving->onMouseExited(local, buttons);
        }
        mouseOverView = over;
        if (over != nullptr)
            over->onMouseEntered(local, buttons);
    }
    if (mouseOverView == nullptr)
        return kMouseEventNotHandled;
    CView* target = mouseOverView;
    target->remember();
    const CMouseEventResult result = target->onMouseMoved(local, buttons);
    target->forget();
    return result;
}

CMouseEventResult CViewContainer::onMouseExited(CPoint& where, const CButtonState& buttons)
{
    if (mouseOverView != nullptr) {
        CPoint local = where - size.getTopLeft();
        CView* leaving = mouseOverView;
        mouseOverView = nullptr;
        leaving->onMouseExited(local, buttons);
    }
    // Always answers handled, hovered child or not.
    return kMouseEventHandled;
}

bool CViewContainer::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons)
{
    const CPoint local = where - size.getTopLeft();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CView* child = *it;
        if (!child->isVisible() || !child->getMouseEnabled() || !child->getViewSize().pointInside(local))
            continue;
        // The topmost child under the point decides, even when it does not use the wheel.
        return child->onWheel(local, distance, buttons);
    }
    return false;
}

// Reflects only the container's own flag, not its children's.
bool CViewContainer::isDirty() const { return CView::isDirty(); }

bool CViewContainer::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "CViewContainer") == 0) || CView::isTypeOf(name);
}

void CViewContainer::attached(CViewContainer* newParent, CFrame* newFrame)
{
    CView::attached(newParent, newFrame);
    // Every child is attached again with the new frame, recursively for child containers.
    for (CView* child : children)
        child->attached(this, newFrame);
}

void CViewContainer::removed()
{
    // Children stay attached to this container but lose their frame; the container then clears its
    // own pointers.
    mouseDownView = nullptr;
    mouseOverView = nullptr;
    for (CView* child : children)
        child->attached(this, nullptr);
    CView::removed();
}

}  // namespace VSTGUI
