/*
 * Tests the toolkit's view tree: hit testing, adding and removing views with reference counts,
 * closing the frame, routing pointer, wheel and key events through the frame's windowContent,
 * focus, edits reaching the editor, control values, and redrawing only dirty areas. Tree builds
 * one fixed layout. Every Probe appends to the same log vector, so a test can compare the exact
 * order of events, focus changes and deletions across views. takeLog clears the log, so each check
 * sees only what happened since the last one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestArtwork.h"
#include "toolkit/CControl.h"
#include "toolkit/CControlListener.h"
#include "toolkit/CDrawContext.h"
#include "toolkit/CFrame.h"
#include "toolkit/VSTGUIEditorInterface.h"

using namespace VSTGUI;
using qel::test::Pixel;
using qel::test::pixelAt;

namespace {

// A control painted in one colour per value (value 0 dark grey, 1 white),
// logging every event it gets as "<name>:<event> x,y".
class Probe : public CControl {
public:
    // The probe keeps a reference to eventLog, so the log must outlive it. answerToDown lets a
    // test choose what onMouseDown returns.
    Probe(const CRect& rect, std::vector<std::string>& eventLog, std::string probeName,
          CMouseEventResult answerToDown = kMouseEventHandled)
        : CControl(rect, nullptr, 0, nullptr), log(eventLog), name(std::move(probeName)),
          downResult(answerToDown)
    {
    }
    // Logging the deletion lets tests see whether a view was released, and how many times.
    ~Probe() override { log.push_back(name + ":deleted"); }

    void draw(CDrawContext* context) override
    {
        // Value 0 gives grey 40 and value 1 gives 40 + 215 = 255, which the drawing tests read
        // back as pixels.
        const auto level = static_cast<uint8_t>(40 + getValue() * 215);
        context->setFillColor(MakeCColor(level, level, level));
        context->fillRect(size);
        // draws lets a test tell whether this view was painted again. Clearing dirty afterwards
        // marks the current value as shown.
        ++draws;
        setDirty(false);
    }
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override
    {
        record("down", where, buttons);
        return downResult;
    }
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override
    {
        record("up", where, buttons);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override
    {
        record("moved", where, buttons);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons) override
    {
        record("entered", where, buttons);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override
    {
        record("exited", where, buttons);
        return kMouseEventHandled;
    }
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override
    {
        CPoint at = where;
        // The distance is truncated to int, so a wheel distance of 2.0f is logged as "wheel 2".
        record("wheel " + std::to_string(static_cast<int>(distance)), at, buttons);
        return true;
    }
    int32_t onKeyDown(VstKeyCode& key) override
    {
        log.push_back(name + ":key " + std::to_string(key.virt));
        // Returning -1 for a key it does not use lets the frame offer that key to the view under
        // the mouse; the key test shows b then receiving it.
        return key.virt == usedKey ? 1 : -1;
    }
    void takeFocus() override { log.push_back(name + ":takeFocus"); }
    void looseFocus() override { log.push_back(name + ":looseFocus"); }

    int draws = 0;
    unsigned char usedKey = 0;

private:
    void record(const std::string& event, const CPoint& where, const CButtonState& buttons)
    {
        // Coordinates are truncated to int and are in whatever coordinates the frame passed in,
        // which the event tests show are the parent's.
        std::string entry = name + ":" + event + " " + std::to_string(static_cast<int>(where.h)) + "," +
                            std::to_string(static_cast<int>(where.v));
        if (buttons.isDoubleClick())
            entry += " double";
        log.push_back(entry);
    }

    std::vector<std::string>& log;
    std::string name;
    CMouseEventResult downResult;
};

// Records each beginEdit and endEdit with its tag, and lets a test change the knob mode that the
// frame reports.
class Editor : public VSTGUIEditorInterface {
public:
    int32_t getKnobMode() const override { return knobMode; }
    void beginEdit(int32_t index) override { edits.push_back("begin " + std::to_string(index)); }
    void endEdit(int32_t index) override { edits.push_back("end " + std::to_string(index)); }
    int32_t knobMode = kLinearMode;
    std::vector<std::string> edits;
};

// A frame of 100 x 60: probe "a" at (10,10)-(40,40); a container at
// (50,0)-(100,60) holding probe "b" at its (10,10)-(30,30) and probe "c"
// overlapping b, added later, at its (20,20)-(40,40).
struct Tree {
    Tree()
    {
        frame = new CFrame(CRect(0, 0, 100, 60), nullptr, &editor);
        a = new Probe(CRect(10, 10, 40, 40), log, "a");
        frame->addView(a);
        container = new CViewContainer(CRect(50, 0, 100, 60));
        b = new Probe(CRect(10, 10, 30, 30), log, "b");
        c = new Probe(CRect(20, 20, 40, 40), log, "c");
        container->addView(b);
        container->addView(c);
        // The container is added after its children, so they receive the frame only at this point.
        frame->addView(container);
    }
    // Releasing the frame ends the tree. This runs before the members are destroyed, so the
    // probes' "deleted" entries still land in a living log.
    ~Tree() { frame->forget(); }

    // The member pointer picks which windowContent handler receives a PointerState built from
    // window coordinates. The left button defaults to pressed.
    void mouse(void (window::WindowContent::*event)(const window::PointerState&), double x, double y,
               bool left = true, bool doubleClick = false)
    {
        window::PointerState pointer;
        pointer.x = x;
        pointer.y = y;
        pointer.left = left;
        pointer.doubleClick = doubleClick;
        (frame->windowContent().*event)(pointer);
    }
    // exchange hands back the entries collected so far and leaves the log empty.
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    Editor editor;
    CFrame* frame;
    CViewContainer* container;
    Probe* a;
    Probe* b;
    Probe* c;
};

using Log = std::vector<std::string>;
using WC = window::WindowContent;

}  // namespace

TEST(ViewTree, LaterChildrenLieAboveEarlierOnesAndDeepSearchFindsInnerViews)
{
    Tree tree;
    struct Case {
        CPoint where;
        CView* shallow;
        CView* deep;
    };
    // With the container at x 50, b lies at (60,10)-(80,30) and c at (70,20)-(90,40) in frame
    // coordinates. (75,25) lies in both, (85,35) only in c, and (55,5) only in the container.
    const Case cases[] = {
        {{15, 15}, tree.a, tree.a},         {{65, 15}, tree.container, tree.b},
        {{75, 25}, tree.container, tree.c},  // b and c overlap: c was added later
        {{85, 35}, tree.container, tree.c}, {{55, 5}, tree.container, tree.container},
        {{5, 5}, nullptr, nullptr},         {{100, 30}, nullptr, nullptr},  // right edges lie outside
    };
    for (const Case& c : cases) {
        // A shallow search stops at the frame's direct child; a deep search descends to the
        // innermost view.
        EXPECT_EQ(tree.frame->getViewAt(c.where), c.shallow) << c.where.h << "," << c.where.v;
        EXPECT_EQ(tree.frame->getViewAt(c.where, true), c.deep) << c.where.h << "," << c.where.v;
    }
    tree.c->setVisible(false);
    // A hidden view is skipped by the deep search, so the point falls through to b beneath it.
    EXPECT_EQ(tree.frame->getViewAt(CPoint(75, 25), true), tree.b);
    // The frame rectangle adds the container's offset of 50: (20,20,40,40) becomes (70,20,90,40).
    EXPECT_EQ(tree.c->getFrameRect(), CRect(70, 20, 90, 40));
}

TEST(ViewTree, RemovingWithReleaseDeletesAndWithoutReleaseHandsTheViewBack)
{
    Tree tree;
    // Removing without release only detaches the view, so no deletion is logged.
    EXPECT_TRUE(tree.container->removeView(tree.b, false));
    EXPECT_EQ(tree.takeLog(), Log{});
    EXPECT_EQ(tree.b->getParentView(), nullptr);
    EXPECT_EQ(tree.b->getFrame(), nullptr);
    EXPECT_FALSE(tree.container->removeView(tree.b)) << "no longer a child";

    // Detached views can be added elsewhere and come back with the frame.
    EXPECT_TRUE(tree.frame->addView(tree.b));
    EXPECT_EQ(tree.b->getFrame(), tree.frame);
    EXPECT_FALSE(tree.container->addView(tree.b)) << "a view has one parent";

    // Removing with release drops the container's reference, and c is deleted immediately.
    EXPECT_TRUE(tree.container->removeView(tree.c, true));
    EXPECT_EQ(tree.takeLog(), Log{"c:deleted"});

    // A detached container keeps its children and drops its frame.
    auto* page = new CViewContainer(CRect(0, 0, 50, 50));
    auto* d = new Probe(CRect(0, 0, 5, 5), tree.log, "d");
    page->addView(d);
    tree.frame->addView(page);
    EXPECT_EQ(d->getFrame(), tree.frame);
    // Detaching the container clears the frame of its child d as well, yet d stays alive inside
    // it.
    tree.frame->removeView(page, false);
    EXPECT_EQ(d->getFrame(), nullptr);
    EXPECT_EQ(tree.takeLog(), Log{});
    // page held the last reference to d, so releasing page deletes d.
    page->forget();
    EXPECT_EQ(tree.takeLog(), Log{"d:deleted"});
}

TEST(ViewTree, ClosingTheFrameReleasesEveryViewOnce)
{
    std::vector<std::string> log;
    {
        Tree tree;
        // The extra reference keeps b alive after close has released the frame's own.
        tree.b->remember();  // someone else keeps b
        tree.frame->close();
        log = tree.takeLog();
        EXPECT_EQ(tree.frame->getNbViews(), 0);
        tree.b->forget();
        // Only b's deletion is logged by this forget; at(0) takes that single entry.
        log.push_back(tree.takeLog().at(0));
    }
    // Deletion order is not part of the rule being tested, so the log is sorted before comparing.
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (Log{"a:deleted", "b:deleted", "c:deleted"}));
}

TEST(FrameEvents, MovesAndTheMouseUpGoToTheViewTheMouseWentDownOnInItsParentsCoordinates)
{
    Tree tree;
    // (65,15) lies on b, which receives the click in its parent's coordinates as 15,15.
    tree.mouse(&WC::mouseDown, 65, 15);
    tree.mouse(&WC::mouseMoved, 20, 50);  // far outside b
    tree.mouse(&WC::mouseUp, 21, 51, false);
    tree.mouse(&WC::mouseMoved, 22, 32, false);
    // The drag stays with b even far outside it, and its points are shifted by the container's 50:
    // 20 becomes -30. After the release, a plain move reaches a, in frame coordinates.
    EXPECT_EQ(tree.takeLog(),
              (Log{"b:down 15,15", "b:moved -30,50", "b:up -29,51", "a:entered 22,32", "a:moved 22,32"}));
}

TEST(FrameEvents, AViewThatWantsNoMoreEventsAfterTheMouseDownGetsNone)
{
    std::vector<std::string> log;
    auto* frame = new CFrame(CRect(0, 0, 50, 50), nullptr, nullptr);
    // The probe answers the mouse down by declining moved and up events.
    frame->addView(
        new Probe(CRect(0, 0, 50, 50), log, "p", kMouseDownEventHandledButDontNeedMovedOrUpEvents));
    window::PointerState pointer;
    pointer.x = 5;
    pointer.y = 6;
    pointer.left = true;
    pointer.doubleClick = true;
    frame->windowContent().mouseDown(pointer);
    frame->windowContent().mouseUp(pointer);
    // The up event is never delivered. The double-click flag travels with the down event.
    EXPECT_EQ(log, (Log{"p:down 5,6 double"}));
    frame->forget();
}

TEST(FrameEvents, HoverEntersAndExitsViewsAndTheMousePositionIsKept)
{
    Tree tree;
    // With no button held, hovering sends entered before moved.
    tree.mouse(&WC::mouseMoved, 15, 15, false);
    tree.mouse(&WC::mouseMoved, 65, 15, false);
    CPoint where;
    tree.frame->getCurrentMouseLocation(where);
    EXPECT_EQ(where, CPoint(65, 15));
    EXPECT_EQ(tree.frame->getViewUnderMouse(), tree.b);
    tree.mouse(&WC::mouseExited, 120, 15, false);
    EXPECT_EQ(tree.frame->getViewUnderMouse(), nullptr) << "the mouse left the window";
    // Moving from a to b logs a's exit at the frame point before b's entry at its container point
    // 15,15. Leaving the window exits b at 120 - 50 = 70.
    EXPECT_EQ(tree.takeLog(), (Log{"a:entered 15,15", "a:moved 15,15", "a:exited 65,15", "b:entered 15,15",
                                   "b:moved 15,15", "b:exited 70,15"}));
}

TEST(FrameEvents, TheWheelGoesToTheTopmostViewUnderTheMouse)
{
    Tree tree;
    window::PointerState pointer;
    pointer.x = 75;
    pointer.y = 25;
    // (75,25) lies where b and c overlap, and the topmost view, c, gets the wheel at its container
    // point 25,25. The second wheel at (2,25) hits no view and is dropped.
    tree.frame->windowContent().wheel(pointer, 2.0f);
    pointer.x = 2;
    tree.frame->windowContent().wheel(pointer, 1.0f);
    EXPECT_EQ(tree.takeLog(), (Log{"c:wheel 2 25,25"}));
}

TEST(FrameEvents, KeysGoToTheFocusViewThenToTheViewUnderTheMouseAndAnswerWhetherUsed)
{
    Tree tree;
    tree.a->usedKey = qel::vst::VKEY_UP;
    tree.b->usedKey = qel::vst::VKEY_DOWN;
    VstKeyCode up{0, qel::vst::VKEY_UP, 0};
    VstKeyCode down{0, qel::vst::VKEY_DOWN, 0};

    // With no focus view and the mouse over no view, keyDown reports the key as unused.
    EXPECT_FALSE(tree.frame->windowContent().keyDown(up)) << "no focus, mouse outside";
    tree.frame->setFocusView(tree.a);
    tree.mouse(&WC::mouseMoved, 65, 15, false);
    // Discards the focus and hover entries so the comparison below holds only key events.
    tree.takeLog();
    EXPECT_TRUE(tree.frame->windowContent().keyDown(up));
    EXPECT_TRUE(tree.frame->windowContent().keyDown(down));
    // a uses UP, so b never sees it. a declines DOWN, which then goes to b, the view under the
    // mouse, and b uses it.
    EXPECT_EQ(tree.takeLog(), (Log{"a:key " + std::to_string(qel::vst::VKEY_UP),
                                   "a:key " + std::to_string(qel::vst::VKEY_DOWN),
                                   "b:key " + std::to_string(qel::vst::VKEY_DOWN)}));
}

TEST(FrameEvents, FocusMovesWithTakeAndLooseAndAClickElsewhereOrRemovalEndsIt)
{
    Tree tree;
    tree.frame->setFocusView(tree.a);
    // Setting the focus to the view that already has it logs nothing further.
    tree.frame->setFocusView(tree.a);
    tree.frame->setFocusView(tree.b);
    EXPECT_EQ(tree.takeLog(), (Log{"a:takeFocus", "a:looseFocus", "b:takeFocus"}));

    tree.mouse(&WC::mouseDown, 65, 15);  // on the focus view: it keeps the focus
    tree.mouse(&WC::mouseUp, 65, 15, false);
    EXPECT_EQ(tree.frame->getFocusView(), tree.b);
    tree.takeLog();
    tree.mouse(&WC::mouseDown, 15, 15);
    // A click on another view takes the focus away before that view gets the down event, and the
    // clicked view does not gain focus.
    EXPECT_EQ(tree.takeLog(), (Log{"b:looseFocus", "a:down 15,15"}));
    EXPECT_EQ(tree.frame->getFocusView(), nullptr);
    tree.mouse(&WC::mouseUp, 15, 15, false);

    tree.frame->setFocusView(tree.c);
    // Removing the container that holds the focused c clears the focus.
    tree.frame->removeView(tree.container, false);
    EXPECT_EQ(tree.frame->getFocusView(), nullptr);
    // Adding the container back lets ~Tree release it with the frame, because it was removed
    // without release.
    tree.frame->addView(tree.container);
    tree.takeLog();
}

TEST(FrameEvents, EditsAndTheKnobModeReachTheEditor)
{
    Tree tree;
    tree.a->setTag(7);
    tree.a->beginEdit();
    EXPECT_TRUE(tree.a->isEditing());
    tree.a->endEdit();
    EXPECT_FALSE(tree.a->isEditing());
    // The editor receives the control's tag, 7, for both begin and end.
    EXPECT_EQ(tree.editor.edits, (Log{"begin 7", "end 7"}));
    EXPECT_EQ(tree.frame->getKnobMode(), kLinearMode);
    tree.editor.knobMode = kCircularMode;
    // The frame asks the editor on every call, so a change to the editor shows at once.
    EXPECT_EQ(tree.frame->getKnobMode(), kCircularMode);

    // Without a frame an edit is only counted.
    auto* loose = new CControl(CRect(0, 0, 1, 1), nullptr, 3);
    loose->beginEdit();
    loose->endEdit();
    loose->forget();
    // Still two entries: the frameless control's edits never reached the editor.
    EXPECT_EQ(tree.editor.edits.size(), 2u);
}

TEST(Control, ValuesBounceIntoRangeAndAChangedValueMakesTheControlDirty)
{
    auto* control = new CControl(CRect(0, 0, 10, 10));
    control->setMin(-1.0f);
    control->setMax(2.0f);
    struct Case {
        float set, bounced;
    };
    // Bouncing clamps the value to [min, max]: 3 becomes 2, -5 becomes -1, and 0.25 is left
    // unchanged.
    for (const Case& c : {Case{3.0f, 2.0f}, Case{-5.0f, -1.0f}, Case{0.25f, 0.25f}}) {
        control->setValue(c.set);
        control->bounceValue();
        EXPECT_EQ(control->getValue(), c.bounced);
    }
    control->setDirty(false);
    EXPECT_FALSE(control->isDirty());
    EXPECT_EQ(control->getOldValue(), 0.25f);
    control->setValue(0.5f);
    // Dirty is judged against the old value, 0.25: 0.5 differs from it, while setting 0.25 again
    // matches it.
    EXPECT_TRUE(control->isDirty());
    control->setValue(0.25f);
    EXPECT_FALSE(control->isDirty()) << "back at the value drawn";
    control->setValue(0.75f);
    control->invalid();
    EXPECT_FALSE(control->isDirty()) << "invalidated: the new value counts as shown";
    // After invalid the control no longer counts as dirty but still needs a redraw.
    EXPECT_TRUE(control->needsRedraw());
    control->forget();
}

TEST(FrameDrawing, OnlyTheAreasOfDirtyViewsAreDrawnAgain)
{
    Tree tree;
    cairo_surface_t* image = qel::test::filledImage(100, 60, 0, 0, 0);
    const auto first = tree.frame->drawPending(image, 1.0);
    ASSERT_EQ(first.size(), 1u);
    // The first draw covers the whole frame as one area. Pixel (20,20) lies in a, whose value is
    // 0, so it is grey 40.
    EXPECT_EQ(first[0], CRect(0, 0, 100, 60));
    EXPECT_EQ(pixelAt(image, 20, 20), (Pixel{40, 40, 40, 255}));
    EXPECT_TRUE(tree.frame->drawPending(image, 1.0).empty()) << "nothing changed";

    // Mark the image where a and c are, then change b's value (as the
    // engine would, from another thread): only b's area is drawn, so the
    // mark on a stays while the part of c that overlaps b is drawn over.
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 20, 20, 2, 2);
    cairo_rectangle(cr, 75, 25, 2, 2);
    cairo_fill(cr);
    cairo_destroy(cr);
    const int drawsOfA = tree.a->draws;
    tree.b->setValue(1.0f);
    // idle turns b's changed value into a pending area, which is b's frame rectangle
    // (60,10)-(80,30).
    tree.frame->idle();
    const auto second = tree.frame->drawPending(image, 1.0);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0], CRect(60, 10, 80, 30));
    EXPECT_EQ(tree.a->draws, drawsOfA);
    EXPECT_EQ(pixelAt(image, 20, 20), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(image, 65, 15), (Pixel{255, 255, 255, 255}));
    // (75,25) lies where c overlaps b, so c, whose value is 0, is painted over b's white.
    EXPECT_EQ(pixelAt(image, 75, 25), (Pixel{40, 40, 40, 255})) << "c lies above b and is drawn again there";
    EXPECT_FALSE(tree.b->isDirty());

    // At scale 2 the same area covers twice the pixels.
    cairo_surface_t* large = qel::test::filledImage(200, 120, 0, 0, 0);
    tree.frame->drawArea(large, 2.0, CRect(0, 0, 100, 60));
    // At scale 2, b's area spans pixels 120-160 by 20-60, so (121,21) is white and (119,19), just
    // outside it, reads black.
    EXPECT_EQ(pixelAt(large, 121, 21), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(large, 119, 19), (Pixel{0, 0, 0, 255}));
    cairo_surface_destroy(large);
    cairo_surface_destroy(image);
}

TEST(FrameDrawing, HidingOrRemovingAViewDrawsWhatLiesBehindIt)
{
    Tree tree;
    tree.frame->setBackgroundColor(MakeCColor(0, 0, 80));
    cairo_surface_t* image = qel::test::filledImage(100, 60, 0, 0, 0);
    tree.frame->drawPending(image, 1.0);
    tree.a->setVisible(false);
    // Hiding a returns exactly a's rectangle as the pending area, and the frame's background shows
    // through there.
    EXPECT_EQ(tree.frame->drawPending(image, 1.0), (std::vector<CRect>{CRect(10, 10, 40, 40)}));
    EXPECT_EQ(pixelAt(image, 20, 20), (Pixel{0, 0, 80, 255}));
    tree.container->removeView(tree.c);
    tree.frame->drawPending(image, 1.0);
    // (85,35) lies only in c, so after c is removed that point shows the background.
    EXPECT_EQ(pixelAt(image, 85, 35), (Pixel{0, 0, 80, 255}));

    // Invalidating a container or the frame draws all of its area again.
    tree.container->invalid();
    EXPECT_EQ(tree.frame->drawPending(image, 1.0), (std::vector<CRect>{CRect(50, 0, 100, 60)}));
    tree.frame->invalid();
    EXPECT_EQ(tree.frame->drawPending(image, 1.0), (std::vector<CRect>{CRect(0, 0, 100, 60)}));
    // Nothing changed since the previous draw, so no area is pending.
    EXPECT_TRUE(tree.frame->drawPending(image, 1.0).empty());
    cairo_surface_destroy(image);
}
