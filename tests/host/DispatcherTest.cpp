// The dispatcher as a host drives it: every opcode's answer over a small
// effect with no product behaviour, the pin and speaker answers, the editor
// opcodes with and without an editor, and closing through the record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/AudioEffectX.h"
#include "tests/host/RecordingHost.h"
#include "tests/host/TestEditor.h"
#include "tests/host/TestEffect.h"

namespace qel::test {
namespace {

using namespace qel::vst;

// Each test gets its own TestEffect wired to the shared recording host. TearDown closes the effect
// through its record unless a test already did so and set effect to nullptr.
class DispatcherTest : public ::testing::Test {
protected:
    // The recording host is shared by every test, so its log and answers are reset here. Otherwise
    // calls and answers from an earlier test would leak into this one.
    void SetUp() override { recordingHost.reset(); }

    // Calls go through the dispatcher function pointer in the AEffect record, as a host would, not
    // through the object's member. The defaults let a test pass only the opcode, or the opcode and
    // index.
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f)
    {
        // The record is fetched on every call rather than cached, so a test that swaps the editor
        // still reaches the current state.
        AEffect* record = effect->getAeffect();
        return record->dispatcher(record, opcode, index, value, ptr, opt);
    }

    // The effect is never deleted directly. Dispatching effClose through the record deletes it, so
    // any test that does that must set this to nullptr, or TearDown would close an object that is
    // already gone.
    TestEffect* effect = new TestEffect(recordingHostCallback);
    void TearDown() override
    {
        if (effect != nullptr)
            dispatch(effClose);
    }
};

// What the pointer argument of a case is.
enum class Pointer { none, text };

// One row per dispatcher call. The pointer field chooses between a writable buffer and a null
// pointer, and expected is the exact return value the row must produce.
struct DispatchCase {
    int32_t opcode;
    int32_t index;
    intptr_t value;
    float opt;
    Pointer pointer;
    intptr_t expected;
};

// Every opcode of the interface with the answer of an effect that adds no
// behaviour of its own, except the few the test effect overrides to show
// that they are forwarded (effect name, vendor version, program name by index).
constexpr DispatchCase kDispatchCases[] = {
    {effOpen, 0, 0, 0.0f, Pointer::none, 0},
    {effSetProgram, 0, 0, 0.0f, Pointer::none, 0},
    {effSetProgram, 0, 1, 0.0f, Pointer::none, 0},
    {effGetProgram, 0, 0, 0.0f, Pointer::none, 0},
    {effSetProgramName, 0, 0, 0.0f, Pointer::text, 0},
    {effGetProgramName, 0, 0, 0.0f, Pointer::text, 0},
    {effGetParamLabel, 0, 0, 0.0f, Pointer::text, 0},
    {effGetParamDisplay, 1, 0, 0.0f, Pointer::text, 0},
    {effGetParamName, 3, 0, 0.0f, Pointer::text, 0},
    {effGetVu, 0, 0, 0.0f, Pointer::none, 0},
    {effSetSampleRate, 0, 0, 48000.0f, Pointer::none, 0},
    {effSetBlockSize, 0, 512, 0.0f, Pointer::none, 0},
    {effMainsChanged, 0, 0, 0.0f, Pointer::none, 0},
    {effMainsChanged, 0, 1, 0.0f, Pointer::none, 0},
    {effEditGetRect, 0, 0, 0.0f, Pointer::text, 0},
    {effEditOpen, 0, 0, 0.0f, Pointer::text, 0},
    {effEditClose, 0, 0, 0.0f, Pointer::none, 0},
    {effEditDraw, 0, 0, 0.0f, Pointer::none, 0},
    {effEditMouse, 0, 0, 0.0f, Pointer::none, 0},
    {effEditKey, 0, 0, 0.0f, Pointer::none, 0},
    {effEditIdle, 0, 0, 0.0f, Pointer::none, 0},
    {effEditTop, 0, 0, 0.0f, Pointer::none, 0},
    {effEditSleep, 0, 0, 0.0f, Pointer::none, 0},
    {effIdentify, 0, 0, 0.0f, Pointer::none, fourCharCode('N', 'v', 'E', 'f')},
    {effProcessEvents, 0, 0, 0.0f, Pointer::text, 0},
    {effCanBeAutomated, 0, 0, 0.0f, Pointer::none, 1},
    {effCanBeAutomated, 3, 0, 0.0f, Pointer::none, 1},
    {effString2Parameter, 0, 0, 0.0f, Pointer::text, 0},
    {effGetNumProgramCategories, 0, 0, 0.0f, Pointer::none, 0},
    {effGetProgramNameIndexed, 0, 0, 0.0f, Pointer::text, 1},
    {effCopyProgram, 0, 0, 0.0f, Pointer::none, 0},
    {effConnectInput, 0, 1, 0.0f, Pointer::none, 0},
    {effConnectOutput, 0, 1, 0.0f, Pointer::none, 0},
    {effGetPlugCategory, 0, 0, 0.0f, Pointer::none, kPlugCategMastering},
    {effGetCurrentPosition, 0, 0, 0.0f, Pointer::none, 0},
    {effGetDestinationBuffer, 0, 0, 0.0f, Pointer::none, 0},
    {effOfflineNotify, 0, 1, 0.0f, Pointer::text, 0},
    {effOfflinePrepare, 0, 1, 0.0f, Pointer::text, 0},
    {effOfflineRun, 0, 1, 0.0f, Pointer::text, 0},
    {effProcessVarIo, 0, 0, 0.0f, Pointer::text, 0},
    {effSetBlockSizeAndSampleRate, 0, 256, 96000.0f, Pointer::none, 0},
    {effSetBypass, 0, 1, 0.0f, Pointer::none, 0},
    {effSetBypass, 0, 0, 0.0f, Pointer::none, 0},
    {effGetEffectName, 0, 0, 0.0f, Pointer::text, 1},
    {effGetErrorText, 0, 0, 0.0f, Pointer::text, 0},
    {effGetVendorString, 0, 0, 0.0f, Pointer::text, 0},
    {effGetProductString, 0, 0, 0.0f, Pointer::text, 0},
    {effGetVendorVersion, 0, 0, 0.0f, Pointer::none, 2510},
    {effVendorSpecific, 7, 9, 1.0f, Pointer::text, 0},
    {effGetTailSize, 0, 0, 0.0f, Pointer::none, 0},
    {effIdle, 0, 0, 0.0f, Pointer::none, 0},
    {effGetIcon, 0, 0, 0.0f, Pointer::none, 0},
    {effSetViewPosition, 10, 20, 0.0f, Pointer::none, 0},
    {effKeysRequired, 0, 0, 0.0f, Pointer::none, 0},
    {effGetVstVersion, 0, 0, 0.0f, Pointer::none, kVstVersion},
    {effEditKeyDown, 'a', 0, 0.0f, Pointer::none, 0},
    {effEditKeyUp, 'a', 0, 0.0f, Pointer::none, 0},
    {effSetEditKnobMode, 0, 2, 0.0f, Pointer::none, 0},
    {effGetMidiProgramName, 0, 0, 0.0f, Pointer::text, 0},
    {effGetCurrentMidiProgram, 0, 0, 0.0f, Pointer::text, -1},
    {effGetMidiProgramCategory, 0, 0, 0.0f, Pointer::text, 0},
    {effHasMidiProgramsChanged, 0, 0, 0.0f, Pointer::none, 0},
    {effGetMidiKeyName, 0, 0, 0.0f, Pointer::text, 0},
    {effBeginSetProgram, 0, 0, 0.0f, Pointer::none, 0},
    {effEndSetProgram, 0, 0, 0.0f, Pointer::none, 0},
    {effShellGetNextPlugin, 0, 0, 0.0f, Pointer::text, 0},
    {effStartProcess, 0, 0, 0.0f, Pointer::none, 0},
    {effStopProcess, 0, 0, 0.0f, Pointer::none, 0},
    {effSetTotalSampleToProcess, 0, 123456, 0.0f, Pointer::none, 123456},
    {effSetTotalSampleToProcess, 0, 0, 0.0f, Pointer::none, 0},
    {effSetPanLaw, 0, 1, 0.70710677f, Pointer::none, 0},
    {effBeginLoadBank, 0, 0, 0.0f, Pointer::text, 0},
    {effBeginLoadProgram, 0, 0, 0.0f, Pointer::text, 0},
    {effSetProcessPrecision, 0, 0, 0.0f, Pointer::none, 1},
    {effSetProcessPrecision, 0, 1, 0.0f, Pointer::none, 1},
    {effGetNumMidiInputChannels, 0, 0, 0.0f, Pointer::none, 0},
    {effGetNumMidiOutputChannels, 0, 0, 0.0f, Pointer::none, 0},
    // Opcodes the interface never had.
    {80, 0, 0, 0.0f, Pointer::text, 0},
    {1000, 5, 5, 5.0f, Pointer::text, 0},
    {-1, 0, 0, 0.0f, Pointer::text, 0},
};

// The table is walked in order on one effect. Rows that change state, such as setting the sample
// rate or turning processing on and off, therefore run before later rows see the effect.
TEST_F(DispatcherTest, EveryOpcodeGivesItsAnswer)
{
    for (const DispatchCase& row : kDispatchCases) {
        // Several rows share an opcode, so the trace adds index and value to tell a failing row
        // apart.
        SCOPED_TRACE("opcode " + std::to_string(row.opcode) + " index " + std::to_string(row.index) +
                     " value " + std::to_string(row.value));
        // Each row gets a fresh 256-byte buffer preset to "text". Opcodes that write a string have
        // room, and opcodes that read one find it terminated.
        char buffer[256] = "text";
        // Rows marked none pass null, so an opcode that needs no pointer is checked to answer
        // without touching one.
        void* ptr = row.pointer == Pointer::text ? buffer : nullptr;
        EXPECT_EQ(dispatch(row.opcode, row.index, row.value, ptr, row.opt), row.expected);
    }
}

// The calls log records the order in which the dispatcher reached the effect. Per the expected
// list, effMainsChanged with value 0 becomes suspend and value 1 becomes resume.
TEST_F(DispatcherTest, ForwardsToTheEffectsOperations)
{
    dispatch(effOpen);
    dispatch(effSetSampleRate, 0, 0, nullptr, 96000.0f);
    dispatch(effSetBlockSize, 0, 256);
    dispatch(effMainsChanged, 0, 0);
    dispatch(effMainsChanged, 0, 1);
    EXPECT_EQ(effect->getSampleRate(), 96000.0f);
    EXPECT_EQ(effect->getBlockSize(), 256);
    const std::vector<std::string> expected{"open", "setSampleRate", "setBlockSize", "suspend", "resume"};
    EXPECT_EQ(effect->calls, expected);

    // One buffer is reused for the name, label and display queries. Each answer must overwrite the
    // one before, or the string comparisons would fail.
    char text[kParameterTextCapacity] = {};
    dispatch(effGetParamName, 2, 0, text);
    EXPECT_STREQ(text, " Drive ");
    dispatch(effGetParamLabel, 2, 0, text);
    EXPECT_STREQ(text, " dB ");
    // Storing 0.5 straight into the effect's values makes parameter 1's display text read
    // "0.500000", six decimal places.
    effect->values[1] = 0.5f;
    dispatch(effGetParamDisplay, 1, 0, text);
    EXPECT_STREQ(text, "0.500000");
    // The buffer is one byte longer than kVstMaxProgNameLen so a full-length name still has its
    // terminator.
    char name[kVstMaxProgNameLen + 1] = {};
    EXPECT_EQ(dispatch(effGetProgramNameIndexed, 0, 0, name), 1);
    EXPECT_STREQ(name, "Program");
    // Shows that the test effect's override was reached, with both logged arguments zero.
    EXPECT_TRUE(effect->called("getProgramNameIndexed:0:0"));
}

// The effect has one program, so effSetProgram with value 1 or 7 is dropped before reaching
// setProgram. Only the call for program 0 is logged, and effGetProgram still answers 0.
TEST_F(DispatcherTest, OnlyProgramZeroIsSet)
{
    dispatch(effSetProgram, 0, 0);
    dispatch(effSetProgram, 0, 1);
    dispatch(effSetProgram, 0, 7);
    const std::vector<std::string> expected{"setProgram:0"};
    EXPECT_EQ(effect->calls, expected);
    EXPECT_EQ(dispatch(effGetProgram), 0);
}

// The index tells bank from preset: 0 logs bank and 1 logs preset. effGetChunk writes the chunk
// address into *ptr and answers its size, 16. effSetChunk takes its size from value and answers
// that size back.
TEST_F(DispatcherTest, ChunkRequestsTellBankFromPreset)
{
    void* data = nullptr;
    EXPECT_EQ(dispatch(effGetChunk, 0, 0, &data), 16);
    EXPECT_EQ(data, effect->chunk.data());
    EXPECT_EQ(dispatch(effGetChunk, 1, 0, &data), 16);
    unsigned char incoming[4] = {9, 8, 7, 6};
    EXPECT_EQ(dispatch(effSetChunk, 0, 4, incoming), 4);
    EXPECT_EQ(dispatch(effSetChunk, 1, 4, incoming), 4);
    const std::vector<std::string> expected{"getChunk:bank", "getChunk:preset", "setChunk:4:bank",
                                            "setChunk:4:preset"};
    EXPECT_EQ(effect->calls, expected);
    // The first incoming byte, 9, lands in the effect's chunk, so the data is handed over and not
    // just the size.
    EXPECT_EQ(effect->chunk[0], 9);
}

// The empty string is included to show it also answers 0 and is not treated as a match.
TEST_F(DispatcherTest, CanDoAnswersNoForAnyCapability)
{
    for (const char* capability : {"receiveVstMidiEvent", "receiveVstEvents", "sendVstMidiEvent", "bypass",
                                   "offline", "plugAsChannelInsert", ""}) {
        // The capability is copied into a writable 64-byte array because the dispatcher takes a
        // non-const pointer; every listed name fits.
        char text[64];
        std::strcpy(text, capability);
        EXPECT_EQ(dispatch(effCanDo, 0, 0, text), 0) << capability;
    }
}

// There are two pins each way. Pin 0 is active and stereo, pin 1 only active, and each pin's label
// carries its 1-based number.
TEST_F(DispatcherTest, PinPropertiesForTwoStereoPins)
{
    struct PinCase {
        int32_t opcode;
        int32_t index;
        const char* label;
        int32_t flags;
    };
    constexpr PinCase cases[] = {
        {effGetInputProperties, 0, "My 1 In", kVstPinIsActive | kVstPinIsStereo},
        {effGetInputProperties, 1, "My 2 In", kVstPinIsActive},
        {effGetOutputProperties, 0, "My 1 Out", kVstPinIsActive | kVstPinIsStereo},
        {effGetOutputProperties, 1, "My 2 Out", kVstPinIsActive},
    };
    for (const PinCase& pin : cases) {
        SCOPED_TRACE(pin.label);
        VstPinProperties properties;
        // Filling the record with 0x5a bytes makes any field the dispatcher writes stand out from
        // the copy taken next. The copy is then used to prove the other fields were left alone.
        std::memset(&properties, 0x5a, sizeof(properties));
        VstPinProperties before = properties;
        EXPECT_EQ(dispatch(pin.opcode, pin.index, 0, &properties), 1);
        EXPECT_STREQ(properties.label, pin.label);
        EXPECT_EQ(properties.flags, pin.flags);
        // Only the label and the flags are written.
        EXPECT_EQ(properties.arrangementType, before.arrangementType);
        EXPECT_EQ(std::memcmp(properties.shortLabel, before.shortLabel, sizeof(before.shortLabel)), 0);
        EXPECT_EQ(std::memcmp(properties.future, before.future, sizeof(before.future)), 0);
    }
}

// Pin index 2 answers 0 and leaves every byte of the pre-filled record as it was, for inputs and
// outputs alike.
TEST_F(DispatcherTest, ThirdPinDoesNotExistAndLeavesTheRecordUntouched)
{
    for (int32_t opcode : {effGetInputProperties, effGetOutputProperties}) {
        VstPinProperties properties;
        std::memset(&properties, 0x5a, sizeof(properties));
        VstPinProperties before = properties;
        EXPECT_EQ(dispatch(opcode, 2, 0, &properties), 0);
        EXPECT_EQ(std::memcmp(&properties, &before, sizeof(properties)), 0);
    }
}

// For effGetSpeakerArrangement, value carries the address of the input pointer and ptr the address
// of the output pointer. Both pointers start non-null so that reading back nullptr shows the
// dispatcher cleared them.
TEST_F(DispatcherTest, SpeakerArrangementIsNotOffered)
{
    VstSpeakerArrangement arrangement{};
    VstSpeakerArrangement* input = &arrangement;
    VstSpeakerArrangement* output = &arrangement;
    EXPECT_EQ(dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&input), &output), 0);
    EXPECT_EQ(input, nullptr);
    EXPECT_EQ(output, nullptr);

    // Setting one is the product's decision; the layer passes both along.
    VstSpeakerArrangement stereoIn{};
    VstSpeakerArrangement stereoOut{};
    stereoIn.numChannels = 2;
    stereoOut.numChannels = 2;
    // For effSetSpeakerArrangement, value carries the input arrangement and ptr the output one.
    // Here the answer follows the output's channel count: 2 is accepted (1) and 6 is refused (0).
    EXPECT_EQ(dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&stereoIn), &stereoOut), 1);
    stereoOut.numChannels = 6;
    EXPECT_EQ(dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&stereoIn), &stereoOut), 0);
}

