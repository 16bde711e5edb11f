// Both Ambermill editors seen from a host: each built plug-in loaded with
// dlopen, its editor opened in a parent window of the test's own on a
// private X server, driven with synthesised X input, and what the host hears
// recorded from its callback. The first edition's editor is Ambermill2's
// with its own tags, without the " FAT " button and over its own panel: the
// cases both share run for both.
#include "tests/integration/EditorWindowFixture.h"

#include <atomic>
#include <string>

namespace qel::integration {
namespace {

// Where a control shows which part of which bitmap.
struct ShownFrame {
    const char* control;
    int32_t tag;  // set to `value` first; -1 leaves the control as it opened
    float value;
    int resourceNumber;
    int left, top, width, height;  // the control's rectangle on the page
    int sourceX, sourceY;          // the frame's corner in the bitmap
};

// What tells the two editions' editors apart, as a host sees them.
struct EditorProduct {
    const char* name;
    const char* library;
    const char* images;  // the generated bitmaps the library embeds
    int width, height;
    int processBitmap;
    // Tags of Ambermill2's parameters 25, 27, 30, 47 and 48 and of the
    // combined channel mode; 0 to 22 are the same in both.
    int32_t meterScale, longTag, linkedRight, overIndication, knobMode, channelMode;
    int32_t leftLamp;  // an editor-only tag: setting it resets both lamps
    // The place of Ambermill2's " FAT " button (248, 398, 38 x 40).
    ShownFrame fatPlace;
};

const EditorProduct kAmbermill2{"Ambermill2",
                                QEL_AMBERMILL2_LIBRARY,
                                QEL_AMBERMILL2_IMAGES,
                                450,
                                460,
                                19014,
                                25,
                                27,
                                30,
                                47,
                                48,
                                57,
                                54,
                                {"fat button off", 26, 0.0f, 19034, 248, 398, 38, 40, 0, 0}};
const EditorProduct kFirstEdition{
    "FirstEdition",
    QEL_AMBERMILL_LIBRARY,
    QEL_AMBERMILL_IMAGES,
    450,
    459,
    19114,
    35,
    32,
    36,
    53,
    54,
    65,
    62,
    // No button: the panel itself.
    {"panel where Ambermill2 has FAT", -1, 0.0f, 19100, 248, 398, 38, 40, 248, 398}};

// Each case of both products.
class AmbermillEditorWindow : public EditorWindowFixture,
                              public ::testing::WithParamInterface<const EditorProduct*> {
protected:
    AmbermillEditorWindow() : EditorWindowFixture(GetParam()->library, GetParam()->width, GetParam()->height)
    {
    }
    void SetUp() override
    {
        EditorWindowFixture::SetUp();
        // The host's window is made the size the editor asks for.
        vst::ERect* rect = nullptr;
        dispatch(vst::effEditGetRect, &rect);
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->right - rect->left, product().width);
        EXPECT_EQ(rect->bottom - rect->top, product().height);
    }
    const EditorProduct& product() const { return *GetParam(); }

