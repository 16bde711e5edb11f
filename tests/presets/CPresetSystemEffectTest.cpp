/*
 * Tests for CPresetSystemEffect, driven through TestPresetProduct, which records engine calls and
 * host requests. The effect keeps a bank of kPresets records, each a 24-byte name followed by one
 * 4-byte value per parameter. Its chunk is a 32-byte header followed by that bank. setChunk checks
 * a chunk, accepts either byte order, limits values to 0..1, and plays the current preset into the
 * engine. Global parameters are shared by every preset. Names are cut at 24 bytes between UTF-8
 * characters. Edits, selection and rename go through the effect's own methods.
 */
#include "presets/CPresetSystemEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ambermill2/Ambermill2FactoryPresets.h"
#include "ambermill2/Ambermill2Parameters.h"
#include "presets/TestPresetProduct.h"

namespace qel::test {
namespace {

// The id written into and required in the chunk header.
constexpr int32_t kId = vst::fourCharCode('Q', 'l', 'A', '2');
constexpr int32_t kPresets = kAmbermill2PresetCount;
constexpr int32_t kParameters = kAmbermill2ParameterCount;
// Example: with 2 parameters a record is 24 + 8 = 32 bytes, and 3 presets give a chunk of 32 + 3 *
// 32 = 128 bytes.
constexpr int32_t kRecordSize = 24 + 4 * kParameters;
constexpr int32_t kChunkSize = 32 + kPresets * kRecordSize;
// A global parameter keeps its value across every preset; kDrive is stored per preset.
constexpr int32_t kMeters = 21;  // global
constexpr int32_t kDrive = 4;    // not global
// Computed at compile time from the product's parameter table.
constexpr auto kGlobals = globalIndicesOf<kAmbermill2Parameters>();

PresetSystemProduct ambermill2Product()
{
    return PresetSystemProduct{kPresets, kParameters, kGlobals, ambermill2FactoryPresets()};
}

using Bytes = std::vector<unsigned char>;

// The bank is the chunk without its 32-byte header.
Bytes bankOf(CPresetSystemEffect& effect) { return Bytes(effect.bank(), effect.bank() + effect.bankSize()); }

// getChunk returns a pointer to a buffer the effect keeps, so the bytes are copied out before
// later calls run.
Bytes chunkOf(CPresetSystemEffect& effect)
{
    void* data = nullptr;
    int32_t size = effect.getChunk(&data, false);
    const auto* bytes = static_cast<const unsigned char*>(data);
    return Bytes(bytes, bytes + size);
}

// memcpy avoids misaligned reads and reads the word in the host's own byte order.
int32_t wordAt(const Bytes& bytes, std::size_t offset)
{
    int32_t word;
    std::memcpy(&word, bytes.data() + offset, 4);
    return word;
}

void putWord(Bytes& bytes, std::size_t offset, int32_t word) { std::memcpy(bytes.data() + offset, &word, 4); }

void reverseWord(Bytes& bytes, std::size_t offset)
{
    std::reverse(bytes.begin() + offset, bytes.begin() + offset + 4);
}

// The chunk as a machine of the other byte order writes it: every 32-bit
// word reversed, the name bytes as they are.
Bytes byteReversed(Bytes chunk)
{
    // All eight header words, the format word included, are reversed.
    for (std::size_t offset = 0; offset < 32; offset += 4)
        reverseWord(chunk, offset);
    // Only the value words after each 24-byte name are reversed; the name bytes keep their order.
    for (int32_t preset = 0; preset < kPresets; ++preset) {
        const std::size_t record = 32 + static_cast<std::size_t>(preset * kRecordSize);
        for (int32_t index = 0; index < kParameters; ++index)
            reverseWord(chunk, record + 24 + 4 * static_cast<std::size_t>(index));
    }
    return chunk;
}

std::string nameOf(CPresetSystemEffect& effect, int32_t preset)
{
    char text[32] = {};
    return effect.getProgramNameIndexed(0, preset, text) ? std::string(text) : std::string("<none>");
}

class PresetSystemTest : public ::testing::Test {
protected:
    // hostRequests() is shared between effects, so it is cleared to keep one test's host traffic
    // out of the next.
    void SetUp() override
    {
        hostRequests().clear();
        effect = std::make_unique<TestPresetProduct>(ambermill2Product(), kId);
        effect->setEditorNotifications(&editor);
    }