// Parameter 0 reports the switch flag and answers 1. Parameter 1 has no properties, so it answers
// 0.
TEST_F(DispatcherTest, ParameterPropertiesComeFromTheEffect)
{
    VstParameterProperties properties{};
    EXPECT_EQ(dispatch(effGetParameterProperties, 0, 0, &properties), 1);
    EXPECT_EQ(properties.flags, kVstParameterIsSwitch);
    EXPECT_EQ(dispatch(effGetParameterProperties, 1, 0, &properties), 0);
}

// The rect pointer starts at the sentinel 0x1, which is only compared, never dereferenced. It
// still holds 0x1 afterwards, showing nothing was written with no editor registered. The
// has-editor flag stays clear.
TEST_F(DispatcherTest, EditorOpcodesWithoutAnEditorAreIgnored)
{
    ERect* rect = reinterpret_cast<ERect*>(0x1);
    EXPECT_EQ(dispatch(effEditGetRect, 0, 0, &rect), 0);
    EXPECT_EQ(rect, reinterpret_cast<ERect*>(0x1));
    int window = 0;
    EXPECT_EQ(dispatch(effEditOpen, 0, 0, &window), 0);
    EXPECT_EQ(dispatch(effEditIdle), 0);
    EXPECT_EQ(dispatch(effEditClose), 0);
    EXPECT_EQ(dispatch(effEditKeyDown, 'a', 0, nullptr, 0.0f), 0);
    EXPECT_EQ(dispatch(effSetEditKnobMode, 0, 1), 0);
    EXPECT_EQ(effect->getAeffect()->flags & effFlagsHasEditor, 0);
}

