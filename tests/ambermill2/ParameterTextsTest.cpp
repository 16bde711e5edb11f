/*
 * Checks the text and value interface Ambermill gives the host: each index's name and label, the
 * display text and display value after given settings, the typed-value entry of the main knobs,
 * and the text offered for entry. Each table row lists settings, applies them in order through
 * setParameter, then reads one index back. Many knobs show units that depend on fine tune (index
 * 24), so those rows set it first. Indices outside the table, negative ones included, are checked
 * to answer "-" names, empty displays and zero values.
 */
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "AmbermillTestSupport.h"

namespace qel::test {
namespace {

// One expected row, compared exactly, so the padding spaces inside each name and label are part of
// what is checked.
struct NameCase {
    int32_t index;
    const char* name;
    const char* label;
};

// Every index the table names, plus spares on both sides of it.
constexpr NameCase kNames[] = {
    {0, " Process ", ""},
    {1, " Mode", ""},
    {2, " Mono Stereo", ""},
    {3, " Link", ""},
    {4, " Drive ", " dB "},
    {5, " Knee ", " % "},
    {6, " Speed ", " % "},
    {7, " Release ", " * "},
    {8, " HighAdjust ", " dB "},
    {9, " LowAdjust ", " dB "},
    {10, " HighFreq ", " Hz "},
    {11, " LowFreq ", " Hz "},
    {12, " Mix ", " % "},
    {13, " Ceiling ", " dB "},
    {14, " Output ", " dB "},
    {15, " LowSat", " dB "},
    {16, " MidSat ", " dB "},
    {17, " HighSat ", " dB "},
    {18, " LowRel ", " * "},
    {19, " MidRel ", " * "},
    {20, " HighRel ", " * "},
    {21, " Meters ", ""},
    {22, " MeterType ", ""},
    {23, "-", " ms "},
    {24, " FineTune ", " % "},
    {25, " MeterScale ", " dB "},
    {26, " FAT ", ""},
    {27, " Long ", ""},
    {28, " Auto ", ""},
    {29, " Brickwall ", ""},
    {30, " L R ", ""},
    {31, "-", "-"},
    {35, "-", "-"},
    {41, "-", "-"},
    {42, "-", "-"},
    {43, " VU Integr ", " ms "},
    {44, " VU Refer ", " dBFS "},
    {45, " PPM Integr ", " ms "},
    {46, " PPM Return ", " ms "},
    {47, " OverIndic ", " samples "},
    {48, " Knob Mode ", " "},
    {49, "-", "-"},
    {56, "-", "-"},
    {57, "-", "-"},
    {58, "-", "-"},
    {100, "-", "-"},
    {-1, "-", "-"},
};

TEST_F(Ambermill2ControlTest, NamesAndLabelsAreThoseOfTheTable)
{
    Ambermill& am = make();
    // The trace tags each failure with its index, because one loop walks every row, including the
    // spare slots and the out-of-range 100 and -1.
    for (const NameCase& expected : kNames) {
        SCOPED_TRACE(expected.index);
        EXPECT_EQ(nameOf(am, expected.index), expected.name);
        EXPECT_EQ(labelOf(am, expected.index), expected.label);
    }
}

struct DisplayCase {
    std::initializer_list<std::pair<int32_t, float>> settings;  // applied in order
    int32_t index;
    const char* display;
};

// clang-format off
const DisplayCase kDisplays[] = {
    {{{0, 0.5f}}, 0, " On "},            {{{0, 0.49f}}, 0, " Off "},
    {{{1, 1.0f}}, 1, " MultiBand "},     {{{1, 0.0f}}, 1, " SingleBnd "},
    {{{2, 1.0f}, {30, 0.0f}}, 2, " Stereo "},
    {{{2, 0.0f}, {30, 0.0f}}, 2, " Mono "},
    {{{2, 1.0f}, {30, 0.5f}}, 2, " L-R "},
    {{{3, 0.5f}}, 3, " Linked "},        {{{3, 0.2f}}, 3, " Unlinked "},
    {{{24, 1.0f}, {4, 0.75f}}, 4, "12.00"},
    {{{24, 0.0f}, {4, 0.75f}}, 4, "1.50"},
    {{{24, 1.0f}, {4, 0.0f}}, 4, "-24.00"},
    {{{24, 1.0f}, {4, 0.5f}}, 4, "0.00"},
    {{{5, 0.25f}}, 5, "25.0"},           {{{5, 0.0125f}}, 5, "1.3"},
    {{{6, 1.0f}}, 6, "100.0"},           {{{12, 0.333f}}, 12, "33.3"},
    {{{12, 0.29f}}, 12, "29.0"},
    {{{7, 0.5f}}, 7, "1.00"},            {{{7, 1.0f}}, 7, "4.00"},  {{{7, 0.0f}}, 7, "0.25"},
    {{{24, 1.0f}, {8, 1.0f}}, 8, "12.00"},
    {{{24, 1.0f / 3.0f}, {9, 0.0f}}, 9, "-3.00"},
    {{{10, 1.0f}}, 10, "16000"},         {{{10, 0.0f}}, 10, "1000"},
    {{{11, 0.0f}}, 11, "25.0"},          {{{11, 1.0f}}, 11, "400.0"},
    {{{24, 1.0f}, {13, 0.0f}}, 13, "-12.00"},
    {{{24, 0.0f}, {13, 0.0f}}, 13, "-4.24"},
    {{{24, 1.0f}, {14, 1.0f}}, 14, "12.00"},
    {{{15, 0.0f}}, 15, "-12.00"},        {{{16, 0.5f}}, 16, "0.00"},  {{{17, 1.0f}}, 17, "12.00"},
    {{{18, 0.0f}}, 18, "0.06"},          {{{19, 0.5f}}, 19, "1.00"},  {{{20, 1.0f}}, 20, "16.00"},
    {{{21, 0.0f}}, 21, " Pre "},         {{{21, 0.5f}}, 21, " GainRed "},
    {{{21, 0.6666667f}}, 21, " Post "},  {{{21, 1.0f}}, 21, " Post "},
    {{{22, 0.5f}}, 22, " PPM "},         {{{22, 0.4f}}, 22, " VU "},
    {{{23, 0.7f}}, 23, "-"},
    {{{24, 0.0f}}, 24, "13"},            {{{24, 1.0f / 3.0f}}, 24, "25"},
    {{{24, 2.0f / 3.0f}}, 24, "50"},     {{{24, 1.0f}}, 24, "100"},
    {{{25, 0.49f}}, 25, "-20..+3"},      {{{25, 0.5f}}, 25, "-40..+6"},
    {{{26, 1.0f}}, 26, " FAT "},         {{{26, 0.0f}}, 26, " Off "},
    {{{27, 1.0f}}, 27, " Long "},        {{{27, 0.0f}}, 27, " Off "},
    {{{28, 1.0f}}, 28, " Auto "},        {{{28, 0.0f}}, 28, " Off "},
    {{{29, 1.0f}}, 29, " BrickWall "},   {{{29, 0.0f}}, 29, " Off "},
    {{{30, 0.0f}}, 30, " OO-O"},         {{{30, 0.5f}}, 30, " L "},   {{{30, 0.66f}}, 30, " R "},
    {{{35, 0.7f}}, 35, ""},              {{}, 42, ""},                {{}, 100, ""},
    {{{43, 0.5f}}, 43, "300"},           {{{43, 1.0f}}, 43, "3000"},
    {{{44, 0.41f}}, 44, "-14.3"},        {{{44, 1.0f}}, 44, "0.0"},
    {{{45, 0.5f}}, 45, "9"},             {{{45, 0.0f}}, 45, "0"},
    {{{46, 0.5f}}, 46, "1000"},
    {{{47, 0.2222222f}}, 47, "3.000000"}, {{{47, 1.0f}}, 47, "10.00000"},
    {{{48, 1.0f}}, 48, " Linear "},      {{{48, 0.4f}}, 48, " Circular "},
    {{{57, 0.9f}}, 57, ""},
    {{{57, 0.4f}}, 2, " L-R "},          {{{57, 0.4f}}, 30, " L "},
    {{{57, 0.6f}}, 30, " R "},           {{{57, 0.9f}}, 2, " Stereo "},
};
// clang-format on

TEST_F(Ambermill2ControlTest, DisplayTextsFollowTheTable)
{
    // One instance serves every row, so a row's settings stay in force for the rows after it, and
    // moving or removing a row can change what later rows read.
    Ambermill& am = make();
    for (const DisplayCase& expected : kDisplays) {
        // The settings are spelled into the trace text as well, so a failing row names what was
        // set and not just the index read.
        std::string setup;
        for (const auto& [index, value] : expected.settings) {
            am.setParameter(index, value);
            setup += std::to_string(index) + "=" + std::to_string(value) + " ";
        }
        SCOPED_TRACE(setup + "-> " + std::to_string(expected.index));
        EXPECT_EQ(displayOf(am, expected.index), expected.display);
    }
}

// Pairs the normalised value getParameter returns with getDisplayValue's value in display units.
// They differ where a setting is snapped. Index 47 set to 0.3 reads back 3/9 (0.3 × 9 = 2.7,
// nearest ninth 3), and its display value is 9 × 3/9 + 1 = 4 samples. Index 23 set to 0.05 reads
// back 0.0, with a display value of -1.
struct ValueCase {
    std::initializer_list<std::pair<int32_t, float>> settings;
    int32_t index;
    float parameter;     // what get-parameter answers
    float displayValue;  // what getDisplayValue answers
};

// clang-format off
const ValueCase kValues[] = {
    {{{0, 0.7f}}, 0, 0.7f, 1.0f},
    {{{1, 0.4f}}, 1, 0.4f, 0.0f},
    {{{2, 0.6f}}, 2, 0.6f, 1.0f},
    {{{24, 1.0f}, {4, 0.75f}}, 4, 0.75f, 12.0f},
    {{{5, 0.3f}}, 5, 0.3f, 30.0f},
    {{{7, 0.5f}}, 7, 0.5f, 1.0f},
    {{{24, 0.5f}, {8, 1.0f}}, 8, 1.0f, 6.0f},
    {{{10, 0.5f}}, 10, 0.5f, 4000.0f},
    {{{11, 0.5f}}, 11, 0.5f, 100.0f},
    {{{24, 1.0f}, {13, 1.0f}}, 13, 1.0f, 12.0f},
    {{{15, 1.0f}}, 15, 1.0f, 4.0f},
    {{{16, 0.0f}}, 16, 0.0f, 0.25f},
    {{{18, 1.0f}}, 18, 1.0f, 16.0f},
    {{{20, 0.0f}}, 20, 0.0f, 0.0625f},
    {{{23, 0.05f}}, 23, 0.0f, -1.0f},
    {{{23, 0.1f}}, 23, 0.125f, 0.0f},
    {{{23, 1.0f}}, 23, 1.0f, 1000.0f},
    {{{24, 0.0f}}, 24, 0.0f, 0.125f},
    {{{24, 0.5f}}, 24, 0.5f, 0.5f},
    {{{26, 1.0f}}, 26, 1.0f, 1.0f},
    {{{29, 1.0f}}, 29, 1.0f, 1.0f},
    {{{30, 0.4f}}, 30, 0.4f, 0.5f},
    {{{30, 0.9f}}, 30, 0.9f, 1.0f},
    {{{43, 0.5f}}, 43, 0.5f, 300.0f},
    {{{44, 1.0f}}, 44, 1.0f, 1.0f},
    {{{46, 0.0f}}, 46, 0.0f, 100.0f},
    {{{47, 0.2222222f}}, 47, 0.2222222f, 3.0f},
    {{{47, 0.3f}}, 47, 3.0f / 9.0f, 4.0f},
    {{{47, 0.05f}}, 47, 0.0f, 1.0f},
    {{{48, 0.25f}}, 48, 0.25f, 0.25f},
    {{{57, 0.1f}}, 57, 0.0f, 0.0f},
    {{{57, 0.4f}}, 57, 0.333f, 0.0f},
    {{{57, 0.6f}}, 57, 0.667f, 0.0f},
    {{{57, 0.9f}}, 57, 1.0f, 0.0f},
    {{{2, 1.0f}, {30, 0.5f}}, 57, 0.333f, 0.0f},
    {{{57, 0.4f}}, 2, 0.0f, 0.0f},
    {{{57, 0.4f}}, 30, 0.5f, 0.5f},
    {{}, 42, 0.0f, 0.0f},
    {{}, 49, 0.0f, 0.0f},
    {{}, 100, 0.0f, 0.0f},
    {{}, -5, 0.0f, 0.0f},
};
// clang-format on

TEST_F(Ambermill2ControlTest, ParameterAndDisplayValues)
{
    Ambermill& am = make();
    for (const ValueCase& expected : kValues) {
        for (const auto& [index, value] : expected.settings)
            am.setParameter(index, value);
        SCOPED_TRACE(expected.index);
        EXPECT_NEAR(am.getParameter(expected.index), expected.parameter, 1e-6);
        // The display tolerance grows with the value as 1e-4 × (1 + |v|): about 0.4 for the 4000
        // Hz row and about 1e-4 near zero. The normalised value must match to 1e-6.
        EXPECT_NEAR(am.getDisplayValue(expected.index), expected.displayValue,
                    1e-4 * (1.0 + std::fabs(expected.displayValue)));
    }
}

// Index 44 at 0.41 gives a linear display value of 0.1925, the same level as its -14.3 text, since
// 20 × log10(0.1925) ≈ -14.31.
TEST_F(Ambermill2ControlTest, VuReferenceDefaultShowsAbout14dBBelowFullScale)
{
    Ambermill& am = make();
    am.setParameter(44, 0.41f);
    EXPECT_NEAR(am.getDisplayValue(44), 0.1925, 0.0005);
}

// A spare index has no knob, yet the value set lands in the current preset, as presetValue
// confirms. getParameter then follows whichever preset is current.
TEST_F(Ambermill2ControlTest, SpareHostParametersAnswerTheCurrentPresetsValue)
{
    Ambermill& am = make();
    am.setParameter(35, 0.7f);
    EXPECT_FLOAT_EQ(am.getParameter(35), 0.7f);
    EXPECT_FLOAT_EQ(am.presetValue(am.currentPresetIndex(), 35), 0.7f);
    // The factory bank holds 0 there; selecting another preset shows it.
    am.selectPreset(1);
    EXPECT_FLOAT_EQ(am.getParameter(35), 0.0f);
}

// Indices from -2 to 69 cover negatives and the spares past the table. Each getter must cope with
// a null buffer, and every display text must be strictly shorter than kParameterTextCapacity so
// its terminating null fits.
TEST_F(Ambermill2ControlTest, TextsFitTheHostsBufferAndSurviveNullBuffers)
{
    Ambermill& am = make();
    for (int32_t index = -2; index < 70; ++index) {
        am.getParameterDisplay(index, nullptr);
        am.getParameterName(index, nullptr);
        am.getParameterLabel(index, nullptr);
        EXPECT_LT(displayOf(am, index).size(), kParameterTextCapacity);
    }
}

// A typed text for one knob and the normalised value it should produce. Out-of-range texts clamp:
// drive "40" at full fine tune exceeds +24 dB and gives 1.0, and speed "-5" gives 0.0.
struct EntryCase {
    std::initializer_list<std::pair<int32_t, float>> settings;
    int32_t index;
    const char* typed;
    float normalised;
};

// clang-format off
const EntryCase kEntries[] = {
    {{{24, 1.0f}}, 4, "3.5", (3.5f + 24.0f) / 48.0f},
    {{{24, 0.0f}}, 4, "1.5", 0.75f},  // fine tune 12.5 %: +-3 dB
    {{{24, 1.0f}}, 4, "40", 1.0f},
    {{}, 5, "30", 0.3f},
    {{}, 6, "-5", 0.0f},
    {{}, 7, "1", 0.5f},
    {{}, 7, "0", 0.0f},
    {{{24, 0.5f}}, 8, "3", (3.0f + 6.0f) / 12.0f},  // fine tune 50 %
    {{}, 10, "4000", 0.5f},
    {{}, 11, "100", 0.5f},
    {{}, 12, "150", 1.0f},
    {{{24, 0.5f}}, 13, "-3", static_cast<float>((-3.0 + 12.0 * static_cast<float>(std::sqrt(0.5))) /
                                                (24.0 * static_cast<float>(std::sqrt(0.5))))},
    {{{24, 1.0f}}, 14, "no number", 0.5f},  // reads as 0 dB
};
// clang-format on

TEST_F(Ambermill2ControlTest, TypedValuesOfTheMainKnobsInvertTheirDisplay)
{
    // The ceiling's span scales with the square root of fine tune's display value. At fine tune 0
    // (display value 0.125) a ceiling of 0.0 reads -12 × √0.125 ≈ -4.24, and the -3 row inverts
    // the same form at fine tune 0.5.
    Ambermill& am = make();
    // 4000 Hz lands at 0.5, the geometric midpoint of the 1000 to 16000 range (√(1000 × 16000) =
    // 4000). 100 Hz does the same between 25 and 400.
    for (const EntryCase& entry : kEntries) {
        for (const auto& [index, value] : entry.settings)
            am.setParameter(index, value);
        SCOPED_TRACE(std::to_string(entry.index) + " <- " + entry.typed);
        // -1 lies outside 0..1, so a call that returned true without writing a value would fail
        // the comparison below.
        float normalised = -1.0f;
        ASSERT_TRUE(am.valueFromEntry(entry.index, entry.typed, &normalised));
        EXPECT_NEAR(normalised, entry.normalised, 1e-6);
    }
    // Only the main page's knobs take typed values.
    for (int32_t index : {0, 3, 15, 18, 24, 43, 57, 100, -1}) {
        // A rejected index must leave the output alone, so it still reads -1 after the call.
        float normalised = -1.0f;
        EXPECT_FALSE(am.valueFromEntry(index, "1", &normalised)) << index;
        EXPECT_EQ(normalised, -1.0f);
    }
}

TEST_F(Ambermill2ControlTest, EntryTextShowsTheDisplayValueWithTheKnobsDecimals)
{
    // The entry text uses each knob's decimals: two for drive and release, one for ceiling.
    // Ceiling 0.25 at full fine tune gives -12 + 0.25 × 24 = -6.0. MidSat (16) takes no typed
    // value, so its call fails and leaves the string empty.
    Ambermill& am = make();
    am.setParameter(24, 1.0f);
    am.setParameter(4, 0.75f);
    am.setParameter(7, 0.5f);
    am.setParameter(13, 0.25f);
    char text[32];
    ASSERT_TRUE(am.getValueEntryText(4, text, sizeof(text)));
    EXPECT_STREQ(text, "12.00");
    ASSERT_TRUE(am.getValueEntryText(7, text, sizeof(text)));
    EXPECT_STREQ(text, "1.00");
    ASSERT_TRUE(am.getValueEntryText(13, text, sizeof(text)));
    EXPECT_STREQ(text, "-6.0");
    EXPECT_FALSE(am.getValueEntryText(16, text, sizeof(text)));
    EXPECT_STREQ(text, "");
}

}  // namespace
}  // namespace qel::test
