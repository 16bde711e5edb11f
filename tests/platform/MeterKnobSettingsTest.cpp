// The six meter and knob settings as the family stores them: defaults when
// nothing is stored, what was written read back, stored values held inside
// 0..1, broken values read as their defaults, only the named ones written.
#include "platform/MeterKnobSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "platform/SettingsKey.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

// Key under which every test here reads and writes; the check on knobmode below shows that each
// setting is stored as its own entry at root/Qel-sonics/key/name.
constexpr const char* kKey = "MeterKnobTest0";

// Each test points XDG_CONFIG_HOME at a fresh temporary folder, so stored values never carry over
// between tests or reach the user's real settings.
class MeterKnobSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "qel-meterknob-XXXXXX").string();
        // mkdtemp fills in the XXXXXX of pattern in place, so afterwards pattern holds the created
        // path; a null return stops the test here.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        ::setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    }
    void TearDown() override
    {
        // Removal errors are ignored so that cleanup never fails a test.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
};

// Builds the expected result by putting each setting's default at the index of its enum value.
MeterKnobValues defaults()
{
    MeterKnobValues values{};
    for (MeterKnobSetting setting : kMeterKnobReadOrder)
        values[static_cast<std::size_t>(setting)] = meterKnobDefault(setting);
    return values;
}

TEST_F(MeterKnobSettingsTest, NothingStoredReadsTheDefaults)
{
    EXPECT_EQ(readMeterKnobSettings(kKey), defaults());
    EXPECT_EQ(meterKnobDefault(MeterKnobSetting::KnobMode), 1.0f);
    EXPECT_EQ(meterKnobDefault(MeterKnobSetting::VuReference), 0.41f);
}

TEST_F(MeterKnobSettingsTest, WrittenSettingsReadBackAndOnlyTheNamedOnesAreWritten)
{
    // The sixth value, KnobMode, is 0, which differs from its default of 1, so a stray write of it
    // would show up.
    const MeterKnobValues written{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.0f};
    const MeterKnobSetting firstFive[] = {MeterKnobSetting::VuIntegration, MeterKnobSetting::VuReference,
                                          MeterKnobSetting::PpmIntegration, MeterKnobSetting::PpmReturn,
                                          MeterKnobSetting::OverIndicator};
    // Only five settings are named, so KnobMode must read as its default and must have no file.
    writeMeterKnobSettings(kKey, firstFive, written);
    MeterKnobValues expected = written;
    expected[static_cast<std::size_t>(MeterKnobSetting::KnobMode)] =
        meterKnobDefault(MeterKnobSetting::KnobMode);
    EXPECT_EQ(readMeterKnobSettings(kKey), expected);
    EXPECT_FALSE(fs::exists(root / "Qel-sonics" / kKey / "knobmode"));
}

TEST_F(MeterKnobSettingsTest, StoredValuesAreHeldInRangeAndBrokenOnesReadAsDefaults)
{
    {
        // The inner scope ends the key's lifetime before anything is read back.
        SettingsKey key = SettingsKey::open(kKey, true);
        ASSERT_TRUE(key.isOpen());
        key.setFloat("vuintegration", 7.5f);
        key.setFloat("vureference", -2.0f);
        key.setFloat("ppmintegration", std::numeric_limits<float>::quiet_NaN());
        key.setFloat("ppmreturn", std::numeric_limits<float>::infinity());
        key.set("overcounter", "\x01\x02", 2);
    }
    const MeterKnobValues values = readMeterKnobSettings(kKey);
    // 7.5 is held to 1 and -2 to 0, while NaN, infinity and the two raw bytes read as defaults.
    EXPECT_EQ(values[static_cast<std::size_t>(MeterKnobSetting::VuIntegration)], 1.0f);
    EXPECT_EQ(values[static_cast<std::size_t>(MeterKnobSetting::VuReference)], 0.0f);
    for (MeterKnobSetting broken :
         {MeterKnobSetting::PpmIntegration, MeterKnobSetting::PpmReturn, MeterKnobSetting::OverIndicator})
        EXPECT_EQ(values[static_cast<std::size_t>(broken)], meterKnobDefault(broken));
}

}  // namespace
}  // namespace qel