// Constructing a TestEditor with the effect registers it. getEditor returns it at once and the
// has-editor flag is set without calling setEditor.
TEST_F(DispatcherTest, EditorOpcodesReachTheEditor)
{
    auto* editor = new TestEditor(effect);
    EXPECT_EQ(effect->getEditor(), editor);
    EXPECT_NE(effect->getAeffect()->flags & effFlagsHasEditor, 0);

    ERect* rect = nullptr;
    // effEditGetRect hands out the address of the editor's own rect member, not a copy.
    EXPECT_EQ(dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect, &editor->rect);

    int window = 0;
    EXPECT_EQ(dispatch(effEditOpen, 0, 0, &window), 1);
    EXPECT_TRUE(editor->isOpen());
    // Idle answers 0 each time, but both calls reach the editor, as idles shows with a count of 2.
    EXPECT_EQ(dispatch(effEditIdle), 0);
    EXPECT_EQ(dispatch(effEditIdle), 0);
    EXPECT_EQ(editor->idles, 2);

    // Character in index, virtual key in value, modifier bits in the float.
    EXPECT_EQ(dispatch(effEditKeyDown, 'a', 3, nullptr, 4.0f), 1);
    EXPECT_EQ(editor->lastKey.character, 'a');
    EXPECT_EQ(editor->lastKey.virt, 3);
    EXPECT_EQ(editor->lastKey.modifier, 4);
    // Only 'a' is handled (answer 1). 'b' and the key-up both answer 0 yet still reach the editor,
    // so keyEvents counts 3. The key-up's 1.0f becomes modifier 1.
    EXPECT_EQ(dispatch(effEditKeyDown, 'b', 0, nullptr, 0.0f), 0);
    EXPECT_EQ(dispatch(effEditKeyUp, 'a', 0, nullptr, 1.0f), 0);
    EXPECT_EQ(editor->keyEvents, 3);
    EXPECT_EQ(editor->lastKey.modifier, 1);

    // The knob mode is the plug-in's own setting; the editor refuses it.
    EXPECT_EQ(dispatch(effSetEditKnobMode, 0, 2), 0);

    // Close answers 0, reaches the editor once, and leaves it not open.
    EXPECT_EQ(dispatch(effEditClose), 0);
    EXPECT_EQ(editor->closes, 1);
    EXPECT_FALSE(editor->isOpen());
}

