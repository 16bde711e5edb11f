/*
 * Checks that each product's factory preset table reaches the preset system unchanged, and how the
 * tables relate to each other. products() pairs each product's table and counts with the names its
 * presets must show, and the tests either build a TestPresetProduct from that description or read
 * the raw value tables directly. The first edition must match Ambermill2 in its first 23 values
 * except for the band releases of six presets. Pebblemill must copy selected Ambermill2 values
 * from the preset of the same name. Each product also has a fixed list of global parameter
 * indices.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ambermill/AmbermillFactoryPresets.h"
#include "ambermill/FirstEditionParameters.h"
#include "ambermill2/Ambermill2FactoryPresets.h"
#include "ambermill2/Ambermill2Parameters.h"
#include "pebblemill/PebblemillFactoryPresets.h"
#include "pebblemill/PebblemillParameters.h"
#include "presets/TestPresetProduct.h"

namespace qel::test {
namespace {

// Computed at compile time from each product's parameter table; the last test pins the resulting
// index lists.
constexpr auto kAmbermill2Globals = globalIndicesOf<kAmbermill2Parameters>();
constexpr auto kFirstEditionGlobals = globalIndicesOf<kFirstEditionParameters>();

// Ambermill and Ambermill2 both expect these 30 names in this order; Pebblemill reuses the tail of
// the list from index 18.
const std::vector<std::string> kAmbermillNames = {
    "Default",
    "Mastering First Aid",
    "Mix First Aid 1",
    "Mix First Aid 2",
    "Mix First Aid 3",
    "Mix First Aid 4",
    "Mix Extra Pressure",
    "Mix Finalize 1",
    "Mix Finalize 2",
    "Mix Finalize 3",
    "Mix liteDriven Tape",
    "Mix semiDriven Tape",
    "Mix heavyDriven Tape",
    "MultiBandLimiter Slow",
    "MultiBandLimiter Fast",
    "MultiBandCompLim Light",
    "MultiBandCompLim Med",
    "MultiBandCompLim Heavy",
    "Guitar Track",
    "Clean Guitar Track",
    "HeavyRythmGuitar Trk",
    "Lead Guitar 1 Track",
    "Lead Guitar 2 Track",
    "Vintage Guitar Trk",
    "Bass Line Track",
    "Funky Bass Drum Trk",
    "Snare Drum Track",
    "Track Tape Slow",
    "Track Tape Normal",
    "Track Tape Fast",
};

// One product as the tests see it: a label for SCOPED_TRACE, the unique ID given to the effect,
// the description handed to the preset system, and the names its presets must show in order.
struct ProductUnderTest {
    const char* what;
    int32_t id;
    PresetSystemProduct product;
    std::vector<std::string> names;
};

std::vector<std::string> pebblemillNames()
{
    std::vector<std::string> names{"Default"};
    // Skips the first 18 entries, "Default" through "MultiBandCompLim Heavy". Pebblemill therefore
    // gets "Default" followed by the 12 entries from "Guitar Track" to "Track Tape Fast", 13 names
    // in all.
    names.insert(names.end(), kAmbermillNames.begin() + 18, kAmbermillNames.end());
    return names;
}

// Built afresh on each call. Ambermill2 comes first, and the tests that take products()[0] rely on
// that.
std::vector<ProductUnderTest> products()
{
    return {
        {"Ambermill2",
         vst::fourCharCode('Q', 'l', 'A', '2'),
         {kAmbermill2PresetCount, kAmbermill2ParameterCount, kAmbermill2Globals, ambermill2FactoryPresets()},
         kAmbermillNames},
        {"Ambermill",
         vst::fourCharCode('Q', 'l', 'A', '1'),
         {kAmbermillPresetCount, kAmbermillParameterCount, kFirstEditionGlobals, ambermillFactoryPresets()},
         kAmbermillNames},
        {"Pebblemill",
         vst::fourCharCode('Q', 'l', 'B', '1'),
         {kPebblemillPresetCount, kPebblemillParameterCount, kPebblemillGlobalParameters,
          pebblemillFactoryPresets()},
         pebblemillNames()},
    };
}

TEST(FactoryPresets, EveryProductStartsWithItsNamesInOrderAndTheTableValuesAsFloats)
{
    for (const ProductUnderTest& tested : products()) {
        SCOPED_TRACE(tested.what);
        TestPresetProduct effect(tested.product, tested.id);
        // Both the table length and the effect's own count must equal the number of names, so a
        // table row without a name fails here instead of indexing past the names.
        ASSERT_EQ(tested.product.factoryPresets.size(), tested.names.size());
        ASSERT_EQ(effect.presetCount(), static_cast<int32_t>(tested.names.size()));
        for (int32_t preset = 0; preset < effect.presetCount(); ++preset) {
            char text[32] = {};
            // Asks for category 0 with a zeroed 32-byte buffer, so the name must come back
            // terminated inside it.
            ASSERT_TRUE(effect.getProgramNameIndexed(0, preset, text));
            EXPECT_EQ(std::string(text), tested.names[preset]);
            const FactoryPresetRow& row = tested.product.factoryPresets[preset];
            // Each stored value must equal the table's double narrowed to float, exactly and not
            // merely approximately.
            for (int32_t index = 0; index < effect.parameterCount(); ++index)
                EXPECT_EQ(effect.presetValue(preset, index), static_cast<float>(row.values[index]))
                    << preset << ' ' << index;
        }
        // Right after construction the current program is preset 0, whose name is "Default" for
        // every product.
        char current[32] = {};
        effect.getProgramName(current);
        EXPECT_EQ(std::string(current), "Default");
    }
}

TEST(FactoryPresets, ValuesAreStoredInSinglePrecision)
{
    TestPresetProduct effect(products()[0].product, vst::fourCharCode('Q', 'l', 'A', '2'));
    // Preset 1, parameter 4; the table holds the double 0.535.
    const float drive = effect.presetValue(1, 4);  // "Mastering First Aid"
    // 0.535 has no exact binary form, so the nearest float and the nearest double differ. Equality
    // with 0.535f together with inequality with 0.535 shows the value was stored as a float.
    EXPECT_EQ(drive, 0.535f);
    EXPECT_NE(static_cast<double>(drive), 0.535);
}

TEST(FactoryPresets, Ambermill2RowReadsAsTheTableWithItsConstants)
{
    // "Vintage Guitar Trk", every one of the 42 values.
    const std::array<double, 42> expected = {
        1,      0,   1,   0,   0.75, 0.125, 0.145, 0.35, 0.25, 0.75, 0.75, 0.85, 1, 0.375,
        0.4984, 0.5, 0.5, 0.5, 0.5,  0.5,   0.5,   0.5,  0,    0,    1,    0,    0, 0,
        0,      1,   0,   0,   0,    0,     0,     0,    0,    0,    0,    0,    0, 0,
    };
    // The whole row is compared as one std::array, so a single wrong value, including a nonzero
    // spare, fails.
    EXPECT_EQ(ambermill2FactoryValues[23], expected);
    // "Mix Finalize 1": the band releases of its row.
    EXPECT_EQ(ambermill2FactoryValues[7][18], 0.75);
    EXPECT_EQ(ambermill2FactoryValues[7][20], 0.25);
}

// Parameters 31 to 41 must be zero both in the value table and in the bytes of the saved chunk.
TEST(FactoryPresets, Ambermill2SpareParametersAreZeroInEveryPresetAndEveryChunkSlot)
{
    TestPresetProduct effect(products()[0].product, vst::fourCharCode('Q', 'l', 'A', '2'));
    void* data = nullptr;
    // getChunk must report the same size the effect gives for its chunk.
    ASSERT_EQ(effect.getChunk(&data, false), effect.chunkSize());
    const auto* chunk = static_cast<const unsigned char*>(data);
    for (int32_t preset = 0; preset < kAmbermill2PresetCount; ++preset) {
        for (int32_t index = 31; index <= 41; ++index) {
            EXPECT_EQ(ambermill2FactoryValues[preset][index], 0.0);
            // Records start 32 bytes into the chunk, values start 24 bytes into each record, and
            // each value takes 4 bytes. For preset 0, index 31, the slot starts at 32 + 24 + 124 =
            // 180.
            const unsigned char* slot = chunk + 32 + preset * effect.recordSize() + 24 + 4 * index;
            // The OR of the four bytes is zero only when all four are zero, whatever the byte
            // order.
            EXPECT_EQ(slot[0] | slot[1] | slot[2] | slot[3], 0) << preset << ' ' << index;
        }
    }
}

TEST(FactoryPresets, FirstEditionIsAmbermill2WithItsOwnLaterParametersAndBandReleases)
{
    for (int32_t preset = 0; preset < kAmbermillPresetCount; ++preset) {
        SCOPED_TRACE(kAmbermillNames[preset]);
        // Only these six presets replace index 18 with 1.0 and index 20 with 0.0. Every other
        // value from 0 to 22 must equal Ambermill2's.
        const bool ownBandReleases =
            preset >= 7 && preset <= 12;  // "Mix Finalize 1" .. "Mix heavyDriven Tape"
        for (int32_t index = 0; index <= 22; ++index) {
            double expected = ambermill2FactoryValues[preset][index];
            if (ownBandReleases && index == 18)
                expected = 1.0;
            if (ownBandReleases && index == 20)
                expected = 0.0;
            EXPECT_EQ(ambermillFactoryValues[preset][index], expected) << index;
        }
        // From index 23 on, the first edition has its own parameters: all zero except indices 28
        // and 34, which are 1.0 in every preset.
        for (int32_t index = 23; index < kAmbermillParameterCount; ++index)
            EXPECT_EQ(ambermillFactoryValues[preset][index], index == 28 || index == 34 ? 1.0 : 0.0) << index;
    }
    // Boundary checks: the last overriding preset is "Mix heavyDriven Tape", and the preset after
    // it still has Ambermill2's 0.5 at index 18.
    EXPECT_EQ(std::string(ambermillFactoryPresets()[12].name), "Mix heavyDriven Tape");
    EXPECT_EQ(ambermillFactoryValues[13][18], 0.5);  // "MultiBandLimiter Slow" keeps Ambermill2's
}

TEST(FactoryPresets, PebblemillCarriesTheAmbermill2PresetOfTheSameName)
{
    // Pebblemill index -> the Ambermill2 index whose value it carries.
    const std::array<std::pair<int, int>, 10> shared = {{
        {3, 3},    // Link
        {4, 6},    // Speed
        {5, 7},    // ReleaseMul <- Release
        {6, 4},    // Drive
        {8, 11},   // unnamed <- LowFreq
        {9, 9},    // LowAdjust
        {10, 10},  // unnamed <- HighFreq
        {11, 8},   // HighAdjust
        {12, 5},   // Knee
        {13, 14},  // Output
    }};
    const auto ambermill2 = ambermill2FactoryPresets();
    for (int32_t preset = 0; preset < kPebblemillPresetCount; ++preset) {
        const std::string name = pebblemillFactoryPresets()[preset].name;
        SCOPED_TRACE(name);
        // The loop has no break, so if a name appeared twice the later Ambermill2 index would be
        // used. ASSERT_GE requires every Pebblemill name to exist in Ambermill2.
        int32_t source = -1;
        for (std::size_t k = 0; k < ambermill2.size(); ++k) {
            if (name == ambermill2[k].name)
                source = static_cast<int32_t>(k);
        }
        ASSERT_GE(source, 0);
        const auto& values = pebblemillFactoryValues[preset];
        // For example, Pebblemill's index 6 must equal index 4 of the Ambermill2 preset with the
        // same name.
        for (const auto& [pebblemillIndex, ambermill2Index] : shared)
            EXPECT_EQ(values[pebblemillIndex], ambermill2FactoryValues[source][ambermill2Index])
                << pebblemillIndex;
        // Values not taken from Ambermill2 are the same in every Pebblemill preset: 1.0 at indices
        // 0 and 2, 0.5 at index 14, and zero at the listed indices.
        EXPECT_EQ(values[0], 1.0);
        EXPECT_EQ(values[2], 1.0);
        EXPECT_EQ(values[14], 0.5);
        for (int32_t index : {1, 7, 15, 16, 17, 18, 19, 20, 21})
            EXPECT_EQ(values[index], 0.0) << index;
    }
}

TEST(FactoryPresets, GlobalParametersOfEachProduct)
{
    EXPECT_EQ(kAmbermill2Globals, (std::array<int32_t, 7>{0, 2, 21, 22, 23, 25, 26}));
    // The first edition shares its first four global indices with Ambermill2; its last three lie
    // among its own later parameters.
    EXPECT_EQ(kFirstEditionGlobals, (std::array<int32_t, 7>{0, 2, 21, 22, 27, 31, 35}));
    EXPECT_EQ(kPebblemillGlobalParameters, (std::array<int32_t, 5>{0, 2, 14, 15, 17}));
}

}  // namespace
}  // namespace qel::test
