// The first edition's parameters: Ambermill2's names, texts and mapping read
// through this edition's index layout, its narrower saturation and
// band-release ranges, the place of " FAT " that never switches it on, and
// its own session settings.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "FirstEditionTestSupport.h"
#include "ambermill/AmbermillFactoryPresets.h"

namespace qel::test {
namespace {

// A row gives an index, the name and label expected there, and the display expected after its
// settings are written; every row runs on one instance, so each row's settings stay in force for
// the rows after it.
struct TextCase {
    int32_t index;
    const char* name;
    const char* label;
    std::initializer_list<std::pair<int32_t, float>> settings;  // applied in order before the display is read
    const char* display;
};

// clang-format off
const TextCase kTexts[] = {
    {0,  " Process ",    "",      {{0, 1.0f}},                " On "},
    {2,  " Mono Stereo", "",      {{2, 1.0f}, {36, 0.5f}},    " L-R "},
    {2,  " Mono Stereo", "",      {{2, 1.0f}, {36, 0.0f}},    " Stereo "},
    {4,  " Drive ",      " dB ",  {{28, 0.0f}, {4, 0.75f}},   "1.50"},  // FineTune now at 28
    {15, " LowSat",      " dB ",  {{15, 1.0f}},               "6.00"},
    {15, " LowSat",      " dB ",  {{15, 0.0f}},               "-6.00"},
    {16, " MidSat ",     " dB ",  {{16, 0.75f}},              "3.00"},
    {17, " HighSat ",    " dB ",  {{17, 0.5f}},               "0.00"},
    {18, " LowRel ",     " * ",   {{18, 1.0f}},               "4.00"},
    {18, " LowRel ",     " * ",   {{18, 0.0f}},               "0.25"},
    {19, " MidRel ",     " * ",   {{19, 0.75f}},              "2.00"},
    {20, " HighRel ",    " * ",   {{20, 0.5f}},               "1.00"},
    {21, " Meters ",     "",      {{21, 0.5f}},               " GainRed "},
    {22, " MeterType ",  "",      {{22, 1.0f}},               " PPM "},
    {23, "-",            "-",     {{23, 0.7f}},               ""},
    {26, "-",            "-",     {{26, 1.0f}},               ""},
    {27, "-",            " ms ",  {{27, 0.5f}},               "-"},   // the reserved delay
    {28, " FineTune ",   " % ",   {{28, 1.0f / 3.0f}},        "25"},
    {29, "-",            "-",     {},                         ""},
    {30, "-",            "-",     {},                         ""},
    {31, "-",            "",      {{31, 1.0f}},               "-"},   // where Ambermill2 has " FAT "
    {32, " Long ",       "",      {{32, 1.0f}},               " Long "},
    {32, " Long ",       "",      {{32, 0.0f}},               " Off "},
    {33, " Auto ",       "",      {{33, 1.0f}},               " Auto "},
    {34, " Brickwall ",  "",      {{34, 1.0f}},               " BrickWall "},
    {35, " MeterScale ", " dB ",  {{35, 0.5f}},               "-40..+6"},
    {35, " MeterScale ", " dB ",  {{35, 0.49f}},              "-20..+3"},
    {36, " L R ",        "",      {{36, 0.5f}},               " L "},
    {36, " L R ",        "",      {{36, 0.0f}},               " OO-O"},
    {37, "-",            "-",     {},                         ""},
    {47, "-",            "-",     {{47, 1.0f}},               ""},
    {48, "-",            "-",     {{48, 1.0f}},               ""},
    {49, " VU Integr ",  " ms ",  {{49, 0.5f}},               "300"},
    {50, " VU Refer ",   " dBFS ", {{50, 0.41f}},             "-14.3"},
    {51, " PPM Integr ", " ms ",  {{51, 0.0f}},               "0"},
    {52, " PPM Return ", " ms ",  {{52, 0.5f}},               "1000"},
    {53, " OverIndic ",  " samples ", {{53, 0.2222222f}},     "3.000000"},
    {54, " Knob Mode ",  " ",     {{54, 0.0f}},               " Circular "},
    {55, "-",            "-",     {},                         ""},
    {57, "-",            "-",     {{57, 0.9f}},               ""},    // Ambermill2's channel mode index
    {64, "-",            "-",     {},                         ""},
    {65, "-",            "-",     {{65, 0.9f}},               ""},
    {66, "-",            "-",     {},                         ""},
    {-1, "-",            "-",     {},                         ""},
};
// clang-format on

TEST_F(FirstEditionTest, TextsFollowTheIndexMapping)
{
    Ambermill& am = makeFirstEdition();
    for (const TextCase& expected : kTexts) {
        SCOPED_TRACE(expected.index);
        // Settings go in the order listed, and the display at 2 depends on 36: with 2 at 1.0, 36
        // at 0.5 shows " L-R " and 36 at 0 shows " Stereo ".
        for (const auto& [index, value] : expected.settings)
            am.setParameter(index, value);
        // Each helper pre-fills "unset", so an expected "-" or "" at spare indices and at -1 shows
        // the call writes text for every index asked.
        EXPECT_EQ(nameOf(am, expected.index), expected.name);
        EXPECT_EQ(labelOf(am, expected.index), expected.label);
        EXPECT_EQ(displayOf(am, expected.index), expected.display);
    }
}

// The rows fit a gain of 2^(2x - 1): x = 0.75 gives 2^0.5, about 1.414, and getDisplayValue
// answers that linear gain, while the text table at 16 shows "3.00" with a dB label.
TEST_F(FirstEditionTest, SaturationSpansSixDecibelsEitherSide)
{
    ProbeAmbermill& am = makeFirstEdition();
    const EngineControls& engine = am.controls();
    const struct {
        int32_t index;
        // The struct holds references into the engine's controls, so each check reads the value as
        // it stands after the latest setParameter.
        const RelaxedAtomic<double>& gain;
        const RelaxedAtomic<double>& inverse;
    } bands[] = {
        {15, engine.lowSatGain, engine.lowSatInverse},
        {16, engine.midSatGain, engine.midSatInverse},
        {17, engine.highSatGain, engine.highSatInverse},
    };
    for (const auto& band : bands) {
        for (const auto& [x, gain] :
             {std::pair{1.0f, 2.0}, {0.0f, 0.5}, {0.5f, 1.0}, {0.75f, std::sqrt(2.0)}}) {
            SCOPED_TRACE(testing::Message() << band.index << " at " << x);
            am.setParameter(band.index, x);
            EXPECT_DOUBLE_EQ(band.gain, gain);
            // The inverse is kept beside the gain and must match 1 / gain to double precision at
            // every point.
            EXPECT_DOUBLE_EQ(band.inverse, 1.0 / gain);
            EXPECT_FLOAT_EQ(am.getDisplayValue(band.index), static_cast<float>(gain));
        }
    }
}

TEST_F(FirstEditionTest, BandReleaseFactorsSpanAQuarterToFourAndSetTheBandTimeConstants)
{
    ProbeAmbermill& am = makeFirstEdition();
    const EngineControls& engine = am.controls();
    const struct {
        int32_t index;
        const RelaxedAtomic<double>& factor;
        const RelaxedAtomic<double>& coefficient;
    } bands[] = {
        {18, engine.lowReleaseFactor, engine.lowReleaseCoef},
        {19, engine.midReleaseFactor, engine.midReleaseCoef},
        {20, engine.highReleaseFactor, engine.highReleaseCoef},
    };
    for (const auto& band : bands) {
        // The factors fit 4^(2x - 1): 1 gives 4, 0 gives 0.25 and 0.5 gives 1, which the text
        // table shows as "4.00", "0.25" and "1.00".
        for (const auto& [x, factor] : {std::pair{1.0f, 4.0}, {0.0f, 0.25}, {0.5f, 1.0}}) {
            SCOPED_TRACE(testing::Message() << band.index << " at " << x);
            am.setParameter(band.index, x);
            EXPECT_DOUBLE_EQ(band.factor, factor);
            EXPECT_FLOAT_EQ(am.getDisplayValue(band.index), static_cast<float>(factor));
            // A band's release lasts `factor` times the single-band release:
            // with coefficients 1 - 0.05^(1/T), the logarithms of 1 - c
            // stand in the inverse ratio of the times.
            const double ratio = std::log(1.0 - engine.releaseCoef) / std::log(1.0 - band.coefficient);
            // The tolerance grows with the factor, so 0.25 and 4 are held to the same relative
            // precision.
            EXPECT_NEAR(ratio, factor, 1e-9 * factor);
        }
    }
}

TEST_F(FirstEditionTest, ThePlaceOfFatKeepsItsValueButNeverSwitchesTheModeOn)
{
    ProbeAmbermill& am = makeFirstEdition();
    // Preset 3 and the shortest look-ahead set up the state the later resume checks; the write to
    // 31 keeps its value, but fatOn stays 0.
    am.selectPreset(3);
    am.setParameter(6, 0.0f);  // Speed 0: the shortest look-ahead
    am.setParameter(31, 1.0f);
    EXPECT_EQ(am.controls().fatOn, 0);
    EXPECT_FLOAT_EQ(am.getParameter(31), 1.0f);
    // 31 is a session setting, so the write reaches every preset, not just preset 3.
    for (int32_t preset = 0; preset < kAmbermillPresetCount; ++preset)
        EXPECT_FLOAT_EQ(am.presetValue(preset, 31), 1.0f) << preset;
    // The value answered for display is 0 although the stored parameter is 1.0.
    EXPECT_FLOAT_EQ(am.getDisplayValue(31), 0.0f);

    // Nor does a resume at a rate where Ambermill2 could oversample, and the
    // engine keeps running at the host rate.
    am.setSampleRate(48000.0f);
    EXPECT_EQ(am.controls().fatOn, 0);
    EXPECT_DOUBLE_EQ(am.controls().filterRateHz, 48000.0);
    EXPECT_EQ(am.controls().lookAheadSamples, 3);  // trunc(0.075 ms * 48 kHz)
}

TEST_F(FirstEditionTest, SessionSettingsSpreadToEveryPresetAndTheRestStayWithTheirPreset)
{
    Ambermill& am = makeFirstEdition();
    // Only these indices are session settings; a write to any other index stays in the current
    // preset.
    const std::vector<int32_t> globals{0, 2, 21, 22, 27, 31, 35};
    am.selectPreset(2);
    for (int32_t index = 0; index < kAmbermillParameterCount; ++index) {
        SCOPED_TRACE(index);
        // Preset 7 is read just before the write, so the check sees only what this index's write
        // changed.
        const float before = am.presetValue(7, index);
        am.setParameter(index, 0.625f);
        EXPECT_FLOAT_EQ(am.presetValue(2, index), 0.625f);
        const bool global = std::find(globals.begin(), globals.end(), index) != globals.end();
        EXPECT_FLOAT_EQ(am.presetValue(7, index), global ? 0.625f : before);
    }
}

TEST_F(FirstEditionTest, SpareIndicesAnswerTheCurrentPresetsValue)
{
    Ambermill& am = makeFirstEdition();
    // Each pass starts from preset 0, writes 0.3, and checks that preset 1 answers its factory
    // value while preset 0 keeps the 0.3.
    for (int32_t index : {23, 24, 25, 26, 29, 30, 37, 42, 47}) {
        SCOPED_TRACE(index);
        am.selectPreset(0);
        am.setParameter(index, 0.3f);
        EXPECT_FLOAT_EQ(am.getParameter(index), 0.3f);
        am.selectPreset(1);
        EXPECT_FLOAT_EQ(am.getParameter(index), static_cast<float>(ambermillFactoryValues[1][index]));
        am.selectPreset(0);
        EXPECT_FLOAT_EQ(am.getParameter(index), 0.3f);
    }
    // Beyond the host's parameters nothing is kept, and Ambermill2's own
    // settings and channel-mode indices are spare here.
    for (int32_t index : {48, 55, 57, 64, 66}) {
        am.setParameter(index, 0.9f);
        // Each of these reads 0 right after 0.9 is written to it, so no value is held there.
        EXPECT_EQ(am.getParameter(index), 0.0f) << index;
    }
    // Mono-stereo at 2 still has its factory value, so the write to 57, Ambermill2's channel-mode
    // index, changed nothing here.
    EXPECT_FLOAT_EQ(am.getParameter(2), static_cast<float>(ambermillFactoryValues[0][2]));
}

TEST_F(FirstEditionTest, FineTuneAt28RescalesTheRangedGains)
{
    ProbeAmbermill& am = makeFirstEdition();
    // FineTune is set before Drive and Output and moved after them: at 1.0, Drive 1.0 gives 16 and
    // Output 1.0 gives 4.
    am.setParameter(28, 1.0f);
    am.setParameter(4, 1.0f);
    am.setParameter(14, 1.0f);
    EXPECT_DOUBLE_EQ(am.controls().driveGain, 16.0);
    EXPECT_DOUBLE_EQ(am.controls().outputGain, 4.0);
    // Moving FineTune alone recomputes both gains: at range 0.125 Drive becomes 16^0.125, about
    // 1.414, and Output 4^sqrt(0.125), about 1.633, so Output's exponent scales by the root of the
    // range.
    am.setParameter(28, 0.0f);
    EXPECT_DOUBLE_EQ(am.controls().fineTuneRange, 0.125);
    EXPECT_NEAR(am.controls().driveGain, std::pow(16.0, 0.125), 1e-12);
    EXPECT_NEAR(am.controls().outputGain, std::pow(4.0, std::sqrt(0.125)), 1e-12);
    EXPECT_FLOAT_EQ(am.getDisplayValue(28), 0.125f);
}

TEST_F(FirstEditionTest, ChannelModeSelectorAt65SetsMonoStereoAndLR)
{
    Ambermill& am = makeFirstEdition();
    const float storedLR = am.presetValue(0, 36);
    am.setParameter(65, 0.4f);
    // 0.4 reads back as 0.333, so the selector keeps a stepped position rather than the raw
    // request, and that position sets 2 to 0 and 36 to 0.5.
    EXPECT_FLOAT_EQ(am.getParameter(65), 0.333f);
    EXPECT_EQ(am.getParameter(2), 0.0f);
    EXPECT_EQ(am.getParameter(36), 0.5f);
    EXPECT_EQ(displayOf(am, 2), " L-R ");
    EXPECT_EQ(displayOf(am, 36), " L ");
    // The live value at 36 moves to 0.5 while preset 0's stored value stays as it was.
    EXPECT_EQ(am.presetValue(0, 36), storedLR);
    // 1.0 at 65 reads back unchanged and shows " Stereo " at 2.
    am.setParameter(65, 1.0f);
    EXPECT_FLOAT_EQ(am.getParameter(65), 1.0f);
    EXPECT_EQ(displayOf(am, 2), " Stereo ");
}

TEST_F(FirstEditionTest, ParameterPropertiesWriteOnlyTheirFields)
{
    Ambermill& am = makeFirstEdition();
    const std::vector<int32_t> switches{0, 1, 2, 3, 22, 31, 32, 33, 34, 35};
    for (int32_t index = -1; index <= 66; ++index) {
        SCOPED_TRACE(index);
        vst::VstParameterProperties properties;
        // Every byte starts as 0x5a, so any field written beyond those set in expected breaks the
        // byte comparison at the end.
        std::memset(&properties, 0x5a, sizeof(properties));
        vst::VstParameterProperties expected = properties;
        const bool isSwitch = std::find(switches.begin(), switches.end(), index) != switches.end();
        // The maximum picks the case: the listed switches give 1, Meters at 21 gives 2, FineTune
        // at 28 gives 3, and every other index, -1 and 66 included, gives 0 and must return false
        // with the struct untouched.
        const int32_t maximum = isSwitch ? 1 : index == 21 ? 2 : index == 28 ? 3 : 0;
        ASSERT_EQ(am.getParameterProperties(index, &properties), maximum != 0);
        if (maximum != 0) {
            // Only switches carry the switch flag; 21 and 28 get the integer flags, stepping by 1
            // from 0 to their maximum.
            expected.flags = (isSwitch ? vst::kVstParameterIsSwitch : 0) |
                             vst::kVstParameterUsesIntegerMinMax | vst::kVstParameterUsesIntStep;
            expected.minInteger = 0;
            expected.maxInteger = maximum;
            expected.stepInteger = 1;
            expected.largeStepInteger = 1;
        }
        EXPECT_EQ(std::memcmp(&properties, &expected, sizeof(properties)), 0);
    }
}

}  // namespace
}  // namespace qel::test
