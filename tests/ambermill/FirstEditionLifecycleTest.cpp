// The first edition as the host meets it: identity, start-up at the first
// factory preset, the latency of its quarter-size rings, and the meter and
// knob settings it shares with Ambermill2.
#include <filesystem>
#include <limits>

#include "FirstEditionTestSupport.h"
#include "ambermill/AmbermillFactoryPresets.h"

namespace qel::test {
namespace {

// The flags are compared as one exact value, so any flag added or dropped fails; the record
// reports 48 parameters, yet the settings checks below still read 49 to 54 through getParameter.
TEST_F(FirstEditionTest, IdentityAsTheHostSeesIt)
{
    Ambermill& am = makeFirstEdition();
    const vst::AEffect* record = am.getAeffect();
    EXPECT_EQ(record->uniqueID, vst::fourCharCode('Q', 'l', 'A', '1'));
    EXPECT_EQ(record->numPrograms, 1);
    EXPECT_EQ(record->numParams, 48);
    EXPECT_EQ(record->numInputs, 2);
    EXPECT_EQ(record->numOutputs, 2);
    EXPECT_EQ(record->flags, vst::effFlagsCanReplacing | vst::effFlagsCanDoubleReplacing |
                                 vst::effFlagsProgramChunks | vst::effFlagsHasEditor);
    // One zeroed buffer, sized to the product-string limit plus its terminator, serves both name
    // queries, and each dispatcher call answers 1 once it has written the text.
    char text[vst::kVstMaxProductStrLen + 1] = {};
    EXPECT_EQ(am.dispatcher(vst::effGetEffectName, 0, 0, text, 0.0f), 1);
    EXPECT_STREQ(text, "Qel Ambermill");
    EXPECT_EQ(am.dispatcher(vst::effGetProductString, 0, 0, text, 0.0f), 1);
    EXPECT_STREQ(text, "Qel Ambermill - analog saturation & compression emulator");
    EXPECT_EQ(am.dispatcher(vst::effGetVendorVersion, 0, 0, nullptr, 0.0f), 2510);
}

TEST_F(FirstEditionTest, ConstructionEndsSuspendedAtTheFirstFactoryPreset)
{
    ProbeAmbermill& am = makeFirstEdition();
    EXPECT_TRUE(am.isSuspended());
    EXPECT_FALSE(am.hasPendingResets());
    EXPECT_EQ(am.currentPresetIndex(), 0);
    // Every value must equal row 0 of the factory table, cast to float because getParameter
    // answers in float; the streamed index names the failing entry.
    for (int32_t index = 0; index < kAmbermillParameterCount; ++index) {
        const auto expected = static_cast<float>(ambermillFactoryValues[0][index]);
        EXPECT_FLOAT_EQ(am.getParameter(index), expected) << index;
    }
    EXPECT_EQ(am.controls().fatOn, 0);
    EXPECT_EQ(am.controls().processOn, 1);
    EXPECT_EQ(am.controls().brickWall, 1);        // index 34 in every factory preset
    EXPECT_EQ(am.controls().fineTuneRange, 1.0);  // index 28
    // 127 is the latency the next test pairs with a 128-sample ring, so the host sees it before
    // any setSampleRate call.
    EXPECT_EQ(am.getAeffect()->initialDelay, 127);
}

TEST_F(FirstEditionTest, LatencyIsTheRingLessOneSample)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In these rows 48 kHz and below select a 128 ring, 50 to 96 kHz 256, and 100 kHz and up 512;
    // 10 kHz is raised to 22050, 1e6 lowered to 192000, and NaN falls back to 44100.
    const struct {
        float requested;
        float stored;
        int32_t ringSize;
        int32_t latency;
    } cases[] = {
        {44100.0f, 44100.0f, 128, 127}, {48000.0f, 48000.0f, 128, 127},   {50000.0f, 50000.0f, 256, 255},
        {96000.0f, 96000.0f, 256, 255}, {100000.0f, 100000.0f, 512, 511}, {192000.0f, 192000.0f, 512, 511},
        {10000.0f, 22050.0f, 128, 127}, {1e6f, 192000.0f, 512, 511},      {nan, 44100.0f, 128, 127},
    };
    ProbeAmbermill& am = makeFirstEdition();
    // One instance runs the rows in turn, so each row also checks a change from the previous rate,
    // such as 192 kHz down to the 10 kHz request whose ring returns to 128.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        am.setSampleRate(c.requested);
        EXPECT_FLOAT_EQ(am.getSampleRate(), c.stored);
        EXPECT_EQ(am.getRingSize(), c.ringSize);
        EXPECT_EQ(am.getHalfRingSize(), c.ringSize / 2);
        EXPECT_EQ(am.getLatencySamples(), c.latency);
        EXPECT_EQ(am.getAeffect()->initialDelay, c.latency);
        EXPECT_EQ(am.controls().fatOn, 0);
        // The filter rate follows the stored rate rather than the request, and fatOn stays 0 at
        // every rate.
        EXPECT_DOUBLE_EQ(am.controls().filterRateHz, c.stored);
    }
    am.setSampleRate(44100.0f);
    EXPECT_FLOAT_EQ(am.getLatencyMs(), 127.0f * 1000.0f / 44100.0f);
    // A suspend and resume through effMainsChanged, value 0 then 1, leaves the reported delay at
    // 127.
    am.dispatcher(vst::effMainsChanged, 0, 0, nullptr, 0.0f);
    am.dispatcher(vst::effMainsChanged, 0, 1, nullptr, 0.0f);
    EXPECT_EQ(am.getAeffect()->initialDelay, 127);
}

