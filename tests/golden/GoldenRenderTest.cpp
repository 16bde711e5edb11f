// The golden renders: the demo mix (tools/demomix) through every factory
// preset of Ambermill2, the first edition and Pebblemill, compared bit for
// bit with the checksums in golden_renders.txt, recorded from the code as it
// stood before the engines were restructured. A refactoring that claims to
// keep the sound keeps every line of that file.
//
// Each render: a fresh instance with a settings folder of its own (so no
// stored defaults or settings reach it), the editor marked open so the
// meters run, the sample rate, the factory preset, the variant's extra
// settings, a resume, then the first kExcerptSeconds of the mix in host
// blocks of kBlockFrames (not a multiple of the engines' 64-sample
// sub-blocks). Two checksums per render: one over every output sample as
// the host received it, one over the meter values, over runs and over
// flags after every block. The meter view and ballistics change with the
// preset number, so every meter branch is covered.
//
// To record the file again after a change that means to alter the sound:
//   QEL_GOLDEN_UPDATE=1 build/tests/golden/test_golden_render
// runs every case in one process and rewrites golden_renders.txt; review
// the diff before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ambermill/FirstEdition.h"
#include "ambermill2/Ambermill.h"
#include "dsp/MeterReadings.h"
#include "pebblemill/Pebblemill.h"
#include "tools/demomix/DemoMix.h"

namespace qel::test {
namespace {

constexpr double kExcerptSeconds = 1.0;
constexpr int32_t kBlockFrames = 500;

intptr_t goldenHost(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

// A settings folder for one render, removed afterwards. In memory where the
// system offers it: every instance stores its settings with fsync when it
// is destroyed, and a disk makes that the slowest part of the test.
class FreshSettingsFolder {
public:
    FreshSettingsFolder()
    {
        char pattern[] = "/dev/shm/qel-golden-XXXXXX";
        char fallback[] = "/tmp/qel-golden-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr)
            made = mkdtemp(fallback);
        if (made != nullptr) {
            folder = made;
            setenv("XDG_CONFIG_HOME", made, 1);
        }
    }
    ~FreshSettingsFolder()
    {
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }
    FreshSettingsFolder(const FreshSettingsFolder&) = delete;
    FreshSettingsFolder& operator=(const FreshSettingsFolder&) = delete;
    bool made() const { return !folder.empty(); }

private:
    std::string folder;
};

// 64-bit FNV-1a over raw bytes.
class Checksum {
public:
    void add(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            state ^= bytes[i];
            state *= 0x100000001b3ull;
        }
    }
    template <typename Value> void addValue(Value value) { add(&value, sizeof(value)); }
    std::string hex() const
    {
        char text[17];
        std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(state));
        return text;
    }

private:
    uint64_t state = 0xcbf29ce484222325ull;
};

// Where a product keeps what the tests set and read.
struct Product {
    const char* name;
    std::function<std::unique_ptr<CPresetSystemEffect>()> create;
    std::function<void(CPresetSystemEffect&)> openEditor;
    std::function<const MeterReadings&(CPresetSystemEffect&)> meters;
    int32_t presetCount;
    int32_t metersIndex;     // Pre, GainRed, Post
    int32_t meterTypeIndex;  // VU below 0.5, else PPM
    int32_t firstSetting;    // VU time, VU reference, PPM attack, PPM return, over count, knob mode
};

const Product& ambermill2()
{
    static const Product product{
        "Ambermill2",
        [] { return std::make_unique<Ambermill>(goldenHost); },
        [](CPresetSystemEffect& effect) { static_cast<Ambermill&>(effect).setEditorOpen(true); },
        [](CPresetSystemEffect& effect) -> const MeterReadings& {
            return static_cast<Ambermill&>(effect).controls();
        },
        30,
        21,
        22,
        43};
    return product;
}

const Product& firstEditionProduct()
{
    static const Product product{
        "Ambermill",
        [] { return std::make_unique<Ambermill>(goldenHost, firstEdition()); },
        [](CPresetSystemEffect& effect) { static_cast<Ambermill&>(effect).setEditorOpen(true); },
        [](CPresetSystemEffect& effect) -> const MeterReadings& {
            return static_cast<Ambermill&>(effect).controls();
        },
        30,
        21,
        22,
        49};
    return product;
}

const Product& pebblemill()
{
    static const Product product{
        "Pebblemill",
        [] { return std::make_unique<Pebblemill>(goldenHost); },
        [](CPresetSystemEffect& effect) { static_cast<Pebblemill&>(effect).setEditorOpen(true); },
        [](CPresetSystemEffect& effect) -> const MeterReadings& {
            return static_cast<Pebblemill&>(effect).engineControls();
        },
        13,
        14,
        15,
        23};
    return product;
}

// The meter view and ballistics a preset number gets: every source with VU
// and PPM, instant and slow PPM attack, short and long VU time, and an over
// count of 1 to 10 samples.
void chooseMeters(CPresetSystemEffect& effect, const Product& product, int32_t preset)
{
    const float source = static_cast<float>(preset % 3) * 0.5f;
    const float type = (preset / 3) % 2 == 0 ? 0.0f : 1.0f;
    effect.setParameter(product.metersIndex, source);
    effect.setParameter(product.meterTypeIndex, type);
    effect.setParameter(product.firstSetting + 0, static_cast<float>(preset % 5) * 0.25f);
    effect.setParameter(product.firstSetting + 1, static_cast<float>(preset % 4) * 0.3f);
    effect.setParameter(product.firstSetting + 2, preset % 4 == 1 ? 0.0f : 0.6f);
    effect.setParameter(product.firstSetting + 3, static_cast<float>(preset % 3) * 0.45f);
    effect.setParameter(product.firstSetting + 4, static_cast<float>(preset % 10) / 9.0f);
}

// A parameter set after the preset, the same for every preset of a case.
struct Setting {
    int32_t index;
    float value;
};

struct Case {
    const Product* product;
    const char* variant;  // names the settings below
    float rate;
    bool doublePrecision;
    std::vector<Setting> settings;
};

std::string caseKey(const Case& c)
{
    std::ostringstream key;
    key << c.product->name << ' ' << c.variant << ' ' << static_cast<long>(c.rate) << ' '
        << (c.doublePrecision ? "double" : "float");
    return key.str();
}

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name = caseKey(info.param);
    for (char& character : name) {
        if (!std::isalnum(static_cast<unsigned char>(character)))
            character = '_';
    }
    return name;
}

