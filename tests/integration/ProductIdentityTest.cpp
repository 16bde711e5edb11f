// Each plug-in loaded with dlopen and asked through its dispatcher who it is,
// exactly as a host asks: identity, channels, flags, latency, the stepping
// of every parameter and the names of the factory presets.
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/VstAbi.h"
#include "integration/ProductExpectations.h"
#include "tools/qelhost/PluginHost.h"

namespace qel::integration {
namespace {

// Packs the four characters of a uniqueId row, such as "QlA1", into the integer the effect
// reports. Indexes 0 to 3 are read, so every row must hold at least four characters.
int32_t packedId(const std::string& characters)
{
    return vst::fourCharCode(characters[0], characters[1], characters[2], characters[3]);
}

// Each test of this suite runs once per row of allProducts and gets a fresh host for that row's
// library, loaded in SetUp.
class ProductIdentityTest : public ::testing::TestWithParam<ProductExpectation> {
protected:
    void SetUp() override
    {
        std::string error;
        // When load returns null it fills error with the reason. The assertion then fails SetUp,
        // so no test body runs with a null host.
        host = PluginHost::load(GetParam().libraryPath, error);
        ASSERT_NE(host, nullptr) << GetParam().libraryPath << ": " << error;
    }

    std::unique_ptr<PluginHost> host;
};

TEST_P(ProductIdentityTest, AnswersItsIdentityThroughTheDispatcher)
{
    const ProductExpectation& expected = GetParam();
    // The effect is started at 44100 Hz with blocks of 512 before its fields are read, so the
    // counts and flags checked are those of a started instance.
    host->start(44100.0f, 512);
    const vst::AEffect* effect = host->effect();
    EXPECT_EQ(effect->magic, vst::kEffectMagic);
    EXPECT_EQ(effect->uniqueID, packedId(expected.uniqueId));
    EXPECT_EQ(effect->version, 1);
    EXPECT_EQ(effect->numPrograms, 1);
    EXPECT_EQ(effect->numParams, expected.parameterCount);
    EXPECT_EQ(effect->numInputs, 2);
    EXPECT_EQ(effect->numOutputs, 2);
    // Every product creates its editor object while it is constructed.
    EXPECT_EQ(effect->flags, vst::effFlagsCanReplacing | vst::effFlagsCanDoubleReplacing |
                                 vst::effFlagsProgramChunks | vst::effFlagsHasEditor);

    // text sends an opcode and returns the string the plug-in wrote. The names come from the row,
    // while vendor, versions and category are fixed values that every row must answer alike.
    EXPECT_EQ(host->text(vst::effGetEffectName), expected.effectName);
    EXPECT_EQ(host->text(vst::effGetProductString), expected.productString);
    EXPECT_EQ(host->text(vst::effGetVendorString), "qel-sonics.com");
    EXPECT_EQ(host->dispatch(vst::effGetVendorVersion), 2510);
    EXPECT_EQ(host->dispatch(vst::effGetPlugCategory), vst::kPlugCategMastering);
    EXPECT_EQ(host->dispatch(vst::effGetVstVersion), 2400);
    // The comparison is exact, blanks included: the Ambermill rows expect " Process " with a blank
    // on each side, Pebblemill expects "Process" without.
    EXPECT_EQ(host->text(vst::effGetParamName, 0), expected.processName);
    // The strings fit the fields the interface defines for them.
    EXPECT_LT(expected.effectName.size(), static_cast<std::size_t>(vst::kVstMaxEffectNameLen));
    EXPECT_LT(expected.productString.size(), static_cast<std::size_t>(vst::kVstMaxProductStrLen));
}

TEST_P(ProductIdentityTest, ReportsTheLatencyOfItsRingsAtEachRate)
{
    const ProductExpectation& expected = GetParam();
    // The 48000 Hz case expects the 44100 Hz figure, because a rate between 44100 and 96000 must
    // still get the smallest ring; for Ambermill that is 127 at both rates.
    const struct {
        float rate;
        int32_t latency;
    } cases[] = {
        {44100.0f, expected.latency44100},
        {96000.0f, expected.latency96000},
        {192000.0f, expected.latency192000},
        {48000.0f, expected.latency44100},  // still the smallest ring
    };
    // Each rate gets its own start and stop, so every reading of initialDelay follows a start at
    // exactly that rate.
    for (const auto& entry : cases) {
        host->start(entry.rate, 512);
        EXPECT_EQ(host->effect()->initialDelay, entry.latency) << "at " << entry.rate << " Hz";
        host->stop();
    }
}

TEST_P(ProductIdentityTest, StepsExactlyTheListedParameters)
{
    const ProductExpectation& expected = GetParam();
    // Tells whether index appears in one list. The lists are tried in the order switches, 0..2,
    // 0..3, so an index listed twice takes the first.
    auto listed = [](const std::vector<int32_t>& indices, int32_t index) {
        return std::find(indices.begin(), indices.end(), index) != indices.end();
    };
    // A sentinel pattern shows which fields the plug-in wrote.
    vst::VstParameterProperties untouched;
    // Filling every byte with the same pattern lets a byte-for-byte comparison reveal any field
    // the plug-in wrote.
    std::memset(&untouched, 0xA5, sizeof(untouched));

    // Runs from -1 to parameterCount inclusive, so it also asks for one index below and one above
    // the valid range. Neither is in any list, so both must be refused with 0 and leave the struct
    // untouched.
    for (int32_t index = -1; index <= expected.parameterCount; ++index) {
        SCOPED_TRACE("parameter " + std::to_string(index));
        // Each index starts from a fresh copy of the sentinel, so a write made for one index
        // cannot carry over to the next.
        vst::VstParameterProperties properties = untouched;
        const intptr_t answer = host->dispatch(vst::effGetParameterProperties, index, 0, &properties);
        // 0 stands for a parameter without stepping. For Ambermill, index 0 is a switch and gets
        // 1, index 21 gets 2 and index 28 gets 3.
        int32_t maxInteger = 0;
        if (listed(expected.switches, index))
            maxInteger = 1;
        else if (listed(expected.choices0To2, index))
            maxInteger = 2;
        else if (listed(expected.choices0To3, index))
            maxInteger = 3;

        if (maxInteger == 0) {
            EXPECT_EQ(answer, 0);
            EXPECT_EQ(std::memcmp(&properties, &untouched, sizeof(properties)), 0);
            continue;
        }
        EXPECT_EQ(answer, 1);
        // Only the 0..1 parameters carry the switch flag. Ambermill's index 21, for example, must
        // report just the integer min/max and integer step flags.
        const int32_t switchFlag = maxInteger == 1 ? vst::kVstParameterIsSwitch : 0;
        EXPECT_EQ(properties.flags,
                  switchFlag | vst::kVstParameterUsesIntegerMinMax | vst::kVstParameterUsesIntStep);
        EXPECT_EQ(properties.minInteger, 0);
        EXPECT_EQ(properties.maxInteger, maxInteger);
        EXPECT_EQ(properties.stepInteger, 1);
        EXPECT_EQ(properties.largeStepInteger, 1);
        // Everything else stays as the host passed it.
        vst::VstParameterProperties rest = properties;
        // Setting the five checked fields back to the sentinel leaves a copy that equals untouched
        // exactly when the plug-in wrote nothing else.
        rest.flags = untouched.flags;
        rest.minInteger = untouched.minInteger;
        rest.maxInteger = untouched.maxInteger;
        rest.stepInteger = untouched.stepInteger;
        rest.largeStepInteger = untouched.largeStepInteger;
        EXPECT_EQ(std::memcmp(&rest, &untouched, sizeof(rest)), 0);
    }
}

TEST_P(ProductIdentityTest, ListsTheFactoryPresetsByName)
{
    const ProductExpectation& expected = GetParam();
    // The preset table must have presetCount rows before it is indexed, or the lookups below would
    // read past the span; ASSERT stops the test here.
    ASSERT_EQ(expected.factoryPresets.size(), static_cast<std::size_t>(expected.presetCount));
    for (int32_t index = 0; index < expected.presetCount; ++index) {
        std::string name;
        // textIfAnswered reports whether the plug-in answered the opcode. The name it wrote is
        // compared with the factory table row at the same index.
        EXPECT_TRUE(host->textIfAnswered(vst::effGetProgramNameIndexed, index, 0, name)) << index;
        EXPECT_EQ(name, expected.factoryPresets[static_cast<std::size_t>(index)].name) << index;
    }
    // The two lookups below ask for the first index past the end and for -1, and neither may be
    // answered.
    std::string name = "unchanged";
    EXPECT_FALSE(host->textIfAnswered(vst::effGetProgramNameIndexed, expected.presetCount, 0, name));
    EXPECT_FALSE(host->textIfAnswered(vst::effGetProgramNameIndexed, -1, 0, name));
    // A fresh instance plays its first preset.
    EXPECT_EQ(host->text(vst::effGetProgramName), expected.factoryPresets[0].name);
}

TEST(ProductFamilyTest, AllThreePluginsAreUnderTest)
{
    std::vector<std::string> ids;
    for (const ProductExpectation& expected : allProducts())
        ids.push_back(expected.uniqueId);
    // The order matches allProducts, so adding or removing a row fails here until this list
    // follows it.
    EXPECT_EQ(ids, (std::vector<std::string>{"QlA2", "QlA1", "QlB1"}));
}

// productName makes each instance's name the product field, as in
// Products/ProductIdentityTest.AnswersItsIdentityThroughTheDispatcher/Ambermill.
INSTANTIATE_TEST_SUITE_P(Products, ProductIdentityTest, ::testing::ValuesIn(allProducts()), productName);

// The entry point under both names, and a host that answers version 0.
class EntryPointTest : public ::testing::TestWithParam<ProductExpectation> {};

// Answers 0 to audioMasterVersion and 1 to any other opcode, so the version is the only thing the
// plug-in can refuse this host for.
intptr_t refusingHost(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == vst::audioMasterVersion ? 0 : 1;
}

TEST_P(EntryPointTest, BothNamesCreateTheSameProduct)
{
    // Each name loads its own host through PluginHost::load with that entry name, and both must
    // report the row's uniqueId.
    for (const char* entryName : {"VSTPluginMain", "main"}) {
        std::string error;
        std::unique_ptr<PluginHost> host = PluginHost::load(GetParam().libraryPath, error, entryName);
        ASSERT_NE(host, nullptr) << entryName << ": " << error;
        EXPECT_EQ(host->effect()->uniqueID, packedId(GetParam().uniqueId)) << entryName;
    }
}

TEST_P(EntryPointTest, AHostWithoutVersionGetsNothing)
{
    // The library is opened directly, not through PluginHost, so the entry points can be called
    // with a callback of the test's choosing.
    void* library = dlopen(GetParam().libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using EntryPoint = vst::AEffect* (*)(vst::HostCallback);
    for (const char* entryName : {"VSTPluginMain", "main"}) {
        auto entry = reinterpret_cast<EntryPoint>(dlsym(library, entryName));
        ASSERT_NE(entry, nullptr) << entryName;
        // Both the host that answers version 0 and a null callback must get null back instead of
        // an effect.
        EXPECT_EQ(entry(refusingHost), nullptr) << entryName;
        EXPECT_EQ(entry(nullptr), nullptr) << entryName;
    }
    dlclose(library);
}

// Uses the same rows and names as the identity suite, so each entry-point test also runs once per
// product.
INSTANTIATE_TEST_SUITE_P(Products, EntryPointTest, ::testing::ValuesIn(allProducts()), productName);

}  // namespace
}  // namespace qel::integration
