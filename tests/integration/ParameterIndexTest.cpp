// Every parameter index a host or an editor can send, asked of each built
// plug-in through its real entry functions: the host parameters' neighbours,
// the per-user settings and the combined channel mode above the host's
// count, the unused indices between and after the tables, and negative and
// huge ones. Each answer comes from the product's table; none of these
// requests may change the bank the host saves.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProductExpectations.h"
#include "tools/qelhost/PluginHost.h"

namespace qel::integration {
namespace {

// The two ends of the int32 index range, asked along with -1 and 100 in every product's tables.
constexpr int32_t kIndexMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIndexMax = std::numeric_limits<int32_t>::max();

// What a fresh instance with an empty settings store shows for one index.
struct TextCase {
    int32_t index;
    // Compared as exact text, so the spaces padding some names and labels are part of what is
    // checked.
    const char* name;
    const char* label;
    // Null skips the display check, as for Ambermill's index 32.
    const char* display;
    // A negative value skips the get-parameter check, as -1 does for Ambermill's index 32.
    float value;  // get-parameter
};

// A value set at one index, then what another index reads and shows.
struct SetCase {
    const char* what;
    // Applied in order to a fresh instance before readIndex is read.
    std::vector<std::pair<int32_t, float>> sets;
    int32_t readIndex;
    // Compared within 1e-6, so a case expecting 0.333f asks for that float, not for an exact
    // third.
    float value;
    const char* display;  // null: not checked
};

// One product's cases, found by its product name in casesByProduct.
struct ProductIndexCases {
    std::vector<TextCase> texts;
    std::vector<SetCase> sets;
    // Indices that keep nothing: setting them leaves the bank as it was.
    std::vector<int32_t> unused;
};

// Settings shown at their defaults: VU 300 ms, reference 0.41 (about
// -14.3 dBFS), PPM integration 101^0.5 - 1 ms, return 1000 ms, three
// samples, linear knobs.
const std::map<std::string, ProductIndexCases>& casesByProduct()
{
    // Built once on the first call and returned by reference for the program's life, so SetUp can
    // keep a pointer into it. The keys must match each ProductExpectation's product name, or SetUp
    // fails. The over indicator's values fit a count from 1 to 10 in nine steps: 3 samples is (3 -
    // 1) / 9, 1.0 shows 10, and Pebblemill's 0.3 snaps to 3 / 9 and shows 4.
    static const std::map<std::string, ProductIndexCases> cases{
        {"Ambermill2",
         {{
              {42, "-", "-", "", 0.0f},
              {43, " VU Integr ", " ms ", "300", 0.5f},
              {44, " VU Refer ", " dBFS ", "-14.3", 0.41f},
              {45, " PPM Integr ", " ms ", "9", 0.5f},
              {46, " PPM Return ", " ms ", "1000", 0.5f},
              {47, " OverIndic ", " samples ", "3.000000", 2.0f / 9.0f},
              {48, " Knob Mode ", " ", " Linear ", 1.0f},
              {49, "-", "-", "", 0.0f},
              {56, "-", "-", "", 0.0f},
              {57, "-", "-", "", 1.0f},  // the factory presets run in stereo
              {58, "-", "-", "", 0.0f},
              {100, "-", "-", "", 0.0f},
              {-1, "-", "-", "", 0.0f},
              {kIndexMax, "-", "-", "", 0.0f},
              {kIndexMin, "-", "-", "", 0.0f},
          },
          {
              {"channel mode 0.4 is mono left", {{57, 0.4f}}, 57, 0.333f, ""},
              {"channel mode 0.4 leaves Mono Stereo at 0", {{57, 0.4f}}, 2, 0.0f, " L-R "},
              {"channel mode 0.4 sets L R to 0.5", {{57, 0.4f}}, 30, 0.5f, " L "},
              {"channel mode 0.9 is stereo", {{57, 0.9f}}, 57, 1.0f, ""},
              {"channel mode 0.1 is mono", {{57, 0.1f}}, 2, 0.0f, " Mono "},
              {"channel mode 0.6 is mono right", {{57, 0.6f}}, 57, 0.667f, ""},
              {"Mono Stereo and L R set apart", {{2, 1.0f}, {30, 0.5f}}, 57, 0.333f, nullptr},
              {"Mono Stereo and L R set apart show L-R", {{2, 1.0f}, {30, 0.5f}}, 2, 1.0f, " L-R "},
              {"over indicator at its top", {{47, 1.0f}}, 47, 1.0f, "10.00000"},
              {"VU integration at its top", {{43, 1.0f}}, 43, 1.0f, "3000"},
              {"knob mode circular", {{48, 0.0f}}, 48, 0.0f, " Circular "},
              {"an unused index keeps nothing", {{100, 0.7f}}, 100, 0.0f, ""},
              {"a spare between the tables keeps nothing", {{50, 0.7f}}, 50, 0.0f, ""},
          },
          {42, 43, 47, 48, 49, 56, 57, 58, 100, -1, kIndexMax, kIndexMin}}},
        {"Ambermill",
         {{
              {26, "-", "-", "", 0.0f},
              {31, "-", "", "-", 0.0f},
              {32, " Long ", "", nullptr, -1.0f},
              {48, "-", "-", "", 0.0f},
              {49, " VU Integr ", " ms ", "300", 0.5f},
              {50, " VU Refer ", " dBFS ", "-14.3", 0.41f},
              {51, " PPM Integr ", " ms ", "9", 0.5f},
              {52, " PPM Return ", " ms ", "1000", 0.5f},
              {53, " OverIndic ", " samples ", "3.000000", 2.0f / 9.0f},
              {54, " Knob Mode ", " ", " Linear ", 1.0f},
              {55, "-", "-", "", 0.0f},
              {57, "-", "-", "", 0.0f},
              {64, "-", "-", "", 0.0f},
              {65, "-", "-", "", 1.0f},
              {66, "-", "-", "", 0.0f},
              {100, "-", "-", "", 0.0f},
              {-1, "-", "-", "", 0.0f},
              {kIndexMax, "-", "-", "", 0.0f},
              {kIndexMin, "-", "-", "", 0.0f},
          },
          {
              {"channel mode 0.4 is mono left", {{65, 0.4f}}, 65, 0.333f, ""},
              {"channel mode 0.4 leaves Mono Stereo at 0", {{65, 0.4f}}, 2, 0.0f, " L-R "},
              {"channel mode 0.4 sets L R to 0.5", {{65, 0.4f}}, 36, 0.5f, " L "},
              {"Ambermill2's channel mode index is spare here", {{57, 0.4f}}, 65, 1.0f, ""},
              {"over indicator at its top", {{53, 1.0f}}, 53, 1.0f, "10.00000"},
              {"an unused index keeps nothing", {{100, 0.7f}}, 100, 0.0f, ""},
          },
          {48, 49, 53, 54, 55, 57, 64, 65, 66, 100, -1, kIndexMax, kIndexMin}}},
        {"Pebblemill",
         {{
              {22, "", "", "", 0.0f},
              {23, "VU Integr", "ms", "300.0", 0.5f},
              {24, "VU Refer", "dBFS", "-14.3", 0.41f},
              {25, "PPM Integr", "ms", "9.050", 0.5f},
              {26, "PPM Return", "ms", "1000.000", 0.5f},
              {27, "OverIndic", " samples ", "3.0", 2.0f / 9.0f},
              {28, "KnobMode", " ", " Linear ", 1.0f},
              {29, "", "", "", 0.0f},
              {100, "", "", "", 0.0f},
              {-1, "", "", "", 0.0f},
              {kIndexMax, "", "", "", 0.0f},
              {kIndexMin, "", "", "", 0.0f},
          },
          {
              {"over indicator snaps to whole samples", {{27, 0.3f}}, 27, 3.0f / 9.0f, "4.0"},
              {"PPM return at its top: eight characters at most", {{26, 1.0f}}, 26, 1.0f, "10000.00"},
              {"index 22 does not exist", {{22, 0.7f}}, 22, 0.0f, ""},
              {"an unused index keeps nothing", {{100, 0.7f}}, 100, 0.0f, ""},
          },
          {22, 23, 27, 28, 29, 100, -1, kIndexMax, kIndexMin}}},
    };
    return cases;
}

class ParameterIndexTest : public ::testing::TestWithParam<ProductExpectation> {
protected:
    // mkdtemp creates the directory and replaces the X's in place, so `pattern` then holds its
    // path. XDG_CONFIG_HOME is overwritten before any instance is loaded. A fatal failure here
    // ends the test before its body runs, so the body can use `cases` unchecked.
    void SetUp() override
    {
        // A store of our own: the settings shown must be the defaults, and
        // what a case sets must not reach other tests' instances.
        char pattern[] = "/tmp/qel-parameter-index-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        configRoot = pattern;
        setenv("XDG_CONFIG_HOME", configRoot.c_str(), 1);
        auto found = casesByProduct().find(GetParam().product);
        ASSERT_NE(found, casesByProduct().end()) << "no index cases for " << GetParam().product;
        cases = &found->second;
    }
    // Removes the store together with whatever the cases wrote into it.
    void TearDown() override { std::filesystem::remove_all(configRoot); }