// The demo mix at a rate, deinterleaved; rendered once per rate.
const std::vector<std::vector<double>>& demoMix(float rate)
{
    static std::map<float, std::vector<std::vector<double>>> cache;
    auto found = cache.find(rate);
    if (found == cache.end()) {
        const std::vector<float> interleaved = DemoMix(rate).render(kExcerptSeconds);
        std::vector<std::vector<double>> channels(2);
        for (std::size_t frame = 0; frame < interleaved.size() / 2; ++frame) {
            channels[0].push_back(interleaved[2 * frame]);
            channels[1].push_back(interleaved[2 * frame + 1]);
        }
        found = cache.emplace(rate, std::move(channels)).first;
    }
    return found->second;
}

template <typename Sample> std::string renderPreset(const Case& c, int32_t preset)
{
    FreshSettingsFolder settings;
    EXPECT_TRUE(settings.made());
    const Product& product = *c.product;
    std::unique_ptr<CPresetSystemEffect> effect = product.create();
    product.openEditor(*effect);
    effect->setSampleRate(c.rate);
    effect->setBlockSize(kBlockFrames);
    effect->selectPreset(preset);
    chooseMeters(*effect, product, preset);
    for (const Setting& setting : c.settings)
        effect->setParameter(setting.index, setting.value);
    effect->resume();

    const std::vector<std::vector<double>>& mix = demoMix(c.rate);
    const std::size_t frames = mix[0].size();
    std::vector<Sample> inLeft(kBlockFrames), inRight(kBlockFrames), outLeft(kBlockFrames),
        outRight(kBlockFrames);
    Sample* inputs[2] = {inLeft.data(), inRight.data()};
    Sample* outputs[2] = {outLeft.data(), outRight.data()};
    Checksum output;
    Checksum meters;
    double peak = 0.0;
    for (std::size_t start = 0; start < frames; start += kBlockFrames) {
        const auto count = static_cast<int32_t>(std::min<std::size_t>(kBlockFrames, frames - start));
        for (int32_t i = 0; i < count; ++i) {
            inLeft[i] = static_cast<Sample>(mix[0][start + i]);
            inRight[i] = static_cast<Sample>(mix[1][start + i]);
        }
        if constexpr (sizeof(Sample) == sizeof(float))
            effect->processReplacing(inputs, outputs, count);
        else
            effect->processDoubleReplacing(inputs, outputs, count);
        output.add(outLeft.data(), sizeof(Sample) * static_cast<std::size_t>(count));
        output.add(outRight.data(), sizeof(Sample) * static_cast<std::size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            peak = std::max({peak, std::fabs(static_cast<double>(outLeft[i])),
                             std::fabs(static_cast<double>(outRight[i]))});
        const MeterReadings& readings = product.meters(*effect);
        for (float value :
             {readings.meterLeft.load(), readings.meterRight.load(), readings.overRunLeft.load(),
              readings.overRunRight.load(), readings.overFlagLeft.load(), readings.overFlagRight.load()})
            meters.addValue(value);
    }
    effect->suspend();

    char peakText[64];
    std::snprintf(peakText, sizeof(peakText), "%a", peak);
    std::ostringstream row;
    row << caseKey(c) << ' ' << preset << " frames=" << frames << " output=" << output.hex()
        << " meters=" << meters.hex() << " peak=" << peakText;
    return row.str();
}

// The recorded rows, by their first five words (case key and preset).
std::map<std::string, std::string> recordedRows()
{
    std::map<std::string, std::string> rows;
    std::ifstream file(QEL_GOLDEN_RENDERS);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string key, word;
        for (int i = 0; i < 5 && words >> word; ++i)
            key += (i == 0 ? "" : " ") + word;
        rows[key] = line;
    }
    return rows;
}

