// The Pebblemill editor seen from a host: the built plug-in loaded with
// dlopen, its editor opened in a parent window of the test's own on a
// private X server, driven with synthesised X input, and what the host hears
// recorded from its callback.
#include "tests/integration/EditorWindowFixture.h"

#include <array>
#include <atomic>
#include <numbers>
#include <string>

namespace qel::integration {
namespace {

// The window the host makes is one row shorter than the frame.
class PebblemillEditorWindow : public EditorWindowFixture {
protected:
    PebblemillEditorWindow() : EditorWindowFixture(QEL_PEBBLEMILL_LIBRARY, 450, 376) {}

    void suspendAndResume()
    {
        dispatch(vst::effMainsChanged, nullptr, 0);
        dispatch(vst::effMainsChanged, nullptr, 1);
    }
    // Knob mode is read at open: linear (1) or circular (0) from now on.
    void openWithKnobMode(float knobMode)
    {
        effect->setParameter(effect, kKnobMode, knobMode);
        reopen();
    }

    static constexpr int32_t kSpeed = 4;
    static constexpr int32_t kReleaseMul = 5;
    static constexpr int32_t kDrive = 6;
    static constexpr int32_t kOutput = 13;
    static constexpr int32_t kMeters = 14;
    static constexpr int32_t kMeterLevel = 17;
    static constexpr int32_t kKnobMode = 28;
};

// Places on the main page, at 1x.
constexpr int kDriveX = 179, kDriveY = 208;
constexpr int kSpeedX = 76, kSpeedY = 189;
constexpr int kSetupX = 190, kSetupY = 327;         // the logo badge: settings page
constexpr int kNamePlateX = 220, kNamePlateY = 80;  // on the settings page: back
constexpr int kLeftMeterX = 120, kRightMeterX = 330, kMeterY = 60;

// A vertical drag over the drive knob, `pixels` long (up when negative),
// starting at x, with a key held.
void dragDrive(Display* display, int x, int pixels, KeySym held = 0)
{
    waitOutDoubleClick();
    if (held != 0)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, held), True, 0);
    XTestFakeMotionEvent(display, -1, x, 240, 0);
    press(display, 1, true);
    const int step = pixels < 0 ? -1 : 1;
    for (int moved = step; moved != pixels + step; moved += step)
        XTestFakeMotionEvent(display, -1, x, 240 + moved, 0);
    press(display, 1, false);
    if (held != 0)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, held), False, 0);
    XSync(display, False);
}

TEST_F(PebblemillEditorWindow, DriveDragIsOneRecordedEdit)
{
    openWithKnobMode(1.0f);
    effect->setParameter(effect, kDrive, 0.3f);
    takeCalls();
    dragDrive(display, kDriveX, -40);
    ASSERT_TRUE(test::waitFor([&] { return parameter(kDrive) > 0.31f; })) << parameter(kDrive);
    std::vector<HostCall> seen;
    ASSERT_TRUE(test::waitFor([&] {
        for (const HostCall& call : callsAfterIdle())
            seen.push_back(call);
        return !indicesOf(seen, vst::audioMasterEndEdit).empty();
    }));
    EXPECT_EQ(indicesOf(seen, vst::audioMasterBeginEdit), std::vector<int32_t>{kDrive});
    EXPECT_EQ(indicesOf(seen, vst::audioMasterEndEdit), std::vector<int32_t>{kDrive});
    EXPECT_EQ(seen.front().opcode, vst::audioMasterBeginEdit);
    EXPECT_EQ(seen.back().opcode, vst::audioMasterEndEdit);
    const std::vector<int32_t> automated = indicesOf(seen, vst::audioMasterAutomate);
    ASSERT_FALSE(automated.empty());
    for (int32_t index : automated)
        EXPECT_EQ(index, kDrive);
}

TEST_F(PebblemillEditorWindow, DriveShiftDragIsFinerControlClickResetsWheelSteps)
{
    openWithKnobMode(1.0f);
    effect->setParameter(effect, kDrive, 0.2f);
    dragDrive(display, kDriveX, -20);
    ASSERT_TRUE(waitForEditEnd(effect));
    const float plain = parameter(kDrive) - 0.2f;
    effect->setParameter(effect, kDrive, 0.2f);
    dragDrive(display, kDriveX, -20, XK_Shift_L);
    ASSERT_TRUE(waitForEditEnd(effect));
    EXPECT_GT(parameter(kDrive), 0.2f);
    EXPECT_LT(parameter(kDrive) - 0.2f, plain / 2.0f) << plain;

    // Control-click: the knob's default, 0 dB.
    waitOutDoubleClick();
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Control_L), True, 0);
    click(display, kDriveX, kDriveY);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Control_L), False, 0);
    XSync(display, False);
    ASSERT_TRUE(test::waitFor([&] { return parameter(kDrive) == 0.5f; })) << parameter(kDrive);

    // One wheel notch up: a hundredth.
    press(display, 4, true);
    press(display, 4, false);
    ASSERT_TRUE(test::waitFor([&] { return std::abs(parameter(kDrive) - 0.51f) < 1e-5f; }))
        << parameter(kDrive);
}