    // The control's rectangle on the screen shows exactly the pixels of
    // the bitmap's frame, where the bitmap covers them fully.
    void expectShows(const ShownFrame& shown)
    {
        SCOPED_TRACE(shown.control);
        // The bitmap as the artwork generator wrote it for the library.
        const std::string file =
            std::string(product().images) + "/" + std::to_string(shown.resourceNumber) + "@1x.png";
        Surface bitmap(cairo_image_surface_create_from_png(file.c_str()), cairo_surface_destroy);
        ASSERT_EQ(cairo_surface_status(bitmap.get()), CAIRO_STATUS_SUCCESS) << file;
        const cairo_format_t format = cairo_image_surface_get_format(bitmap.get());
        ASSERT_TRUE(format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24) << format;
        ASSERT_LE(shown.sourceX + shown.width, cairo_image_surface_get_width(bitmap.get()));
        ASSERT_LE(shown.sourceY + shown.height, cairo_image_surface_get_height(bitmap.get()));
        if (shown.tag >= 0)
            effect->setParameter(effect, shown.tag, shown.value);
        dispatch(vst::effEditIdle);
        int opaque = 0, differing = 0;
        const bool matches = test::waitFor([&] {
            differing = differingPixels(display, editorWindow, bitmap.get(), shown.sourceX, shown.sourceY,
                                        shown.left, shown.top, shown.width, shown.height, opaque);
            return differing == 0;
        });
        EXPECT_TRUE(matches) << differing << " of " << opaque << " pixels differ";
        EXPECT_GT(opaque, shown.width * shown.height / 2);
    }
};

void PrintTo(const EditorProduct* product, std::ostream* out) { *out << product->name; }

INSTANTIATE_TEST_SUITE_P(Editions, AmbermillEditorWindow, ::testing::Values(&kAmbermill2, &kFirstEdition),
                         [](const ::testing::TestParamInfo<const EditorProduct*>& edition) {
                             return std::string(edition.param->name);
                         });

// Cases whose code paths both editions share without a difference of data:
// Ambermill2's only.
class Ambermill2EditorWindow : public EditorWindowFixture {
protected:
    Ambermill2EditorWindow() : EditorWindowFixture(kAmbermill2.library, kAmbermill2.width, kAmbermill2.height)
    {
    }
};

constexpr int32_t kDrive = 4;

TEST_P(AmbermillEditorWindow, DriveDragIsOneRecordedEditAndTypedValueIsNot)
{
    // A drag up the drive knob in linear knob mode (a per-user setting an
    // earlier test may have changed) raises it.
    effect->setParameter(effect, product().knobMode, 1.0f);
    dispatch(vst::effEditIdle);
    const float before = parameter(kDrive);
    XTestFakeMotionEvent(display, -1, 178, 240, 0);
    press(display, 1, true);
    for (int y = 235; y >= 180; y -= 5)
        XTestFakeMotionEvent(display, -1, 190, y, 0);
    press(display, 1, false);
    ASSERT_TRUE(test::waitFor([&] { return parameter(kDrive) > before + 0.01f; })) << parameter(kDrive);
    std::vector<HostCall> seen;
    ASSERT_TRUE(test::waitFor([&] {
        for (const HostCall& call : callsAfterIdle())
            seen.push_back(call);
        return !indicesOf(seen, vst::audioMasterEndEdit).empty();
    }));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().opcode, vst::audioMasterBeginEdit);
    EXPECT_EQ(seen.front().index, kDrive);
    EXPECT_EQ(seen.back().opcode, vst::audioMasterEndEdit);
    EXPECT_EQ(seen.back().index, kDrive);
    const std::vector<int32_t> automated = indicesOf(seen, vst::audioMasterAutomate);
    ASSERT_FALSE(automated.empty());
    for (int32_t index : automated)
        EXPECT_EQ(index, kDrive);

    // Double-click, type 3.5, Return: the table's inverse at fine tune 100 %.
    XTestFakeMotionEvent(display, -1, 178, 208, 0);
    ASSERT_TRUE(openValueEntry(display, editorWindow));
    for (KeySym symbol : {XK_3, XK_period, XK_5})
        tap(display, symbol);
    // The knob's own clicks are behind us; the typed value is not recorded.
    callsAfterIdle();
    tap(display, XK_Return);
    ASSERT_TRUE(test::waitFor([&] { return std::abs(parameter(kDrive) - (3.5f + 24.0f) / 48.0f) < 1e-5f; }))
        << parameter(kDrive);
    EXPECT_TRUE(indicesOf(callsAfterIdle(), vst::audioMasterAutomate).empty());
}

TEST_P(AmbermillEditorWindow, LogoShowsSettingsAndNamePlateBringsMainBack)
{
    // The drive knob's place looks different on the settings page.
    const unsigned long mainPixel = settledPixelOf(display, editorWindow, 178, 208);
    click(display, 150, 412);
    ASSERT_TRUE(test::waitFor([&] { return windowPixel(display, editorWindow, 178, 208) != mainPixel; }));
    // The name plate at the top of the settings page.
    click(display, 220, 80);
    ASSERT_TRUE(test::waitFor([&] { return windowPixel(display, editorWindow, 178, 208) == mainPixel; }))
        << std::hex << windowPixel(display, editorWindow, 178, 208) << " " << mainPixel;
}

TEST_P(AmbermillEditorWindow, StereoButtonRecordsTheTwoParametersItDrives)
{
    click(display, 340, 400);
    std::vector<HostCall> seen;
    ASSERT_TRUE(test::waitFor([&] {
        for (const HostCall& call : callsAfterIdle())
            seen.push_back(call);
        return indicesOf(seen, vst::audioMasterEndEdit).size() >= 2;
    }));
    const std::vector<int32_t> driven{2, product().linkedRight};
    EXPECT_EQ(indicesOf(seen, vst::audioMasterBeginEdit), driven);
    EXPECT_EQ(indicesOf(seen, vst::audioMasterAutomate), driven);
    EXPECT_EQ(indicesOf(seen, vst::audioMasterEndEdit), driven);
}