TEST_F(FirstEditionTest, ReadsTheSharedSettingsIntoItsOwnIndices)
{
    Ambermill& am = makeFirstEdition();
    // The defaults read back here give a VU time of 300 ms at 0.5 and an over threshold of 3
    // samples at 0.2222222, as the controls checks confirm.
    EXPECT_FLOAT_EQ(am.getParameter(49), 0.5f);
    EXPECT_FLOAT_EQ(am.getParameter(50), 0.41f);
    EXPECT_FLOAT_EQ(am.getParameter(51), 0.5f);
    EXPECT_FLOAT_EQ(am.getParameter(52), 0.5f);
    EXPECT_FLOAT_EQ(am.getParameter(53), 0.2222222f);
    EXPECT_FLOAT_EQ(am.getParameter(54), 1.0f);
    EXPECT_NEAR(am.controls().vuTimeMs, 300.0, 1e-9);
    EXPECT_DOUBLE_EQ(am.controls().overThreshold, 3.0);
    am.setParameter(53, 1.0f);
    // The instance writes its settings when destroyed, so the files are checked only after
    // destroy.
    destroy();
    // Under the key both editions share, not under this edition's preset key.
    for (const char* name :
         {"vuintegration", "vureference", "ppmintegration", "ppmreturn", "overcounter", "knobmode"})
        EXPECT_EQ(std::filesystem::file_size(settingsFolder() / name), 4u) << name;
    EXPECT_FALSE(std::filesystem::exists(settingsFolder().parent_path() / "Ambermill10" / "overcounter"));
}

TEST_F(FirstEditionTest, ASettingSavedByOneEditionIsReadByTheOther)
{
    Ambermill& second = make();
    // These Ambermill2 indices sit six lower than the first edition's: 47 is read back at 53, and
    // 43 at 49.
    second.setParameter(47, 1.0f);   // over indicator: 10 samples
    second.setParameter(43, 0.25f);  // VU time
    destroy();

    Ambermill& first = makeFirstEdition();
    EXPECT_FLOAT_EQ(first.getParameter(53), 1.0f);
    EXPECT_DOUBLE_EQ(first.controls().overThreshold, 10.0);
    EXPECT_FLOAT_EQ(first.getParameter(49), 0.25f);
    EXPECT_FLOAT_EQ(first.getParameter(54), 1.0f);  // untouched: the default
    first.setParameter(54, 0.0f);                   // circular knobs
    first.setParameter(50, 0.75f);                  // VU reference
    destroy();

    // Ambermill2 again reads the first edition's writes to 54 and 50 at 48 and 44, and still sees
    // its own 47 and 43.
    Ambermill& again = make();
    EXPECT_EQ(displayOf(again, 48), " Circular ");
    EXPECT_FLOAT_EQ(again.getParameter(44), 0.75f);
    EXPECT_FLOAT_EQ(again.getParameter(47), 1.0f);
    EXPECT_FLOAT_EQ(again.getParameter(43), 0.25f);
}

}  // namespace
}  // namespace qel::test
