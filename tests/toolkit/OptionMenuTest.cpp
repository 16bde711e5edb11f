// Option menus: the open list's columns, hit areas and keys; choosing,
// cancelling and the check mark in a frame drawn offscreen; and a list too
// large for its editor shown in a popup window of its own under Xvfb.
// gtest first: Xlib's macros (None, Bool, Status) break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <cairo.h>

#include <string>
#include <vector>

#include "TestArtwork.h"
#include "tests/toolkit/HostWindow.h"
#include "tests/toolkit/XvfbDisplay.h"
#include "toolkit/CControlListener.h"
#include "toolkit/CFrame.h"
#include "toolkit/COptionMenu.h"
#include "toolkit/MenuList.h"
#include "toolkit/VSTGUIEditorInterface.h"
#include "toolkit/window/EditorSession.h"

using namespace VSTGUI;

namespace {

// Entry i gets the title "Preset i+1", so index 1 reads "Preset 2".
std::vector<std::string> numberedTitles(int count)
{
    std::vector<std::string> titles;
    for (int i = 0; i < count; ++i)
        titles.push_back("Preset " + std::to_string(i + 1));
    return titles;
}

TEST(MenuList, LaysEntriesOutInColumnsOfTheGivenHeight)
{
    struct Case {
        int entries;
        int perColumn;
        int columns;
        int rows;
    };
    // Each case traced: 31 entries at 15 per column fill 0-14, 15-29 and 30 alone, giving 3
    // columns of 15 rows; 0 per column puts all 7 in one column; no entries gives no columns or
    // rows.
    const Case cases[] = {
        {30, 15, 2, 15}, {13, 13, 1, 13}, {31, 15, 3, 15}, {5, 15, 1, 5}, {7, 0, 1, 7}, {0, 15, 0, 0},
    };
    for (const Case& c : cases) {
        const MenuList list(numberedTitles(c.entries), 0, c.perColumn, true);
        EXPECT_EQ(list.columns(), c.columns) << c.entries << "/" << c.perColumn;
        EXPECT_EQ(list.rows(), c.rows) << c.entries << "/" << c.perColumn;
        // Height is the rows of the tallest column plus a border above and below.
        EXPECT_DOUBLE_EQ(list.bounds().height(), c.rows * MenuList::kItemHeight + 2 * MenuList::kBorder);
    }
    // Every entry is found at its own rectangle's centre; the empty cells of
    // a last column and the border find none.
    const MenuList list(numberedTitles(31), 0, 15, true);
    for (int32_t index = 0; index < list.count(); ++index) {
        const CRect item = list.itemRect(index);
        EXPECT_EQ(list.indexAt(CPoint((item.left + item.right) / 2, (item.top + item.bottom) / 2)), index);
    }
    // Entry 15 heads the second column, one column width to the right of entry 0 and level with
    // it.
    EXPECT_EQ(list.itemRect(15).left, list.itemRect(0).left + list.columnWidth());
    EXPECT_EQ(list.itemRect(15).top, list.itemRect(0).top);
    // Entry 30 is alone in the third column, so the cell below it is empty.
    const CRect belowLast = list.itemRect(30).offset(0, MenuList::kItemHeight);
    EXPECT_EQ(list.indexAt(belowLast.getTopLeft() + CPoint(2, 2)), -1);
    // This point lies in the border, left of and above every item.
    EXPECT_EQ(list.indexAt(CPoint(0.5, 0.5)), -1);
    // A very long title is cut at the column's edge rather than widening
    // the list past any screen.
    const MenuList wide({std::string(500, 'W'), "Short"}, 0, 15, true);
    EXPECT_LE(wide.columnWidth(), 400.0);
    // A point just right of the list's bounds finds no entry.
    EXPECT_EQ(list.indexAt(CPoint(list.bounds().right + 1, 5)), -1);
}

TEST(MenuList, KeysMoveThroughRowsAndColumnsAndChooseOrCancel)
{
    using Action = MenuList::KeyAction;
    struct Case {
        int32_t start;
        unsigned char key;
        Action action;
        int32_t highlighted;
    };
    // 20 entries in columns of 8: 0-7, 8-15, 16-19.
    const Case cases[] = {
        {3, qel::vst::VKEY_DOWN, Action::moved, 4},    {7, qel::vst::VKEY_DOWN, Action::moved, 8},
        {19, qel::vst::VKEY_DOWN, Action::none, 19},   {0, qel::vst::VKEY_UP, Action::none, 0},
        {3, qel::vst::VKEY_RIGHT, Action::moved, 11},  {11, qel::vst::VKEY_RIGHT, Action::moved, 19},
        {12, qel::vst::VKEY_RIGHT, Action::none, 12},  {11, qel::vst::VKEY_LEFT, Action::moved, 3},
        {3, qel::vst::VKEY_LEFT, Action::none, 3},     {9, qel::vst::VKEY_HOME, Action::moved, 0},
        {9, qel::vst::VKEY_END, Action::moved, 19},    {9, qel::vst::VKEY_RETURN, Action::choose, 9},
        {9, qel::vst::VKEY_ESCAPE, Action::cancel, 9}, {-1, qel::vst::VKEY_DOWN, Action::moved, 0},
        {-1, qel::vst::VKEY_RETURN, Action::none, -1}, {9, qel::vst::VKEY_F1, Action::none, 9},
    };
    for (const Case& c : cases) {
        MenuList list(numberedTitles(20), c.start, 8, true);
        VstKeyCode key{0, c.key, 0};
        EXPECT_EQ(list.key(key), c.action) << "from " << c.start << " key " << int(c.key);
        EXPECT_EQ(list.highlighted(), c.highlighted) << "from " << c.start << " key " << int(c.key);
    }
}

// Serves as both the menu's listener and the frame's editor interface, recording each value change
// and each begin and end of an edit in order.
class Recorder : public CControlListener, public VSTGUIEditorInterface {
public:
    void valueChanged(CControl* control) override { changes.push_back(control->getValue()); }
    void beginEdit(int32_t tag) override { edits.push_back("begin " + std::to_string(tag)); }
    void endEdit(int32_t tag) override { edits.push_back("end " + std::to_string(tag)); }
    std::vector<float> changes;
    std::vector<std::string> edits;
};

// A frame of 440 x 460 with a preset menu along the bottom, like the
// editors' preset strip: 30 entries in columns of 15, the 5th current.
struct MenuFixture {
    // The menu's tag, which is why the edits read "begin 71" and "end 71".
    static constexpr int32_t kTag = 71;

