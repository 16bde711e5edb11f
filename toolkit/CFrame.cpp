/*
 * Runs the root of the view tree for a window layer. The nested Content object is what the window
 * layer calls: it turns pointer state into CButtonState, converts rectangles between the two
 * types, and forwards drawing, mouse, wheel, key and idle calls to the frame. Redraws go through a
 * list of pending areas in frame coordinates. invalidRect and the idle sweep of dirty views add to
 * the list, the window is asked to repaint those areas, and drawPending takes the list and draws
 * each area clipped. The frame also holds the keyboard focus and the idle tasks, and passes edit
 * brackets and the knob mode on to the editor.
 */
#include "toolkit/CFrame.h"

#include <algorithm>
#include <cstring>

#include "toolkit/CDrawContext.h"
#include "toolkit/VSTGUIEditorInterface.h"

namespace VSTGUI {

namespace {

// Far outside any view: where the mouse counts as being once it left.
constexpr CPoint kMouseOutside{-1.0e6, -1.0e6};
// More pending areas than this are drawn as one.
constexpr size_t kMostPendingAreas = 16;

CButtonState buttonsOf(const window::PointerState& pointer)
{
    int32_t state = 0;
    state |= pointer.left ? kLButton : 0;
    state |= pointer.middle ? kMButton : 0;
    state |= pointer.right ? kRButton : 0;
    state |= pointer.shift ? kShift : 0;
    state |= pointer.control ? kControl : 0;
    state |= pointer.alt ? kAlt : 0;
    state |= pointer.doubleClick ? kDoubleClick : 0;
    return state;
}

CRect toRect(const window::ContentRect& area) { return {area.left, area.top, area.right, area.bottom}; }

window::ContentRect toContentRect(const CRect& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

}  // namespace

// The frame as the window layer sees it. Everything here runs on the
// editor thread.
class CFrame::Content : public window::WindowContent {
public:
    explicit Content(CFrame& owner) : frame(owner) {}

    // The frame uses this window for invalidate, resize and keyboard focus, checking it for null
    // each time.
    void attach(window::ContentWindow* newWindow) override { frame.window = newWindow; }