    // A second plug-in whose bank the first one's chunk is loaded into.
    std::unique_ptr<TestPresetProduct> freshEffect()
    {
        return std::make_unique<TestPresetProduct>(ambermill2Product(), kId);
    }

    // Leaves the first effect with an edited bank and preset 3 current.
    void editBank()
    {
        // Ends with preset 5 edited and renamed, and preset 3 current with a global and a
        // per-preset value changed. Header word 12 then holds 3.
        effect->selectPreset(5);
        effect->setParameter(kDrive, 0.125f);
        effect->renameCurrentPreset("Edited");
        effect->selectPreset(3);
        effect->setParameter(kMeters, 0.9f);
        effect->setParameter(7, 0.0625f);
    }

    RecordingEditor editor;
    std::unique_ptr<TestPresetProduct> effect;
};

// The host is offered one program and the chunk flag, while the whole bank lives in the chunk. The
// bank comes filled from the factory presets, yet the engine gets no call during construction.
TEST_F(PresetSystemTest, ConstructionShowsOneChunkedProgramAndFillsTheBankWithoutTouchingTheEngine)
{
    vst::AEffect* record = effect->getAeffect();
    EXPECT_EQ(record->numPrograms, 1);
    EXPECT_EQ(record->numParams, kParameters);
    EXPECT_NE(record->flags & vst::effFlagsProgramChunks, 0);
    EXPECT_EQ(effect->currentPresetIndex(), 0);
    EXPECT_EQ(effect->getProgram(), 0);
    EXPECT_EQ(effect->chunkSize(), kChunkSize);
    ASSERT_NE(effect->bank(), nullptr);
    EXPECT_EQ(nameOf(*effect, 0), "Default");
    EXPECT_TRUE(effect->engineCalls.empty());
    EXPECT_EQ(effect->uniqueId(), kId);
}

TEST_F(PresetSystemTest, ChunkHeaderAndRecordsAreLaidOutInNativeOrder)
{
    editBank();
    Bytes chunk = chunkOf(*effect);
    ASSERT_EQ(chunk.size(), static_cast<std::size_t>(kChunkSize));
    // The format word is compared as bytes, since they are fixed however the host orders its
    // words; the other header words are read in native order.
    const unsigned char formatBytes[4] = {0x00, 0x00, 0x00, 0x01};
    EXPECT_EQ(std::memcmp(chunk.data(), formatBytes, 4), 0);
    EXPECT_EQ(wordAt(chunk, 4), kId);
    EXPECT_EQ(wordAt(chunk, 8), kPresets);
    EXPECT_EQ(wordAt(chunk, 12), 3);
    for (std::size_t offset = 16; offset < 32; offset += 4)
        EXPECT_EQ(wordAt(chunk, offset), 0);
    // Header words 16 to 28 are zero, and everything after the header is exactly the bank.
    EXPECT_EQ(Bytes(chunk.begin() + 32, chunk.end()), bankOf(*effect));
    // The host's request for one program still gets the whole bank.
    void* data = nullptr;
    // A request for a single program still returns the whole bank.
    EXPECT_EQ(effect->getChunk(&data, true), kChunkSize);
}

TEST_F(PresetSystemTest, ChunkRoundTripRestoresEveryPresetNameAndTheCurrentPreset)
{
    editBank();
    const Bytes chunk = chunkOf(*effect);

    auto other = freshEffect();
    Bytes copy = chunk;
    // Through the dispatcher, as a host restores a project.
    EXPECT_EQ(other->dispatcher(vst::effSetChunk, 0, kChunkSize, copy.data(), 0.0f), 0);
    EXPECT_EQ(bankOf(*other), bankOf(*effect));
    EXPECT_EQ(other->currentPresetIndex(), 3);
    EXPECT_EQ(nameOf(*other, 5), "Edited");
    EXPECT_FLOAT_EQ(other->presetValue(5, kDrive), 0.125f);
    // The restored current preset was played into the engine.
    ASSERT_EQ(other->engineCalls.size(), static_cast<std::size_t>(kParameters));
    for (int32_t index = 0; index < kParameters; ++index)
        EXPECT_EQ(other->engineValues[index], effect->presetValue(3, index)) << index;
    EXPECT_FLOAT_EQ(other->engineValues[kMeters], 0.9f);
    EXPECT_FLOAT_EQ(other->engineValues[7], 0.0625f);
    // Saving again yields the same bytes, so loading loses nothing.
    EXPECT_EQ(chunkOf(*other), chunk);
}

TEST_F(PresetSystemTest, ChunkHandedBackFromGetChunkLoadsAndStaysIntact)
{
    editBank();
    void* data = nullptr;
    ASSERT_EQ(effect->dispatcher(vst::effGetChunk, 0, 0, &data, 0.0f), kChunkSize);
    const Bytes before(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + kChunkSize);
    // The data pointer aliases the effect's own chunk buffer, so loading from it must not rewrite
    // the bytes it is still reading.
    EXPECT_EQ(effect->setChunk(data, kChunkSize, false), 0);
    EXPECT_EQ(Bytes(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + kChunkSize),
              before);
    EXPECT_EQ(effect->currentPresetIndex(), 3);
}

TEST_F(PresetSystemTest, ByteReversedChunkLoadsTheSameBank)
{
    editBank();
    Bytes reversed = byteReversed(chunkOf(*effect));
    auto other = freshEffect();
    EXPECT_EQ(other->setChunk(reversed.data(), kChunkSize, false), 0);
    EXPECT_EQ(bankOf(*other), bankOf(*effect));
    EXPECT_EQ(nameOf(*other, 5), "Edited");
    EXPECT_EQ(other->currentPresetIndex(), 3);
}

// sizeChange is added to the correct size, spoil edits the bytes first, nullData passes a null
// pointer, and expected is setChunk's return value.
struct RefusedChunk {
    const char* what;
    int32_t sizeChange;  // bytes added to or removed from the right size
    void (*spoil)(Bytes&);
    bool nullData;
    int32_t expected;
};

// Lets gtest print each case by its name in failure messages.
void PrintTo(const RefusedChunk& refusal, std::ostream* out) { *out << refusal.what; }

class RefusedChunkTest : public PresetSystemTest, public ::testing::WithParamInterface<RefusedChunk> {};

// The receiving effect first gets its own state: preset 2 current, an edited value, and a
// handed-out chunk. A refused chunk must leave all of it untouched and must not reach the engine,
// whatever the return value.
TEST_P(RefusedChunkTest, ChangesNeitherBankNorCurrentPresetNorTheHandedOutChunk)
{
    const RefusedChunk& refusal = GetParam();
    editBank();
    Bytes chunk = chunkOf(*effect);
    if (refusal.spoil != nullptr)
        refusal.spoil(chunk);
    // A sizeChange of -1 drops the last byte, and +1 appends a zero.
    chunk.resize(chunk.size() + refusal.sizeChange, 0);

    auto other = freshEffect();
    other->selectPreset(2);
    other->setParameter(kDrive, 0.25f);
    void* handedOut = nullptr;
    ASSERT_EQ(other->getChunk(&handedOut, false), kChunkSize);
    const Bytes handedOutBefore(static_cast<unsigned char*>(handedOut),
                                static_cast<unsigned char*>(handedOut) + kChunkSize);
    const Bytes bankBefore = bankOf(*other);
    other->engineCalls.clear();

    void* data = refusal.nullData ? nullptr : chunk.data();
    EXPECT_EQ(other->setChunk(data, static_cast<int32_t>(chunk.size()), false), refusal.expected);
    EXPECT_EQ(bankOf(*other), bankBefore);
    EXPECT_EQ(other->currentPresetIndex(), 2);
    EXPECT_TRUE(other->engineCalls.empty());
    EXPECT_EQ(
        Bytes(static_cast<unsigned char*>(handedOut), static_cast<unsigned char*>(handedOut) + kChunkSize),
        handedOutBefore);
}

// A wrong id, a size off by one byte, null data, or a preset count off by one returns -1. The two
// format-word cases return 0. Either way nothing changes.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedChunkTest,
    ::testing::Values(
        RefusedChunk{"foreignId", 0, [](Bytes& c) { putWord(c, 4, vst::fourCharCode('Q', 'l', 'B', '1')); },
                     false, -1},
        RefusedChunk{"oneByteShort", -1, nullptr, false, -1},
        RefusedChunk{"oneByteLong", 1, nullptr, false, -1}, RefusedChunk{"nullData", 0, nullptr, true, -1},
        RefusedChunk{"wrongFormat", 0, [](Bytes& c) { putWord(c, 0, 0x02000000); }, false, 0},
        RefusedChunk{"reversedWrongFormat", 0,
                     [](Bytes& c) {
                         c = byteReversed(c);
                         putWord(c, 0, 0x01000000);  // native-looking word in a reversed chunk
                     },
                     false, 0},
        RefusedChunk{"tooManyPresets", 0, [](Bytes& c) { putWord(c, 8, kPresets + 1); }, false, -1},
        RefusedChunk{"tooFewPresets", 0, [](Bytes& c) { putWord(c, 8, kPresets - 1); }, false, -1}),
    [](const auto& param) { return std::string(param.param.what); });

// A stored current index outside the bank is ignored, not copied. The bank is still replaced, the
// index in use stays at 5, and preset 5 as the new bank holds it is played, so the next saved
// chunk stores 5.
TEST_F(PresetSystemTest, ChunkWithForeignCurrentIndexReplacesTheBankKeepsTheIndexAndPlaysTheNewPreset)
{
    editBank();
    const Bytes source = bankOf(*effect);
    // Covers one past the end, a negative index and the largest int32.
    for (int32_t storedIndex : {kPresets, -1, INT_MAX}) {
        Bytes chunk = chunkOf(*effect);
        putWord(chunk, 12, storedIndex);
        auto other = freshEffect();
        other->selectPreset(5);  // the edited preset of the source bank
        other->engineCalls.clear();
        EXPECT_EQ(other->setChunk(chunk.data(), kChunkSize, false), 0) << storedIndex;
        EXPECT_EQ(bankOf(*other), source) << storedIndex;
        EXPECT_EQ(other->currentPresetIndex(), 5) << storedIndex;
        // The engine plays preset 5 as the new bank holds it, so what the
        // host reads and saves next is what is heard.
        ASSERT_EQ(other->engineCalls.size(), static_cast<std::size_t>(kParameters)) << storedIndex;
        for (int32_t index = 0; index < kParameters; ++index)
            EXPECT_EQ(other->engineValues[index], effect->presetValue(5, index))
                << storedIndex << " " << index;
        EXPECT_EQ(other->engineValues[kDrive], 0.125f);
        const Bytes saved = chunkOf(*other);
        EXPECT_EQ(wordAt(saved, 12), 5);
        EXPECT_TRUE(std::equal(saved.begin() + 32, saved.end(), source.begin())) << storedIndex;
    }
}

// Each loaded value is forced into 0..1. NaN, infinities, negatives and -0 become +0, and anything
// above 1 becomes 1. Values already in range, denormals included, are kept unchanged. Both byte
// orders get the same result.
TEST_F(PresetSystemTest, ChunkValuesAreTakenAsNormalisedValuesInEverySlot)
{
    struct Case {
        float stored;
        float taken;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const Case cases[] = {{nan, 0.0f},     {-nan, 0.0f},       {infinity, 0.0f}, {-infinity, 0.0f},
                          {1.6e22f, 1.0f}, {1.0000001f, 1.0f}, {-0.5f, 0.0f},    {-0.0f, 0.0f},
                          {0.25f, 0.25f},  {1.0f, 1.0f},       {1e-40f, 1e-40f}};
    Bytes chunk = chunkOf(*effect);
    // Case c lands in every preset at parameter c, and also in the last
    // slot, which drives nothing in the real products.
    for (int32_t preset = 0; preset < kPresets; ++preset) {
        const std::size_t record = 32 + static_cast<std::size_t>(preset * kRecordSize) + 24;
        for (std::size_t c = 0; c < std::size(cases); ++c)
            std::memcpy(chunk.data() + record + 4 * c, &cases[c].stored, 4);
        // The last slot cycles through the cases by preset index, so the limiting is shown to
        // apply to every slot, not just the first ones.
        std::memcpy(chunk.data() + record + 4 * (kParameters - 1), &cases[preset % std::size(cases)].stored,
                    4);
    }
    for (const bool foreignOrder : {false, true}) {
        auto other = freshEffect();
        Bytes given = foreignOrder ? byteReversed(chunk) : chunk;
        ASSERT_EQ(other->setChunk(given.data(), kChunkSize, false), 0);
        for (int32_t preset = 0; preset < kPresets; ++preset) {
            for (std::size_t c = 0; c < std::size(cases); ++c) {
                const float value = other->presetValue(preset, static_cast<int32_t>(c));
                // Comparing bit patterns tells -0 from +0, which a float comparison would treat as
                // equal.
                EXPECT_EQ(std::bit_cast<uint32_t>(value), std::bit_cast<uint32_t>(cases[c].taken))
                    << foreignOrder << " preset " << preset << " case " << c;
            }
            EXPECT_EQ(other->presetValue(preset, kParameters - 1), cases[preset % std::size(cases)].taken);
        }
    }
}

// One loaded chunk gives exactly one name-change notification, since any preset name may be new.
TEST_F(PresetSystemTest, LoadedChunkTellsTheEditorTheNameMayHaveChanged)
{
    editBank();
    Bytes chunk = chunkOf(*effect);
    auto other = freshEffect();
    RecordingEditor otherEditor;
    other->setEditorNotifications(&otherEditor);
    ASSERT_EQ(other->setChunk(chunk.data(), kChunkSize, false), 0);
    EXPECT_EQ(otherEditor.nameChanges, 1);
}

TEST_F(PresetSystemTest, NamesFollowTheTwentyFourByteRule)
{
    char shown[40];
    std::memset(shown, 'x', sizeof shown);

    // The host's name is cut to 24 bytes. getProgramName writes those and a terminator at index
    // 24, so index 25 keeps its 'x'.
    char longName[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";  // 30 characters
    effect->setProgramName(longName);
    EXPECT_EQ(editor.nameChanges, 1);
    effect->getProgramName(shown);
    EXPECT_EQ(std::string(shown), "ABCDEFGHIJKLMNOPQRSTUVWX");
    EXPECT_EQ(shown[25], 'x');  // 24 bytes and a terminator, nothing more

    // Exactly 24 characters fill the field with no terminator.
    effect->renameCurrentPreset("123456789012345678901234");
    // A 24-character name fills the field with no NUL inside the bank.
    EXPECT_EQ(std::memcmp(effect->bank(), "123456789012345678901234", 24), 0);
    EXPECT_EQ(nameOf(*effect, 0), "123456789012345678901234");

    // A shorter name clears what the longer one left behind.
    effect->renameCurrentPreset("Ab");
    const unsigned char* field = effect->bank();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(field)), "Ab");
    // Renaming clears the whole field, so no bytes of the older name remain after the terminator.
    EXPECT_TRUE(std::all_of(field + 2, field + 24, [](unsigned char c) { return c == 0; }));

    // The host's text need not be terminated: at most 24 bytes are read.
    char unterminated[24];
    std::memset(unterminated, 'q', sizeof unterminated);
    // The host buffer has no terminator; reading stops at 24 bytes.
    effect->setProgramName(unterminated);
    EXPECT_EQ(nameOf(*effect, 0), std::string(24, 'q'));

    // Renaming goes to the current preset only.
    effect->selectPreset(4);
    effect->renameCurrentPreset("Fourth");
    EXPECT_EQ(nameOf(*effect, 4), "Fourth");
    EXPECT_EQ(nameOf(*effect, 0), std::string(24, 'q'));
}

// A cut at 24 bytes never splits a UTF-8 character: the character is left
// out whole and the field is padded with NULs as usual. Names of another
// 8-bit encoding are cut at 24 bytes as before.
TEST_F(PresetSystemTest, NamesAreCutBetweenCharacters)
{
    // Example: 23 bytes of 'a' plus a two-byte sequence is 25 bytes. The cut at 24 would split the
    // sequence, so all of it is dropped and 23 bytes remain. A byte that starts no valid UTF-8
    // sequence is cut at 24 bytes like any other.
    const std::string a21(21, 'a'), a22(22, 'a'), a23(23, 'a');
    const struct {
        const char* what;
        bool fromHost;  // setProgramName, else the strip's renameCurrentPreset
        std::string name;
        std::string kept;
    } cases[] = {
        {"two-byte character across the cut", false, a23 + "\xC3\xA9", a23},
        {"three-byte character across the cut", false, a22 + "\xE2\x82\xAC", a22},
        {"four-byte character across the cut", false, a21 + "\xF0\x9F\x98\x80", a21},
        {"two-byte character ending at the cut", false, a22 + "\xC3\xA9" + "b", a22 + "\xC3\xA9"},
        {"Latin-1 byte at the cut", false, a23 + "\xE9" + "bc", a23 + "\xE9"},
        {"host name cut inside its last character", true, a23 + "\xC3", a23},
        {"host name with a whole last character", true, a22 + "\xC3\xA9", a22 + "\xC3\xA9"},
        {"host name in Latin-1", true, a22 + "\xE9\xE8", a22 + "\xE9\xE8"},
    };
    // Each case renames preset 0 again, and the padding check shows the field is cleared past the
    // kept bytes every time.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string name = c.name;
        if (c.fromHost)
            effect->setProgramName(name.data());
        else
            effect->renameCurrentPreset(name.c_str());
        EXPECT_EQ(nameOf(*effect, 0), c.kept);
        const unsigned char* field = effect->bank();
        EXPECT_TRUE(std::all_of(field + c.kept.size(), field + 24, [](unsigned char b) { return b == 0; }));
    }
}