// Any order a host may send: each close is prepared first, an open while
// open closes the first window, close without open or twice does nothing,
// and effClose closes an open editor before the effect goes.
TEST_F(DispatcherTest, EditorOpenAndCloseInAnyOrder)
{
    // The editor is owned by the effect once registered. The test keeps a raw pointer only to read
    // its counters.
    auto* editor = new TestEditor(effect);
    bool editorDestroyed = false;
    editor->destroyed = &editorDestroyed;
    int window = 0;
    // Close and idle before any open leave closes at 0. A close with no open window does not reach
    // the editor.
    EXPECT_EQ(dispatch(effEditClose), 0);
    EXPECT_EQ(dispatch(effEditIdle), 0);
    EXPECT_EQ(editor->closes, 0);
    // The second open while already open raises opens to 2 and closes to 1; the first window was
    // closed before reopening.
    EXPECT_EQ(dispatch(effEditOpen, 0, 0, &window), 1);
    EXPECT_EQ(dispatch(effEditOpen, 0, 0, &window), 1);
    EXPECT_EQ(editor->opens, 2);
    EXPECT_EQ(editor->closes, 1);
    // The first close raises closes to 2 and the second changes nothing. prepareCloses matches
    // closes at 2, one prepare per real close.
    EXPECT_EQ(dispatch(effEditClose), 0);
    EXPECT_EQ(dispatch(effEditClose), 0);
    EXPECT_EQ(editor->closes, 2);
    EXPECT_EQ(editor->prepareCloses, 2);

    // Reopening leaves an open editor for effClose to find. closesAtEnd reading 3 then shows
    // effClose made a third close before destroying it.
    EXPECT_EQ(dispatch(effEditOpen, 0, 0, &window), 1);
    // effClose deletes the effect: what the editor saw is read on its way out.
    int closesAtEnd = 0;
    // The counters die with the editor, so its destructor writes the final close count into this
    // test-local int.
    editor->closesAtDestruction = &closesAtEnd;
    AEffect* record = effect->getAeffect();
    // After this call the effect and editor are freed. effect is cleared at once so TearDown does
    // not dispatch on freed memory.
    record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f);
    effect = nullptr;
    EXPECT_TRUE(editorDestroyed);
    EXPECT_EQ(closesAtEnd, 3);
}