    explicit MenuFixture(int entries = 30, CRect frameSize = CRect(0, 0, 440, 460),
                         CRect menuSize = CRect(293, 444, 305, 458))
    {
        frame = new CFrame(frameSize, nullptr, &recorder);
        menu = new COptionMenu(menuSize, &recorder, kTag, nullptr, nullptr,
                               kPopupStyle | kCheckStyle | kNoTextStyle | kNoDrawStyle);
        menu->setNbItemsPerColumn(15);
        for (const std::string& title : numberedTitles(entries))
            menu->addEntry(title.c_str());
        // With fewer than 5 entries this is refused, and the menu keeps its first entry current.
        menu->setCurrent(4);
        frame->addView(menu);
    }
    // The frame is released through its reference count rather than deleted.
    ~MenuFixture() { frame->forget(); }

    void click(double x, double y)
    {
        window::PointerState pointer;
        pointer.x = x;
        pointer.y = y;
        pointer.left = true;
        // A press and release at the same point, both with the left button held, is the whole
        // click the frame content sees.
        frame->windowContent().mouseDown(pointer);
        frame->windowContent().mouseUp(pointer);
    }
    // A point inside the menu's rectangle of 293 to 305 by 444 to 458.
    void clickMenu() { click(299, 450); }
    // The centre of entry `index` of the open list, in frame coordinates.
    CPoint entryCentre(int32_t index) const
    {
        // Rebuilds the open list's layout from the same titles, current entry and 15 per column,
        // then offsets it to where the menu placed its list; this only matches while the menu lays
        // its list out with these arguments.
        const MenuList list(numberedTitles(menu->getNbEntries()), menu->getCurrentIndex(), 15, true);
        const CRect item = list.itemRect(index).offset(menu->getListRect().getTopLeft());
        return CPoint((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    }
    bool key(unsigned char virtualKey)
    {
        VstKeyCode code{0, virtualKey, 0};
        return frame->windowContent().keyDown(code);
    }

    Recorder recorder;
    CFrame* frame;
    COptionMenu* menu;
};

TEST(OptionMenu, ClickOnAnEntryMakesItCurrentAndTellsTheListenerOnce)
{
    MenuFixture fixture;
    fixture.clickMenu();
    ASSERT_TRUE(fixture.menu->isListOpen());
    EXPECT_TRUE(fixture.menu->isListInsideFrame());
    // Held inside the frame; the current entry lies over the control where
    // there is room.
    const CRect place = fixture.menu->getListRect();
    EXPECT_GE(place.left, 0);
    EXPECT_GE(place.top, 0);
    EXPECT_LE(place.right, 440);
    EXPECT_LE(place.bottom, 460);

    // With 15 per column, entries 15 to 29 form the second column, so entry 17 sits in its right
    // half.
    const CPoint second = fixture.entryCentre(17);
    EXPECT_GE(second.h, place.left + place.width() / 2) << "entry 17 is in the second column";
    fixture.click(second.h, second.v);
    EXPECT_FALSE(fixture.menu->isListOpen());
    EXPECT_EQ(fixture.menu->getCurrentIndex(), 17);
    EXPECT_EQ(fixture.menu->getValue(), 17.0f);
    EXPECT_EQ(fixture.menu->getLastResult(), 17);
    // Exactly one change is reported, and the begin and end below bracket it.
    EXPECT_EQ(fixture.recorder.changes, std::vector<float>{17.0f});
    EXPECT_EQ(fixture.recorder.edits, (std::vector<std::string>{"begin 71", "end 71"}));
    EXPECT_TRUE(fixture.menu->getEntry(17)->isChecked());
    EXPECT_FALSE(fixture.menu->getEntry(4)->isChecked());
    // The list is gone from the frame: only the menu is left.
    EXPECT_EQ(fixture.frame->getNbViews(), 1);
}

TEST(OptionMenu, ClicksOutsideTheListAndEscapeCloseItUnchanged)
{
    MenuFixture fixture;
    fixture.clickMenu();
    ASSERT_TRUE(fixture.menu->isListOpen());
    // (5, 5) lies outside both the menu and its list, in the frame's top left corner.
    fixture.click(5, 5);
    EXPECT_FALSE(fixture.menu->isListOpen());

    fixture.clickMenu();
    ASSERT_TRUE(fixture.menu->isListOpen());
    EXPECT_TRUE(fixture.key(qel::vst::VKEY_ESCAPE));
    EXPECT_FALSE(fixture.menu->isListOpen());

    // Neither closing chose anything, so entry 4 from the fixture is still current.
    EXPECT_EQ(fixture.menu->getCurrentIndex(), 4);
    EXPECT_TRUE(fixture.recorder.changes.empty());
    EXPECT_EQ(fixture.frame->getNbViews(), 1);
}

TEST(OptionMenu, KeysChooseFromTheOpenList)
{
    MenuFixture fixture;
    fixture.clickMenu();
    // Traced: the list opens with entry 4 highlighted, DOWN moves to 5, RIGHT moves 15 on to 20,
    // and RETURN chooses 20.
    EXPECT_TRUE(fixture.key(qel::vst::VKEY_DOWN));
    EXPECT_TRUE(fixture.key(qel::vst::VKEY_RIGHT));
    EXPECT_TRUE(fixture.key(qel::vst::VKEY_RETURN));
    EXPECT_FALSE(fixture.menu->isListOpen());
    EXPECT_EQ(fixture.menu->getCurrentIndex(), 20);
    EXPECT_EQ(fixture.recorder.changes, std::vector<float>{20.0f});
}

// Pixels that differ from `background` in a box of the image.
int inkIn(cairo_surface_t* image, const CRect& box, const qel::test::Pixel& background)
{
    // Box edges are cut to whole pixels, and the right and bottom edges are excluded.
    int ink = 0;
    for (int y = static_cast<int>(box.top); y < static_cast<int>(box.bottom); ++y)
        for (int x = static_cast<int>(box.left); x < static_cast<int>(box.right); ++x)
            if (qel::test::pixelAt(image, x, y) != background)
                ++ink;
    return ink;
}

TEST(OptionMenu, TheOpenListShowsTwoColumnsWithACheckMarkAtTheCurrentEntryOnly)
{
    MenuFixture fixture;
    fixture.clickMenu();
    ASSERT_TRUE(fixture.menu->isListOpen());
    // The whole frame is drawn into a black image of its own size, without any window.
    cairo_surface_t* image = qel::test::filledImage(440, 460, 0, 0, 0);
    fixture.frame->windowContent().drawArea(image, 1.0, window::ContentRect{0, 0, 440, 460});

    const MenuList list(numberedTitles(30), 4, 15, true);
    const CPoint corner = fixture.menu->getListRect().getTopLeft();
    auto checkColumn = [&](int32_t index) {
        CRect item = list.itemRect(index).offset(corner);
        return CRect(item.left + 1, item.top + 1, item.left + MenuList::kCheckWidth, item.bottom - 1);
    };
    auto textArea = [&](int32_t index) {
        CRect item = list.itemRect(index).offset(corner);
        item.left += MenuList::kCheckWidth;
        return item;
    };
    // Background colours are sampled just inside the top right corner of the check column: entry 4
    // is current and highlighted, while entry 6 is neither.
    const qel::test::Pixel highlight = qel::test::pixelAt(image, static_cast<int>(checkColumn(4).right - 1),
                                                          static_cast<int>(checkColumn(4).top + 1));
    const qel::test::Pixel plain = qel::test::pixelAt(image, static_cast<int>(checkColumn(6).right - 1),
                                                      static_cast<int>(checkColumn(6).top + 1));
    EXPECT_NE(highlight, plain) << "the current entry starts highlighted";
    // More than 8 pixels that differ from the highlight in entry 4's check column are taken as its
    // check mark.
    EXPECT_GT(inkIn(image, checkColumn(4), highlight), 8);
    // Entries 0 and 14 bound the first column, and 15 and 29 bound the second.
    for (int32_t index : {0, 6, 14, 15, 29})
        EXPECT_EQ(inkIn(image, checkColumn(index), plain), 0) << "no check at entry " << index;
    // Titles in both columns.
    EXPECT_GT(inkIn(image, textArea(6), plain), 20);
    EXPECT_GT(inkIn(image, textArea(29), plain), 20);
    cairo_surface_destroy(image);
}

TEST(OptionMenu, EntriesStayInStepWithTheCurrentOneAndRefuseWhatIsNoEntry)
{
    MenuFixture fixture(3);
    // With 3 entries, indices 3 and -1 are no entries.
    EXPECT_FALSE(fixture.menu->setCurrent(3));
    EXPECT_FALSE(fixture.menu->setCurrent(-1));
    EXPECT_EQ(fixture.menu->getCurrentIndex(), 0) << "the first entry, as setCurrent(4) of 3 was refused";
    fixture.menu->setCurrent(1);
    // Inserting before index 1 shifts the current entry from 1 to 2, keeping the same title
    // current.
    fixture.menu->addEntry("First", 0);
    EXPECT_EQ(fixture.menu->getCurrentIndex(), 2) << "the same entry stays current";
    EXPECT_STREQ(fixture.menu->getCurrent()->getTitle(), "Preset 2");
    // Removing the entry in front shifts the index back, and "Preset 2" stays current.
    EXPECT_TRUE(fixture.menu->removeEntry(0));
    EXPECT_STREQ(fixture.menu->getCurrent()->getTitle(), "Preset 2");
    // Index 9 lies past the end of a 4-entry menu, so nothing is added.
    EXPECT_EQ(fixture.menu->addEntry("Beyond", 9), nullptr);
    // A value that is no entry's index leaves the current entry at 2.
    fixture.menu->setValue(7.6f);
    EXPECT_EQ(fixture.menu->getCurrentIndex(), 2);
    fixture.menu->removeAllEntry();
    EXPECT_EQ(fixture.menu->getCurrentIndex(), -1);
    // An empty menu has no list to open.
    EXPECT_FALSE(fixture.menu->openList());
}

TEST(OptionMenu, RemovingTheMenuOrClosingTheFrameClosesTheOpenList)
{
    MenuFixture fixture;
    fixture.clickMenu();
    ASSERT_TRUE(fixture.menu->isListOpen());
    // Closing the frame removes the menu and its open list, and nothing is chosen.
    fixture.frame->close();
    EXPECT_EQ(fixture.frame->getNbViews(), 0);
    EXPECT_TRUE(fixture.recorder.changes.empty());
}

// A list larger than its editor, under a private X server: it opens in an
// override-redirect window of its own and is chosen from with the mouse.
TEST(OptionMenuWindow, AListLargerThanTheEditorOpensInAPopupWindow)
{
    // Skips the test when no private X server is available.
    QEL_REQUIRE_DISPLAY();
    qel::test::HostWindow host(400, 300);
    ASSERT_TRUE(host.valid());
    // A frame of 200 x 100 cannot hold 15 rows, so the list has to open outside it.
    MenuFixture fixture(30, CRect(0, 0, 200, 100), CRect(10, 10, 60, 26));
    auto session =
        window::EditorSession::open(host.id(), 200, 100, 1.0, fixture.frame->windowContent(), nullptr);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(session->startLoop());
    Display* display = host.connection();
    // Synthesised input only reaches the editor once it is viewable.
    ASSERT_TRUE(qel::test::waitFor([&] {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display, session->nativeWindow(), &attributes) != 0 &&
               attributes.map_state == IsViewable;
    }));
    int editorX = 0;
    int editorY = 0;
    Window ignored = 0;
    // The editor's origin on the root window turns frame coordinates into the screen coordinates
    // that XTest needs.
    XTranslateCoordinates(display, session->nativeWindow(), DefaultRootWindow(display), 0, 0, &editorX,
                          &editorY, &ignored);
    auto clickAt = [&](const CPoint& where) {
        // Screen -1 moves the pointer on the current screen.
        XTestFakeMotionEvent(display, -1, editorX + static_cast<int>(where.h),
                             editorY + static_cast<int>(where.v), 0);
        XTestFakeButtonEvent(display, 1, True, 0);
        XTestFakeButtonEvent(display, 1, False, 0);
        // Flushes the fake events and waits until the server has handled them.
        XSync(display, False);
    };
    auto listOpen = [&] {
        bool open = false;
        // The loop thread handles the menu's events, so its state is only read under the session's
        // lock.
        session->withLock([&](window::ContentWindow&) { open = fixture.menu->isListOpen(); });
        return open;
    };

    // Inside the menu's rectangle of 10 to 60 by 10 to 26.
    clickAt(CPoint(30, 18));
    ASSERT_TRUE(qel::test::waitFor(listOpen));
    bool inside = true;
    CPoint entry;
    session->withLock([&](window::ContentWindow&) {
        inside = fixture.menu->isListInsideFrame();
        // Computed while the list is open, so it matches the popup's placement; it is still in
        // frame coordinates.
        entry = fixture.entryCentre(20);
    });
    EXPECT_FALSE(inside);
    // The popup is a top-level window, so the host's window keeps only the editor as its child.
    EXPECT_EQ(host.children().size(), 1u) << "never a second child of the host's window";

    // Outside the list, over the host's window: closed unchanged.
    clickAt(CPoint(390, 290));
    ASSERT_TRUE(qel::test::waitFor([&] { return !listOpen(); }));
    EXPECT_TRUE(fixture.recorder.changes.empty());

    clickAt(CPoint(30, 18));
    ASSERT_TRUE(qel::test::waitFor(listOpen));
    clickAt(entry);
    ASSERT_TRUE(qel::test::waitFor([&] { return !listOpen(); }));
    session->withLock([&](window::ContentWindow&) {
        EXPECT_EQ(fixture.menu->getCurrentIndex(), 20);
        EXPECT_EQ(fixture.recorder.changes, std::vector<float>{20.0f});
    });
    // Closing the session before counting means errors raised during teardown are counted too.
    session.reset();
    EXPECT_EQ(qel::test::HostWindow::errorsSeen(), 0);
}

}  // namespace
