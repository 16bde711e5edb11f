// What a user sees when a plug-in starts: the factory bank with an empty
// store, the stored default bank and default preset once they exist, the
// factory bank again once they are cleared. The store is written the way the
// preset panel writes it: a stored bank is byte for byte a bank file.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProductExpectations.h"
#include "tools/qelhost/PluginHost.h"

namespace qel::integration {
namespace {

namespace fs = std::filesystem;

// Effect chunks start with a header of this many bytes, and the preset records follow it.
// Stripping the header leaves exactly the records that a stored bank image carries after its
// five-byte image header.
constexpr int kChunkHeaderSize = 32;
// Each preset record starts with a name field of this many bytes, followed by one 4-byte float per
// parameter. So a product with 10 parameters has records of 24 + 40 = 64 bytes.
constexpr int kNameLength = 24;

// Every test gets a fresh, empty config folder through XDG_CONFIG_HOME, so whatever a plug-in
// reads as its stored defaults is only what the test itself wrote.
class StoredDefaultsTest : public ::testing::TestWithParam<ProductExpectation> {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/qel-stored-defaults-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        configRoot = pattern;
        // Overwriting is required because each test's SetUp must replace the previous test's
        // folder. This has to happen before any load(), so that the plug-in looks for its store in
        // the new place.
        setenv("XDG_CONFIG_HOME", configRoot.c_str(), 1);
    }
    void TearDown() override { fs::remove_all(configRoot); }

    // On failure this records the loader's error and returns nullptr, so every caller still needs
    // its own ASSERT_NE before using the host.
    std::unique_ptr<PluginHost> load()
    {
        std::string error;
        auto host = PluginHost::load(GetParam().libraryPath, error);
        EXPECT_NE(host, nullptr) << error;
        return host;
    }

    // Copies the bytes the plug-in's chunk pointer refers to into a vector the test owns. Later
    // dispatches can then change the plug-in's chunk without changing this copy.
    static std::vector<unsigned char> chunkOf(PluginHost& host)
    {
        void* data = nullptr;
        auto size = host.dispatch(vst::effGetChunk, 0, 0, &data);
        const auto* bytes = static_cast<const unsigned char*>(data);
        return {bytes, bytes + size};
    }

    // Makes preset `index` current through the chunk's current-preset field.
    static void select(PluginHost& host, int32_t index)
    {
        // Changes the preset through the chunk itself: the 4 bytes at offset 12 are overwritten in
        // native order, and the edited chunk is sent back in full. The set call must answer 0.
        std::vector<unsigned char> chunk = chunkOf(host);
        std::memcpy(chunk.data() + 12, &index, 4);
        ASSERT_EQ(host.dispatch(vst::effSetChunk, 0, static_cast<intptr_t>(chunk.size()), chunk.data()), 0);
    }

    static void rename(PluginHost& host, const char* name)
    {
        // The buffer holds 25 zeroed bytes and strncpy copies at most 24 of them. The last byte
        // therefore always stays a terminator, and longer names are cut to 24 characters.
        char text[kNameLength + 1] = {};
        std::strncpy(text, name, kNameLength);
        host.dispatch(vst::effSetProgramName, 0, 0, text);
    }

    static std::string presetName(PluginHost& host, int32_t index)
    {
        return host.text(vst::effGetProgramNameIndexed, index, 0);
    }

    fs::path valuePath(const char* valueName) const
    {
        // The path is <configRoot>/Qel-sonics/<settingsKey>/<valueName>, which is where the
        // plug-in is expected to look for each stored value.
        return fs::path(configRoot) / "Qel-sonics" / GetParam().settingsKey / valueName;
    }