TEST_F(PresetSystemTest, RenameForcesProgramZeroAndRefreshesTheHostEvenWithoutAName)
{
    // The host program number is set behind the preset system's back; renaming must reset it to 0
    // and ask the host for one display refresh.
    effect->AudioEffect::setProgram(7);
    hostRequests().clear();
    // A null name keeps the current name but still returns 1.
    EXPECT_EQ(effect->renameCurrentPreset(nullptr), 1);
    EXPECT_EQ(nameOf(*effect, 0), "Default");
    EXPECT_EQ(effect->AudioEffect::getProgram(), 0);
    EXPECT_EQ(std::count(hostRequests().begin(), hostRequests().end(), vst::audioMasterUpdateDisplay), 1);
}

TEST_F(PresetSystemTest, ProgramNameByIndexCoversTheBankOnly)
{
    char text[32];
    std::memset(text, 'x', sizeof text);
    // Out-of-range indices return false and leave the buffer untouched; the dispatcher maps the
    // same answer to 1 or 0.
    EXPECT_FALSE(effect->getProgramNameIndexed(0, kPresets, text));
    EXPECT_FALSE(effect->getProgramNameIndexed(0, -1, text));
    EXPECT_EQ(text[0], 'x');
    EXPECT_EQ(effect->dispatcher(vst::effGetProgramNameIndexed, kPresets - 1, 0, text, 0.0f), 1);
    EXPECT_EQ(std::string(text), "Track Tape Fast");
    EXPECT_EQ(effect->dispatcher(vst::effGetProgramNameIndexed, kPresets, 0, text, 0.0f), 0);
}

