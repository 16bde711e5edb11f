// The golden renders: the demo mix (tools/demomix) through every factory
// preset of Ambermill2, the first edition and Pebblemill, compared with
// what golden_renders.txt and golden_summaries.bin recorded from the code as
// it stood before the engines were restructured.
//
// The sound is the algorithm computed in double precision, not one exact
// order of operations: a render passes when every output sample stays
// within kTolerance (1e-12 of full scale) of the recorded one. Storing
// every recorded sample would take hundreds of megabytes, so two records
// are kept per render:
//   - golden_renders.txt: FNV-1a checksums of the output samples and the
//     meter readings, and the output peak. A render that matches them is
//     bit for bit the recorded one and passes at once.
//   - golden_summaries.bin (about 300 kB): per segment of kSegmentBlocks
//     host blocks and per channel, the first sample, the peak, the sum and
//     the sum of squares, and the meter readings after the segment's last
//     block. Every one of these moves by a bounded amount when each sample
//     moves by at most the tolerance (the peak and the first sample by the
//     tolerance, the sum by n times it, the sum of squares by n times it
//     times twice the peak), so a render within the tolerance always passes
//     and a render that differs in earnest almost always moves one of them.
// Single-precision renders hand floats to the host: a sample within 1e-12
// before the conversion may still round to the neighbouring float, so
// their tolerance adds one float step at full scale. Meter readings are
// floats for the display and are compared to 1e-6.
//
// Each render: a fresh instance with a settings folder of its own (so no
// stored defaults or settings reach it), the editor marked open so the
// meters run, the sample rate, the factory preset, the variant's extra
// settings, a resume, then the first kExcerptSeconds of the mix in host
// blocks of kBlockFrames (not a multiple of the engines' 64-sample
// sub-blocks). The meter view and ballistics change with the preset
// number, so every meter branch is covered.
//
// To record both files again after a change that means to alter the sound:
//   QEL_GOLDEN_UPDATE=1 build/tests/golden/test_golden_render
// runs every case in one process and rewrites them; review the text file's
// diff before committing.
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
#include <limits>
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
constexpr int32_t kSegmentBlocks = 16;
constexpr double kTolerance = 1e-12;
// One float step at full scale: what rounding to single precision may add.
constexpr double kFloatStep = 1.0 / (1 << 23);
constexpr double kMeterTolerance = 1e-6;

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

// What one segment of a render leaves for the comparison within the tolerance.
struct ChannelSummary {
    double first = 0.0;
    double peak = 0.0;
    double sum = 0.0;
    double energy = 0.0;
};

struct SegmentSummary {
    int64_t frames = 0;  // 64 bits: the records have no padding, so the file is the same on every recording
    ChannelSummary channels[2];
    float meters[6] = {};
};

struct Render {
    std::string row;
    std::vector<SegmentSummary> segments;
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

template <typename Sample> Render renderPreset(const Case& c, int32_t preset)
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
    Render render;
    int32_t block = 0;
    for (std::size_t start = 0; start < frames; start += kBlockFrames, ++block) {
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
        if (block % kSegmentBlocks == 0)
            render.segments.emplace_back();
        SegmentSummary& segment = render.segments.back();
        const Sample* channelOutputs[2] = {outLeft.data(), outRight.data()};
        for (int channel = 0; channel < 2; ++channel) {
            ChannelSummary& summary = segment.channels[channel];
            if (segment.frames == 0)
                summary.first = static_cast<double>(channelOutputs[channel][0]);
            for (int32_t i = 0; i < count; ++i) {
                const auto sample = static_cast<double>(channelOutputs[channel][i]);
                summary.peak = std::max(summary.peak, std::fabs(sample));
                summary.sum += sample;
                summary.energy += sample * sample;
            }
        }
        segment.frames += count;
        const MeterReadings& readings = product.meters(*effect);
        const float values[6] = {readings.meterLeft.load(),    readings.meterRight.load(),
                                 readings.overRunLeft.load(),  readings.overRunRight.load(),
                                 readings.overFlagLeft.load(), readings.overFlagRight.load()};
        for (int i = 0; i < 6; ++i) {
            meters.addValue(values[i]);
            segment.meters[i] = values[i];
        }
    }
    effect->suspend();

    char peakText[64];
    std::snprintf(peakText, sizeof(peakText), "%a", peak);
    std::ostringstream row;
    row << caseKey(c) << ' ' << preset << " frames=" << frames << " output=" << output.hex()
        << " meters=" << meters.hex() << " peak=" << peakText;
    render.row = row.str();
    return render;
}

