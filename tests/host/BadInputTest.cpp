// Whatever a host sends, the layer answers without reading or writing
// outside any buffer and without letting the request change anything:
// missing pointers, indices and values out of every range, sizes that do
// not fit 32 bits, and opcodes the interface never had.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "host/AudioEffectX.h"
#include "tests/host/RecordingHost.h"
#include "tests/host/TestEditor.h"
#include "tests/host/TestEffect.h"

namespace qel::test {
namespace {

using namespace qel::vst;

constexpr int32_t kIndexMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIndexMax = std::numeric_limits<int32_t>::max();
constexpr intptr_t kWideMax = std::numeric_limits<intptr_t>::max();
constexpr intptr_t kWideMin = std::numeric_limits<intptr_t>::min();
// The first value a 32-bit int cannot hold: 2147483647 + 1 = 2147483648. Cut to 32 bits it would
// read as INT32_MIN, so the layer must refuse it rather than narrow it.
constexpr intptr_t kAboveInt32 = static_cast<intptr_t>(std::numeric_limits<int32_t>::max()) + 1;

// Each test builds a fresh TestEffect on the recording host and closes it through the record's own
// dispatcher. Every request therefore passes the same entry checks a host's request would.
class BadInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared before the effect is built, so nothing a previous test recorded is seen by this
        // one.
        recordingHost.reset();
        effect = new TestEffect(recordingHostCallback);
    }
    void TearDown() override
    {
        AEffect* record = effect->getAeffect();
        record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f);
    }

    // All calls go through the AEffect dispatcher rather than the effect's methods. That way the
    // layer's argument checks run before anything in the product.
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f)
    {
        AEffect* record = effect->getAeffect();
        return record->dispatcher(record, opcode, index, value, ptr, opt);
    }

    TestEffect* effect = nullptr;
};

TEST_F(BadInputTest, MissingPointersAreRefusedBeforeTheEffectSeesThem)
{
    // Attached so the editor opcodes have an editor to reach; the checks at the end prove it was
    // never opened.
    new TestEditor(effect);
    constexpr int32_t opcodes[] = {
        effSetProgramName,
        effGetProgramName,
        effGetParamLabel,
        effGetParamDisplay,
        effGetParamName,
        effEditGetRect,
        effEditOpen,
        effGetChunk,
        effSetChunk,
        effProcessEvents,
        effString2Parameter,
        effGetProgramNameIndexed,
        effGetInputProperties,
        effGetOutputProperties,
        effOfflineNotify,
        effOfflinePrepare,
        effOfflineRun,
        effProcessVarIo,
        effSetSpeakerArrangement,
        effGetSpeakerArrangement,
        effGetEffectName,
        effGetVendorString,
        effGetProductString,
        effVendorSpecific,
        effCanDo,
        effGetParameterProperties,
        effGetMidiProgramName,
        effGetCurrentMidiProgram,
        effGetMidiProgramCategory,
        effGetMidiKeyName,
        effShellGetNextPlugin,
        effBeginLoadBank,
        effBeginLoadProgram,
    };
    // Each opcode is sent with index 0 and index 1, so the null check cannot depend on the index.
    for (int32_t opcode : opcodes) {
        SCOPED_TRACE(opcode);
        // A refused chunk answers -1, never the 0 of a chunk taken.
        const intptr_t expected = (opcode == effGetCurrentMidiProgram || opcode == effSetChunk) ? -1 : 0;
        EXPECT_EQ(dispatch(opcode, 0, 0, nullptr), expected);
        EXPECT_EQ(dispatch(opcode, 1, 0, nullptr), expected);
    }
    // A chunk size without the chunk.
    EXPECT_EQ(dispatch(effSetChunk, 0, 16, nullptr), -1);
    EXPECT_EQ(dispatch(effSetChunk, 1, 16, nullptr), -1);
    // One of the two arrangements missing.
    VstSpeakerArrangement stereo{};
    stereo.numChannels = 2;
    EXPECT_EQ(dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&stereo), nullptr), 0);
    EXPECT_EQ(dispatch(effSetSpeakerArrangement, 0, 0, &stereo), 0);
    VstSpeakerArrangement* input = &stereo;
    // The output slot is set to null instead of being left pointing at the caller's record.
    EXPECT_EQ(dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&input), nullptr), 0);
    EXPECT_EQ(input, nullptr);
    // Nothing that reads or writes through the pointer was reached.
    for (const std::string& call : effect->calls)
        ADD_FAILURE() << "reached " << call;
    auto* editor = static_cast<TestEditor*>(effect->getEditor());
    EXPECT_EQ(editor->opens, 0);
    EXPECT_FALSE(editor->isOpen());
}