TEST_P(AmbermillEditorWindow, StereoButtonZonesChooseItsFourModes)
{
    struct Zone {
        int x, y;
        float value;
    };
    // The button covers 326..377 x 388..436: up, left, right and down. The
    // link button, made later, lies over its right edge from x = 371.
    const Zone zones[] = {
        {351, 392, 0.0f}, {330, 412, 1.0f / 3.0f}, {367, 412, 2.0f / 3.0f}, {351, 432, 1.0f}};
    for (const Zone& zone : zones) {
        waitOutDoubleClick();
        click(display, zone.x, zone.y);
        EXPECT_TRUE(test::waitFor([&] {
            return std::abs(parameter(product().channelMode) - zone.value) < 0.02f;
        })) << zone.x
            << "," << zone.y << ": " << parameter(product().channelMode);
    }
}

// A vertical drag over the drive knob of `pixels` up, with the key held.
// Gestures wait out the double-click time first: two presses in a row at
// one place would open typed entry.
void dragUp(Display* display, int pixels, KeySym held)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    if (held != 0)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, held), True, 0);
    XTestFakeMotionEvent(display, -1, 178, 240, 0);
    press(display, 1, true);
    for (int step = 1; step <= pixels; ++step)
        XTestFakeMotionEvent(display, -1, 178, 240 - step, 0);
    press(display, 1, false);
    if (held != 0)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, held), False, 0);
    XSync(display, False);
}

TEST_F(Ambermill2EditorWindow, DriveShiftDragIsFinerControlClickResetsWheelSteps)
{
    effect->setParameter(effect, 48, 1.0f);  // linear knob mode
    effect->setParameter(effect, kDrive, 0.2f);
    dragUp(display, 20, 0);
    ASSERT_TRUE(waitForEditEnd(effect));
    const float plain = parameter(kDrive) - 0.2f;
    effect->setParameter(effect, kDrive, 0.2f);
    dragUp(display, 20, XK_Shift_L);
    ASSERT_TRUE(waitForEditEnd(effect));
    EXPECT_GT(parameter(kDrive), 0.2f);
    EXPECT_LT(parameter(kDrive) - 0.2f, plain / 2.0f) << plain;

    // Control-click: the knob's default, 0 dB.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Control_L), True, 0);
    click(display, 178, 208);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Control_L), False, 0);
    XSync(display, False);
    ASSERT_TRUE(test::waitFor([&] { return parameter(kDrive) == 0.5f; })) << parameter(kDrive);

    // One wheel notch up: a hundredth (the knob's increment is the arrow
    // keys' step, not the wheel's).
    press(display, 4, true);
    press(display, 4, false);
    ASSERT_TRUE(test::waitFor([&] { return std::abs(parameter(kDrive) - 0.51f) < 1e-5f; }))
        << parameter(kDrive);
}

// The hover readout below the drive knob, 152..207 x 281..297.
unsigned long long readoutSum(Display* display, Window window)
{
    return boxSum(display, window, 152, 281, 55, 16);
}

TEST_P(AmbermillEditorWindow, HoverShowsTheValueOfTheKnobUnderTheMouse)
{
    // At first the readout shows what the counter was made with.
    const unsigned long long initial = settledBoxSum(display, editorWindow, 152, 281, 55, 16);
    // The loop idles every 50 ms and looks every 9th idle.
    XTestFakeMotionEvent(display, -1, 178, 208, 0);
    XSync(display, False);
    ASSERT_TRUE(test::waitFor([&] { return readoutSum(display, editorWindow) != initial; }));
    const unsigned long long drive = settledBoxSum(display, editorWindow, 152, 281, 55, 16);
    XTestFakeMotionEvent(display, -1, 76, 192, 0);  // the knee knob
    XSync(display, False);
    ASSERT_TRUE(test::waitFor([&] { return readoutSum(display, editorWindow) != drive; }));
}