// The recorded summaries: per render its key (case key and preset), then
// its segments, as raw little-endian records.
std::map<std::string, std::vector<SegmentSummary>> recordedSummaries()
{
    std::map<std::string, std::vector<SegmentSummary>> summaries;
    std::ifstream file(QEL_GOLDEN_SUMMARIES, std::ios::binary);
    uint32_t keyLength = 0;
    while (file.read(reinterpret_cast<char*>(&keyLength), sizeof keyLength) && keyLength < 256) {
        std::string key(keyLength, ' ');
        uint32_t count = 0;
        if (!file.read(key.data(), keyLength) || !file.read(reinterpret_cast<char*>(&count), sizeof count) ||
            count > 4096)
            break;
        std::vector<SegmentSummary> segments(count);
        if (!file.read(reinterpret_cast<char*>(segments.data()),
                       static_cast<std::streamsize>(count * sizeof(SegmentSummary))))
            break;
        summaries[key] = std::move(segments);
    }
    return summaries;
}

void writeSummaries(std::ofstream& file, const std::string& key, const std::vector<SegmentSummary>& segments)
{
    const auto keyLength = static_cast<uint32_t>(key.size());
    const auto count = static_cast<uint32_t>(segments.size());
    file.write(reinterpret_cast<const char*>(&keyLength), sizeof keyLength);
    file.write(key.data(), keyLength);
    file.write(reinterpret_cast<const char*>(&count), sizeof count);
    file.write(reinterpret_cast<const char*>(segments.data()),
               static_cast<std::streamsize>(count * sizeof(SegmentSummary)));
}

// Checks a render against the recorded summaries with every bound a render
// within sampleTolerance of the recorded samples keeps.
void expectWithinTolerance(const std::vector<SegmentSummary>& rendered, const std::vector<SegmentSummary>& recorded,
                           double sampleTolerance, const std::string& what)
{
    ASSERT_EQ(rendered.size(), recorded.size()) << what;
    for (std::size_t s = 0; s < rendered.size(); ++s) {
        const SegmentSummary& got = rendered[s];
        const SegmentSummary& want = recorded[s];
        const std::string where = what + ", segment " + std::to_string(s);
        ASSERT_EQ(got.frames, want.frames) << where;
        for (int channel = 0; channel < 2; ++channel) {
            const ChannelSummary& a = got.channels[channel];
            const ChannelSummary& b = want.channels[channel];
            const double n = got.frames;
            // The sums round differently when their terms differ: at most n steps of one
            // rounding of a partial sum below n times the peak each, for either render.
            const double roundingSlack = 2.0 * n * n * std::numeric_limits<double>::epsilon() * (b.peak + 1.0);
            EXPECT_NEAR(a.first, b.first, sampleTolerance) << where << ", channel " << channel;
            EXPECT_NEAR(a.peak, b.peak, sampleTolerance) << where << ", channel " << channel;
            EXPECT_NEAR(a.sum, b.sum, n * sampleTolerance + roundingSlack) << where << ", channel " << channel;
            EXPECT_NEAR(a.energy, b.energy,
                        n * sampleTolerance * (2.0 * b.peak + sampleTolerance) + roundingSlack * (b.peak + 1.0))
                << where << ", channel " << channel;
        }
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(got.meters[i], want.meters[i], kMeterTolerance) << where << ", meter reading " << i;
    }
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

// Renders made in update mode by key, written out when the program ends.
std::vector<std::pair<std::string, Render>>& renderedRows()
{
    static std::vector<std::pair<std::string, Render>> rows;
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
        std::ofstream summaries(QEL_GOLDEN_SUMMARIES, std::ios::binary | std::ios::trunc);
        for (const auto& [key, render] : renderedRows()) {
            file << render.row << '\n';
            writeSummaries(summaries, key, render.segments);
        }
    }
};

const ::testing::Environment* const goldenWriter = ::testing::AddGlobalTestEnvironment(new GoldenFileWriter);

class GoldenRenderTest : public ::testing::TestWithParam<Case> {};

TEST_P(GoldenRenderTest, EveryFactoryPresetRendersWithinTheTolerance)
{
    const Case& c = GetParam();
    const std::map<std::string, std::string> recorded =
        updating() ? std::map<std::string, std::string>{} : recordedRows();
    if (!updating()) {
        ASSERT_FALSE(recorded.empty()) << "no rows in " << QEL_GOLDEN_RENDERS;
    }
    std::map<std::string, std::vector<SegmentSummary>> summaries;
    const double sampleTolerance = kTolerance + (c.doublePrecision ? 0.0 : kFloatStep);
    for (int32_t preset = 0; preset < c.product->presetCount; ++preset) {
        Render render = c.doublePrecision ? renderPreset<double>(c, preset) : renderPreset<float>(c, preset);
        const std::string key = caseKey(c) + ' ' + std::to_string(preset);
        if (updating()) {
            renderedRows().emplace_back(key, std::move(render));
            continue;
        }
        const auto found = recorded.find(key);
        ASSERT_NE(found, recorded.end()) << "no recorded row for " << key;
        if (render.row == found->second)
            continue;  // bit for bit the recorded render
        if (summaries.empty())
            summaries = recordedSummaries();
        const auto summary = summaries.find(key);
        ASSERT_NE(summary, summaries.end()) << "no recorded summaries for " << key;
        expectWithinTolerance(render.segments, summary->second, sampleTolerance, key);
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
