// A host restores a plug-in from a chunk it saved, but what comes back may be
// damaged or hostile. Whatever the chunk carries, the plug-in plays what its
// bank holds, the host reads back only normalised values, and the next saved
// chunk agrees with both.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProductExpectations.h"
#include "tools/qelhost/PluginHost.h"

namespace qel::integration {
namespace {

constexpr std::size_t kChunkHeaderSize = 32;
constexpr std::size_t kCurrentPresetOffset = 12;
constexpr std::size_t kNameLength = 24;

using Bytes = std::vector<unsigned char>;

class ChunkIntegrityTest : public ::testing::TestWithParam<ProductExpectation> {
protected:
    void SetUp() override
    {
        // The stored defaults of whoever runs the tests stay out of it.
        char pattern[] = "/tmp/qel-chunk-integrity-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        configRoot = pattern;
        setenv("XDG_CONFIG_HOME", configRoot.c_str(), 1);
        std::string error;
        host = PluginHost::load(GetParam().libraryPath, error);
        ASSERT_NE(host, nullptr) << error;
        host->start(44100.0f, 256);
    }

    void TearDown() override
    {
        host.reset();
        std::filesystem::remove_all(configRoot);
    }

    Bytes chunk()
    {
        void* data = nullptr;
        const intptr_t size = host->dispatch(vst::effGetChunk, 0, 0, &data);
        const auto* bytes = static_cast<const unsigned char*>(data);
        return size > 0 && bytes != nullptr ? Bytes(bytes, bytes + size) : Bytes();
    }

    intptr_t give(Bytes bytes)
    {
        return host->dispatch(vst::effSetChunk, 0, static_cast<intptr_t>(bytes.size()), bytes.data());
    }

    std::size_t valueOffset(int32_t preset, int32_t index) const
    {
        const std::size_t recordSize = kNameLength + 4 * static_cast<std::size_t>(GetParam().parameterCount);
        return kChunkHeaderSize + static_cast<std::size_t>(preset) * recordSize + kNameLength +
               4 * static_cast<std::size_t>(index);
    }

    float valueIn(const Bytes& bytes, int32_t preset, int32_t index) const
    {
        float value;
        std::memcpy(&value, bytes.data() + valueOffset(preset, index), 4);
        return value;
    }

    std::string configRoot;
    std::unique_ptr<PluginHost> host;
};

TEST_P(ChunkIntegrityTest, HostileValuesAreHeldInsideTheRangeInEverySlot)
{
    const ProductExpectation& product = GetParam();
    const float hostile[] = {std::nanf(""), -std::nanf(""), INFINITY, -INFINITY, 1.6e22f, -1.0f, 1.5f};
    Bytes given = chunk();
    ASSERT_FALSE(given.empty());
    for (int32_t preset = 0; preset < product.presetCount; ++preset)
        for (int32_t index = 0; index < product.parameterCount; ++index)
            std::memcpy(given.data() + valueOffset(preset, index),
                        &hostile[static_cast<std::size_t>(preset + index) % std::size(hostile)], 4);
    ASSERT_EQ(give(given), 0);

    for (int32_t index = 0; index < product.parameterCount; ++index) {
        const float value = host->getParameter(index);
        EXPECT_TRUE(value >= 0.0f && value <= 1.0f) << "parameter " << index << ": " << value;
    }
    const Bytes saved = chunk();
    for (int32_t preset = 0; preset < product.presetCount; ++preset) {
        for (int32_t index = 0; index < product.parameterCount; ++index) {
            const float value = valueIn(saved, preset, index);
            EXPECT_TRUE(value >= 0.0f && value <= 1.0f) << "preset " << preset << " slot " << index;
        }
    }
}

TEST_P(ChunkIntegrityTest, OutOfRangeCurrentPresetKeepsTheIndexAndPlaysTheNewBank)
{
    const ProductExpectation& product = GetParam();
    const Bytes original = chunk();
    ASSERT_FALSE(original.empty());
    // Preset 0 (current) gets the values of factory preset 5, and the chunk
    // names a current preset the bank does not have.
    for (const int32_t storedIndex : {product.presetCount, -1}) {
        SCOPED_TRACE(storedIndex);
        Bytes given = original;
        for (int32_t index = 0; index < product.parameterCount; ++index) {
            const float value = valueIn(original, 5, index);
            std::memcpy(given.data() + valueOffset(0, index), &value, 4);
        }
        std::memcpy(given.data() + kCurrentPresetOffset, &storedIndex, 4);
        ASSERT_EQ(give(given), 0);

        const Bytes saved = chunk();
        int32_t savedIndex = -2;
        std::memcpy(&savedIndex, saved.data() + kCurrentPresetOffset, 4);
        EXPECT_EQ(savedIndex, 0);
        // What the host reads is what the bank's current preset holds, and
        // what the next session will load.
        for (int32_t index = 0; index < product.parameterCount; ++index) {
            EXPECT_EQ(host->getParameter(index), valueIn(saved, 0, index)) << index;
            EXPECT_EQ(valueIn(saved, 0, index), valueIn(original, 5, index)) << index;
        }
        ASSERT_EQ(give(original), 0);  // back to the factory bank for the next case
    }
}

INSTANTIATE_TEST_SUITE_P(Products, ChunkIntegrityTest, ::testing::ValuesIn(allProducts()), productName);

}  // namespace
}  // namespace qel::integration