TEST_P(AmbermillEditorWindow, MetersFollowProcessedAudio)
{
    constexpr int kFrames = 512;
    std::vector<float> left(kFrames), right(kFrames), outLeft(kFrames), outRight(kFrames);
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    effect->setParameter(effect, 21, 1.0f);  // meters read the output
    dispatch(vst::effMainsChanged, nullptr);
    effect->dispatcher(effect, vst::effMainsChanged, 0, 1, nullptr, 0.0f);
    const unsigned long long quiet = settledBoxSum(display, editorWindow, 54, 40, 136, 70);
    for (int block = 0; block < 200; ++block) {
        for (int i = 0; i < kFrames; ++i)
            left[static_cast<std::size_t>(i)] = right[static_cast<std::size_t>(i)] =
                0.9f * std::sin(0.0571f * static_cast<float>(block * kFrames + i));
        effect->processReplacing(effect, inputs, outputs, kFrames);
    }
    ASSERT_TRUE(test::waitFor([&] { return boxSum(display, editorWindow, 54, 40, 136, 70) != quiet; }));
}

// The main page after open: each control's rectangle shows its bitmap's frame
// for the value it holds. Values sit exactly on a frame so that the rounding
// of the value to a frame is not what is checked here.
TEST_P(AmbermillEditorWindow, MainPageShowsEachControlsFrameForItsValue)
{
    const int process = product().processBitmap;
    const ShownFrame frames[] = {
        // 101 frames of 50 pixels: 0.5 is frame 50.
        {"knee knob", 5, 0.5f, 19008, 46, 167, 60, 50, 0, 50 * 50},
        // 101 frames of 93 pixels, ten to a column of 113: 0.25 is frame 25.
        {"drive knob", kDrive, 0.25f, 19009, 122, 162, 113, 93, 2 * 113, 5 * 93},
        {"drive knob at the top", kDrive, 1.0f, 19009, 122, 162, 113, 93, 10 * 113, 0},
        // Two states stacked, on below off.
        {"process button on", 0, 1.0f, process, 42, 398, 36, 40, 0, 40},
        {"process button off", 0, 0.0f, process, 42, 398, 36, 40, 0, 0},
        {"long button on", product().longTag, 1.0f, 19035, 107, 356, 25, 25, 0, 25},
        product().fatPlace,
        // Three positions of 50 pixels.
        {"meter source switch", 21, 1.0f, 19005, 206, 28, 40, 50, 0, 2 * 50},
        // With nothing processed a needle rests just past the strip's
        // start, on frame 2 of 101 frames of 70 pixels.
        {"left meter at rest", -1, 0.0f, 19003, 54, 40, 136, 70, 0, 2 * 70},
        {"right meter at rest", -1, 0.0f, 19003, 261, 40, 136, 70, 0, 2 * 70},
    };
    // Level sources rest at 0 (gain reduction rests at 1, no reduction):
    // the meters read the output from a reset on.
    effect->setParameter(effect, 21, 1.0f);
    dispatch(vst::effMainsChanged, nullptr, 0);
    dispatch(vst::effMainsChanged, nullptr, 1);
    for (const ShownFrame& shown : frames)
        expectShows(shown);
}

// Both meters and their lamps, 54..397 x 40..130.
unsigned long long meterRowSum(Display* display, Window window)
{
    return boxSum(display, window, 54, 40, 344, 90);
}

