// All plug-ins loaded into one process, as a host with one of each on its
// tracks does. The libraries use the same class names; if one library's
// symbols leaked into another's, an instance would answer with the wrong
// tables, accept a foreign chunk or crash. Each instance is driven in turn.
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/VstAbi.h"
#include "integration/ProductExpectations.h"
#include "tools/qelhost/PluginHost.h"

namespace qel::integration {
namespace {

constexpr int32_t kBlockSize = 512;
constexpr int32_t kBlocks = 8;

struct LoadedProduct {
    ProductExpectation expected;
    std::unique_ptr<PluginHost> host;
};

std::vector<unsigned char> chunkOf(PluginHost& host)
{
    void* data = nullptr;
    const intptr_t size = host.dispatch(vst::effGetChunk, 0, 0, &data);
    if (size <= 0 || data == nullptr)
        return {};
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    return std::vector<unsigned char>(bytes, bytes + size);
}

TEST(SharedProcessTest, EveryProductKeepsItsOwnIdentityAndState)
{
    std::vector<LoadedProduct> products;
    for (const ProductExpectation& expected : allProducts()) {
        std::string error;
        std::unique_ptr<PluginHost> host = PluginHost::load(expected.libraryPath, error);
        ASSERT_NE(host, nullptr) << expected.product << ": " << error;
        host->start(44100.0f, kBlockSize);
        products.push_back({expected, std::move(host)});
    }
    ASSERT_GE(products.size(), 2u);

    // A different value per product, so a crossed-over instance would show.
    for (std::size_t which = 0; which < products.size(); ++which)
        products[which].host->setParameter(4, 0.125f * static_cast<float>(which + 1));

    std::vector<float> left(kBlockSize), right(kBlockSize), outLeft(kBlockSize), outRight(kBlockSize);
    std::vector<double> energy(products.size(), 0.0);
    for (int32_t block = 0; block < kBlocks; ++block) {
        for (std::size_t which = 0; which < products.size(); ++which) {
            LoadedProduct& product = products[which];
            SCOPED_TRACE(product.expected.product + ", block " + std::to_string(block));
            PluginHost& host = *product.host;

            EXPECT_EQ(host.effect()->uniqueID,
                      vst::fourCharCode(product.expected.uniqueId[0], product.expected.uniqueId[1],
                                        product.expected.uniqueId[2], product.expected.uniqueId[3]));
            EXPECT_EQ(host.effect()->numParams, product.expected.parameterCount);
            EXPECT_EQ(host.text(vst::effGetEffectName), product.expected.effectName);
            EXPECT_EQ(host.text(vst::effGetParamName, 0), product.expected.processName);
            EXPECT_FLOAT_EQ(host.getParameter(4), 0.125f * static_cast<float>(which + 1));

            // A chunk round trip through the host, as a project save and load do.
            const std::vector<unsigned char> chunk = chunkOf(host);
            ASSERT_FALSE(chunk.empty());
            std::vector<unsigned char> copy = chunk;
            EXPECT_EQ(host.dispatch(vst::effSetChunk, 0, static_cast<intptr_t>(copy.size()), copy.data()), 0);
            EXPECT_EQ(chunkOf(host), chunk);

            // A sine at a frequency of its own per product.
            const double frequency = 220.0 * static_cast<double>(which + 1);
            for (int32_t frame = 0; frame < kBlockSize; ++frame) {
                const double time = static_cast<double>(block * kBlockSize + frame) / 44100.0;
                left[frame] = static_cast<float>(0.25 * std::sin(2.0 * std::numbers::pi * frequency * time));
                right[frame] = -left[frame];
            }
            float* inputs[2] = {left.data(), right.data()};
            float* outputs[2] = {outLeft.data(), outRight.data()};
            host.processReplacing(inputs, outputs, kBlockSize);
            for (int32_t frame = 0; frame < kBlockSize; ++frame) {
                ASSERT_TRUE(std::isfinite(outLeft[frame]) && std::isfinite(outRight[frame])) << frame;
                if (block >= kBlocks / 2)
                    energy[which] += static_cast<double>(outLeft[frame]) * outLeft[frame];
            }
        }
    }

    for (std::size_t which = 0; which < products.size(); ++which) {
        SCOPED_TRACE(products[which].expected.product);
        // Past the latency the signal comes through.
        EXPECT_GT(energy[which], 0.0);
        // A chunk marked with another product's ID is refused and changes
        // nothing, even with the right size.
        PluginHost& host = *products[which].host;
        const std::vector<unsigned char> before = chunkOf(host);
        std::vector<unsigned char> foreign = before;
        const int32_t otherId = products[(which + 1) % products.size()].host->effect()->uniqueID;
        std::memcpy(foreign.data() + 4, &otherId, sizeof(otherId));
        EXPECT_EQ(host.dispatch(vst::effSetChunk, 0, static_cast<intptr_t>(foreign.size()), foreign.data()),
                  -1);
        // So is a chunk size without its data.
        EXPECT_EQ(host.dispatch(vst::effSetChunk, 0, static_cast<intptr_t>(before.size()), nullptr), -1);
        EXPECT_EQ(chunkOf(host), before);
    }

    // Closing one instance leaves the others working.
    products.front().host.reset();
    for (std::size_t which = 1; which < products.size(); ++which) {
        EXPECT_EQ(products[which].host->text(vst::effGetEffectName), products[which].expected.effectName);
        EXPECT_FLOAT_EQ(products[which].host->getParameter(4), 0.125f * static_cast<float>(which + 1));
    }
}

}  // namespace
}  // namespace qel::integration
