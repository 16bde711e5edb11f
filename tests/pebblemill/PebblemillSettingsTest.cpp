// The meter settings Pebblemill shares with Ambermill2 under Ambermill2's
// key: defaults, what a Pebblemill writes at destruction, the knob mode it
// reads but never writes, and the settings crossing between the products.
#include <cstring>

#include "ambermill2/Ambermill.h"
#include "platform/SettingsKey.h"
#include "tests/pebblemill/PebblemillTestSupport.h"

namespace qel::test {
namespace {

bool readStored(const char* name, float& value)
{
    const SettingsKey key = SettingsKey::open("Ambermill20", false);
    int32_t bits = 0;
    if (!key.isOpen() || !key.queryInt32(name, bits))
        return false;
    std::memcpy(&value, &bits, sizeof(value));
    return true;
}

void store(const char* name, float value)
{
    SettingsKey key = SettingsKey::open("Ambermill20", true);
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    ASSERT_TRUE(key.setInt32(name, bits));
}

std::string displayOf(Pebblemill& plugin, int32_t index)
{
    char text[kParameterTextCapacity] = {};
    plugin.getParameterDisplay(index, text);
    return text;
}

TEST_F(PebblemillTest, FirstRunShowsTheDefaults)
{
    EXPECT_EQ(displayOf(*plugin, 23), "300.0");
    EXPECT_EQ(displayOf(*plugin, 26), "1000.000");
    EXPECT_EQ(displayOf(*plugin, 27), "3.0");
    EXPECT_EQ(displayOf(*plugin, 24), "-14.3");
    EXPECT_EQ(plugin->getParameter(28), 1.0f);
    EXPECT_EQ(plugin->getParameter(27), 2.0f / 9.0f);  // the snapped default
}

TEST_F(PebblemillTest, WritesFiveSettingsAndNeverTheKnobMode)
{
    plugin->setParameter(23, 0.25f);
    plugin->setParameter(24, 0.75f);
    plugin->setParameter(25, 0.1f);
    plugin->setParameter(26, 0.9f);
    plugin->setParameter(27, 0.3f);
    plugin->setParameter(28, 0.0f);
    plugin.reset();

    const struct {
        const char* name;
        float value;
    } expected[] = {
        {"vuintegration", 0.25f}, {"vureference", 0.75f},       {"ppmintegration", 0.1f},
        {"ppmreturn", 0.9f},      {"overcounter", 3.0f / 9.0f},  // the snapped value
    };
    for (const auto& entry : expected) {
        float stored = -1.0f;
        ASSERT_TRUE(readStored(entry.name, stored)) << entry.name;
        EXPECT_EQ(stored, entry.value) << entry.name;
    }
    float knobMode = -1.0f;
    EXPECT_FALSE(readStored("knobmode", knobMode));

    // A stored knob mode is read, and left as it was.
    store("knobmode", 0.0f);
    plugin = std::make_unique<ProbePebblemill>();
    EXPECT_EQ(plugin->getParameter(28), 0.0f);
    EXPECT_EQ(displayOf(*plugin, 28), " Circular ");
    plugin->setParameter(28, 1.0f);
    plugin.reset();
    ASSERT_TRUE(readStored("knobmode", knobMode));
    EXPECT_EQ(knobMode, 0.0f);
}

TEST_F(PebblemillTest, RefusesStoredValuesItCannotUse)
{
    plugin.reset();
    store("vuintegration", std::numeric_limits<float>::quiet_NaN());
    store("ppmreturn", 4.0f);  // beyond the range: the nearest end
    {
        SettingsKey key = SettingsKey::open("Ambermill20", true);
        const char shortValue[2] = {1, 2};
        ASSERT_TRUE(key.set("overcounter", shortValue, sizeof(shortValue)));
    }
    plugin = std::make_unique<ProbePebblemill>();
    EXPECT_EQ(plugin->getParameter(23), 0.5f);
    EXPECT_EQ(plugin->getParameter(26), 1.0f);
    EXPECT_EQ(displayOf(*plugin, 26), "10000.00");
    EXPECT_EQ(plugin->getParameter(27), 2.0f / 9.0f);  // the snapped default
    EXPECT_DOUBLE_EQ(plugin->engineControls().overThreshold, 3.0);
}

TEST_F(PebblemillTest, SettingsCrossBetweenTheProducts)
{
    plugin.reset();
    // Ambermill2 sets its over indicator and VU time and is closed ...
    {
        Ambermill ambermill2(testHostCallback);
        ambermill2.setParameter(43, 0.0f);  // VU 30 ms
        ambermill2.setParameter(47, 1.0f);  // ten samples
        ambermill2.setParameter(48, 0.0f);  // circular knobs
    }
    // ... and the next Pebblemill starts with them, knob mode included.
    plugin = std::make_unique<ProbePebblemill>();
    EXPECT_EQ(displayOf(*plugin, 23), "30.0");
    EXPECT_EQ(displayOf(*plugin, 27), "10.0");
    EXPECT_EQ(plugin->getParameter(28), 0.0f);

    // A Pebblemill's change reaches the next Ambermill2; its knob mode does not.
    plugin->setParameter(27, 0.0f);
    plugin->setParameter(28, 1.0f);
    plugin.reset();
    Ambermill ambermill2(testHostCallback);
    EXPECT_EQ(ambermill2.getParameter(47), 0.0f);
    EXPECT_EQ(ambermill2.getParameter(48), 0.0f);
}

TEST_F(PebblemillTest, StoredValuesWrittenDirectlyAreReadAtTheNextConstruction)
{
    store("vuintegration", 1.0f);
    store("ppmintegration", 0.0f);
    // This instance already read its settings.
    EXPECT_EQ(plugin->getParameter(23), 0.5f);
    plugin.reset();  // and writes its own back over them
    store("vuintegration", 1.0f);
    plugin = std::make_unique<ProbePebblemill>();
    EXPECT_EQ(displayOf(*plugin, 23), "3000.0");
    EXPECT_NEAR(plugin->engineControls().vuTimeMs, 3000.0, 1e-9);
    EXPECT_EQ(plugin->getParameter(25), 0.5f);  // rewritten by the instance before
}

}  // namespace
}  // namespace qel::test