TEST_F(Ambermill2EditorWindow, MetersStandStillOnTheSettingsPageAndFollowAgainOnTheMain)
{
    effect->setParameter(effect, 21, 1.0f);  // meters read the output
    effect->dispatcher(effect, vst::effMainsChanged, 0, 1, nullptr, 0.0f);
    const unsigned long long resting = settledBoxSum(display, editorWindow, 54, 40, 344, 90);
    const unsigned long mainPixel = settledPixelOf(display, editorWindow, 178, 208);
    click(display, 150, 412);
    ASSERT_TRUE(test::waitFor([&] { return windowPixel(display, editorWindow, 178, 208) != mainPixel; }));
    const unsigned long long settings = settledBoxSum(display, editorWindow, 54, 40, 344, 90);
    for (int round = 0; round < 5; ++round) {
        processLoud(effect, 40);
        dispatch(vst::effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        EXPECT_EQ(meterRowSum(display, editorWindow), settings) << round;
    }
    click(display, 220, 80);
    ASSERT_TRUE(test::waitFor([&] { return windowPixel(display, editorWindow, 178, 208) == mainPixel; }));
    ASSERT_TRUE(test::waitFor([&] {
        processLoud(effect, 10);
        return meterRowSum(display, editorWindow) != resting;
    }));
}

TEST_P(AmbermillEditorWindow, ClickOnEitherMeterSwitchesBothScalesWithoutRecording)
{
    const auto leftMeter = [&] { return boxSum(display, editorWindow, 54, 40, 136, 70); };
    const auto rightMeter = [&] { return boxSum(display, editorWindow, 261, 40, 136, 70); };
    const int32_t scale = product().meterScale;
    const float firstScale = parameter(scale);
    const unsigned long long firstLeft = settledBoxSum(display, editorWindow, 54, 40, 136, 70);
    const unsigned long long firstRight = settledBoxSum(display, editorWindow, 261, 40, 136, 70);
    callsAfterIdle();

    // The left meter, then the right one: each turns both to the other scale.
    const int meterX[] = {120, 330};
    for (int i = 0; i < 2; ++i) {
        const bool switched = i == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        click(display, meterX[i], 75);
        EXPECT_TRUE(test::waitFor([&] { return (parameter(scale) != firstScale) == switched; })) << meterX[i];
        EXPECT_TRUE(test::waitFor([&] {
            return (leftMeter() != firstLeft) == switched && (rightMeter() != firstRight) == switched;
        })) << meterX[i];
        const std::vector<HostCall> seen = callsAfterIdle();
        EXPECT_TRUE(seen.empty()) << seen.size() << " host calls after a click at x " << meterX[i];
    }
}

// Which edits the host records: most host parameters, each gesture between
// begin and end edit; never the settings, the host parameters that
// are settings all the same (fine tune), nor editor-only controls.
struct Gesture {
    const char* control;
    bool onSettingsPage;
    int x, y;
    bool drag;                               // 40 pixels down; else a click
    int32_t ambermill2Tag, firstEditionTag;  // -1: no parameter
    float start;                             // the parameter's value before, -1 for as it is
    bool recorded;
};

constexpr Gesture kGestures[] = {
    {"long button", false, 119, 368, false, 27, 32, -1.0f, true},
    {"auto button", false, 119, 329, false, 28, 33, -1.0f, true},
    {"brickwall button", false, 231, 349, false, 29, 34, -1.0f, true},
    {"meter type button", false, 226, 113, false, 22, 22, -1.0f, true},
    {"latency click area", false, 150, 432, false, -1, -1, -1.0f, false},
    {"low saturation knob", true, 80, 205, true, 15, 15, 0.5f, true},
    {"VU integration knob", true, 80, 275, true, 43, 49, 0.5f, false},
    {"over indication knob", true, 80, 396, true, 47, 53, 0.5f, false},
    {"fine tune knob", true, 279, 396, true, 24, 28, 0.5f, false},
    // From circular to linear knob mode (its lower half), the mode the
    // drags above and the other tests' need.
    {"knob mode switch", true, 382, 412, false, 48, 54, 0.0f, false},
};

TEST_P(AmbermillEditorWindow, HostRecordsEditsOfHostParametersOnly)
{
    const bool firstEdition = &product() == &kFirstEdition;
    // Linear knob mode: the drags below go straight down.
    effect->setParameter(effect, product().knobMode, 1.0f);
    dispatch(vst::effEditIdle);
    bool onSettings = false;
    for (const Gesture& gesture : kGestures) {
        SCOPED_TRACE(gesture.control);
        if (gesture.onSettingsPage != onSettings) {
            const unsigned long mainPixel = windowPixel(display, editorWindow, 178, 208);
            waitOutDoubleClick();
            click(display, 150, 412);  // the logo
            ASSERT_TRUE(test::waitFor([&] { return windowPixel(display, editorWindow, 178, 208) != mainPixel; }));
            onSettings = true;
        }
        const int32_t tag = firstEdition ? gesture.firstEditionTag : gesture.ambermill2Tag;
        // Whatever an earlier run left in the settings.
        if (gesture.start >= 0.0f) {
            effect->setParameter(effect, tag, gesture.start);
            dispatch(vst::effEditIdle);
        }
        const float before = tag >= 0 ? parameter(tag) : 0.0f;
        takeCalls();
        waitOutDoubleClick();
        XTestFakeMotionEvent(display, -1, gesture.x, gesture.y, 0);
        press(display, 1, true);
        for (int step = 1; gesture.drag && step <= 40; ++step)
            XTestFakeMotionEvent(display, -1, gesture.x, gesture.y + step, 0);
        press(display, 1, false);
        if (tag >= 0) {
            EXPECT_TRUE(test::waitFor([&] { return parameter(tag) != before; })) << tag << ": " << before;
        }
        std::vector<HostCall> seen;
        if (gesture.recorded) {
            // Until the release has reached the host, however late.
            EXPECT_TRUE(test::waitFor([&] {
                for (const HostCall& call : callsAfterIdle())
                    seen.push_back(call);
                return !indicesOf(seen, vst::audioMasterEndEdit).empty();
            }));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            seen = callsAfterIdle();
        }
        if (!gesture.recorded) {
            EXPECT_TRUE(seen.empty()) << seen.size() << " host calls, the first for " << seen.front().index;
            continue;
        }
        const std::vector<int32_t> automated = indicesOf(seen, vst::audioMasterAutomate);
        EXPECT_FALSE(automated.empty());
        EXPECT_EQ(automated, std::vector<int32_t>(automated.size(), tag));
        EXPECT_EQ(indicesOf(seen, vst::audioMasterBeginEdit), std::vector<int32_t>{tag});
        EXPECT_EQ(indicesOf(seen, vst::audioMasterEndEdit), std::vector<int32_t>{tag});
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front().opcode, vst::audioMasterBeginEdit);
        EXPECT_EQ(seen.back().opcode, vst::audioMasterEndEdit);
    }
}