TEST_F(BadInputTest, ParameterTextsOfEveryIndexReachTheProduct)
{
    // The product's table answers every index, including those the host's
    // parameter count leaves out; the layer never answers in its place.
    const char* prefixes[] = {"getParameterLabel:", "getParameterDisplay:", "getParameterName:"};
    const int32_t opcodes[] = {effGetParamLabel, effGetParamDisplay, effGetParamName};
    for (std::size_t kind = 0; kind < std::size(opcodes); ++kind) {
        // The indices are -1, the count itself (one past the last parameter), 1000 and both int32
        // extremes.
        for (int32_t index : {-1, TestEffect::kParameterCount, 1000, kIndexMax, kIndexMin}) {
            SCOPED_TRACE(std::to_string(opcodes[kind]) + " index " + std::to_string(index));
            effect->calls.clear();
            char text[kParameterTextCapacity];
            // Filled with 'X' so that finding a '\0' proves the answer was terminated inside the
            // buffer.
            std::memset(text, 'X', sizeof(text));
            EXPECT_EQ(dispatch(opcodes[kind], index, 0, text), 0);
            EXPECT_TRUE(effect->called(prefixes[kind] + std::to_string(index)));
            EXPECT_NE(std::memchr(text, '\0', sizeof(text)), nullptr);
        }
    }
}

TEST_F(BadInputTest, PropertiesOutsideTheirRangeLeaveTheRecordUntouched)
{
    // The test treats 2 as the first pin index out of range. The record is filled with 0x5a so
    // that any byte the layer writes shows in the memcmp.
    for (int32_t index : {-1, 2, 3, kIndexMax, kIndexMin}) {
        for (int32_t opcode : {effGetInputProperties, effGetOutputProperties}) {
            VstPinProperties pin;
            std::memset(&pin, 0x5a, sizeof(pin));
            const VstPinProperties pinBefore = pin;
            EXPECT_EQ(dispatch(opcode, index, 0, &pin), 0);
            EXPECT_EQ(std::memcmp(&pin, &pinBefore, sizeof(pin)), 0) << index;
        }
    }
    for (int32_t index : {-1, TestEffect::kParameterCount, kIndexMax, kIndexMin}) {
        VstParameterProperties parameter;
        std::memset(&parameter, 0x5a, sizeof(parameter));
        const VstParameterProperties parameterBefore = parameter;
        EXPECT_EQ(dispatch(effGetParameterProperties, index, 0, &parameter), 0);
        EXPECT_EQ(std::memcmp(&parameter, &parameterBefore, sizeof(parameter)), 0) << index;
    }
    EXPECT_TRUE(effect->calls.empty());
}

TEST_F(BadInputTest, ProgramNumbersOutsideTheBankAreIgnored)
{
    // 1 is out of range here, and 1 << 32 would narrow to program 0 and look valid. The current
    // program must stay 0 after all of them.
    for (intptr_t value :
         {intptr_t{-1}, intptr_t{1}, kAboveInt32, static_cast<intptr_t>(1) << 32, kWideMax, kWideMin})
        EXPECT_EQ(dispatch(effSetProgram, 0, value), 0) << value;
    EXPECT_TRUE(effect->calls.empty());
    EXPECT_EQ(dispatch(effGetProgram), 0);
}