TEST_F(PresetSystemTest, GlobalParametersSurviveSelectionAndOthersAreWrittenIntoTheirPreset)
{
    // Setting a global writes it into every preset; a non-global value goes into the current
    // preset only.
    effect->setParameter(kMeters, 0.9f);
    effect->setParameter(kDrive, 0.77f);
    for (int32_t preset = 0; preset < kPresets; ++preset)
        EXPECT_FLOAT_EQ(effect->presetValue(preset, kMeters), 0.9f) << preset;
    EXPECT_FLOAT_EQ(effect->presetValue(0, kDrive), 0.77f);
    // Preset 1 keeps its factory value.
    EXPECT_FLOAT_EQ(effect->presetValue(1, kDrive), 0.535f);

    // Selection leaves the global at 0.9 and loads the selected preset's own value for every other
    // parameter.
    effect->selectPreset(5);
    EXPECT_FLOAT_EQ(effect->engineValues[kMeters], 0.9f);
    EXPECT_FLOAT_EQ(effect->engineValues[kDrive], 0.58f);
    effect->selectPreset(0);
    EXPECT_FLOAT_EQ(effect->engineValues[kDrive], 0.77f);
}

TEST_F(PresetSystemTest, SelectingAPresetAppliesEveryParameterAndWritesNothingBack)
{
    // Values as a loaded bank may hold them: a global that differs from the
    // other presets' and a value the product clamps on the way in.
    effect->setPresetValue(7, kMeters, 0.1f);
    // 1.5 is outside 0..1 and the product limits it on the way into the engine; the bank keeps
    // 1.5, as the unchanged bank shows.
    effect->setPresetValue(7, kDrive, 1.5f);
    const Bytes before = bankOf(*effect);
    effect->AudioEffect::setProgram(3);
    hostRequests().clear();
    editor.changes.clear();

    EXPECT_EQ(effect->selectPreset(7), 1);  // the host's answer to the refresh

    // Selection only reads the bank. Every parameter reaches the engine in index order, flagged as
    // a recall, and the editor is notified once per parameter. The host program number returns to
    // 0, and exactly one display refresh is requested.
    EXPECT_EQ(bankOf(*effect), before);
    EXPECT_FALSE(effect->isRecalling());
    EXPECT_EQ(effect->currentPresetIndex(), 7);
    EXPECT_EQ(effect->AudioEffect::getProgram(), 0);
    ASSERT_EQ(effect->engineCalls.size(), static_cast<std::size_t>(kParameters));
    for (int32_t index = 0; index < kParameters; ++index) {
        const EngineCall& call = effect->engineCalls[index];
        EXPECT_EQ(call.index, index);
        EXPECT_TRUE(call.recalling);
        EXPECT_EQ(call.value, effect->presetValue(7, index));
    }
    EXPECT_FLOAT_EQ(effect->engineValues[kDrive], 1.0f);
    EXPECT_EQ(editor.changes.size(), static_cast<std::size_t>(kParameters));
    EXPECT_EQ(hostRequests(), std::vector<int32_t>{vst::audioMasterUpdateDisplay});
}