TEST_F(PebblemillEditorWindow, TypedValuesGoThroughTheInversesUnrecorded)
{
    struct Entry {
        int32_t tag;
        int x, y;  // the knob
        std::vector<KeySym> keys;
        float normalised;
    };
    const Entry entries[] = {
        {kDrive, kDriveX, kDriveY, {XK_3, XK_period, XK_5}, (3.5f + 24.0f) / 48.0f},
        // ln(4 x) / ln 16 without any fine tune.
        {kReleaseMul, 74, 263, {XK_2}, 0.75f},
        {kOutput, 374, 263, {XK_minus, XK_3}, 0.375f},
        // Beyond the range: clamped.
        {kSpeed, kSpeedX, kSpeedY, {XK_1, XK_5, XK_0}, 1.0f},
    };
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.tag);
        waitOutDoubleClick();
        moveTo(display, entry.x, entry.y);
        ASSERT_TRUE(openValueEntry(display, editorWindow));
        for (KeySym symbol : entry.keys)
            tap(display, symbol);
        callsAfterIdle();
        tap(display, XK_Return);
        EXPECT_TRUE(test::waitFor([&] { return std::abs(parameter(entry.tag) - entry.normalised) < 1e-5f; }))
            << parameter(entry.tag);
        EXPECT_TRUE(indicesOf(callsAfterIdle(), vst::audioMasterAutomate).empty());
    }
}

// The hover readout below the drive knob, 152..207 x 281..297.
unsigned long long readoutSum(Display* display, Window window)
{
    return boxSum(display, window, 152, 281, 55, 16);
}

TEST_F(PebblemillEditorWindow, HoverShowsKnobsAndTreatsTheMetersAsNothing)
{
    // The host's idles count like the loop's when 10 ms apart: enough of
    // them for the empty looks that blank the readout (one look every 9th
    // idle, 11 looks), without waiting for the 50 ms loop.
    const auto idleForBlanking = [&] {
        for (int idle = 0; idle < 9 * 13; ++idle) {
            std::this_thread::sleep_for(std::chrono::milliseconds(11));
            dispatch(vst::effEditIdle);
        }
    };
    moveTo(display, 20, 150);  // bare panel
    idleForBlanking();
    const unsigned long long blank = settledBoxSum(display, editorWindow, 152, 281, 55, 16);

    moveTo(display, kDriveX, kDriveY);
    ASSERT_TRUE(test::waitFor([&] { return readoutSum(display, editorWindow) != blank; }));
    const unsigned long long drive = settledBoxSum(display, editorWindow, 152, 281, 55, 16);
    moveTo(display, kSpeedX, kSpeedY);
    ASSERT_TRUE(test::waitFor([&] {
        const unsigned long long shown = readoutSum(display, editorWindow);
        return shown != drive && shown != blank;
    }));

    // Resting on either meter blanks the readout as bare panel does.
    for (int meterX : {kLeftMeterX, kRightMeterX}) {
        moveTo(display, kDriveX, kDriveY);
        ASSERT_TRUE(test::waitFor([&] { return readoutSum(display, editorWindow) == drive; })) << meterX;
        moveTo(display, meterX, kMeterY);
        idleForBlanking();
        EXPECT_TRUE(test::waitFor([&] { return readoutSum(display, editorWindow) == blank; })) << meterX;
    }
}

// Both meters with their lamps, 49..401 x 34..127.
unsigned long long meterRowSum(Display* display, Window window)
{
    return boxSum(display, window, 49, 34, 352, 93);
}