    // When loading fails, this records a non-fatal failure with the loader's error and returns
    // null, leaving each caller to ASSERT. Every instance is started with the same arguments, so
    // each case begins from the same calls.
    std::unique_ptr<PluginHost> load()
    {
        std::string error;
        auto host = PluginHost::load(GetParam().libraryPath, error);
        EXPECT_NE(host, nullptr) << error;
        if (host != nullptr)
            host->start(44100.0f, 512);
        return host;
    }

    // Copies the bytes the plug-in points to for effGetChunk with index 0, the bank. A later call
    // that reuses the plug-in's buffer therefore cannot change a copy already taken.
    static std::vector<unsigned char> chunkOf(PluginHost& host)
    {
        void* data = nullptr;
        const auto size = host.dispatch(vst::effGetChunk, 0, 0, &data);
        const auto* bytes = static_cast<const unsigned char*>(data);
        return {bytes, bytes + size};
    }

    std::string configRoot;
    // Points into the static map; SetUp sets it, and it is never null in a test body.
    const ProductIndexCases* cases = nullptr;
};

// One instance answers every entry in turn, and the scoped trace adds the index to each failure.
TEST_P(ParameterIndexTest, EveryIndexIsAnsweredFromTheProductsTable)
{
    auto host = load();
    ASSERT_NE(host, nullptr);
    for (const TextCase& entry : cases->texts) {
        SCOPED_TRACE("index " + std::to_string(entry.index));
        EXPECT_EQ(host->text(vst::effGetParamName, entry.index), entry.name);
        EXPECT_EQ(host->text(vst::effGetParamLabel, entry.index), entry.label);
        if (entry.display != nullptr) {
            EXPECT_EQ(host->text(vst::effGetParamDisplay, entry.index), entry.display);
        }
        if (entry.value >= 0.0f) {
            EXPECT_NEAR(host->getParameter(entry.index), entry.value, 1e-6f);
        }
    }
}

// Each case loads its own instance, while the settings store from SetUp stays shared by all cases
// of this test. In the Ambermill tables the combined channel mode reads back in thirds: 0.4 gives
// 0.333 with Mono Stereo (2) at 0 and L R at 0.5, 0.6 gives 0.667, and setting 2 and L R
// separately reads back as 0.333.
TEST_P(ParameterIndexTest, ValuesSetAboveTheHostsCountReadBack)
{
    for (const SetCase& entry : cases->sets) {
        SCOPED_TRACE(entry.what);
        auto host = load();
        ASSERT_NE(host, nullptr);
        for (const auto& [index, value] : entry.sets)
            host->setParameter(index, value);
        EXPECT_NEAR(host->getParameter(entry.readIndex), entry.value, 1e-6f);
        if (entry.display != nullptr) {
            EXPECT_EQ(host->text(vst::effGetParamDisplay, entry.readIndex), entry.display);
        }
    }
}

// The chunk is taken after loading and again after every unused index is set to 0, 0.3 and 1, and
// the two must match byte for byte.
TEST_P(ParameterIndexTest, IndicesOutsideThePresetsLeaveTheBankAlone)
{
    auto host = load();
    ASSERT_NE(host, nullptr);
    const std::vector<unsigned char> before = chunkOf(*host);
    for (int32_t index : cases->unused) {
        for (float value : {0.0f, 0.3f, 1.0f})
            host->setParameter(index, value);
    }
    EXPECT_EQ(chunkOf(*host), before);
    // A null text buffer is refused for every index.
    for (int32_t index : cases->unused) {
        for (int32_t opcode : {vst::effGetParamName, vst::effGetParamLabel, vst::effGetParamDisplay})
            EXPECT_EQ(host->dispatch(opcode, index, 0, nullptr), 0);
    }
}

// Runs each test once per product from allProducts, named by productName.
INSTANTIATE_TEST_SUITE_P(AllProducts, ParameterIndexTest, ::testing::ValuesIn(allProducts()), productName);

}  // namespace
}  // namespace qel::integration
