/*
 * Implements an option menu whose value is the index of its current entry, and the list it opens
 * to pick one. openList builds a MenuList from the entry titles, places it below the control or
 * over it, and hands it to a presenter. That presenter is a popup window when the list doesn't fit
 * the frame and the window can open one, otherwise an overlay view inside the frame. Presenter
 * input ends in finishList, which destroys the presenter through closeList, then sets the chosen
 * entry inside an edit and notifies the listener. Entry edits keep the value and the check marks
 * consistent through checkCurrent.
 */
#include "toolkit/COptionMenu.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "toolkit/CControlListener.h"
#include "toolkit/CFrame.h"
#include "toolkit/MenuList.h"

namespace VSTGUI {

// An open list, wherever it is shown. Its input handlers end by calling
// finishList, which destroys the presenter: nothing may touch it after.
class COptionMenu::Presenter {
public:
    Presenter(COptionMenu& owner, MenuList menuList, const CRect& place)
        : menu(owner), list(std::move(menuList)), placeInFrame(place)
    {
    }
    virtual ~Presenter() = default;

    virtual bool insideFrame() const = 0;
    virtual CRect place() const { return placeInFrame; }

protected:
    // -1 names no entry, so finishList only closes the list.
    void cancel() { menu.finishList(-1); }
    // `where` in the list's own coordinates.
    void pointerDown(const CPoint& where)
    {
        // A click outside the list cancels. A click inside that hits no entry (indexAt below zero)
        // leaves the list open.
        if (!list.bounds().pointInside(where)) {
            cancel();
            return;
        }
        const int32_t index = list.indexAt(where);
        if (index >= 0)
            menu.finishList(index);
    }
    // Answers whether the list must be drawn again.
    bool pointerMoved(const CPoint& where)
    {
        // Moves outside the list leave the highlight as it was.
        return list.bounds().pointInside(where) && list.setHighlighted(list.indexAt(where));
    }
    // Answers whether the key was used; `redraw` tells that the list changed.
    bool keyDown(const VstKeyCode& keyCode, bool& redraw)
    {
        switch (list.key(keyCode)) {
        case MenuList::KeyAction::moved:
            redraw = true;
            return true;
        case MenuList::KeyAction::choose:
            menu.finishList(list.highlighted());
            return true;
        case MenuList::KeyAction::cancel:
            menu.finishList(-1);
            return true;
        case MenuList::KeyAction::none:
            break;
        }
        return false;
    }

    COptionMenu& menu;
    MenuList list;
    CRect placeInFrame;
};

namespace {

// The list drawn inside the frame: a view over the whole frame, above every
// other, so a click anywhere else in the editor reaches it and closes the
// list. It holds the focus (and the keys) while the list is open.
class MenuOverlay : public CView {
public:
    class Target {
    public:
        virtual ~Target() = default;
        virtual void drawList(CDrawContext& context) = 0;
        virtual void down(const CPoint& where) = 0;
        virtual void moved(const CPoint& where) = 0;
        virtual bool key(VstKeyCode& keyCode) = 0;
        virtual void focusLost() = 0;
    };

    MenuOverlay(const CRect& area, Target& listTarget) : CView(area), target(&listTarget) {}
    // After detach the overlay forwards nothing, so events arriving while the presenter is being
    // destroyed can't reach it.
    void detach() { target = nullptr; }

    void draw(CDrawContext* context) override
    {
        if (target != nullptr)
            target->drawList(*context);
        setDirty(false);
    }
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState&) override
    {
        if (target != nullptr)
            target->down(where);
        // Every click is consumed. The overlay covers the frame, so clicks beside the list land
        // here too and cancel it.
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState&) override
    {
        if (target != nullptr)
            target->moved(where);
        return kMouseEventHandled;
    }
    int32_t onKeyDown(VstKeyCode& keyCode) override
    {
        return target != nullptr && target->key(keyCode) ? 1 : -1;
    }
    void looseFocus() override
    {
        if (target != nullptr)
            target->focusLost();
    }

private:
    Target* target;
};

class FramePresenter final : public COptionMenu::Presenter, private MenuOverlay::Target {
public:
    FramePresenter(COptionMenu& owner, MenuList menuList, const CRect& place, CFrame& listFrame)
        : Presenter(owner, std::move(menuList), place), frame(listFrame)
    {
        // Sizing the overlay to the frame's view lets it catch every click in the editor.
        overlay = new MenuOverlay(frame.getViewSize(), *this);
        // The extra reference keeps the overlay valid until forget in the destructor, even after
        // removeView releases the frame's reference.
        overlay->remember();  // ours, beside the frame's
        frame.addView(overlay);
        // Only the list's area needs drawing, not the whole overlay.
        overlay->setDirty(false);
        frame.invalidRect(placeInFrame);
        // Taking the focus routes keys to the list, and losing it later cancels the list.
        frame.setFocusView(overlay);
        // The result is kept so the destructor returns the keyboard only if it was taken.
        keyboardTaken = frame.takeKeyboardFocus();
    }
    ~FramePresenter() override
    {
        // Detaching first matters: clearing the focus below makes the overlay lose it, which would
        // otherwise call cancel and re-enter finishList during destruction.
        overlay->detach();
        if (frame.getFocusView() == overlay)
            frame.setFocusView(nullptr);
        // The overlay may already be out of the tree, so it is removed only while it still has a
        // parent.
        if (overlay->getParentView() != nullptr)
            frame.removeView(overlay, true);
        overlay->forget();
        // The list's area is drawn again, now without the list.
        frame.invalidRect(placeInFrame);
        if (keyboardTaken)
            frame.returnKeyboardFocus();
    }