TEST_F(PresetSystemTest, SelectingAPresetOutsideTheBankIsRefused)
{
    // Covers one past the end, -1 and INT_MIN; each returns 0 with no engine call.
    for (int32_t index : {kPresets, -1, INT_MIN}) {
        EXPECT_EQ(effect->selectPreset(index), 0);
        EXPECT_EQ(effect->currentPresetIndex(), 0);
    }
    EXPECT_TRUE(effect->engineCalls.empty());
}

TEST_F(PresetSystemTest, BaseSetParameterNeverWritesOutsideTheCurrentPreset)
{
    const Bytes before = bankOf(*effect);
    // Indices below 0 or at or past kParameters write nothing into the bank, including the extreme
    // int32 values.
    for (int32_t index : {-1, kParameters, kParameters + 1, 1000, INT_MAX, INT_MIN})
        effect->CPresetSystemEffect::setParameter(index, 0.3f);
    EXPECT_EQ(bankOf(*effect), before);
    // The base getParameter returns -1.0 for index 0.
    EXPECT_EQ(effect->CPresetSystemEffect::getParameter(0), -1.0f);

    // Indices beyond the presets (settings) reach the editor but not the bank.
    effect->setParameter(43, 0.2f);
    EXPECT_EQ(bankOf(*effect), before);
    ASSERT_FALSE(editor.changes.empty());
    EXPECT_EQ(editor.changes.back().index, 43);
    EXPECT_EQ(effect->presetValue(0, kParameters), 0.0f);
    EXPECT_EQ(effect->presetValue(kPresets, 0), 0.0f);
}