    void store(const char* valueName, const std::vector<unsigned char>& bytes) const
    {
        // The product's folder does not exist in a fresh config root, so it has to be created
        // before the file can be opened.
        fs::create_directories(valuePath(valueName).parent_path());
        std::ofstream file(valuePath(valueName), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Image header: the unique ID in native order, then the kind marker.
    std::vector<unsigned char> imageHeader(unsigned char marker) const
    {
        const std::string& id = GetParam().uniqueId;
        int32_t packed = vst::fourCharCode(id[0], id[1], id[2], id[3]);
        // Five bytes: the packed ID as it lies in memory, then the marker. The tests use '7' for a
        // bank image and '!' for a preset image.
        std::vector<unsigned char> image(5);
        std::memcpy(image.data(), &packed, 4);
        image[4] = marker;
        return image;
    }

    std::string configRoot;
};

TEST_P(StoredDefaultsTest, StartsFromTheFactoryBankWithAnEmptyStore)
{
    auto host = load();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->text(vst::effGetProgramName), "Default");
    for (int32_t index = 0; index < GetParam().presetCount; ++index)
        EXPECT_EQ(presetName(*host, index), GetParam().factoryPresets[static_cast<std::size_t>(index)].name);
}

TEST_P(StoredDefaultsTest, StartsFromTheStoredBankAndDefaultPresetUntilTheyAreCleared)
{
    const ProductExpectation& product = GetParam();
    std::vector<unsigned char> bankRecords;
    std::vector<unsigned char> presetRecord;
    {
        auto author = load();
        ASSERT_NE(author, nullptr);
        // Preset 2 and preset 5 get distinct names, so the started instance can show which stored
        // image each of its presets came from.
        select(*author, 2);
        rename(*author, "Stored Bank Two");
        select(*author, 5);
        rename(*author, "Stored Default");
        std::vector<unsigned char> chunk = chunkOf(*author);
        bankRecords.assign(chunk.begin() + kChunkHeaderSize, chunk.end());
        // Assumes the records fill the chunk body evenly. With 16 presets and a 1024-byte body,
        // recordSize is 64 and preset 5 spans bytes 320 to 383.
        const std::size_t recordSize = bankRecords.size() / static_cast<std::size_t>(product.presetCount);
        presetRecord.assign(bankRecords.begin() + static_cast<std::ptrdiff_t>(5 * recordSize),
                            bankRecords.begin() + static_cast<std::ptrdiff_t>(6 * recordSize));
    }
    std::vector<unsigned char> bankImage = imageHeader('7');
    bankImage.insert(bankImage.end(), bankRecords.begin(), bankRecords.end());
    std::vector<unsigned char> presetImage = imageHeader('!');
    presetImage.insert(presetImage.end(), presetRecord.begin(), presetRecord.end());
    store("DefaultBank", bankImage);
    store("DefaultPreset", presetImage);

    {
        auto started = load();
        ASSERT_NE(started, nullptr);
        // The stored default preset becomes preset 1 of the stored bank.
        EXPECT_EQ(started->text(vst::effGetProgramName), "Stored Default");
        EXPECT_EQ(presetName(*started, 0), "Stored Default");
        EXPECT_EQ(presetName(*started, 2), "Stored Bank Two");
        EXPECT_EQ(presetName(*started, 5), "Stored Default");
        std::vector<unsigned char> chunk = chunkOf(*started);
        const std::size_t recordSize = presetRecord.size();
        // The name is skipped because preset 0 of the started instance is compared by its values
        // only. Its name was already checked above.
        EXPECT_EQ(0, std::memcmp(chunk.data() + kChunkHeaderSize + kNameLength,
                                 presetRecord.data() + kNameLength, recordSize - kNameLength))
            << "preset 1 plays the stored default's values";
    }

    // Removing both files should bring back the factory bank and its "Default" program.
    fs::remove(valuePath("DefaultBank"));
    fs::remove(valuePath("DefaultPreset"));
    auto cleared = load();
    ASSERT_NE(cleared, nullptr);
    EXPECT_EQ(cleared->text(vst::effGetProgramName), "Default");
    EXPECT_EQ(presetName(*cleared, 2), product.factoryPresets[2].name);
}

TEST_P(StoredDefaultsTest, IgnoresAStoredBankOfAnotherProduct)
{
    // Both files get a bank marker, the other product's ID and 64 zero bytes. The same bytes go
    // into the preset value too, so neither image is read.
    std::vector<unsigned char> foreign(5 + 64, 0);
    const int32_t otherId = vst::fourCharCode('X', 'x', 'X', 'x');
    std::memcpy(foreign.data(), &otherId, 4);
    foreign[4] = '7';
    store("DefaultBank", foreign);
    store("DefaultPreset", foreign);
    auto host = load();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->text(vst::effGetProgramName), "Default");
    EXPECT_EQ(presetName(*host, 1), GetParam().factoryPresets[1].name);
}

TEST_P(StoredDefaultsTest, IgnoresStoredImagesShorterThanAWholeImage)
{
    // The right ID and marker and nothing behind them: read into a zeroed
    // buffer they would blank every preset, names, values and Process alike.
    store("DefaultBank", imageHeader('7'));
    store("DefaultPreset", imageHeader('!'));
    auto host = load();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->text(vst::effGetProgramName), "Default");
    for (int32_t index = 0; index < GetParam().presetCount; ++index)
        EXPECT_EQ(presetName(*host, index), GetParam().factoryPresets[static_cast<std::size_t>(index)].name);
    // Parameter 0 must hold factory preset 0's first value, which a zero-filled read would not
    // produce.
    EXPECT_EQ(host->getParameter(0), static_cast<float>(GetParam().factoryPresets[0].values[0]));
}

TEST_P(StoredDefaultsTest, StoredBankValuesAreHeldInsideTheNormalisedRange)
{
    const ProductExpectation& product = GetParam();
    std::vector<unsigned char> bankImage = imageHeader('7');
    {
        auto author = load();
        ASSERT_NE(author, nullptr);
        const std::vector<unsigned char> chunk = chunkOf(*author);
        bankImage.insert(bankImage.end(), chunk.begin() + kChunkHeaderSize, chunk.end());
    }
    // Not-a-number, both infinities, a huge value and two values outside 0 to 1. Any of these
    // would leave the normalised range unless the plug-in clamps or rejects it.
    const float hostile[] = {std::nanf(""), INFINITY, -INFINITY, 1.6e22f, -2.0f, 3.0f};
    const std::size_t recordSize = static_cast<std::size_t>(kNameLength + 4 * product.parameterCount);
    // Each slot takes hostile[(preset + index) % 6], so every preset sees the list shifted by one.
    // For example, preset 1, parameter 0 gets INFINITY.
    for (int32_t preset = 0; preset < product.presetCount; ++preset)
        for (int32_t index = 0; index < product.parameterCount; ++index)
            std::memcpy(bankImage.data() + 5 + static_cast<std::size_t>(preset) * recordSize + kNameLength +
                            4 * static_cast<std::size_t>(index),
                        &hostile[static_cast<std::size_t>(preset + index) % std::size(hostile)], 4);
    store("DefaultBank", bankImage);

    auto host = load();
    ASSERT_NE(host, nullptr);
    for (int32_t index = 0; index < product.parameterCount; ++index) {
        const float value = host->getParameter(index);
        // NaN fails this check as well, because both of its comparisons are false.
        EXPECT_TRUE(value >= 0.0f && value <= 1.0f) << index << ": " << value;
    }
}

// Runs every test once per product listed by allProducts(), naming each run with productName.
INSTANTIATE_TEST_SUITE_P(Products, StoredDefaultsTest, ::testing::ValuesIn(allProducts()), productName);

}  // namespace
}  // namespace qel::integration