    std::vector<window::ContentRect> drawPending(cairo_surface_t* image, double scale) override
    {
        std::vector<window::ContentRect> drawn;
        // Returns the areas actually drawn, so the window can present just those.
        for (const CRect& rect : frame.drawPending(image, scale))
            drawn.push_back(toContentRect(rect));
        return drawn;
    }
    void drawArea(cairo_surface_t* image, double scale, const window::ContentRect& area) override
    {
        frame.drawArea(image, scale, toRect(area));
    }
    void mouseDown(const window::PointerState& pointer) override
    {
        CPoint where(pointer.x, pointer.y);
        frame.onMouseDown(where, buttonsOf(pointer));
    }
    void mouseUp(const window::PointerState& pointer) override
    {
        CPoint where(pointer.x, pointer.y);
        frame.onMouseUp(where, buttonsOf(pointer));
    }
    void mouseMoved(const window::PointerState& pointer) override
    {
        CPoint where(pointer.x, pointer.y);
        frame.onMouseMoved(where, buttonsOf(pointer));
    }
    void mouseExited(const window::PointerState& pointer) override
    {
        CPoint where(pointer.x, pointer.y);
        frame.onMouseExited(where, buttonsOf(pointer));
    }
    void wheel(const window::PointerState& pointer, float distance) override
    {
        frame.onWheel(CPoint(pointer.x, pointer.y), distance, buttonsOf(pointer));
    }
    // The frame returns 1 when a view took the key and -1 otherwise; only 1 counts as handled.
    bool keyDown(qel::vst::VstKeyCode& keyCode) override { return frame.onKeyDown(keyCode) == 1; }
    bool keyUp(qel::vst::VstKeyCode& keyCode) override { return frame.onKeyUp(keyCode) == 1; }
    void idle() override
    {
        // When idleWork is set it is called instead of idle, and this path does not call idle
        // itself.
        if (frame.idleWork)
            frame.idleWork();
        else
            frame.idle();
    }

private:
    CFrame& frame;
};

CFrame::CFrame(const CRect& rect, void* parentWindow, VSTGUIEditorInterface* frameEditor)
    : CViewContainer(rect), editor(frameEditor), systemWindow(parentWindow),
      content(std::make_unique<Content>(*this))
{
    // Attaches the container with no parent and the frame itself as its frame.
    CViewContainer::attached(nullptr, this);
    // The whole frame starts pending, so the first paint draws everything.
    pendingAreas.push_back(CRect(0, 0, rect.width(), rect.height()));
}

CFrame::~CFrame()
{
    dropIdleTasks();
    // Cleared directly, so no looseFocus runs while the frame is being destroyed, unlike in close.
    focusView = nullptr;
    removeAll(true);
}

int32_t CFrame::getKnobMode() const { return editor != nullptr ? editor->getKnobMode() : kCircularMode; }

void CFrame::beginEdit(int32_t tag)
{
    if (editor != nullptr)
        editor->beginEdit(tag);
}

void CFrame::endEdit(int32_t tag)
{
    if (editor != nullptr)
        editor->endEdit(tag);
}

void CFrame::setFocusView(CView* view)
{
    if (view == focusView)
        return;
    CView* previous = focusView;
    focusView = view;
    // The old view loses focus after focusView already names the new one.
    if (previous != nullptr)
        previous->looseFocus();
    // The old view's looseFocus may have moved the focus on already.
    if (focusView == view && view != nullptr)
        view->takeFocus();
}

// Walks up the parent chain from view; the view itself counts, and a null view gives false.
bool CFrame::contains(const CView* ancestor, const CView* view)
{
    for (const CView* v = view; v != nullptr; v = v->getParentView()) {
        if (v == ancestor)
            return true;
    }
    return false;
}

void CFrame::onViewRemoved(CView* view)
{
    if (focusView != nullptr && contains(view, focusView)) {
        // Ending a text edit commits it; the view is still whole here.
        CView* leaving = focusView;
        // Cleared first, so a looseFocus that calls setFocusView finds the focus already gone.
        focusView = nullptr;
        leaving->looseFocus();
    }
}

void CFrame::addPending(const CRect& rect)
{
    CRect area = rect;
    // Clipped to the frame's bounds; an area wholly outside is dropped.
    area.bound(CRect(0, 0, size.width(), size.height()));
    if (area.isEmpty())
        return;
    for (CRect& pending : pendingAreas) {
        // The first overlapping area absorbs the new one: pending (0,0,10,10) and new (5,5,20,20)
        // become (0,0,20,20). A grown area may then overlap others, which stay separate.
        if (pending.rectOverlap(area)) {
            pending.unite(area);
            return;
        }
    }
    // With 16 areas already pending, a new area that overlaps none of them collapses the whole
    // list into one bounding rectangle.
    if (pendingAreas.size() >= kMostPendingAreas) {
        CRect all = area;
        for (const CRect& pending : pendingAreas)
            all.unite(pending);
        pendingAreas.assign(1, all);
        return;
    }
    pendingAreas.push_back(area);
}

void CFrame::invalidRect(const CRect& rect)
{
    addPending(rect);
    // The window is asked at once rather than at the next idle.
    if (window != nullptr)
        window->invalidate(toContentRect(rect));
}

void CFrame::collectDirty()
{
    // The frame itself needing a redraw makes the whole frame pending.
    if (needsRedraw())
        addPending(CRect(0, 0, size.width(), size.height()));
    forEachVisibleDescendant([this](CView* view) {
        if (view->needsRedraw())
            addPending(view->getFrameRect());
    });
}

void CFrame::addIdleTask(IdleTask* task)
{
    // Null tasks and tasks already listed are ignored.
    if (task != nullptr && std::find(idleTasks.begin(), idleTasks.end(), task) == idleTasks.end())
        idleTasks.push_back(task);
}

void CFrame::removeIdleTask(IdleTask* task)
{
    // Removes every entry for the task; a task not listed changes nothing.
    idleTasks.erase(std::remove(idleTasks.begin(), idleTasks.end(), task), idleTasks.end());
}

void CFrame::dropIdleTasks()
{
    // A task may remove itself (or others) while it hears of the close.
    while (!idleTasks.empty()) {
        IdleTask* task = idleTasks.back();
        // Popped before it is told, so a task that removes itself finds nothing left to remove and
        // the loop still ends.
        idleTasks.pop_back();
        task->onFrameClosed();
    }
}

void CFrame::idle()
{
    // A task may remove itself, or finish and add another, while it runs.
    const std::vector<IdleTask*> tasks = idleTasks;
    for (IdleTask* task : tasks)
        if (std::find(idleTasks.begin(), idleTasks.end(), task) != idleTasks.end())
            task->onIdle();
    // Collected after the tasks, so changes they make are drawn in this round.
    collectDirty();
    if (window == nullptr)
        return;
    // The window draws them in its next paint (drawPending), which empties
    // the list.
    for (const CRect& area : pendingAreas)
        window->invalidate(toContentRect(area));
}

void CFrame::drawInto(CDrawContext& context, const CRect& area)
{
    // The save and restore undo the clip, so one area's clip does not narrow the next.
    context.saveGlobalState();
    context.setClipRect(area);
    drawBackgroundAndChildren(&context, area);
    context.restoreGlobalState();
}

std::vector<CRect> CFrame::drawPending(cairo_surface_t* image, double scale)
{
    collectDirty();
    std::vector<CRect> areas;
    // The list is emptied before drawing, so invalidations made while drawing wait for the next
    // paint.
    areas.swap(pendingAreas);
    // With no image the areas are still taken off the list and returned undrawn.
    if (areas.empty() || image == nullptr)
        return areas;
    // Views drawn here and still dirty afterwards (a view whose draw does not
    // mark itself clean) are marked clean, so they are not drawn forever.
    std::vector<CView*> drawnDirty;
    // Collected before drawing, because drawing marks most views clean.
    forEachVisibleDescendant([&](CView* view) {
        if (view->needsRedraw())
            drawnDirty.push_back(view);
    });
    CDrawContext context(image, scale);
    for (const CRect& area : areas)
        drawInto(context, area);
    for (CView* view : drawnDirty) {
        view->redrawDone();
        if (view->isDirty())
            view->setDirty(false);
    }
    // CView::setDirty is named directly, so the frame's own flag is cleared without
    // CViewContainer's override.
    CView::setDirty(false);
    redrawDone();
    return areas;
}

void CFrame::drawArea(cairo_surface_t* image, double scale, const CRect& area)
{
    if (image == nullptr)
        return;
    // Draws one area without touching the pending list or any dirty flags.
    CDrawContext context(image, scale);
    drawInto(context, area);
}

int32_t CFrame::onKeyDown(VstKeyCode& keyCode)
{
    // The focus view hears first, and 1 means it kept the key. Otherwise the view under the mouse
    // is asked, unless it is the focus view, which was already asked. With no such view the result
    // is -1.
    if (focusView != nullptr && focusView->onKeyDown(keyCode) == 1)
        return 1;
    CView* hovered = getViewUnderMouse();
    return hovered != nullptr && hovered != focusView ? hovered->onKeyDown(keyCode) : -1;
}

int32_t CFrame::onKeyUp(VstKeyCode& keyCode)
{
    if (focusView != nullptr && focusView->onKeyUp(keyCode) == 1)
        return 1;
    CView* hovered = getViewUnderMouse();
    return hovered != nullptr && hovered != focusView ? hovered->onKeyUp(keyCode) : -1;
}

window::WindowContent& CFrame::windowContent() { return *content; }

CMouseEventResult CFrame::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    mousePosition = where;
    // A click that lands outside the focus view and its descendants, or on no view, drops the
    // focus before the click is delivered.
    if (focusView != nullptr && !contains(focusView, getViewAt(where, true)))
        setFocusView(nullptr);
    CView* target = getViewAt(where, true);
    // The click may take the target off the frame (a list that closes on
    // its choice); it is looked at afterwards, so it is kept until then.
    if (target != nullptr)
        target->remember();
    const CMouseEventResult result = CViewContainer::onMouseDown(where, buttons);
    // A view that keeps the keys once clicked (a knob's arrow keys) takes
    // the focus unless the click moved it elsewhere.
    if (target != nullptr && focusView == nullptr && result != kMouseEventNotHandled &&
        contains(this, target) && target->wantsFocus())
        setFocusView(target);
    if (target != nullptr)
        target->forget();
    return result;
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    mousePosition = where;
    return CViewContainer::onMouseUp(where, buttons);
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    mousePosition = where;
    return CViewContainer::onMouseMoved(where, buttons);
}

CMouseEventResult CFrame::onMouseExited(CPoint& where, const CButtonState& buttons)
{
    // The far-off point makes later lookups of the view under the mouse find none.
    mousePosition = kMouseOutside;
    return CViewContainer::onMouseExited(where, buttons);
}

bool CFrame::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons)
{
    mousePosition = where;
    return CViewContainer::onWheel(where, distance, buttons);
}

bool CFrame::takeKeyboardFocus() { return window != nullptr && window->takeKeyboardFocus(); }

void CFrame::returnKeyboardFocus()
{
    if (window != nullptr)
        window->returnKeyboardFocus();
}

bool CFrame::setSize(CCoord width, CCoord height)
{
    // The negated test also rejects NaN sizes, which compare false.
    if (!(width > 0 && height > 0))
        return false;
    size.setWidth(width);
    size.setHeight(height);
    // The window gets whole pixels, truncated: 300.7 becomes 300.
    if (window != nullptr)
        window->resize(static_cast<int>(width), static_cast<int>(height));
    // The whole new area becomes pending and is invalidated.
    invalidRect(CRect(0, 0, width, height));
    return true;
}

void CFrame::close()
{
    // Idle tasks hear first, then the focus view loses focus with looseFocus, then all views go.
    // The pending areas are dropped last, so nothing stale is drawn.
    dropIdleTasks();
    setFocusView(nullptr);
    removeAll(true);
    pendingAreas.clear();
}

bool CFrame::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "CFrame") == 0) || CViewContainer::isTypeOf(name);
}

}  // namespace VSTGUI