TEST_F(PresetSystemTest, StoredDefaultsAreTheEditorsToLoad)
{
    // Loading stored defaults only hands the work to the editor, so without an editor the call
    // does nothing.
    effect->loadStoredDefaults();
    EXPECT_EQ(editor.storedDefaultLoads, 1);
    effect->setEditorNotifications(nullptr);
    effect->loadStoredDefaults();  // no editor: nothing to do
    EXPECT_EQ(editor.storedDefaultLoads, 1);
}

// With zero presets there is no bank. Every bank operation returns its empty or failed result and
// leaves the buffers it was given empty or untouched. setParameter still reaches the engine.
TEST(PresetSystemWithoutBank, EveryOperationIsAQuietNoOp)
{
    // A product whose bank cannot exist behaves like a failed allocation.
    TestPresetProduct effect(PresetSystemProduct{0, 4, {}, {}}, kId);
    EXPECT_EQ(effect.bank(), nullptr);
    void* data = nullptr;
    EXPECT_EQ(effect.getChunk(&data, false), 0);
    EXPECT_EQ(data, nullptr);
    unsigned char chunk[64] = {};
    // A 64-byte buffer is used because chunkSize() is only the 32-byte header when there are no
    // presets.
    EXPECT_EQ(effect.setChunk(chunk, effect.chunkSize(), false), -1);
    char text[32];
    std::memset(text, 'x', sizeof text);
    EXPECT_FALSE(effect.getProgramNameIndexed(0, 0, text));
    effect.getProgramName(text);
    EXPECT_EQ(text[0], '\0');
    char name[] = "Name";
    effect.setProgramName(name);
    effect.setParameter(1, 0.5f);  // the engine still follows
    EXPECT_FLOAT_EQ(effect.engineValues[1], 0.5f);
    effect.engineCalls.clear();
    EXPECT_EQ(effect.selectPreset(0), 0);
    EXPECT_TRUE(effect.engineCalls.empty());
}

}  // namespace
}  // namespace qel::test