    bool insideFrame() const override { return true; }

private:
    CPoint local(const CPoint& where) const { return where - placeInFrame.getTopLeft(); }

    void drawList(CDrawContext& context) override
    {
        // The list draws at its own origin, so the context offset is shifted by the list's
        // position and restored afterwards.
        const CPoint origin = context.getOffset();
        context.setOffset(origin + placeInFrame.getTopLeft());
        list.draw(context);
        context.setOffset(origin);
    }
    void down(const CPoint& where) override { pointerDown(local(where)); }
    void moved(const CPoint& where) override
    {
        if (pointerMoved(local(where)))
            frame.invalidRect(placeInFrame);
    }
    bool key(VstKeyCode& keyCode) override
    {
        bool redraw = false;
        const bool used = keyDown(keyCode, redraw);
        if (redraw)
            frame.invalidRect(placeInFrame);
        return used;
    }
    // Someone else took the focus: the list closes unchanged.
    void focusLost() override { cancel(); }

    CFrame& frame;
    MenuOverlay* overlay;
    bool keyboardTaken = false;
};

// The list in a popup window of its own, for lists larger than the frame.
class WindowPresenter final : public COptionMenu::Presenter, private window::WindowContent {
public:
    using Presenter::Presenter;

    bool show(window::ContentWindow& editorWindow)
    {
        const CRect& area = placeInFrame;
        popup =
            editorWindow.openPopup(window::ContentRect{area.left, area.top, area.right, area.bottom}, *this);
        return popup != nullptr;
    }
    bool insideFrame() const override { return false; }
    CRect place() const override
    {
        // Answers the area the popup reports, not the one that was requested.
        const window::ContentRect shown = popup->area();
        return CRect(shown.left, shown.top, shown.right, shown.bottom);
    }

private:
    void attach(window::ContentWindow*) override {}
    std::vector<window::ContentRect> drawPending(cairo_surface_t* image, double scale) override
    {
        // stale starts true, so the first call paints the whole list; later calls paint only after
        // redraw.
        if (!stale)
            return {};
        const CRect all = list.bounds();
        drawArea(image, scale, window::ContentRect{all.left, all.top, all.right, all.bottom});
        return {window::ContentRect{all.left, all.top, all.right, all.bottom}};
    }
    void drawArea(cairo_surface_t* image, double scale, const window::ContentRect&) override
    {
        CDrawContext context(image, scale);
        list.draw(context);
        stale = false;
    }
    void redraw()
    {
        stale = true;
        const CRect all = list.bounds();
        popup->invalidate(window::ContentRect{all.left, all.top, all.right, all.bottom});
    }
    void mouseDown(const window::PointerState& pointer) override
    {
        // Pointer positions in the popup are used directly as list coordinates.
        pointerDown(CPoint(pointer.x, pointer.y));
    }
    void mouseUp(const window::PointerState&) override {}
    void mouseMoved(const window::PointerState& pointer) override
    {
        if (pointerMoved(CPoint(pointer.x, pointer.y)))
            redraw();
    }
    void mouseExited(const window::PointerState&) override {}
    void wheel(const window::PointerState&, float) override {}
    bool keyDown(qel::vst::VstKeyCode& keyCode) override
    {
        bool changed = false;
        const bool used = Presenter::keyDown(keyCode, changed);
        if (changed)
            redraw();
        return used;
    }
    bool keyUp(qel::vst::VstKeyCode&) override { return false; }
    void idle() override {}

