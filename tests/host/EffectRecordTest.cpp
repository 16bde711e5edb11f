// The record a host reads right after creation, the setters the products
// use on it, and the calls from the plug-in back into the host, with and
// without a host callback.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "host/AEffEditor.h"
#include "host/AudioEffectX.h"
#include "tests/host/RecordingHost.h"
#include "tests/host/TestEffect.h"

namespace qel::test {
namespace {

using namespace qel::vst;

// Tests here build their effects on the stack, some with a null host callback. Only the shared
// recording host needs resetting.
class EffectRecordTest : public ::testing::Test {
protected:
    void SetUp() override { recordingHost.reset(); }
};

TEST_F(EffectRecordTest, InitialFieldsBeforeAnyProductChangesThem)
{
    TestEffect effect(recordingHostCallback);
    const AEffect& record = *effect.getAeffect();
    EXPECT_EQ(record.magic, fourCharCode('V', 's', 't', 'P'));
    EXPECT_NE(record.dispatcher, nullptr);
    EXPECT_NE(record.process, nullptr);
    EXPECT_NE(record.setParameter, nullptr);
    EXPECT_NE(record.getParameter, nullptr);
    EXPECT_NE(record.processReplacing, nullptr);
    EXPECT_NE(record.processDoubleReplacing, nullptr);
    EXPECT_EQ(record.numPrograms, 1);
    EXPECT_EQ(record.numParams, TestEffect::kParameterCount);
    EXPECT_EQ(record.numInputs, 1);
    EXPECT_EQ(record.numOutputs, 2);
    EXPECT_EQ(record.flags, effFlagsCanReplacing);
    EXPECT_EQ(record.initialDelay, 0);
    EXPECT_EQ(record.ioRatio, 1.0f);
    // The record points back at the AudioEffect base, which is how the record's entry functions
    // find the object.
    EXPECT_EQ(record.object, static_cast<AudioEffect*>(&effect));
    EXPECT_EQ(record.user, nullptr);
    EXPECT_EQ(record.uniqueID, fourCharCode('N', 'o', 'E', 'f'));
    // Together with the previous check, this pins the byte order: the first of the four characters
    // lands in the most significant byte.
    EXPECT_EQ(record.uniqueID, 0x4e6f4566);
    EXPECT_EQ(record.version, 1);
    EXPECT_EQ(record.reserved1, 0);
    EXPECT_EQ(record.reserved2, 0);
    EXPECT_EQ(record.realQualities, 0);
    EXPECT_EQ(record.offQualities, 0);
    for (char byte : record.future)
        EXPECT_EQ(byte, 0);

    // These defaults hold before any host sends a sample rate or block size.
    EXPECT_EQ(effect.getSampleRate(), 44100.0f);
    EXPECT_EQ(effect.getBlockSize(), 1024);
    EXPECT_EQ(effect.getEditor(), nullptr);
    // Creating the object asks the host nothing.
    EXPECT_TRUE(recordingHost.calls.empty());
}

// Each setter writes straight into the record. The flag setters toggle only their own bit, so
// switching replacing and chunks off leaves double replacing set, and the reverse leaves only
// replacing.
TEST_F(EffectRecordTest, SettersChangeOnlyTheirField)
{
    TestEffect effect(nullptr);
    AEffect& record = *effect.getAeffect();
    effect.setNumInputs(2);
    effect.setNumOutputs(2);
    effect.setUniqueID(fourCharCode('Q', 'l', 'A', '2'));
    effect.setInitialDelay(639);
    effect.canDoubleReplacing(true);
    effect.programsAreChunks(true);
    EXPECT_EQ(record.numInputs, 2);
    EXPECT_EQ(record.numOutputs, 2);
    // The same byte order as fourCharCode('Q','l','A','2').
    EXPECT_EQ(record.uniqueID, 0x516c4132);
    EXPECT_EQ(record.initialDelay, 639);
    EXPECT_EQ(record.flags, effFlagsCanReplacing | effFlagsCanDoubleReplacing | effFlagsProgramChunks);

    effect.canProcessReplacing(false);
    effect.programsAreChunks(false);
    EXPECT_EQ(record.flags, effFlagsCanDoubleReplacing);
    effect.canDoubleReplacing(false);
    effect.canProcessReplacing(true);
    EXPECT_EQ(record.flags, effFlagsCanReplacing);
}

TEST_F(EffectRecordTest, SetEditorSetsAndClearsTheEditorFlag)
{
    TestEffect effect(nullptr);
    // Built with a null effect, the editor registers with nothing, so setEditor alone sets the
    // pointer and flag. setEditor(nullptr) clears both before the unique_ptr deletes the editor at
    // scope end.
    auto editor = std::make_unique<AEffEditor>(nullptr);  // registers with nobody
    effect.setEditor(editor.get());
    EXPECT_EQ(effect.getEditor(), editor.get());
    EXPECT_EQ(effect.getAeffect()->flags, effFlagsCanReplacing | effFlagsHasEditor);
    effect.setEditor(nullptr);
    EXPECT_EQ(effect.getEditor(), nullptr);
    EXPECT_EQ(effect.getAeffect()->flags, effFlagsCanReplacing);
}

TEST_F(EffectRecordTest, EntryFunctionsForwardToTheObject)
{
    TestEffect effect(nullptr);
    AEffect* record = effect.getAeffect();
    // setParameter and getParameter through the record reach the object's values array and read
    // the same value back.
    record->setParameter(record, 2, 0.25f);
    EXPECT_EQ(effect.values[2], 0.25f);
    EXPECT_EQ(record->getParameter(record, 2), 0.25f);

    // The base process operations accept a block and do nothing with it.
    float left[4] = {1, 2, 3, 4};
    float* channels[2] = {left, left};
    // Input and output are the same arrays. The values staying at 4 and 4.0 shows the base
    // operations wrote nothing.
    record->process(record, channels, channels, 4);
    record->processReplacing(record, channels, channels, 4);
    double wide[4] = {1, 2, 3, 4};
    double* wideChannels[2] = {wide, wide};
    record->processDoubleReplacing(record, wideChannels, wideChannels, 4);
    EXPECT_EQ(left[3], 4.0f);
    EXPECT_EQ(wide[3], 4.0);
}

// Writes a constant into every output, so a skipped block shows.
class ConstantEffect : public AudioEffectX {
public:
    // setNumOutputs(2) gives the two outputs that fill writes to.
    ConstantEffect() : AudioEffectX(nullptr, 1, 0) { setNumOutputs(2); }
    void processReplacing(float**, float** outputs, int32_t frames) override { fill(outputs, frames); }
    void processDoubleReplacing(double**, double** outputs, int32_t frames) override
    {
        fill(outputs, frames);
    }
    void process(float**, float** outputs, int32_t frames) override { fill(outputs, frames); }

private:
    // Null channel pointers are skipped, so an effect handed a missing output writes nothing
    // there.
    template <typename Sample> static void fill(Sample** outputs, int32_t frames)
    {
        for (int channel = 0; channel < 2; ++channel) {
            if (outputs[channel] != nullptr)
                std::fill_n(outputs[channel], frames, Sample(0.5));
        }
    }
};

// While a StructuralChangeGate::Change lives, the replacing entries zero every non-null output
// instead of running the effect. Once it is destroyed at the end of the inner block, the effect's
// 0.5 returns.
TEST_F(EffectRecordTest, BlocksDuringAStructuralChangeAreSilentAndProcessingResumesAfter)
{
    ConstantEffect effect;
    AEffect* record = effect.getAeffect();
    float left[3] = {9, 9, 9};
    float right[3] = {9, 9, 9};
    float* outputs[2] = {left, right};
    double wideLeft[3] = {9, 9, 9};
    double* wideOutputs[2] = {wideLeft, nullptr};  // a missing output stays missing
    {
        // The change lasts until this object goes out of scope at the closing brace.
        StructuralChangeGate::Change change(effect.structuralChanges());
        record->processReplacing(record, outputs, outputs, 3);
        record->processDoubleReplacing(record, wideOutputs, wideOutputs, 3);
        EXPECT_THAT(left, ::testing::Each(0.0f));
        EXPECT_THAT(right, ::testing::Each(0.0f));
        EXPECT_THAT(wideLeft, ::testing::Each(0.0));
        // The accumulating call adds nothing.
        right[0] = 0.25f;
        // The accumulating process entry leaves 0.25 in place rather than zeroing it.
        record->process(record, outputs, outputs, 1);
        EXPECT_EQ(right[0], 0.25f);
    }
    record->processReplacing(record, outputs, outputs, 3);
    record->processDoubleReplacing(record, wideOutputs, wideOutputs, 3);
    EXPECT_THAT(left, ::testing::Each(0.5f));
    EXPECT_THAT(wideLeft, ::testing::Each(0.5));
}

// With no host callback, each host query gives a fixed answer: version 0, edit brackets false,
// pins connected, updateDisplay 0. setParameterAutomated still stores the value, 0.75, and the
// effect's own sample rate and block size are untouched.
TEST_F(EffectRecordTest, HostCallsWithoutAHostAnswerNeutrally)
{
    TestEffect effect(nullptr);
    EXPECT_EQ(effect.getMasterVersion(), 0);
    EXPECT_FALSE(effect.beginEdit(3));
    EXPECT_FALSE(effect.endEdit(3));
    EXPECT_TRUE(effect.isInputConnected(1));
    EXPECT_TRUE(effect.isOutputConnected(1));
    EXPECT_EQ(effect.updateDisplay(), 0);
    effect.setParameterAutomated(1, 0.75f);
    EXPECT_EQ(effect.values[1], 0.75f);
    EXPECT_EQ(effect.getSampleRate(), 44100.0f);
    EXPECT_EQ(effect.getBlockSize(), 1024);
}

// parameterSeen is what the recording host read back during the automate call. It reads 0.625,
// matching opt, so the value was stored before the host was told. The last logged effect call
// confirms setParameter ran.
TEST_F(EffectRecordTest, AutomationSetsTheParameterBeforeTellingTheHost)
{
    TestEffect effect(recordingHostCallback);
    effect.setParameterAutomated(2, 0.625f);
    ASSERT_EQ(recordingHost.calls.size(), 1u);
    const HostCall& call = recordingHost.calls[0];
    EXPECT_EQ(call.effect, effect.getAeffect());
    EXPECT_EQ(call.opcode, audioMasterAutomate);
    EXPECT_EQ(call.index, 2);
    EXPECT_EQ(call.value, 0);
    EXPECT_EQ(call.ptr, nullptr);
    EXPECT_EQ(call.opt, 0.625f);
    EXPECT_EQ(call.parameterSeen, 0.625f);
    EXPECT_EQ(effect.calls.back(), "setParameter:2");
}

// isInputConnected asks with the pin in index and value 0, isOutputConnected with value 1. Only a
// host answer of exactly 0 means connected, so 1, -1 and INTPTR_MIN all mean not connected.
TEST_F(EffectRecordTest, PinConnectionAsksWithZeroForInputsAndOneForOutputs)
{
    TestEffect effect(recordingHostCallback);
    struct PinCase {
        intptr_t hostAnswer;
        bool connected;
    };
    // The host answers 0 for a connected pin; anything else means not connected.
    constexpr PinCase cases[] = {{0, true}, {1, false}, {-1, false}, {INTPTR_MIN, false}};
    for (const PinCase& pin : cases) {
        SCOPED_TRACE(pin.hostAnswer);
        // Cleared per row so exactly the two calls of this row are checked.
        recordingHost.calls.clear();
        recordingHost.answers[audioMasterPinConnected] = pin.hostAnswer;
        EXPECT_EQ(effect.isInputConnected(1), pin.connected);
        EXPECT_EQ(effect.isOutputConnected(0), pin.connected);
        ASSERT_EQ(recordingHost.calls.size(), 2u);
        EXPECT_EQ(recordingHost.calls[0].opcode, audioMasterPinConnected);
        EXPECT_EQ(recordingHost.calls[0].index, 1);
        EXPECT_EQ(recordingHost.calls[0].value, 0);
        EXPECT_EQ(recordingHost.calls[1].opcode, audioMasterPinConnected);
        EXPECT_EQ(recordingHost.calls[1].index, 0);
        EXPECT_EQ(recordingHost.calls[1].value, 1);
    }
}

// beginEdit reports true because the host answers 1. endEdit has no answer set and reports false.
// The three host calls are logged in call order, with the parameter index passed as index.
TEST_F(EffectRecordTest, EditBracketsAndDisplayUpdateReachTheHost)
{
    TestEffect effect(recordingHostCallback);
    recordingHost.answers[audioMasterBeginEdit] = 1;
    EXPECT_TRUE(effect.beginEdit(5));
    EXPECT_FALSE(effect.endEdit(5));
    recordingHost.answers[audioMasterUpdateDisplay] = 1;
    EXPECT_EQ(effect.updateDisplay(), 1);
    ASSERT_EQ(recordingHost.calls.size(), 3u);
    EXPECT_EQ(recordingHost.calls[0].opcode, audioMasterBeginEdit);
    EXPECT_EQ(recordingHost.calls[0].index, 5);
    EXPECT_EQ(recordingHost.calls[1].opcode, audioMasterEndEdit);
    EXPECT_EQ(recordingHost.calls[1].index, 5);
    EXPECT_EQ(recordingHost.calls[2].opcode, audioMasterUpdateDisplay);
}

// The recording host answers kVstVersion by default. 1 << 32 has its low 32 bits all zero, so
// reading nonzero shows the full intptr_t answer is kept rather than its low half.
TEST_F(EffectRecordTest, MasterVersionNeverTruncatesToNoHost)
{
    TestEffect effect(recordingHostCallback);
    EXPECT_EQ(effect.getMasterVersion(), kVstVersion);
    // A host answering in the upper half of a wide word still is a host.
    recordingHost.answers[audioMasterVersion] = static_cast<intptr_t>(1) << 32;
    EXPECT_NE(effect.getMasterVersion(), 0);
    recordingHost.answers[audioMasterVersion] = 0;
    EXPECT_EQ(effect.getMasterVersion(), 0);
}

// The sample rate and block size come from the dispatcher calls and are stored in the effect. The
// getters read them back with the host log still empty.
TEST_F(EffectRecordTest, SampleRateAndBlockSizeAreAnsweredWithoutAskingTheHost)
{
    TestEffect effect(recordingHostCallback);
    AEffect* record = effect.getAeffect();
    record->dispatcher(record, effSetSampleRate, 0, 0, nullptr, 88200.0f);
    record->dispatcher(record, effSetBlockSize, 0, 64, nullptr, 0.0f);
    EXPECT_EQ(effect.getSampleRate(), 88200.0f);
    EXPECT_EQ(effect.getBlockSize(), 64);
    EXPECT_TRUE(recordingHost.calls.empty());
}

}  // namespace
}  // namespace qel::test
