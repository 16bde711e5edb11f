// Pebblemill's parameters as the host and the editor see them: names,
// labels, display texts, mapped engine values, display values, kept values,
// the preset write-through of the global parameters, channel layouts and the
// latency by rate.
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <string>

#include "dsp/TransferCurve.h"
#include "tests/pebblemill/PebblemillTestSupport.h"

namespace qel::test {
namespace {

// The editor reaches the settings' texts too, so these call the product's
// operations directly rather than through the host's dispatcher.
std::string textOf(Pebblemill& plugin, int32_t opcode, int32_t index)
{
    // The buffer starts as "sentinel" rather than empty, so a getter that leaves it untouched for
    // an empty slot makes the rows expecting "" fail instead of passing by accident.
    char text[kParameterTextCapacity] = "sentinel";
    // Any opcode other than the name or label opcodes falls through to the display getter, so
    // effGetParamDisplay is passed only by convention.
    if (opcode == vst::effGetParamName)
        plugin.getParameterName(index, text);
    else if (opcode == vst::effGetParamLabel)
        plugin.getParameterLabel(index, text);
    else
        plugin.getParameterDisplay(index, text);
    // The std::string stops at the first NUL, so leading and trailing spaces written before it, as
    // in " MeterDelay ", are kept and compared exactly.
    return text;
}

// The rows cover the named slots, the nameless slots 1, 7, 8, 10, 17, 21 and 22, and the indices
// 29 and -1, which must also give empty names and labels.
TEST_F(PebblemillTest, NamesAndLabels)
{
    // clang-format off
    const struct {
        int32_t index;
        const char* name;
        const char* label;
    } cases[] = {
        {0, "Process", ""},       {1, "", ""},           {2, "Stereo-Mono", ""},   {3, "Link", ""},
        {4, "Speed", "%"},        {5, "ReleaseMul", "*"}, {6, "Drive", "dB"},      {7, "", ""},
        {8, "", ""},              {9, "LowAdjust", "dB"}, {10, "", ""},            {11, "HighAdjust", "dB"},
        {12, "Knee", "%"},        {13, "Output", "dB"},  {14, "Meters", ""},       {15, "MeterScale", ""},
        {16, " MeterDelay ", ""}, {17, "", ""},          {21, "", ""},             {22, "", ""},
        {23, "VU Integr", "ms"},  {24, "VU Refer", "dBFS"}, {25, "PPM Integr", "ms"}, {26, "PPM Return", "ms"},
        {27, "OverIndic", " samples "}, {28, "KnobMode", " "}, {29, "", ""},       {-1, "", ""},
    };
    // clang-format on
    for (const auto& entry : cases) {
        // Streaming the index labels a failure with the row that caused it, since many rows share
        // the same expected texts.
        EXPECT_EQ(textOf(*plugin, vst::effGetParamName, entry.index), entry.name) << entry.index;
        EXPECT_EQ(textOf(*plugin, vst::effGetParamLabel, entry.index), entry.label) << entry.index;
    }
}

// Each row stores its value before reading the text, so rows for one index run in order and each
// overwrites the last; for Drive at 0.75, 48 * 0.75 - 24 gives "12.00", and for Output at 0.4984,
// 24 * 0.4984 - 12 = -0.0384 rounds to "-0.04".
TEST_F(PebblemillTest, DisplayTexts)
{
    // clang-format off
    const struct {
        int32_t index;
        float value;
        const char* text;
    } cases[] = {
        {0, 1.0f, "On"},          {0, 0.49f, "Off"},       {2, 0.5f, "Stereo"},     {2, 0.2f, "Mono"},
        {3, 1.0f, "Linked"},      {3, 0.0f, "Unlinked"},   {4, 0.5f, "50.0"},       {4, 0.125f, "12.5"},
        {5, 0.5f, "1.00"},        {5, 1.0f, "4.00"},       {5, 0.0f, "0.25"},
        // Decibels at six per doubling: Drive is exactly 48v - 24, the tilt and output 24v - 12.
        {6, 0.5f, "0.00"},        {6, 1.0f, "24.00"},      {6, 0.0f, "-24.00"},     {6, 0.75f, "12.00"},
        {9, 0.25f, "-6.00"},      {9, 0.5f, "0.00"},       {11, 1.0f, "12.00"},     {13, 0.4984f, "-0.04"},
        {13, 0.0f, "-12.00"},     {12, 0.2f, "20.0"},      {12, 1.0f, "100.0"},
        {14, 0.3333f, "Pre"},     {14, 0.5f, "GainRed"},   {14, 0.999f, "Post"},    {15, 0.5f, "PPM"},
        {15, 0.0f, "VU"},         {1, 1.0f, ""},           {7, 0.5f, ""},           {16, 0.7f, ""},
        {17, 1.0f, ""},           {23, 0.5f, "300.0"},     {23, 0.0f, "30.0"},      {24, 0.41f, "-14.3"},
        {24, 1.0f, "0.0"},        {25, 0.5f, "9.050"},     {25, 0.0f, "0.000"},     {26, 0.5f, "1000.000"},
        {27, 0.2222222f, "3.0"},  {27, 1.0f, "10.0"},      {27, 0.3f, "4.0"},       {28, 1.0f, " Linear "},
        {28, 0.2f, " Circular "},
    };
    // clang-format on
    for (const auto& entry : cases) {
        plugin->setParameter(entry.index, entry.value);
        EXPECT_EQ(textOf(*plugin, vst::effGetParamDisplay, entry.index), entry.text)
            << entry.index << " at " << entry.value;
    }
    // Index 22 has no row above and is read without being set; 40 lies past the last slot, and
    // both must give empty text.
    EXPECT_EQ(textOf(*plugin, vst::effGetParamDisplay, 22), "");
    EXPECT_EQ(textOf(*plugin, vst::effGetParamDisplay, 40), "");
}

TEST_F(PebblemillTest, MapsValuesToTheEngine)
{
    // The controls are held by const reference and read straight after each setParameter, so the
    // mapping must take effect inside setParameter itself.
    const PebblemillControls& engine = plugin->engineControls();
    plugin->setParameter(6, 0.5f);
    // At six dB per doubling, Drive 0.5 is 0 dB and gain 1, Drive 1.0 is 24 dB and gain 2^4 = 16,
    // and Output 0.0 is -12 dB and gain 2^-2 = 0.25.
    EXPECT_DOUBLE_EQ(engine.driveGain, 1.0);
    plugin->setParameter(6, 1.0f);
    EXPECT_DOUBLE_EQ(engine.driveGain, 16.0);
    plugin->setParameter(13, 0.0f);
    EXPECT_DOUBLE_EQ(engine.outputGain, 0.25);

    // Knee: below a quarter the blend of hard and soft knee, above it the curve.
    plugin->setParameter(6, 0.5f);
    // Drive is set back to 0.5 (gain 1) first, so the small-signal gain below is the bare curve
    // slope; Knee 0.2 sits below the quarter and selects mode 0 with shape 0.8.
    plugin->setParameter(12, 0.2f);
    EXPECT_EQ(engine.kneeMode, 0);
    EXPECT_NEAR(engine.kneeShape, 0.8, 1e-7);
    // The small-signal gain is the curve's slope at a tiny level, times drive.
    auto slopeNearZero = [](bool roundKnee, double kneeShape) {
        // Dividing the curve's level at 1e-9 by 1e-9 approximates its slope at zero; the
        // tolerances of 1e-5 and 1e-4 absorb what the finite step leaves.
        constexpr double tiny = 1e-9;
        const CurveShape shape = CurveShape::of(kneeShape);
        return (roundKnee ? curveLevel<true>(tiny, shape) : curveLevel<false>(tiny, shape)) / tiny;
    };
    EXPECT_NEAR(engine.smallSignalGain, slopeNearZero(false, 0.8), 1e-5);
    // At exactly 0.25 the mode is already 1 with shape 0.0, so the boundary belongs to the curve
    // side, which uses the round-knee curveLevel<true>.
    plugin->setParameter(12, 0.25f);
    EXPECT_EQ(engine.kneeMode, 1);
    EXPECT_DOUBLE_EQ(engine.kneeShape, 0.0);
    EXPECT_NEAR(engine.smallSignalGain, slopeNearZero(true, 0.0), 1e-4);
    // With Knee at 0 and drive gain 1 the small-signal gain is compared exactly against 1.0, not
    // within a tolerance.
    plugin->setParameter(12, 0.0f);
    EXPECT_DOUBLE_EQ(engine.smallSignalGain, 1.0);

    // OverIndic snaps to ninths; the threshold is one more than the step.
    plugin->setParameter(27, 0.3f);
    // Exact float equality checks that the kept value is the float nearest 3/9: 0.3 * 9 = 2.7
    // snaps to step 3, and the threshold is 3 + 1 = 4.
    EXPECT_EQ(plugin->getParameter(27), 3.0f / 9.0f);
    EXPECT_FLOAT_EQ(plugin->getParameter(27), 0.33333334f);
    EXPECT_DOUBLE_EQ(engine.overThreshold, 4.0);

    // 0.999 and 1.0 both give source 2 and 0.34 gives 1; with the display rows (0.3333 Pre, 0.5
    // GainRed, 0.999 Post), 0.34 lands in the GainRed band.
    plugin->setParameter(14, 0.999f);
    EXPECT_EQ(engine.meterSource, 2);
    plugin->setParameter(14, 1.0f);
    EXPECT_EQ(engine.meterSource, 2);
    plugin->setParameter(14, 0.34f);
    EXPECT_EQ(engine.meterSource, 1);

    plugin->setParameter(23, 0.5f);
    EXPECT_NEAR(engine.vuTimeMs, 300.0, 1e-9);
    plugin->setParameter(24, 0.41f);
    // VU reference 0.41 is linear 0.1925, shown as -14.3 dBFS since 20 * log10(0.1925) is about
    // -14.31; vuScale must be its reciprocal so the product is 1.
    EXPECT_NEAR(engine.vuReference, 0.1925, 1e-4);
    EXPECT_NEAR(engine.vuScale * engine.vuReference, 1.0, 1e-12);
    plugin->setParameter(25, 0.5f);
    plugin->setParameter(26, 0.5f);
    EXPECT_NEAR(engine.ppmReleaseMs, 1000.0, 1e-9);
    // The ratio is compared with attack divided by 1000, which equals the release time set just
    // above at 0.5.
    EXPECT_NEAR(engine.ppmRatio, engine.ppmAttackMs / 1000.0, 1e-12);

    // The tilt splits move to 80 Hz and 12 kHz once their gains are set.
    EXPECT_DOUBLE_EQ(engine.lowFreqHz, 80.0);
    EXPECT_DOUBLE_EQ(engine.highFreqHz, 12000.0);
}

// Speed 0 at 44100 Hz gives 3 samples and speed 1 gives 52; at 8000, 22025, 196000 and 250000 Hz
// the look-ahead stays 52 from 44100 Hz, while 22025 and 196000 still keep their own filter rate
// because they lie inside 22000..200000.
TEST_F(PebblemillTest, LookAheadAndTimeConstantsFollowSpeedAndRate)
{
    const PebblemillControls& engine = plugin->engineControls();
    // The time constants run at 22050..192000 Hz, the filter sections (tilt,
    // DC block, VU) at 22000..200000 Hz; outside, both at 44100 Hz.
    // clang-format off
    const struct {
        float rate;
        float speed;
        int32_t lookAhead;
        double filterRate;
    } cases[] = {
        {44100.0f, 0.0f, 3, 44100.0},     {44100.0f, 1.0f, 52, 44100.0},   {96000.0f, 1.0f, 115, 96000.0},
        {192000.0f, 1.0f, 230, 192000.0}, {8000.0f, 1.0f, 52, 44100.0},    {196000.0f, 1.0f, 52, 196000.0},
        {22025.0f, 1.0f, 52, 22025.0},    {22050.0f, 1.0f, 26, 22050.0},   {250000.0f, 1.0f, 52, 44100.0},
    };
    // clang-format on
    for (const auto& entry : cases) {
        plugin->startAt(entry.rate);
        // Speed is set after startAt in every row, so the look-ahead read next belongs to that
        // row's rate.
        plugin->setParameter(4, entry.speed);
        EXPECT_EQ(engine.lookAheadSamples, entry.lookAhead) << entry.rate << " " << entry.speed;
        // With coefficient 1 - 0.05^(1/N) a step reaches 95 % after N samples; for N = 3 it is 1 -
        // 0.368, about 0.632.
        EXPECT_NEAR(engine.attackCoef, 1.0 - std::pow(0.05, 1.0 / entry.lookAhead), 1e-12);
        // Meter filter 0's sample rate stands in the check for the rate every filter section was
        // designed at.
        EXPECT_EQ(plugin->path().meterFilter(0).getSampleRate(), entry.filterRate) << entry.rate;
        // The DC block is designed for the filter rate: its -3 dB point is
        // at 15 Hz there.
        const double w = 2.0 * std::numbers::pi * 15.0 / entry.filterRate;
        const std::complex<double> z1 = std::polar(1.0, -w);
        const std::complex<double> z2 = z1 * z1;
        const SectionCoefficients dc = engine.dcBlockCoefs.load();
        const double gain = std::abs((dc.b0 + dc.b1 * z1 + dc.b2 * z2) / (1.0 + dc.a1 * z1 + dc.a2 * z2));
        EXPECT_NEAR(gain, std::sqrt(0.5), 1e-4) << entry.rate;
    }
    plugin->startAt(44100.0f);
    plugin->setParameter(4, 0.0f);
    plugin->setParameter(5, 0.5f);
    // With Speed 0 and ReleaseMul 0.5 (factor 1.00) the release spans 0.65 ms, 28.665 samples at
    // 44100 Hz, under the same 95 % rule as the attack.
    EXPECT_NEAR(engine.releaseCoef, 1.0 - std::pow(0.05, 1.0 / (0.65e-3 * 44100.0)), 1e-12);
}

// Switches read 0 or 1 by threshold (Stereo-Mono 0.6 gives 1, 0.4 gives 0), MeterDelay and
// KnobMode pass the normalised value through, and the unused slots and both meter choices read 0
// even after being set to 1.
TEST_F(PebblemillTest, DisplayValuesInTheReadoutUnits)
{
    // clang-format off
    const struct {
        int32_t index;
        float value;
        float shown;
    } cases[] = {
        {0, 0.7f, 1.0f},  {2, 0.6f, 1.0f},   {2, 0.4f, 0.0f},   {3, 0.2f, 0.0f},   {4, 0.25f, 25.0f},
        {5, 0.5f, 1.0f},  {6, 1.0f, 24.0f},  {6, 0.25f, -12.0f}, {9, 0.0f, -12.0f}, {11, 0.75f, 6.0f},
        {13, 1.0f, 12.0f}, {12, 0.5f, 50.0f}, {16, 0.3f, 0.3f},  {23, 0.5f, 300.0f}, {26, 0.5f, 1000.0f},
        {27, 1.0f, 10.0f}, {28, 0.3f, 0.3f},  {1, 1.0f, 0.0f},   {7, 1.0f, 0.0f},   {14, 1.0f, 0.0f},
        {15, 1.0f, 0.0f},  {17, 1.0f, 0.0f},  {21, 1.0f, 0.0f},  {22, 1.0f, 0.0f},
    };
    // clang-format on
    for (const auto& entry : cases) {
        plugin->setParameter(entry.index, entry.value);
        EXPECT_NEAR(plugin->getDisplayValue(entry.index), entry.shown, 1e-4) << entry.index;
    }
    plugin->setParameter(24, 0.41f);
    // VU reference reads as the linear 0.1925, not as the -14.3 its text shows.
    EXPECT_NEAR(plugin->getDisplayValue(24), 0.1925f, 1e-4);
}

// Indices 6, 7, 16 and 23 cover a mapped knob, an unused slot, MeterDelay and a meter setting;
// every non-finite input, +infinity included, is kept as 0 rather than clamped to 1.
TEST_F(PebblemillTest, KeepsValuesClampedAndFinite)
{
    // clang-format off
    const struct {
        float given;
        float kept;
    } cases[] = {
        {0.25f, 0.25f}, {1.0f, 1.0f}, {-0.5f, 0.0f}, {7.0f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 0.0f},
        {-std::numeric_limits<float>::infinity(), 0.0f},
    };
    // clang-format on
    for (const auto& entry : cases) {
        for (int32_t index : {6, 7, 16, 23}) {
            plugin->setParameter(index, entry.given);
            EXPECT_EQ(plugin->getParameter(index), entry.kept) << index << " given " << entry.given;
        }
        // The bank holds what the plug-in keeps, never a NaN.
        EXPECT_EQ(plugin->presetValue(plugin->currentPresetIndex(), 6), entry.kept) << entry.given;
        EXPECT_TRUE(std::isfinite(plugin->engineControls().driveGain.load()));
    }
    // Index 22 and indices outside the table change nothing and read as 0.
    for (int32_t index : {22, 29, -1}) {
        plugin->setParameter(index, 0.7f);
        EXPECT_EQ(plugin->getParameter(index), 0.0f) << index;
    }
}

// Slot 10 set in preset 2 survives a trip through preset 0, which shows its own factory value, so
// unused slots are kept per preset.
TEST_F(PebblemillTest, UnusedSlotsReadTheCurrentPreset)
{
    // 7, 8, 10 and 18..21 drive nothing: they read what the preset holds.
    plugin->selectPreset(2);
    EXPECT_EQ(plugin->getParameter(8), static_cast<float>(pebblemillFactoryValues[2][8]));
    EXPECT_EQ(plugin->getParameter(10), static_cast<float>(pebblemillFactoryValues[2][10]));
    plugin->setParameter(10, 0.3f);
    EXPECT_EQ(plugin->getParameter(10), 0.3f);
    plugin->selectPreset(0);
    EXPECT_EQ(plugin->getParameter(10), static_cast<float>(pebblemillFactoryValues[0][10]));
    plugin->selectPreset(2);
    EXPECT_EQ(plugin->getParameter(10), 0.3f);
}

TEST_F(PebblemillTest, StartsWithTheDefaultPresetAndGlobalsReachEveryPreset)
{
    // The assertion stops the test here, because every comparison in the loop uses factory row 0.
    ASSERT_EQ(plugin->currentPresetIndex(), 0);
    for (int32_t index = 0; index < kPebblemillParameterCount; ++index)
        EXPECT_EQ(plugin->getParameter(index), static_cast<float>(pebblemillFactoryValues[0][index]))
            << index;

    // Meters and Process, set while preset 3 is current, must appear in every preset; Drive must
    // change preset 3 only.
    plugin->selectPreset(3);
    plugin->setParameter(14, 0.9f);  // Meters: global
    plugin->setParameter(0, 0.0f);   // Process: global
    plugin->setParameter(6, 0.8f);   // Drive: this preset only
    for (int32_t preset = 0; preset < kPebblemillPresetCount; ++preset) {
        EXPECT_EQ(plugin->presetValue(preset, 14), 0.9f) << preset;
        EXPECT_EQ(plugin->presetValue(preset, 0), 0.0f) << preset;
        const float drive = preset == 3 ? 0.8f : static_cast<float>(pebblemillFactoryValues[preset][6]);
        EXPECT_EQ(plugin->presetValue(preset, 6), drive) << preset;
    }
    plugin->selectPreset(5);
    EXPECT_EQ(plugin->getParameter(14), 0.9f);
    EXPECT_EQ(plugin->getParameter(6), static_cast<float>(pebblemillFactoryValues[5][6]));
    // Settings are no preset values.
    plugin->setParameter(23, 0.1f);
    EXPECT_EQ(plugin->getParameter(23), 0.1f);
}

TEST_F(PebblemillTest, ReportsTheStepsOfItsSwitchesAndChoices)
{
    // The loop runs from -1 to 29 to include both out-of-range ends; only the six switches and the
    // three-way Meters choice answer, with maxInteger 1 and 2.
    for (int32_t index = -1; index <= 29; ++index) {
        // Zero-initialising gives every field a defined value even when the call does not answer.
        vst::VstParameterProperties properties{};
        const bool answered = plugin->getParameterProperties(index, &properties);
        const bool isSwitch =
            index == 0 || index == 1 || index == 2 || index == 3 || index == 15 || index == 17;
        EXPECT_EQ(answered, isSwitch || index == 14) << index;
        if (answered) {
            EXPECT_EQ(properties.maxInteger, isSwitch ? 1 : 2) << index;
        }
    }
}

// Rows run in order: the rejected requests after 2 -> 2 expect both flags still true, so a refused
// layout leaves the previous flags in place.
TEST_F(PebblemillTest, AcceptsOnlyItsChannelLayouts)
{
    const PebblemillControls& engine = plugin->engineControls();
    // clang-format off
    const struct {
        int32_t inputs;
        int32_t outputs;
        bool accepted;
        bool stereoInput;
        bool stereoOutput;
    } cases[] = {
        {1, 1, true, false, false}, {1, 2, true, false, true}, {2, 2, true, true, true},
        {2, 1, false, true, true},  {6, 6, false, true, true}, {0, 2, false, true, true},
    };
    // clang-format on
    for (const auto& entry : cases) {
        vst::VstSpeakerArrangement input{};
        vst::VstSpeakerArrangement output{};
        input.numChannels = entry.inputs;
        output.numChannels = entry.outputs;
        // The input arrangement travels through the integer argument as a pointer, and the output
        // through the pointer argument.
        const intptr_t answer = plugin->dispatcher(vst::effSetSpeakerArrangement, 0,
                                                   reinterpret_cast<intptr_t>(&input), &output, 0.0f);
        EXPECT_EQ(answer, entry.accepted ? 1 : 0) << entry.inputs << "->" << entry.outputs;
        EXPECT_EQ(engine.stereoInput.load(), entry.stereoInput) << entry.inputs << "->" << entry.outputs;
        EXPECT_EQ(engine.stereoOutput.load(), entry.stereoOutput) << entry.inputs << "->" << entry.outputs;
    }
}

TEST_F(PebblemillTest, LatencyFollowsTheHostRateAtSuspendAndResume)
{
    // Before any rate change the reported delay is already 63 samples.
    EXPECT_EQ(plugin->getAeffect()->initialDelay, 63);
    // clang-format off
    const struct {
        // Rates below 50000 Hz (8000, NaN and -1 included) give 63, from 50000 Hz 127, and from
        // 100000 Hz 255, which also covers 384000 Hz.
        float rate;
        int32_t latency;
    } cases[] = {
        {44100.0f, 63},   {49999.0f, 63},   {50000.0f, 127},  {96000.0f, 127},
        {100000.0f, 255}, {192000.0f, 255}, {384000.0f, 255}, {8000.0f, 63},
        {std::numeric_limits<float>::quiet_NaN(), 63},        {-1.0f, 63},
    };
    // clang-format on
    for (const auto& entry : cases) {
        plugin->dispatcher(vst::effSetSampleRate, 0, 0, nullptr, entry.rate);
        plugin->dispatcher(vst::effMainsChanged, 0, 1, nullptr, 0.0f);
        EXPECT_EQ(plugin->getAeffect()->initialDelay, entry.latency) << entry.rate;
        // The delay ring holds one sample more than the latency: 64, 128 or 256.
        EXPECT_EQ(plugin->path().ringSize(), entry.latency + 1) << entry.rate;
        plugin->dispatcher(vst::effMainsChanged, 0, 0, nullptr, 0.0f);
        EXPECT_EQ(plugin->getAeffect()->initialDelay, entry.latency) << entry.rate;
    }
    // A new rate alone waits for the next suspend or resume.
    plugin->startAt(44100.0f);
    // Setting the rate without suspend or resume leaves the delay at 63.
    plugin->dispatcher(vst::effSetSampleRate, 0, 0, nullptr, 96000.0f);
    EXPECT_EQ(plugin->getAeffect()->initialDelay, 63);

    plugin->startAt(96000.0f);
    // 127 samples at 96000 Hz are about 1.323 ms.
    EXPECT_FLOAT_EQ(plugin->getLatencyMs(), static_cast<float>(127 * 1000.0 / 96000.0));
    // Outside 20..200 kHz the readout uses 44100 Hz with the ring of the host rate.
    plugin->startAt(384000.0f);
    // 255 * 1000 / 44100 is about 5.782 ms, though the ring was sized for 384000 Hz.
    EXPECT_FLOAT_EQ(plugin->getLatencyMs(), static_cast<float>(255 * 1000.0 / 44100.0));
}

// Counts what the engine tells its editor.
class CountingNotifications : public EditorNotifications {
public:
    // Each call counts once, whatever its index or value.
    void parameterChanged(int32_t, float) override { ++parameterChanges; }
    void presetNameChanged() override {}
    void loadStoredDefaults() override {}
    void engineReset() override { ++resets; }
    int resets = 0;
    int parameterChanges = 0;
};

TEST_F(PebblemillTest, SuspendAndResumeResetOnceEach)
{
    CountingNotifications counting;
    // The previous notifications are saved and restored at the end, so the plug-in does not keep a
    // pointer to the stack object once the test returns.
    EditorNotifications* editor = plugin->getEditorNotifications();
    plugin->setEditorNotifications(&counting);
    // Resume and suspend each raise exactly one reset.
    plugin->dispatcher(vst::effMainsChanged, 0, 1, nullptr, 0.0f);
    EXPECT_EQ(counting.resets, 1);
    plugin->dispatcher(vst::effMainsChanged, 0, 0, nullptr, 0.0f);
    EXPECT_EQ(counting.resets, 2);
    // A meter setting change raises exactly one parameterChanged call.
    plugin->setParameter(23, 0.4f);  // settings reach the editor too
    EXPECT_EQ(counting.parameterChanges, 1);
    plugin->setEditorNotifications(editor);
}

TEST_F(PebblemillTest, TypedValuesOfTheMainKnobsInvertTheirDisplay)
{
    // Typed numbers invert the display mapping and are clamped: Output "-3" gives (−3 + 12) / 24 =
    // 0.375, Drive "6" gives (6 + 24) / 48 = 0.625, Speed "150" clamps to 1, HighAdjust "-20"
    // clamps to 0, and Drive "junk" is accepted and gives 0.5, the 0 dB point.
    const struct {
        int32_t index;
        const char* typed;
        float normalised;
    } entries[] = {
        {5, "2", 0.75f}, {13, "-3", 0.375f}, {4, "150", 1.0f}, {12, "25", 0.25f}, {6, "6", 0.625f},
        {9, "12", 1.0f}, {11, "-20", 0.0f},  {5, "0", 0.0f},   {6, "junk", 0.5f},
    };
    for (const auto& entry : entries) {
        float normalised = -1.0f;
        ASSERT_TRUE(plugin->valueFromEntry(entry.index, entry.typed, &normalised)) << entry.index;
        EXPECT_FLOAT_EQ(normalised, entry.normalised) << entry.index << " <- " << entry.typed;
    }
    // The switch, choices, MeterDelay, settings, unused slots and out-of-range indices all refuse
    // typed values and report false.
    for (int32_t index : {0, 14, 16, 22, 23, 27, 40, -1}) {
        float normalised = -1.0f;
        EXPECT_FALSE(plugin->valueFromEntry(index, "1", &normalised)) << index;
    }
    char text[32];
    plugin->setParameter(6, 0.75f);
    // The full buffer size is passed so the writer knows the limit of text.
    ASSERT_TRUE(plugin->getValueEntryText(6, text, sizeof(text)));
    EXPECT_STREQ(text, "12.00");
    plugin->setParameter(9, 0.25f);
    ASSERT_TRUE(plugin->getValueEntryText(9, text, sizeof(text)));
    // LowAdjust's entry text has one decimal, "-6.0", while its display text is "-6.00".
    EXPECT_STREQ(text, "-6.0");
}

}  // namespace
}  // namespace qel::test