    std::unique_ptr<window::PopupWindow> popup;
    bool stale = true;
};

// Moves `place` into `bounds` as far as it fits.
CRect keptInside(CRect place, const CRect& bounds)
{
    // Right and bottom are fixed before left and top, so a place larger than the bounds ends up
    // aligned to the top-left. Example: with bounds 0..100 wide, a 120-wide list at x 50 first
    // moves left by 70 to -20, then right by 20 to 0.
    if (place.right > bounds.right)
        place.offset(bounds.right - place.right, 0.0);
    if (place.bottom > bounds.bottom)
        place.offset(0.0, bounds.bottom - place.bottom);
    if (place.left < bounds.left)
        place.offset(bounds.left - place.left, 0.0);
    if (place.top < bounds.top)
        place.offset(0.0, bounds.top - place.top);
    return place;
}

}  // namespace

COptionMenu::COptionMenu(const CRect& area, CControlListener* menuListener, int32_t menuTag, CBitmap* bitmap,
                         CBitmap* /*backgroundWhenClicked*/, int32_t menuStyle)
    : CParamDisplay(area, bitmap, menuStyle)
{
    setListener(menuListener);
    setTag(menuTag);
    setMin(0.0f);
    // Min and max both 0 with value -1 mean no entry; addEntry raises max as entries arrive.
    setMax(0.0f);
    CParamDisplay::setValue(-1.0f);
}

// The reset runs in the body, so the presenter is destroyed while the menu's members it refers to
// still exist.
COptionMenu::~COptionMenu() { presenter.reset(); }

CMenuItem* COptionMenu::addEntry(const char* title, int32_t index)
{
    // -1 appends, and any index outside -1..count gets null. With 3 entries, index 3 also appends.
    if (index < -1 || index > getNbEntries())
        return nullptr;
    const int32_t current = getCurrentIndex();
    const auto position = index < 0 ? entries.end() : entries.begin() + index;
    CMenuItem* item = entries.insert(position, std::make_unique<CMenuItem>(title))->get();
    // Max always tracks the last index.
    setMax(static_cast<float>(getNbEntries() - 1));
    // A menu with entries always has a current one, the first to begin with.
    if (current < 0)
        CParamDisplay::setValue(0.0f);
    // The same entry stays current when one is inserted before it.
    if (current >= 0 && index >= 0 && index <= current)
        CParamDisplay::setValue(static_cast<float>(current + 1));
    // With check style, the check marks follow the current entry after the shift.
    checkCurrent();
    invalid();
    return item;
}

CMenuItem* COptionMenu::getEntry(int32_t index) const
{
    return index >= 0 && index < getNbEntries() ? entries[static_cast<std::size_t>(index)].get() : nullptr;
}

bool COptionMenu::removeEntry(int32_t index)
{
    if (getEntry(index) == nullptr)
        return false;
    // An open list holds the old titles, so it is closed first.
    closeList();
    const int32_t current = getCurrentIndex();
    entries.erase(entries.begin() + index);
    setMax(static_cast<float>(std::max(0, getNbEntries() - 1)));
    // Example: with current 3, removing entry 1 makes current 2, the same entry. With 4 entries
    // and current 3, removing entry 3 leaves current past the end, so it becomes 2. Removing the
    // current entry in any other position makes the next one current.
    if (current > index)
        CParamDisplay::setValue(static_cast<float>(current - 1));
    else if (current >= getNbEntries())
        CParamDisplay::setValue(static_cast<float>(getNbEntries() - 1));
    checkCurrent();
    invalid();
    return true;
}

bool COptionMenu::removeAllEntry()
{
    closeList();
    entries.clear();
    setMax(0.0f);
    CParamDisplay::setValue(-1.0f);
    invalid();
    return true;
}

bool COptionMenu::setCurrent(int32_t index, bool /*countSeparator*/)
{
    if (getEntry(index) == nullptr)
        return false;
    CParamDisplay::setValue(static_cast<float>(index));
    checkCurrent();
    invalid();
    return true;
}

int32_t COptionMenu::getCurrentIndex(bool /*countSeparator*/) const
{
    const float index = getValue();
    // The negated comparison also rejects NaN.
    if (entries.empty() || !(index >= 0.0f))
        return -1;
    // Rounds to the nearest index and caps at the last one: 1.6 gives 2.
    return std::min(getNbEntries() - 1, static_cast<int32_t>(index + 0.5f));
}

void COptionMenu::setValue(float newValue)
{
    if (entries.empty() || !std::isfinite(newValue))
        return;
    // Example: 1.4 rounds to 1, and 7 with a max of 3 clamps to 3.
    const auto index = static_cast<int32_t>(std::lround(std::clamp(newValue, 0.0f, getMax())));
    CParamDisplay::setValue(static_cast<float>(index));
    checkCurrent();
}