// With deferCalls set, beginEdit, setParameterAutomated and endEdit each pass through the editor's
// deferred queue, giving a count of 3.
TEST_F(DispatcherTest, EditsRaisedInTheEditorGoThroughItsQueue)
{
    auto* editor = new TestEditor(effect);
    editor->deferCalls = true;
    effect->beginEdit(1);
    effect->setParameterAutomated(1, 0.5f);
    effect->endEdit(1);
    EXPECT_EQ(editor->deferredCalls, 3);
}

TEST_F(DispatcherTest, HostScaleReachesTheEditor)
{
    auto* editor = new TestEditor(effect);
    char canDoText[] = "supportsViewDpiScaling";
    // With an editor registered, this capability is the one effCanDo answers 1 to.
    EXPECT_EQ(dispatch(effCanDo, 0, 0, canDoText), 1);
    // The vendor call with these two four-character codes in index and value carries the scale in
    // opt. It answers 1 and sets the editor's scale to 2.
    EXPECT_EQ(dispatch(effVendorSpecific, fourCharCode('P', 'r', 'e', 'S'), fourCharCode('A', 'e', 'C', 's'),
                       nullptr, 2.0f),
              1);
    EXPECT_FLOAT_EQ(editor->scale, 2.0f);
    // Other vendor calls stay the product's.
    EXPECT_EQ(dispatch(effVendorSpecific, fourCharCode('P', 'r', 'e', 'S'), 0, nullptr, 3.0f), 0);
    // The scale is still 2, so the 3.0f from the vendor call with value 0 never reached the
    // editor.
    EXPECT_FLOAT_EQ(editor->scale, 2.0f);
}