TEST_P(AmbermillEditorWindow, LampsHoldOversUntilResetByAClickOrTheirTag)
{
    // Overs on the input from the first sample above full scale.
    effect->setParameter(effect, 21, 0.0f);
    effect->setParameter(effect, product().overIndication, 0.0f);
    effect->dispatcher(effect, vst::effMainsChanged, 0, 1, nullptr, 0.0f);
    const auto leftLamp = [&] { return boxSum(display, editorWindow, 160, 109, 21, 21); };
    const auto rightLamp = [&] { return boxSum(display, editorWindow, 367, 109, 21, 21); };
    const unsigned long long darkLeft = settledBoxSum(display, editorWindow, 160, 109, 21, 21);
    const unsigned long long darkRight = settledBoxSum(display, editorWindow, 367, 109, 21, 21);

    std::vector<float> loud(512, 1.5f), out(512);
    float* inputs[2] = {loud.data(), loud.data()};
    float* outputs[2] = {out.data(), out.data()};
    ASSERT_TRUE(test::waitFor([&] {
        effect->processReplacing(effect, inputs, outputs, 512);
        return leftLamp() != darkLeft && rightLamp() != darkRight;
    }));
    // They hold without further overs. A click darkens the lamp clicked.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_NE(leftLamp(), darkLeft);
    click(display, 377, 119);
    EXPECT_TRUE(test::waitFor([&] { return rightLamp() == darkRight; }));
    EXPECT_NE(leftLamp(), darkLeft);
    EXPECT_TRUE(callsAfterIdle().empty());
    // The lamps' tag set through the engine resets both.
    effect->setParameter(effect, product().leftLamp, 1.0f);
    EXPECT_TRUE(test::waitFor([&] {
        dispatch(vst::effEditIdle);
        return leftLamp() == darkLeft && rightLamp() == darkRight;
    }));
}

// A drag down the right side of the drive knob of an editor whose parent
// lies at `originX`: a linear drag lowers the knob, a circular one turns it
// clockwise and raises it.
void dragDownRightOfDrive(Display* display, int originX)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    XTestFakeMotionEvent(display, -1, originX + 222, 208, 0);
    press(display, 1, true);
    for (int step = 1; step <= 30; ++step)
        XTestFakeMotionEvent(display, -1, originX + 222, 208 + step, 0);
    press(display, 1, false);
}

