/*
 * Exercises the Ambermill plug-in's life cycle through the fixture's make() and the probe
 * subclass. It covers the identity and flags the host reads from the AEffect record and
 * dispatcher, and the parameter properties. It also covers the suspended first-preset state left
 * by construction and the clamping of sample rates, with the latency and ring sizes each kept rate
 * selects. Further tests check what suspend and resume clear or carry out, and how the editor
 * factory handed to the constructor supplies the editor. A recording editor and two file-scope
 * globals let one test reach the editor the factory built.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "AmbermillTestSupport.h"
#include "ambermill2/Ambermill2Edition.h"
#include "ambermill2/Ambermill2FactoryPresets.h"
#include "presets/HeadlessPresetEditor.h"

namespace qel::test {
namespace {

TEST_F(Ambermill2ControlTest, IdentityAsTheHostSeesIt)
{
    Ambermill& am = make();
    const vst::AEffect* record = am.getAeffect();
    // The unique ID is packed from four characters by vst::fourCharCode; one program together with
    // effFlagsProgramChunks is what the host reads.
    EXPECT_EQ(record->uniqueID, vst::fourCharCode('Q', 'l', 'A', '2'));
    EXPECT_EQ(record->numPrograms, 1);
    EXPECT_EQ(record->numParams, 42);
    EXPECT_EQ(record->numInputs, 2);
    EXPECT_EQ(record->numOutputs, 2);
    EXPECT_EQ(record->flags, vst::effFlagsCanReplacing | vst::effFlagsCanDoubleReplacing |
                                 vst::effFlagsProgramChunks | vst::effFlagsHasEditor);

    // One byte beyond kVstMaxProductStrLen holds the terminator; the same buffer is reused for the
    // three string queries, each overwriting it.
    char text[vst::kVstMaxProductStrLen + 1] = {};
    EXPECT_EQ(am.dispatcher(vst::effGetEffectName, 0, 0, text, 0.0f), 1);
    EXPECT_STREQ(text, "Qel Ambermill2");
    EXPECT_EQ(am.dispatcher(vst::effGetProductString, 0, 0, text, 0.0f), 1);
    EXPECT_STREQ(text, "Qel Ambermill2 - analog saturation & compression emulator");
    EXPECT_EQ(am.dispatcher(vst::effGetVendorString, 0, 0, text, 0.0f), 1);
    EXPECT_STREQ(text, "qel-sonics.com");
    // Numeric queries return their value as the dispatcher result, so no buffer is passed.
    EXPECT_EQ(am.dispatcher(vst::effGetVendorVersion, 0, 0, nullptr, 0.0f), 2510);
    EXPECT_EQ(am.dispatcher(vst::effGetPlugCategory, 0, 0, nullptr, 0.0f), vst::kPlugCategMastering);
}

TEST_F(Ambermill2ControlTest, ParameterPropertiesWriteOnlyTheirFields)
{
    Ambermill& am = make();
    // Runs from -1 to 60, past both ends of the 42 host parameters, so indices with no properties
    // are checked to answer false.
    for (int32_t index = -1; index <= 60; ++index) {
        SCOPED_TRACE(index);
        vst::VstParameterProperties properties;
        // The 0x5a byte pattern lets memcmp show afterwards exactly which bytes the call wrote.
        std::memset(&properties, 0x5a, sizeof(properties));
        vst::VstParameterProperties untouched = properties;
        // Switches (0–3, 22 and 25–29) have maximum 1, index 21 has three steps (maximum 2), index
        // 24 four (maximum 3); every other index gets 0, meaning no properties are answered.
        const bool isSwitch = index == 0 || index == 1 || index == 2 || index == 3 || index == 22 ||
                              (index >= 25 && index <= 29);
        const int32_t maximum = isSwitch ? 1 : index == 21 ? 2 : index == 24 ? 3 : 0;
        const bool answered = am.getParameterProperties(index, &properties);
        EXPECT_EQ(answered, maximum != 0);
        if (!answered) {
            // An unanswered index must leave every byte as filled.
            EXPECT_EQ(std::memcmp(&properties, &untouched, sizeof(properties)), 0);
            continue;
        }
        const int32_t flags = (isSwitch ? vst::kVstParameterIsSwitch : 0) |
                              vst::kVstParameterUsesIntegerMinMax | vst::kVstParameterUsesIntStep;
        EXPECT_EQ(properties.flags, flags);
        EXPECT_EQ(properties.minInteger, 0);
        EXPECT_EQ(properties.maxInteger, maximum);
        EXPECT_EQ(properties.stepInteger, 1);
        EXPECT_EQ(properties.largeStepInteger, 1);
        // Copying the five written fields into the snapshot makes the final memcmp prove no other
        // field was touched.
        untouched.flags = properties.flags;
        untouched.minInteger = properties.minInteger;
        untouched.maxInteger = properties.maxInteger;
        untouched.stepInteger = properties.stepInteger;
        untouched.largeStepInteger = properties.largeStepInteger;
        EXPECT_EQ(std::memcmp(&properties, &untouched, sizeof(properties)), 0);
    }
    // A null properties pointer is answered false.
    EXPECT_FALSE(am.getParameterProperties(0, nullptr));
}

TEST_F(Ambermill2ControlTest, ConstructionEndsSuspendedAtTheFirstFactoryPreset)
{
    ProbeAmbermill& am = make();
    // Construction leaves the plug-in suspended with no resets queued.
    EXPECT_TRUE(am.isSuspended());
    EXPECT_FALSE(am.hasPendingResets());
    // The first preset's meters show gain reduction, which rests at none.
    EXPECT_EQ(am.controls().meterLeft, 1.0f);
    EXPECT_EQ(am.controls().meterRight, 1.0f);
    EXPECT_EQ(am.controls().overFlagLeft, 0.0f);
    EXPECT_EQ(am.currentPresetIndex(), 0);
    for (int32_t index = 0; index < kAmbermill2ParameterCount; ++index) {
        // Every parameter matches factory preset 0 except 26, which reads 0; the loop below shows
        // each preset also stores 0 there.
        const float expected = index == 26 ? 0.0f : static_cast<float>(ambermill2FactoryValues[0][index]);
        EXPECT_FLOAT_EQ(am.getParameter(index), expected) << index;
    }
    // " FAT " is off in every preset of the bank.
    for (int32_t preset = 0; preset < kAmbermill2PresetCount; ++preset)
        EXPECT_EQ(am.presetValue(preset, 26), 0.0f) << preset;
    EXPECT_EQ(am.controls().processOn, 1);
    EXPECT_EQ(am.controls().fatOn, 0);
}

// One sample-rate case: the rate asked for, the rate the plug-in keeps, and the latency in samples
// it reports for the kept rate.
struct RateCase {
    float requested;
    float stored;
    int32_t latency;
};

TEST_F(Ambermill2ControlTest, SampleRatesAreBroughtInRangeAndSetTheLatency)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Traced from the cases: kept rates below 50000 give 639 samples, 50000 up to below 100000
    // give 1151, 100000 and above give 2175. Requests under 22050, zero and negatives included,
    // become 22050, while those above 192000 become 192000. NaN and either infinity fall back to
    // 44100.
    const RateCase cases[] = {
        {44100.0f, 44100.0f, 639},    {48000.0f, 48000.0f, 639},     {49999.0f, 49999.0f, 639},
        {50000.0f, 50000.0f, 1151},   {96000.0f, 96000.0f, 1151},    {100000.0f, 100000.0f, 2175},
        {192000.0f, 192000.0f, 2175}, {10000.0f, 22050.0f, 639},     {0.0f, 22050.0f, 639},
        {-48000.0f, 22050.0f, 639},   {1000000.0f, 192000.0f, 2175}, {nan, 44100.0f, 639},
        {infinity, 44100.0f, 639},    {-infinity, 44100.0f, 639},
    };
    ProbeAmbermill& am = make();
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.requested);
        am.setSampleRate(c.requested);
        EXPECT_FLOAT_EQ(am.getSampleRate(), c.stored);
        EXPECT_FLOAT_EQ(am.controls().sampleRate, c.stored);
        EXPECT_EQ(am.getAeffect()->initialDelay, c.latency);
        EXPECT_EQ(am.getLatencySamples(), c.latency);
        // Setting a rate leaves the plug-in running, although the fixture's instance starts
        // suspended.
        EXPECT_FALSE(am.isSuspended());
        // Derived coefficients stay finite even for non-finite requests, so the fallback rate is
        // in place before they are computed.
        EXPECT_TRUE(std::isfinite(am.controls().attackCoef.load()));
        EXPECT_TRUE(std::isfinite(am.controls().dcBlockCoefs.b0.load()));
    }
}

TEST_F(Ambermill2ControlTest, LatencyInMilliseconds)
{
    Ambermill& am = make();
    am.setSampleRate(44100.0f);
    // 639 samples at 44100 Hz: 639 × 1000 / 44100 ≈ 14.49 ms.
    EXPECT_NEAR(am.getLatencyMs(), 639.0 * 1000.0 / 44100.0, 1e-3);
    EXPECT_NEAR(am.getLatencyMs(), 14.49, 0.01);
    am.setSampleRate(192000.0f);
    EXPECT_NEAR(am.getLatencyMs(), 2175.0 * 1000.0 / 192000.0, 1e-3);
}

TEST_F(Ambermill2ControlTest, RingSizesFollowTheRate)
{
    Ambermill& am = make();
    am.setSampleRate(44100.0f);
    // The ring doubles with each doubling of the rate: 512 at 44100, 1024 at 88200 and 2048 at
    // 176400, with the half ring half of it in each case.
    EXPECT_EQ(am.getRingSize(), 512);
    EXPECT_EQ(am.getHalfRingSize(), 256);
    am.setSampleRate(88200.0f);
    EXPECT_EQ(am.getRingSize(), 1024);
    EXPECT_EQ(am.getHalfRingSize(), 512);
    am.setSampleRate(176400.0f);
    EXPECT_EQ(am.getRingSize(), 2048);
    EXPECT_EQ(am.getHalfRingSize(), 1024);
}

TEST_F(Ambermill2ControlTest, FatIsOffAfterResumeAbove100kHz)
{
    Ambermill& am = make();
    // Resuming first makes the later suspend and resume a real transition from running.
    am.resume();
    am.setParameter(26, 1.0f);
    EXPECT_EQ(am.controls().fatOn, 1);
    // Moving to 176400 Hz drops the effective switch to 0 at once, with no further setParameter.
    am.setSampleRate(176400.0f);
    EXPECT_EQ(am.controls().fatOn, 0);
    am.suspend();
    am.resume();
    EXPECT_EQ(am.controls().fatOn, 0);
    EXPECT_EQ(am.getAeffect()->initialDelay, 2175);
    // The display text stays " FAT " while the display value reads 0, matching the forced-off
    // state.
    EXPECT_STREQ(displayOf(am, 26).c_str(), " FAT ");
    EXPECT_FLOAT_EQ(am.getDisplayValue(26), 0.0f);
}

TEST_F(Ambermill2ControlTest, SuspendAndResumeClearTheSignalPathAndMeters)
{
    ProbeAmbermill& am = make();
    am.resume();
    EXPECT_FALSE(am.isSuspended());
    // One wet sample and one envelope are dirtied so the clearing done by suspend can be seen.
    am.signalBuffers().wet(Channel::Right)[11] = 0.5;
    am.mutableKernelState().envelopes[0] = 0.7;
    am.suspend();
    EXPECT_TRUE(am.isSuspended());
    EXPECT_EQ(am.signalBuffers().wet(Channel::Right)[11], 0.0);
    // Suspend returns envelopes to 0.0001 rather than zero, and the dry and alignment indices to
    // the last ring slot.
    EXPECT_DOUBLE_EQ(am.kernelState().envelopes[0], 0.0001);
    EXPECT_EQ(am.kernelState().dryIndex, am.getRingSize() - 1);
    EXPECT_EQ(am.kernelState().alignmentIndex, am.getRingSize() - 1);
    am.resume();
    EXPECT_FALSE(am.isSuspended());
}

TEST_F(Ambermill2ControlTest, ResumeCarriesOutResetsRequestedWhileStopped)
{
    ProbeAmbermill& am = make();
    am.setParameter(43, 1.0f);  // 3000 ms
    // While suspended, the change that needs a reset is queued rather than carried out.
    EXPECT_TRUE(am.hasPendingResets());
    am.resume();
    EXPECT_FALSE(am.hasPendingResets());
    // Resume ran the queued reset: the meter filter sits at 700 / 3000 ms ≈ 0.2333.
    EXPECT_NEAR(am.meterFilter().getFrequency(), 700.0 / 3000.0, 1e-9);
}

// An editor as a product's editor library builds it: it hears the engine's
// notifications and reads the engine through its interface.
class RecordingEditor : public HeadlessPresetEditor {
public:
    // Hands the owner and sub-key to the headless base and keeps the engine reference, so tests
    // read the engine the way an editor does.
    RecordingEditor(CPresetSystemEffect& owner, EditorEngine& engineToRead, const char* subKey)
        : HeadlessPresetEditor(&owner, subKey), engine(engineToRead)
    {
    }
    // Records each parameter notification in order, so the latest can be compared.
    void parameterChanged(int32_t index, float value) override { changes.emplace_back(index, value); }

    EditorEngine& engine;
    std::vector<std::pair<int32_t, float>> changes;
};

// Set by makeRecordingEditor; as a plain global it must be nulled before construction, or the
// ASSERT_NE below could see a stale editor.
RecordingEditor* lastEditorMade = nullptr;
std::string lastSubKeyGiven;

// Has the EditorFactory signature: it records the sub-key it is given and returns a new
// RecordingEditor built on the effect and engine.
AEffEditor* makeRecordingEditor(CPresetSystemEffect& effect, EditorEngine& engine,
                                const char* presetStateSubKey)
{
    lastSubKeyGiven = presetStateSubKey;
    lastEditorMade = new RecordingEditor(effect, engine, presetStateSubKey);
    return lastEditorMade;
}

// A factory that returns null, to exercise the plug-in's fallback editor.
AEffEditor* buildNothing(CPresetSystemEffect&, EditorEngine&, const char*) { return nullptr; }

TEST_F(Ambermill2ControlTest, TheEditorComesFromTheFactoryTheEntryPointHandsOver)
{
    lastEditorMade = nullptr;
    // Built directly rather than through make() so the recording factory can be passed in.
    ProbeAmbermill am(stubHostCallback, ambermill2Edition(), makeRecordingEditor);
    ASSERT_NE(lastEditorMade, nullptr);
    EXPECT_EQ(am.getEditor(), lastEditorMade);
    // The engine handed to the factory is the plug-in's own EditorEngine base.
    EXPECT_EQ(&lastEditorMade->engine, static_cast<EditorEngine*>(&am));
    EXPECT_EQ(lastSubKeyGiven, am.edition().presetStateSubKey);
    EXPECT_NE(am.getAeffect()->flags & vst::effFlagsHasEditor, 0);

    lastEditorMade->changes.clear();
    // Parameter 24 at full is set first; with it, drive 0.75 lies halfway between unity at 0.5 and
    // the top, which the engine displays as 12.
    am.setParameter(24, 1.0f);
    am.setParameter(4, 0.75f);
    ASSERT_FALSE(lastEditorMade->changes.empty());
    // Only the last notification is compared, since setting 24 may notify as well.
    EXPECT_EQ(lastEditorMade->changes.back(), (std::pair<int32_t, float>{4, 0.75f}));
    EXPECT_FLOAT_EQ(lastEditorMade->engine.getDisplayValue(4), 12.0f);
    // 639 is the latency for kept rates below 50000, so the instance's rate lies in that band.
    EXPECT_EQ(lastEditorMade->engine.getLatencySamples(), 639);

    // Overs reach the editor once each, and the look clears them.
    am.mutableEngine().overFlagRight = 1.0f;
    am.mutableEngine().meterLeft = 0.5f;
    // The over flag reads true once and is cleared by that read, so the second takeMeters sees
    // false.
    const MeterFrame frame = lastEditorMade->engine.takeMeters();
    EXPECT_EQ(frame.left, 0.5f);
    EXPECT_FALSE(frame.overLeft);
    EXPECT_TRUE(frame.overRight);
    EXPECT_FALSE(lastEditorMade->engine.takeMeters().overRight);
}

TEST_F(Ambermill2ControlTest, WithoutAnEditorFromTheFactoryTheWindowlessEditorKeepsThePresetState)
{
    // Both a null factory and one that returns null must leave a headless editor in place, with
    // the editor flag still set.
    for (EditorFactory factory : {EditorFactory{nullptr}, &buildNothing}) {
        ProbeAmbermill am(stubHostCallback, ambermill2Edition(), factory);
        ASSERT_NE(dynamic_cast<HeadlessPresetEditor*>(am.getEditor()), nullptr);
        EXPECT_NE(am.getAeffect()->flags & vst::effFlagsHasEditor, 0);
    }
}

}  // namespace
}  // namespace qel::test