TEST_F(PebblemillEditorWindow, SetupShowsSettingsWhereMetersStandStillAndNamePlateReturns)
{
    effect->setParameter(effect, kMeters, 1.0f);  // the output
    const unsigned long long resting = settledBoxSum(display, editorWindow, 49, 34, 352, 93);
    const unsigned long drivePixel = settledPixelOf(display, editorWindow, kDriveX, kDriveY);
    click(display, kSetupX, kSetupY);
    ASSERT_TRUE(
        test::waitFor([&] { return windowPixel(display, editorWindow, kDriveX, kDriveY) != drivePixel; }));
    const unsigned long long settings = settledBoxSum(display, editorWindow, 49, 34, 352, 93);
    for (int round = 0; round < 4; ++round) {
        processLoud(effect, 40);
        dispatch(vst::effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        EXPECT_EQ(meterRowSum(display, editorWindow), settings) << round;
    }
    click(display, kNamePlateX, kNamePlateY);
    ASSERT_TRUE(
        test::waitFor([&] { return windowPixel(display, editorWindow, kDriveX, kDriveY) == drivePixel; }));
    // Back on the main page the needles follow the engine again.
    ASSERT_TRUE(test::waitFor([&] {
        processLoud(effect, 10);
        return meterRowSum(display, editorWindow) != resting;
    }));
}

// The settings knobs set their parameters unrecorded, and their readouts
// follow.
TEST_F(PebblemillEditorWindow, SettingsKnobSetsItsSettingUnrecordedAndItsReadoutFollows)
{
    constexpr int32_t kVuIntegration = 23;
    // Settings outlive the instance: start low enough for the drag to raise
    // it, whatever an earlier run left.
    effect->setParameter(effect, kVuIntegration, 0.2f);
    openWithKnobMode(1.0f);
    const unsigned long drivePixel = settledPixelOf(display, editorWindow, kDriveX, kDriveY);
    click(display, kSetupX, kSetupY);
    ASSERT_TRUE(
        test::waitFor([&] { return windowPixel(display, editorWindow, kDriveX, kDriveY) != drivePixel; }));
    const auto readout = [&] { return boxSum(display, editorWindow, 55, 202, 50, 12); };
    const unsigned long long before = settledBoxSum(display, editorWindow, 55, 202, 50, 12);
    const float value = parameter(kVuIntegration);
    takeCalls();
    // Up the VU integration knob (61, 165, 38 x 37).
    waitOutDoubleClick();
    XTestFakeMotionEvent(display, -1, 80, 190, 0);
    press(display, 1, true);
    for (int step = 1; step <= 30; ++step)
        XTestFakeMotionEvent(display, -1, 80, 190 - step, 0);
    press(display, 1, false);
    ASSERT_TRUE(test::waitFor([&] { return parameter(kVuIntegration) > value + 0.01f; }));
    EXPECT_TRUE(test::waitFor([&] { return readout() != before; }));
    EXPECT_TRUE(callsAfterIdle().empty());
}

// How dark the window is along a needle of the left meter at `degrees`
// (counter-clockwise from the right, about the pivot), over the part of its
// length that lies on the face: the mean of the three channels.
double darknessAlong(Display* display, Window window, double degrees)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    double sum = 0.0;
    int count = 0;
    for (double radius = 40.0; radius <= 64.0; radius += 2.0) {
        const int x = static_cast<int>(121.5 + radius * std::cos(radians));
        const int y = static_cast<int>(119.5 - radius * std::sin(radians));
        const unsigned long pixel = windowPixel(display, window, x, y);
        sum += 255.0 - static_cast<double>((pixel >> 16 & 0xff) + (pixel >> 8 & 0xff) + (pixel & 0xff)) / 3.0;
        ++count;
    }
    return sum / count;
}