TEST_F(BadInputTest, ChunkSizesThatDoNotFitAreRefusedNotWrapped)
{
    // The first byte is 42 and the stored chunk starts with 1, so chunk[0] still being 1 proves
    // nothing was copied.
    unsigned char incoming[16] = {42};
    // 2^32 + 4 would wrap to a plausible 4, 2^32 to an empty chunk.
    for (intptr_t size : {kAboveInt32, (static_cast<intptr_t>(1) << 32) + 4, static_cast<intptr_t>(1) << 32,
                          kWideMax, intptr_t{-1}, kWideMin}) {
        EXPECT_EQ(dispatch(effSetChunk, 0, size, incoming), -1) << size;
        EXPECT_EQ(dispatch(effSetChunk, 1, size, incoming), -1) << size;
    }
    EXPECT_TRUE(effect->calls.empty());
    EXPECT_EQ(effect->chunk[0], 1);
}

TEST_F(BadInputTest, BlockSizesThatAreNoSizeChangeNothing)
{
    // Zero, negative and over-wide sizes all leave the default 1024 in place and reach no product
    // method.
    for (intptr_t size : {intptr_t{0}, intptr_t{-1}, kAboveInt32, kWideMax, kWideMin})
        EXPECT_EQ(dispatch(effSetBlockSize, 0, size), 0) << size;
    EXPECT_EQ(effect->getBlockSize(), 1024);
    EXPECT_TRUE(effect->calls.empty());
}

TEST_F(BadInputTest, ProgramNameByIndexWithACategoryBeyondThirtyTwoBitsIsRefused)
{
    // Prefilled so that any write to the name would show in the EXPECT_STREQ.
    char name[kVstMaxProgNameLen + 1] = "untouched";
    EXPECT_EQ(dispatch(effGetProgramNameIndexed, 0, kAboveInt32, name), 0);
    EXPECT_EQ(dispatch(effGetProgramNameIndexed, 0, kWideMin, name), 0);
    EXPECT_STREQ(name, "untouched");
    EXPECT_TRUE(effect->calls.empty());
}

TEST_F(BadInputTest, KeysThatNoKeyboardSendsNeverReachTheEditor)
{
    auto* editor = new TestEditor(effect);
    struct KeyCase {
        intptr_t virtualKey;
        float modifiers;
    };
    // Virtual keys outside 0 to 255, and modifiers that are negative, above a byte, huge or not
    // finite, are all dropped before the editor counts a key event.
    const KeyCase cases[] = {
        {256, 0.0f},
        {-1, 0.0f},
        {kWideMax, 0.0f},
        {0, -1.0f},
        {0, 256.0f},
        {0, 1e30f},
        {0, std::numeric_limits<float>::quiet_NaN()},
        {0, std::numeric_limits<float>::infinity()},
    };
    for (const KeyCase& key : cases) {
        EXPECT_EQ(dispatch(effEditKeyDown, 'a', key.virtualKey, nullptr, key.modifiers), 0);
        EXPECT_EQ(dispatch(effEditKeyUp, 'a', key.virtualKey, nullptr, key.modifiers), 0);
    }
    EXPECT_EQ(editor->keyEvents, 0);
    // The edges of the byte ranges still arrive.
    EXPECT_EQ(dispatch(effEditKeyDown, 'a', 255, nullptr, 255.0f), 1);
    EXPECT_EQ(editor->lastKey.virt, 255);
    EXPECT_EQ(editor->lastKey.modifier, 255);
    // Knob modes beyond 32 bits answer 0 like any refused request.
    EXPECT_EQ(dispatch(effSetEditKnobMode, 0, kAboveInt32), 0);
    EXPECT_EQ(dispatch(effSetEditKnobMode, 0, kWideMin), 0);
}