void COptionMenu::checkCurrent()
{
    // Without check style, the items' check marks are left untouched.
    if ((style & kCheckStyle) == 0)
        return;
    const int32_t current = getCurrentIndex();
    for (int32_t i = 0; i < getNbEntries(); ++i)
        entries[static_cast<std::size_t>(i)]->setChecked(i == current);
}

bool COptionMenu::openList()
{
    // Opening a list that is already open does nothing and still reports success.
    if (presenter != nullptr)
        return true;
    CFrame* frame = getFrame();
    if (frame == nullptr || entries.empty())
        return false;
    std::vector<std::string> titles;
    titles.reserve(entries.size());
    for (const auto& entry : entries)
        titles.emplace_back(entry->getTitle());
    const int32_t current = getCurrentIndex();
    MenuList list(std::move(titles), current, itemsPerColumn, (style & kCheckStyle) != 0);

    // Below the control, or with the current entry over it.
    const CRect control = getFrameRect();
    CPoint corner(control.left, control.bottom);
    if ((style & kPopupStyle) != 0 && current >= 0)
        corner = control.getTopLeft() - list.itemRect(current).getTopLeft();
    CRect place = list.bounds();
    place.offset(corner);

    const CRect frameBounds(0.0, 0.0, frame->getWidth(), frame->getHeight());
    const bool fits = place.width() <= frameBounds.width() && place.height() <= frameBounds.height();
    // Only an oversized list tries a popup window; if the popup can't open, the frame presenter is
    // used instead.
    if (!fits && frame->getWindow() != nullptr) {
        // list is passed as an lvalue and so copied, leaving it intact for the frame fallback
        // below.
        auto inWindow = std::make_unique<WindowPresenter>(*this, list, place);
        if (inWindow->show(*frame->getWindow())) {
            presenter = std::move(inWindow);
            return true;
        }
    }
    // A list below the control that would stick out at the bottom opens
    // above it when there is room there.
    if (fits && (style & kPopupStyle) == 0 && place.bottom > frameBounds.bottom &&
        control.top - place.height() >= 0.0)
        place.offset(0.0, control.top - place.height() - place.top);
    // Without a window of its own a list too large is shown clipped.
    presenter =
        std::make_unique<FramePresenter>(*this, std::move(list), keptInside(place, frameBounds), *frame);
    return true;
}

void COptionMenu::closeList()
{
    // The presenter may call back while it goes (losing the focus).
    auto closing = std::move(presenter);
    // Moving presenter out first makes it null during the destructor, so any callback into
    // closeList or finishList finds no list open.
    closing.reset();
}

void COptionMenu::finishList(int32_t index)
{
    // The list closes before anything else. A cancel (-1) or an index that is no longer valid
    // stops here, with no edit and no listener call.
    closeList();
    if (getEntry(index) == nullptr)
        return;
    lastResult = index;
    beginEdit();
    // setCurrent also updates the check marks and requests the redraw.
    setCurrent(index);
    if (listener != nullptr)
        listener->valueChanged(this);
    endEdit();
}

CRect COptionMenu::getListRect() const { return presenter != nullptr ? presenter->place() : CRect(); }

bool COptionMenu::isListInsideFrame() const { return presenter != nullptr && presenter->insideFrame(); }

void COptionMenu::draw(CDrawContext* context)
{
    if ((style & kNoDrawStyle) != 0) {
        // Invisible over the editor's background, which it draws itself.
        CControl::draw(context);
        return;
    }
    drawBackground(context);
    if ((style & kNoTextStyle) == 0) {
        const CMenuItem* current = getCurrent();
        // A menu without a current entry draws empty text.
        drawText(context, current != nullptr ? current->getTitle() : "");
    }
    setDirty(false);
}

CMouseEventResult COptionMenu::onMouseDown(CPoint&, const CButtonState& buttons)
{
    // Either the left or the right button toggles the list.
    if ((buttons & (kLButton | kRButton)) == 0)
        return kMouseEventNotHandled;
    // A click on the control while its list is open closes the list without a choice.
    if (isListOpen())
        closeList();
    else
        openList();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

int32_t COptionMenu::onKeyDown(VstKeyCode& keyCode)
{
    // Only Return, Space and Enter are used here, and only to open a closed list.
    if (!isListOpen() && (keyCode.virt == qel::vst::VKEY_RETURN || keyCode.virt == qel::vst::VKEY_SPACE ||
                          keyCode.virt == qel::vst::VKEY_ENTER))
        return openList() ? 1 : -1;
    return -1;
}

void COptionMenu::removed()
{
    // The list is closed before the control leaves the tree, so no presenter outlives its place in
    // the frame.
    closeList();
    CParamDisplay::removed();
}

bool COptionMenu::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "COptionMenu") == 0) || CParamDisplay::isTypeOf(name);
}

}  // namespace VSTGUI