bool updating()
{
    const char* update = std::getenv("QEL_GOLDEN_UPDATE");
    return update != nullptr && std::strcmp(update, "1") == 0;
}

// Rows rendered in update mode, written out when the program ends.
std::vector<std::string>& renderedRows()
{
    static std::vector<std::string> rows;
    return rows;
}

class GoldenFileWriter : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (!updating())
            return;
        std::ofstream file(QEL_GOLDEN_RENDERS, std::ios::trunc);
        file << "# Golden renders (tests/golden/GoldenRenderTest.cpp): product, variant, rate, precision,\n"
                "# factory preset, frames rendered, FNV-1a 64 of the output samples, of the meter readings\n"
                "# after each block, and the output peak. Recorded by QEL_GOLDEN_UPDATE=1.\n";
        for (const std::string& row : renderedRows())
            file << row << '\n';
    }
};

const ::testing::Environment* const goldenWriter = ::testing::AddGlobalTestEnvironment(new GoldenFileWriter);

class GoldenRenderTest : public ::testing::TestWithParam<Case> {};

TEST_P(GoldenRenderTest, EveryFactoryPresetRendersAsRecorded)
{
    const Case& c = GetParam();
    const std::map<std::string, std::string> recorded =
        updating() ? std::map<std::string, std::string>{} : recordedRows();
    if (!updating()) {
        ASSERT_FALSE(recorded.empty()) << "no rows in " << QEL_GOLDEN_RENDERS;
    }
    for (int32_t preset = 0; preset < c.product->presetCount; ++preset) {
        const std::string row =
            c.doublePrecision ? renderPreset<double>(c, preset) : renderPreset<float>(c, preset);
        if (updating()) {
            renderedRows().push_back(row);
            continue;
        }
        const std::string key = caseKey(c) + ' ' + std::to_string(preset);
        const auto found = recorded.find(key);
        ASSERT_NE(found, recorded.end()) << "no recorded row for " << key;
        EXPECT_EQ(row, found->second) << "preset " << preset << " of " << caseKey(c);
    }
}

// Every product at 44100 Hz in single precision and at 96000 Hz (the middle
// ring size) in double precision; Ambermill2 with " FAT " and at 192000 Hz
// (the largest rings, " FAT " held off), and Pebblemill at 192000 Hz too.
// The factory presets all leave " Long ", " Auto " and the mono channel
// modes off, so variants switch them on.
const Case kCases[] = {
    {&ambermill2(), "plain", 44100.0f, false, {}},
    {&ambermill2(), "fat", 44100.0f, false, {{26, 1.0f}}},
    {&ambermill2(), "fat", 96000.0f, true, {{26, 1.0f}}},
    {&ambermill2(), "fat", 192000.0f, true, {{26, 1.0f}}},
    // " Long ", " Auto ".
    {&ambermill2(), "auto-long", 44100.0f, false, {{27, 1.0f}, {28, 1.0f}}},
    // Channel mode " L " (index 57), " R " with " FAT " and " Auto ".
    {&ambermill2(), "mono-left", 44100.0f, false, {{57, 0.3f}}},
    {&ambermill2(), "mono-right-fat-auto", 48000.0f, true, {{57, 0.6f}, {26, 1.0f}, {28, 1.0f}}},
    {&firstEditionProduct(), "plain", 44100.0f, false, {}},
    {&firstEditionProduct(), "plain", 96000.0f, true, {}},
    // " Long " 32, " Auto " 33; channel mode " R " (index 65).
    {&firstEditionProduct(), "auto-long", 44100.0f, false, {{32, 1.0f}, {33, 1.0f}}},
    {&firstEditionProduct(), "mono-right", 44100.0f, false, {{65, 0.6f}}},
    {&pebblemill(), "plain", 44100.0f, false, {}},
    {&pebblemill(), "plain", 96000.0f, true, {}},
    {&pebblemill(), "plain", 192000.0f, true, {}},
    // Stereo-Mono 2 on Mono; Link 3 off.
    {&pebblemill(), "mono", 44100.0f, false, {{2, 0.0f}}},
    {&pebblemill(), "unlinked", 48000.0f, false, {{3, 0.0f}}},
};

INSTANTIATE_TEST_SUITE_P(AllProducts, GoldenRenderTest, ::testing::ValuesIn(kCases), caseName);

}  // namespace
}  // namespace qel::test