// The needle stands where its value says: 150 degrees at rest, 30 degrees at
// 1.44 and above, and in between on the curve (value 1: 150 - (1 / 1.44)^1.2
// x 120 degrees). A suspend rests it at 1 with the meters on gain reduction
// and at 0 otherwise; a click on a meter then keeps that level unrecorded.
TEST_F(PebblemillEditorWindow, NeedlesRestBySourceAfterSuspendAndPinAtTheTopOfTheScale)
{
    const double unityDegrees = 150.0 - std::pow(1.0 / 1.44, 1.2) * 120.0;
    const std::array<double, 3> angles{150.0, unityDegrees, 30.0};
    struct State {
        const char* name;
        float meters;  // Pre, GainRed, Post
        bool loud;     // played loud after the suspend
        int needleAt;  // index into angles
        float level;   // what a click keeps as parameter 17, when quiet
    };
    const State states[] = {
        {"pre at rest", 0.0f, false, 0, 0.0f},
        {"gain reduction at rest", 0.5f, false, 1, 1.0f},
        {"post at rest", 1.0f, false, 0, 0.0f},
        {"post, loud", 1.0f, true, 2, 1.0f},
    };
    std::vector<std::array<double, 3>> seen;
    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        effect->setParameter(effect, kMeters, state.meters);
        suspendAndResume();
        if (state.loud) {
            // Until the needle has swung all the way and stays there.
            double pinned = 0.0;
            ASSERT_TRUE(test::waitFor([&] {
                processLoud(effect, 20);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                const double now = darknessAlong(display, editorWindow, 30.0);
                const bool settled = now > 40.0 && std::abs(now - pinned) < 1.0;
                pinned = now;
                return settled;
            }));
        } else {
            // Until the needle stands where the state puts it: a slow build
            // may still show the previous state's picture for a while.
            ASSERT_TRUE(test::waitFor([&] {
                dispatch(vst::effEditIdle);
                const double there = darknessAlong(display, editorWindow, angles[static_cast<std::size_t>(state.needleAt)]);
                for (std::size_t i = 0; i < angles.size(); ++i)
                    if (static_cast<int>(i) != state.needleAt &&
                        there <= darknessAlong(display, editorWindow, angles[i]) + 20.0)
                        return false;
                return true;
            }));
        }
        std::array<double, 3> darkness{};
        for (std::size_t i = 0; i < angles.size(); ++i)
            darkness[i] = darknessAlong(display, editorWindow, angles[i]);
        seen.push_back(darkness);

        if (!state.loud) {
            effect->setParameter(effect, kMeterLevel, 0.3f);
            takeCalls();
            waitOutDoubleClick();
            click(display, kRightMeterX, kMeterY);
            EXPECT_TRUE(test::waitFor([&] { return std::abs(parameter(kMeterLevel) - state.level) < 1e-3f; }))
                << parameter(kMeterLevel);
            EXPECT_TRUE(callsAfterIdle().empty());
        }
    }
    // Along each angle, a state whose needle stands there is clearly darker
    // than every state whose needle does not.
    for (std::size_t angle = 0; angle < angles.size(); ++angle)
        for (std::size_t with = 0; with < seen.size(); ++with)
            for (std::size_t without = 0; without < seen.size(); ++without) {
                if (states[with].needleAt != static_cast<int>(angle) ||
                    states[without].needleAt == static_cast<int>(angle))
                    continue;
                EXPECT_GT(seen[with][angle], seen[without][angle] + 20.0)
                    << angles[angle] << " degrees: " << states[with].name << " against "
                    << states[without].name;
            }
}

// Which of the over lamp's three frames (lit, held, dark) both meters show:
// the frame nearest to what is on the window, and near it indeed (the lit
// lamp's glow blends with what lies under it at its rim).
struct LampFrames {
    Surface strip = embeddedBitmap(19026);

    bool shows(Display* display, Window window, int frame) const
    {
        for (int lampX : {160, 367}) {
            int nearest = -1, fewest = 1 << 30, opaque = 0;
            for (int candidate = 0; candidate < 3; ++candidate) {
                const int differing = differingPixels(display, window, strip.get(), 0, candidate * 21, lampX,
                                                      109, 21, 21, opaque);
                if (differing >= 0 && differing < fewest) {
                    fewest = differing;
                    nearest = candidate;
                }
            }
            if (nearest != frame || fewest * 10 > opaque)
                return false;
        }
        return true;
    }
};

TEST_F(PebblemillEditorWindow, OverLampsLightHoldAndGoDarkOnAClickOnEitherMeter)
{
    const LampFrames lamps;
    ASSERT_NE(lamps.strip, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return lamps.shows(display, editorWindow, 2); }));
    effect->setParameter(effect, kMeters, 0.0f);  // the input, where the overs are
    // Lit while overs keep coming, from the host's audio thread.
    std::atomic<bool> playing{true};
    std::thread audio([&] {
        while (playing.load())
            processLoud(effect, 1, 2.0f);
    });
    const bool lit = test::waitFor([&] { return lamps.shows(display, editorWindow, 0); });

    playing = false;
    audio.join();
    ASSERT_TRUE(lit);
    // Held at the first idle without a new over, for as long as nobody clicks.
    ASSERT_TRUE(test::waitFor([&] { return lamps.shows(display, editorWindow, 1); }));
    effect->setParameter(effect, kMeters, 0.5f);
    suspendAndResume();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(lamps.shows(display, editorWindow, 1)) << "a suspend leaves the lamps alone";
    takeCalls();
    click(display, kLeftMeterX, kMeterY);
    EXPECT_TRUE(test::waitFor([&] { return lamps.shows(display, editorWindow, 2); }));
    EXPECT_TRUE(callsAfterIdle().empty());
}