TEST_F(Ambermill2EditorWindow, KnobModeIsSharedByTheInstancesOfTheLibrary)
{
    vst::AEffect* second = newInstance();
    ASSERT_NE(second, nullptr);
    constexpr int kSecondX = 600;
    {
        test::HostWindow secondHost(450, 460);
        XMoveWindow(secondHost.connection(), secondHost.id(), kSecondX, 0);
        XSync(secondHost.connection(), False);
        ASSERT_EQ(second->dispatcher(second, vst::effEditOpen, 0, 0, secondHost.parentHandle(), 0.0f), 1);
        ASSERT_EQ(secondHost.children().size(), 1u);
        ASSERT_TRUE(test::waitFor([&] { return test::isViewable(display, secondHost.children()[0]); }));

        struct Case {
            float knobMode;  // set in the first instance
            bool rises;      // what the drag does in the second
        };
        const Case cases[] = {{1.0f, false}, {0.0f, true}, {1.0f, false}};
        for (const Case& mode : cases) {
            effect->setParameter(effect, 48, mode.knobMode);
            dispatch(vst::effEditIdle);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            second->setParameter(second, kDrive, 0.5f);
            second->dispatcher(second, vst::effEditIdle, 0, 0, nullptr, 0.0f);
            dragDownRightOfDrive(display, kSecondX);
            EXPECT_TRUE(waitForEditEnd(second));
            EXPECT_EQ(second->getParameter(second, kDrive) > 0.5f, mode.rises)
                << "knob mode " << mode.knobMode << ": " << second->getParameter(second, kDrive);
        }
        second->dispatcher(second, vst::effEditClose, 0, 0, nullptr, 0.0f);
    }
    second->dispatcher(second, vst::effClose, 0, 0, nullptr, 0.0f);
    takeCalls();
}

// The host automates from its own thread (often the audio thread) while the
// editor opens, idles and closes: the editor records the changes without
// touching controls that may be going away, and shows them at its idle.
TEST_F(Ambermill2EditorWindow, AutomationFromAnotherThreadWhileTheEditorOpensAndCloses)
{
    // The drive knob's picture at its two ends, for the check at the end.
    const auto driveKnob = [&] { return boxSum(display, editorWindow, 160, 190, 36, 36); };
    const auto showsDrive = [&](float value) {
        effect->setParameter(effect, kDrive, value);
        dispatch(vst::effEditIdle);
        return settledBoxSum(display, editorWindow, 160, 190, 36, 36);
    };
    const unsigned long long driveLow = showsDrive(0.0f);
    ASSERT_NE(showsDrive(1.0f), driveLow);

    std::atomic<bool> running{true};
    std::thread automation([&] {
        for (int step = 0; running.load(); ++step) {
            const float value = static_cast<float>(step % 101) / 100.0f;
            for (int32_t index = 0; index < 8; ++index)
                effect->setParameter(effect, index, value);
        }
    });
    for (int cycle = 0; cycle < 150; ++cycle) {
        dispatch(vst::effEditClose);
        EXPECT_EQ(dispatch(vst::effEditOpen, host->parentHandle()), 1);
        // Suspend and resume ask the open editor to rest its meters and
        // read the latency again, at its idle.
        effect->dispatcher(effect, vst::effMainsChanged, 0, 0, nullptr, 0.0f);
        effect->dispatcher(effect, vst::effMainsChanged, 0, 1, nullptr, 0.0f);
        for (int idle = 0; idle < 3; ++idle)
            dispatch(vst::effEditIdle);
    }
    running = false;
    automation.join();
    EXPECT_EQ(host->children().size(), 1u);
    editorWindow = host->children()[0];
    // Automation from another thread still reaches the knob at the next idle.
    std::thread([&] { effect->setParameter(effect, kDrive, 0.0f); }).join();
    EXPECT_TRUE(test::waitFor([&] {
        dispatch(vst::effEditIdle);
        return driveKnob() == driveLow;
    }));
}

// Open and close many times, two instances side by side sharing the
// library: nothing leaks (the sanitizer builds say so), crashes or upsets
// the X server.
TEST_F(Ambermill2EditorWindow, RepeatedOpenCloseWithASecondInstance)
{
    vst::AEffect* second = newInstance();
    ASSERT_NE(second, nullptr);
    test::HostWindow secondHost(450, 460);
    ASSERT_EQ(second->dispatcher(second, vst::effEditOpen, 0, 0, secondHost.parentHandle(), 0.0f), 1);
    for (int cycle = 0; cycle < 1000; ++cycle) {
        dispatch(vst::effEditClose);
        EXPECT_EQ(dispatch(vst::effEditOpen, host->parentHandle()), 1);
        dispatch(vst::effEditIdle);
    }
    EXPECT_EQ(host->children().size(), 1u);
    second->dispatcher(second, vst::effEditClose, 0, 0, nullptr, 0.0f);
    second->dispatcher(second, vst::effClose, 0, 0, nullptr, 0.0f);
    EXPECT_TRUE(secondHost.children().empty());
}

}  // namespace
}  // namespace qel::integration