TEST_F(BadInputTest, UnknownOpcodesAnswerZeroAndTouchNothing)
{
    // 80 and 81 follow the last known opcodes; the others are extremes. Each is sent with a NaN or
    // negative option value.
    for (int32_t opcode : {80, 81, 1000, -1, kIndexMin, kIndexMax}) {
        for (int32_t index : {0, -1, kIndexMax, kIndexMin}) {
            char buffer[32];
            std::memset(buffer, 'X', sizeof(buffer));
            EXPECT_EQ(dispatch(opcode, index, kWideMax, buffer, std::numeric_limits<float>::quiet_NaN()), 0)
                << opcode;
            EXPECT_EQ(dispatch(opcode, index, kWideMin, nullptr, -1.0f), 0) << opcode;
            for (char byte : buffer)
                EXPECT_EQ(byte, 'X');
        }
    }
    EXPECT_TRUE(effect->calls.empty());
    // The defaults of 44100 Hz and 1024 frames show that no unknown opcode was taken for a rate or
    // block-size request.
    EXPECT_EQ(effect->getSampleRate(), 44100.0f);
    EXPECT_EQ(effect->getBlockSize(), 1024);
}

TEST_F(BadInputTest, ParameterEntryPassesEveryIndexToTheProduct)
{
    AEffect* record = effect->getAeffect();
    // Out-of-range indices are still handed to the product. The product stores nothing for them,
    // so reading back gives 0.
    for (int32_t index : {-1, TestEffect::kParameterCount, kIndexMax, kIndexMin}) {
        effect->calls.clear();
        record->setParameter(record, index, 0.5f);
        EXPECT_TRUE(effect->called("setParameter:" + std::to_string(index)));
        // The product keeps nothing for an index it does not use.
        EXPECT_EQ(record->getParameter(record, index), 0.0f);
    }
}

TEST_F(BadInputTest, ParameterEntryKeepsValuesNormalised)
{
    AEffect* record = effect->getAeffect();
    for (float nonFinite : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
        // Setting 0.25 first means the check below proves a non-finite value replaces the old
        // value with 0 rather than being ignored.
        record->setParameter(record, 0, 0.25f);
        record->setParameter(record, 0, nonFinite);
        EXPECT_EQ(effect->values[0], 0.0f);
    }

    struct ValueCase {
        float sent;
        float stored;
    };
    // Values are clamped to 0 to 1: 1.5 is stored as 1.0, and -2.0 as 0.0. The bounds themselves
    // pass unchanged.
    constexpr ValueCase cases[] = {
        {1.5f, 1.0f},
        {-2.0f, 0.0f},
        {1.0f, 1.0f},
        {0.0f, 0.0f},
    };
    for (const ValueCase& row : cases) {
        record->setParameter(record, 1, row.sent);
        EXPECT_EQ(effect->values[1], row.stored) << row.sent;
    }
}

TEST_F(BadInputTest, RecordWithoutAnObjectAnswersNothing)
{
    // A copy with its object cleared keeps the same entry points. TearDown therefore still closes
    // the real effect, while every call on the copy must answer nothing and reach no product
    // method.
    AEffect orphan = *effect->getAeffect();
    orphan.object = nullptr;
    EXPECT_EQ(orphan.dispatcher(&orphan, effIdentify, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(orphan.dispatcher(&orphan, effClose, 0, 0, nullptr, 0.0f), 0);
    orphan.setParameter(&orphan, 0, 0.5f);
    EXPECT_EQ(orphan.getParameter(&orphan, 0), 0.0f);
    orphan.processReplacing(&orphan, nullptr, nullptr, 64);
    orphan.processDoubleReplacing(&orphan, nullptr, nullptr, 64);
    orphan.process(&orphan, nullptr, nullptr, 64);
    EXPECT_TRUE(effect->calls.empty());
}

}  // namespace
}  // namespace qel::test