// The plain AEffEditor base registers itself through its constructor just as TestEditor does.
TEST_F(DispatcherTest, PlainEditorBaseShowsNoWindow)
{
    auto* editor = new AEffEditor(effect);
    EXPECT_EQ(editor->getEffect(), effect);
    ERect* rect = reinterpret_cast<ERect*>(0x1);
    // Unlike the no-editor case, the sentinel is overwritten with nullptr: the base editor answers
    // but has no rect to give.
    EXPECT_EQ(dispatch(effEditGetRect, 0, 0, &rect), 0);
    EXPECT_EQ(rect, nullptr);
    int window = 0;
    // The base stores the parent window but has nothing to show in it.
    EXPECT_EQ(dispatch(effEditOpen, 0, 0, &window), 0);
    EXPECT_TRUE(editor->isOpen());
    dispatch(effEditClose);
    EXPECT_FALSE(editor->isOpen());
    VstKeyCode key{'a', 0, 0};
    // The base key and wheel handlers all report the event as not handled.
    EXPECT_FALSE(editor->onKeyDown(key));
    EXPECT_FALSE(editor->onKeyUp(key));
    EXPECT_FALSE(editor->onWheel(1.0f));
}

// Destructors set the two flags, so both reading true after one effClose through the record shows
// it deleted the effect and its editor. The record call answers 1.
TEST_F(DispatcherTest, CloseThroughTheRecordDeletesEffectAndEditor)
{
    bool effectDestroyed = false;
    bool editorDestroyed = false;
    effect->destroyed = &effectDestroyed;
    auto* editor = new TestEditor(effect);
    editor->destroyed = &editorDestroyed;

    AEffect* record = effect->getAeffect();
    EXPECT_EQ(record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f), 1);
    EXPECT_TRUE(effectDestroyed);
    EXPECT_TRUE(editorDestroyed);
    // Cleared so TearDown does not close the freed effect again.
    effect = nullptr;
}

// The object survives this call. TearDown later closes it through the record, which does the
// deleting.
TEST_F(DispatcherTest, CloseReachesTheEffectBeforeItIsDeleted)
{
    // Called on the object itself, close answers 0 and deletes nothing.
    EXPECT_EQ(effect->dispatcher(effClose, 0, 0, nullptr, 0.0f), 0);
    EXPECT_TRUE(effect->called("close"));
}

// Deleting the editor first clears the effect's editor pointer and flag. A later effEditGetRect
// answers 0 instead of reaching freed memory.
TEST_F(DispatcherTest, EditorDeletedFirstUnregistersItself)
{
    auto* editor = new TestEditor(effect);
    delete editor;
    EXPECT_EQ(effect->getEditor(), nullptr);
    EXPECT_EQ(effect->getAeffect()->flags & effFlagsHasEditor, 0);
    ERect* rect = nullptr;
    EXPECT_EQ(dispatch(effEditGetRect, 0, 0, &rect), 0);
}

}  // namespace
}  // namespace qel::test
