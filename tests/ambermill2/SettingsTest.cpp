/*
 * Checks how the six meter settings, parameters 43 to 48, persist between instances. It covers
 * defaults on the first run and storing only when an instance is destroyed. Each setting is one
 * four-byte file holding a float's bits, and disk syncs happen only for what changed. Missing,
 * malformed or unwritable stores fall back to defaults. The helpers read and plant those values
 * through SettingsKey directly, with no instance involved.
 */
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "AmbermillTestSupport.h"
#include "platform/DiskSync.h"
#include "platform/SettingsKey.h"

namespace qel::test {
namespace {

// Copies the float's bits into an int32 with memcpy, the defined way to reinterpret them, because
// the store holds each setting as an int32.
int32_t bitsOf(float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Turns the stored int32 back into a float. If the query fails, the expectation fails and the bits
// stay 0, which yields 0.0f.
float storedSetting(const char* name)
{
    SettingsKey key = SettingsKey::open("Ambermill20", false);
    int32_t bits = 0;
    EXPECT_TRUE(key.queryInt32(name, bits)) << name;
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

void storeSetting(const char* name, float value)
{
    SettingsKey key = SettingsKey::open("Ambermill20", true);
    ASSERT_TRUE(key.setInt32(name, bitsOf(value)));
}

TEST_F(Ambermill2ControlTest, FirstRunUsesTheDefaults)
{
    Ambermill& am = make();
    EXPECT_NEAR(am.controls().vuTimeMs, 300.0, 1e-9);
    EXPECT_EQ(displayOf(am, 44), "-14.3");
    EXPECT_NEAR(am.controls().ppmAttackMs, std::sqrt(101.0) - 1.0, 1e-6);
    EXPECT_NEAR(am.controls().ppmAttackMs, 9.05, 0.01);
    EXPECT_NEAR(am.controls().ppmReleaseMs, 1000.0, 1e-9);
    EXPECT_DOUBLE_EQ(am.controls().overThreshold, 3.0);
    EXPECT_FLOAT_EQ(am.getParameter(47), 0.2222222f);
    EXPECT_DOUBLE_EQ(am.controls().knobModeValue, 1.0);
    EXPECT_EQ(displayOf(am, 48), " Linear ");
}

TEST_F(Ambermill2ControlTest, SettingsAreWrittenAtDestructionAndReadByTheNextInstance)
{
    Ambermill& first = make();
    first.setParameter(43, 0.25f);
    first.setParameter(44, 0.75f);
    first.setParameter(45, 0.1f);
    first.setParameter(46, 0.9f);
    first.setParameter(47, 1.0f);
    first.setParameter(48, 0.0f);
    // Nothing is stored while the instance lives.
    EXPECT_FALSE(std::filesystem::exists(settingsFolder() / "overcounter"));
    destroy();

    // Each setting lands in its own file of exactly four bytes, one float's bits.
    for (const char* name :
         {"vuintegration", "vureference", "ppmintegration", "ppmreturn", "overcounter", "knobmode"})
        EXPECT_EQ(std::filesystem::file_size(settingsFolder() / name), 4u) << name;
    EXPECT_FLOAT_EQ(storedSetting("overcounter"), 1.0f);
    EXPECT_FLOAT_EQ(storedSetting("knobmode"), 0.0f);

    Ambermill& second = make();
    EXPECT_FLOAT_EQ(second.getParameter(43), 0.25f);
    EXPECT_FLOAT_EQ(second.getParameter(44), 0.75f);
    EXPECT_FLOAT_EQ(second.getParameter(45), 0.1f);
    EXPECT_FLOAT_EQ(second.getParameter(46), 0.9f);
    EXPECT_DOUBLE_EQ(second.controls().overThreshold, 10.0);
    EXPECT_EQ(displayOf(second, 48), " Circular ");
}

TEST_F(Ambermill2ControlTest, ClosingWritesAndSyncsOnlyWhatChanged)
{
    // The first instance ever stores its six settings and three folder
    // strings: one sync per value and one per key it wrote through.
    make();
    // The count is taken after make, so only the syncs done by destroy are measured.
    uint64_t start = diskSyncCount();
    destroy();
    EXPECT_LE(diskSyncCount() - start, 9u + 2u);

    // A session of instances that change nothing costs the disk nothing.
    for (int instance = 0; instance < 3; ++instance) {
        make();
        start = diskSyncCount();
        destroy();
        EXPECT_EQ(diskSyncCount() - start, 0u) << instance;
    }

    // One changed setting: its file and its folder.
    make().setParameter(45, 0.125f);
    start = diskSyncCount();
    destroy();
    EXPECT_EQ(diskSyncCount() - start, 2u);
    EXPECT_FLOAT_EQ(storedSetting("ppmintegration"), 0.125f);
}

TEST_F(Ambermill2ControlTest, TheOverThresholdIsStoredQuantised)
{
    Ambermill& am = make();
    // 0.3 is snapped to the nearest ninth before it is stored, so the file holds 3/9.
    am.setParameter(47, 0.3f);
    destroy();
    EXPECT_FLOAT_EQ(storedSetting("overcounter"), 3.0f / 9.0f);
}

TEST_F(Ambermill2ControlTest, OneMissingSettingFallsBackAlone)
{
    // knobmode alone is left unplanted and takes its default of 1.0. The others take the planted
    // extremes, e.g. VU integration 0 is 30 ms and PPM return 1 is 10000 ms.
    storeSetting("vuintegration", 0.0f);
    storeSetting("vureference", 1.0f);
    storeSetting("ppmintegration", 0.0f);
    storeSetting("ppmreturn", 1.0f);
    storeSetting("overcounter", 0.0f);
    Ambermill& am = make();
    EXPECT_DOUBLE_EQ(am.controls().knobModeValue, 1.0);
    EXPECT_NEAR(am.controls().vuTimeMs, 30.0, 1e-9);
    EXPECT_NEAR(am.controls().vuReference, 1.0, 1e-9);
    EXPECT_NEAR(am.controls().ppmAttackMs, 0.0, 1e-9);
    EXPECT_NEAR(am.controls().ppmReleaseMs, 10000.0, 1e-6);
    EXPECT_DOUBLE_EQ(am.controls().overThreshold, 1.0);
}

TEST_F(Ambermill2ControlTest, MalformedSettingsCountAsAbsent)
{
    // Wrong sizes (3 and 8 bytes), an empty file, a folder in a file's place and a NaN each fall
    // back to the first-run defaults.
    std::filesystem::create_directories(settingsFolder());
    {
        std::ofstream(settingsFolder() / "vuintegration", std::ios::binary) << "abc";     // 3 bytes
        std::ofstream(settingsFolder() / "vureference", std::ios::binary) << "abcdefgh";  // 8 bytes
        std::ofstream(settingsFolder() / "ppmintegration", std::ios::binary);             // empty
    }
    std::filesystem::create_directory(settingsFolder() / "ppmreturn");  // not a file
    storeSetting("overcounter", std::numeric_limits<float>::quiet_NaN());
    storeSetting("knobmode", 7.0f);  // out of range: clamped like any value

    Ambermill& am = make();
    EXPECT_NEAR(am.controls().vuTimeMs, 300.0, 1e-9);
    EXPECT_FLOAT_EQ(am.getParameter(44), 0.41f);
    EXPECT_FLOAT_EQ(am.getParameter(45), 0.5f);
    EXPECT_FLOAT_EQ(am.getParameter(46), 0.5f);
    EXPECT_DOUBLE_EQ(am.controls().overThreshold, 3.0);
    EXPECT_DOUBLE_EQ(am.controls().knobModeValue, 1.0);
}

TEST_F(Ambermill2ControlTest, AnUnwritableStoreLosesNothingElse)
{
    // A file where the key's folder should be: nothing can be stored.
    std::filesystem::create_directories(std::filesystem::path(configFolder) / "Qel-sonics");
    std::ofstream(std::filesystem::path(configFolder) / "Qel-sonics" / "Ambermill20") << "not a folder";
    // The instance still starts with defaults and accepts a change. After destroy, the blocking
    // file is still there as a regular file.
    Ambermill& am = make();
    EXPECT_NEAR(am.controls().vuTimeMs, 300.0, 1e-9);
    am.setParameter(43, 1.0f);
    destroy();
    EXPECT_TRUE(
        std::filesystem::is_regular_file(std::filesystem::path(configFolder) / "Qel-sonics" / "Ambermill20"));
}

}  // namespace
}  // namespace qel::test