TEST_F(PebblemillEditorWindow, KnobModeIsReadAtOpenOnly)
{
    // A drag down the right side of the drive knob: linear lowers it, circular
    // turns it clockwise and raises it.
    const auto dragRises = [&] {
        effect->setParameter(effect, kDrive, 0.5f);
        dispatch(vst::effEditIdle);
        dragDrive(display, 222, 30);
        EXPECT_TRUE(waitForEditEnd(effect));
        return parameter(kDrive) > 0.5f;
    };
    openWithKnobMode(1.0f);
    EXPECT_FALSE(dragRises());
    effect->setParameter(effect, kKnobMode, 0.0f);
    dispatch(vst::effEditIdle);
    EXPECT_FALSE(dragRises()) << "the open editor keeps its knob mode";
    reopen();
    EXPECT_TRUE(dragRises());
}

TEST_F(PebblemillEditorWindow, StepSwitchStepsThroughPresetsClampedAtTheFirst)
{
    const auto presetName = [&] {
        char name[64] = {};
        dispatch(vst::effGetProgramName, name);
        return std::string(name);
    };
    const std::string first = presetName();
    // The step switch on the strip: its left half steps back, its right on.
    click(display, 318, 367);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(presetName(), first);
    waitOutDoubleClick();
    click(display, 340, 367);
    EXPECT_TRUE(test::waitFor([&] { return presetName() != first; }));
}

// The latency readouts follow the host rate at each resume: the ring holds
// 64, 128 or 256 samples, one less of delay.
TEST_F(PebblemillEditorWindow, LatencyReadoutsFollowTheRateAtResume)
{
    const auto readouts = [&](float rate) {
        dispatch(vst::effSetSampleRate, nullptr, 0, rate);
        suspendAndResume();
        dispatch(vst::effEditIdle);
        return std::pair{settledBoxSum(display, editorWindow, 120, 343, 45, 10),
                         settledBoxSum(display, editorWindow, 167, 343, 45, 10)};
    };
    const auto at44100 = readouts(44100.0f);
    const auto at48000 = readouts(48000.0f);
    const auto at96000 = readouts(96000.0f);
    const auto at192000 = readouts(192000.0f);
    EXPECT_NE(at44100.first, at48000.first) << "ms differ";
    EXPECT_EQ(at44100.second, at48000.second) << "both 63 samples";
    EXPECT_NE(at96000.second, at44100.second);
    EXPECT_NE(at192000.second, at96000.second);
    EXPECT_EQ(readouts(44100.0f), at44100);
}

// Open and close many times beside a second Pebblemill and an Ambermill2,
// all three open in one process: nothing leaks (the sanitizer builds say
// so), crashes or upsets the X server.
TEST_F(PebblemillEditorWindow, RepeatedOpenCloseBesideAnotherInstanceAndAnotherProduct)
{
    vst::AEffect* second = newInstance();
    ASSERT_NE(second, nullptr);
    test::HostWindow secondHost(450, 376);
    ASSERT_EQ(second->dispatcher(second, vst::effEditOpen, 0, 0, secondHost.parentHandle(), 0.0f), 1);

    void* otherLibrary = dlopen(QEL_AMBERMILL2_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(otherLibrary, nullptr) << dlerror();
    auto otherEntry = reinterpret_cast<EntryPoint>(dlsym(otherLibrary, "VSTPluginMain"));
    ASSERT_NE(otherEntry, nullptr);
    vst::AEffect* other = otherEntry(recordingHost);
    ASSERT_NE(other, nullptr);
    other->dispatcher(other, vst::effOpen, 0, 0, nullptr, 0.0f);
    {
        test::HostWindow otherHost(450, 460);
        ASSERT_EQ(other->dispatcher(other, vst::effEditOpen, 0, 0, otherHost.parentHandle(), 0.0f), 1);
        for (int cycle = 0; cycle < 1000; ++cycle) {
            dispatch(vst::effEditClose);
            EXPECT_EQ(dispatch(vst::effEditOpen, host->parentHandle()), 1);
            dispatch(vst::effEditIdle);
        }
        EXPECT_EQ(host->children().size(), 1u);
        EXPECT_EQ(otherHost.children().size(), 1u);
        other->dispatcher(other, vst::effEditClose, 0, 0, nullptr, 0.0f);
        EXPECT_TRUE(otherHost.children().empty());
    }
    other->dispatcher(other, vst::effClose, 0, 0, nullptr, 0.0f);
    dlclose(otherLibrary);
    second->dispatcher(second, vst::effEditClose, 0, 0, nullptr, 0.0f);
    second->dispatcher(second, vst::effClose, 0, 0, nullptr, 0.0f);
    EXPECT_TRUE(secondHost.children().empty());
}

}  // namespace
}  // namespace qel::integration
