/*
 * Checks what PresetPersistence keeps under a product's settings key and how new instances read it
 * back. Stored default bank and default preset values shape each new instance's bank, with the
 * default preset written over preset 0. Memos A and B hold one preset that any instance of the
 * same product can recall into its current preset. Stored values that are not an exact,
 * well-formed image are ignored, and folder state is written when an instance is destroyed. Every
 * case runs against the configuration store the fixture sets up.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/SettingsKey.h"
#include "presets/PresetPersistence.h"
#include "presets/PresetStore.h"
#include "presets_files/PresetTestFixture.h"

namespace qel::test {
namespace {

using PresetStoreTest = PresetTestFixture;

// Copies the bank of a product built without an editor; later tests compare against it after
// defaults are stored, so it reads as the factory bank even then.
Bytes factoryBank(const ProductShape& shape)
{
    Product plain(shape, false);
    return Bytes(plain.bank(), plain.bank() + plain.bankSize());
}

TEST_F(PresetStoreTest, WithoutStoredValuesANewInstanceHasTheFactoryBank)
{
    Product product(kAmbermill2);
    EXPECT_EQ(bankBytes(product), factoryBank(kAmbermill2));
    EXPECT_EQ(product.currentPresetIndex(), 0);
    // Preset 0 of the factory bank is named "Default".
    EXPECT_EQ(presetName(product, 0), "Default");
    EXPECT_EQ(product.engine[1], static_cast<float>(factoryValue(0, 1)));
}

TEST_F(PresetStoreTest, StoredDefaultsShapeNewInstancesUntilCleared)
{
    Bytes storedBank;
    Bytes storedPreset;
    {
        Product first(kAmbermill2);
        StoredPresets& stored = first.stored();
        edit(first, 4, 0.44f);
        first.selectPreset(3);
        edit(first, 8, 0.88f);
        // The stored default bank already holds both edits, to preset 0 and preset 3.
        ASSERT_TRUE(stored.storeDefaultBank());
        storedBank = bankBytes(first);

        first.selectPreset(5);
        first.renameCurrentPreset("My default");
        edit(first, 12, 0.12f);
        ASSERT_TRUE(stored.storeDefaultPreset());
        storedPreset = presetRecord(first, 5);
    }
    // The stored values are whole images: 5 + 30 * 192 = 5765 bytes for the bank and 5 + 24 + 4 *
    // 42 = 197 for a preset.
    EXPECT_EQ(fs::file_size(valuePath(kAmbermill2, "DefaultBank")), 5765u);
    EXPECT_EQ(fs::file_size(valuePath(kAmbermill2, "DefaultPreset")), 197u);

    Bytes expected = storedBank;
    // The default preset goes over the front of the bank, which is preset 0's record.
    std::copy(storedPreset.begin(), storedPreset.end(), expected.begin());
    {
        Product second(kAmbermill2);
        EXPECT_EQ(bankBytes(second), expected);
        EXPECT_EQ(second.currentPresetIndex(), 0);
        EXPECT_EQ(presetName(second, 0), "My default");
        EXPECT_EQ(second.engine[12], 0.12f);
        // Values from the default bank outside preset 0 remain.
        EXPECT_EQ(second.presetValue(3, 8), 0.88f);
        ASSERT_TRUE(second.stored().clearDefaultBank());
    }
    EXPECT_FALSE(fs::exists(valuePath(kAmbermill2, "DefaultBank")));

    // With the bank cleared, the default preset is laid over the factory bank instead.
    expected = factoryBank(kAmbermill2);
    std::copy(storedPreset.begin(), storedPreset.end(), expected.begin());
    {
        Product third(kAmbermill2);
        EXPECT_EQ(bankBytes(third), expected);
        ASSERT_TRUE(third.stored().clearDefaultPreset());
        // Clearing a value that no longer exists still counts as success.
        EXPECT_TRUE(third.stored().clearDefaultPreset());  // already gone
    }
    Product fourth(kAmbermill2);
    EXPECT_EQ(bankBytes(fourth), factoryBank(kAmbermill2));
}

TEST_F(PresetStoreTest, MemoriesRecallIntoTheCurrentPresetOfAnyInstance)
{
    Product first(kPebblemill);
    StoredPresets& stored = first.stored();
    first.selectPreset(2);
    edit(first, 5, 0.55f);
    first.renameCurrentPreset("Memo A source");
    const Bytes memoA = presetRecord(first, 2);
    ASSERT_TRUE(stored.storeMemo(StoredPresets::Memo::A));
    first.selectPreset(3);
    const Bytes memoB = presetRecord(first, 3);
    ASSERT_TRUE(stored.storeMemo(StoredPresets::Memo::B));

    first.selectPreset(2);
    edit(first, 5, 0.99f);
    first.renameCurrentPreset("Changed");
    // Recall overwrites both the values and the name of the current preset and sends the values to
    // the engine.
    ASSERT_TRUE(stored.recallMemo(StoredPresets::Memo::A));
    EXPECT_EQ(presetRecord(first, 2), memoA);
    EXPECT_EQ(first.engine[5], 0.55f);

    Product second(kPebblemill);
    second.selectPreset(7);
    const Bytes otherPresets = presetRecord(second, 8);
    // A memo stored by one instance is recalled by another; only its current preset changes and
    // its selection stays at 7.
    ASSERT_TRUE(second.stored().recallMemo(StoredPresets::Memo::B));
    EXPECT_EQ(presetRecord(second, 7), memoB);
    EXPECT_EQ(presetRecord(second, 8), otherPresets);
    EXPECT_EQ(second.currentPresetIndex(), 7);

    // Each product has its own key: Ambermill2 has no memories.
    Product unrelated(kAmbermill2);
    const Bytes before = bankBytes(unrelated);
    // Recall fails when the key has no memo, and nothing changes.
    EXPECT_FALSE(unrelated.stored().recallMemo(StoredPresets::Memo::A));
    EXPECT_EQ(bankBytes(unrelated), before);
}

struct StoredValueCase {
    const char* label;
    const char* valueName;
    Bytes (*make)(const Bytes& goodPreset, const Bytes& goodBank);
};

class BadStoredValueTest : public PresetTestFixture, public ::testing::WithParamInterface<StoredValueCase> {};

TEST_P(BadStoredValueTest, IsRefusedLikeAMissingValue)
{
    const StoredValueCase& stored = GetParam();
    Bytes goodPreset, goodBank;
    {
        Product source(kAmbermill2);
        source.selectPreset(9);
        goodPreset = presetImage(source);
        goodBank = bankImage(source);
    }
    // The bad value is written straight under the product's key before the instance that reads it
    // is built.
    const Bytes value = stored.make(goodPreset, goodBank);
    SettingsKey key = SettingsKey::open(kAmbermill2.subKey, true);
    ASSERT_TRUE(key.set(stored.valueName, value.data(), value.size()));

    Product product(kAmbermill2);
    // A refused value acts as if it were absent, so the instance starts from the factory bank at
    // preset 0.
    EXPECT_EQ(bankBytes(product), factoryBank(kAmbermill2));
    EXPECT_EQ(product.currentPresetIndex(), 0);
}

Bytes oversizedPreset(const Bytes& preset, const Bytes&)
{
    Bytes value = preset;
    value.push_back(0);
    return value;
}
Bytes oversizedBank(const Bytes&, const Bytes& bank)
{
    Bytes value = bank;
    value.push_back(0);
    return value;
}
Bytes truncatedBank(const Bytes&, const Bytes& bank) { return Bytes(bank.begin(), bank.begin() + 4); }
// Just the ID and the bank marker: read into the front of a zeroed buffer it
// would blank every preset of every new instance.
Bytes headerOnlyBank(const Bytes&, const Bytes& bank) { return Bytes(bank.begin(), bank.begin() + 5); }
Bytes bankShortByOneByte(const Bytes&, const Bytes& bank) { return Bytes(bank.begin(), bank.end() - 1); }
// 150 bytes is accepted by presetFromImage, yet as a stored default it is refused, so stored
// values must have the exact length.
Bytes truncatedPreset(const Bytes& preset, const Bytes&)
{
    return Bytes(preset.begin(), preset.begin() + 150);
}
Bytes pebblemillPreset(const Bytes& preset, const Bytes&)
{
    // 117 = 5 + 24 + 4 * 22 is a Pebblemill preset length; it is stamped with Pebblemill's ID.
    Bytes value(preset.begin(), preset.begin() + 117);
    const int32_t id = kPebblemill.uniqueId;
    std::memcpy(value.data(), &id, 4);
    return value;
}
// The right length for a preset value, but it carries the bank's header.
Bytes bankInPresetValue(const Bytes&, const Bytes& bank) { return Bytes(bank.begin(), bank.begin() + 197); }
Bytes presetInBankValue(const Bytes& preset, const Bytes&) { return preset; }
Bytes garbageValue(const Bytes& preset, const Bytes&)
{
    Bytes value(preset.size());
    for (std::size_t i = 0; i < value.size(); ++i)
        value[i] = static_cast<unsigned char>(i * 37 + 11);
    return value;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadStoredValueTest,
    ::testing::Values(StoredValueCase{"OversizedPreset", "DefaultPreset", oversizedPreset},
                      StoredValueCase{"OversizedBank", "DefaultBank", oversizedBank},
                      StoredValueCase{"TruncatedBank", "DefaultBank", truncatedBank},
                      StoredValueCase{"OtherProductsPreset", "DefaultPreset", pebblemillPreset},
                      StoredValueCase{"BankMarkerInPresetValue", "DefaultPreset", bankInPresetValue},
                      StoredValueCase{"PresetMarkerInBankValue", "DefaultBank", presetInBankValue},
                      StoredValueCase{"GarbagePreset", "DefaultPreset", garbageValue},
                      StoredValueCase{"HeaderOnlyBank", "DefaultBank", headerOnlyBank},
                      StoredValueCase{"BankShortByOneByte", "DefaultBank", bankShortByOneByte},
                      StoredValueCase{"TruncatedPreset", "DefaultPreset", truncatedPreset}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.label); });

TEST_F(PresetStoreTest, FolderStateSurvivesDestructionAndTheLastDestroyedWins)
{
    // Two slashes around 254 characters give a 256-character folder.
    const std::string folder = "/" + std::string(254, 'f') + "/";
    ASSERT_EQ(folder.size(), 256u);
    {
        Product first(kAmbermill2);
        first.persistence().folderState().rememberPresetPath((folder + "p.qel").c_str());
        first.persistence().folderState().rememberBankPath((folder + "b.qeb").c_str());
    }
    // The folder written on destruction is 256 bytes long, the same as the folder string.
    EXPECT_EQ(fs::file_size(valuePath(kAmbermill2, "CurrDir")), 256u);
    {
        Product second(kAmbermill2);
        const FolderState& folders = second.persistence().folderState();
        EXPECT_EQ(std::string(folders.currentFolder()), folder);
        EXPECT_STREQ(folders.lastPresetFile(), "p.qel");
        EXPECT_STREQ(folders.lastBankFile(), "b.qeb");

        auto third = std::make_unique<Product>(kAmbermill2);
        third->persistence().folderState().rememberPresetPath("/third/t.qel");
        second.persistence().folderState().rememberPresetPath("/second/s.qel");
        // The third instance is destroyed before the second, so the second's write is the last one
        // and its path is the one that remains.
        third.reset();
    }
    Product fourth(kAmbermill2);
    // The remembered path is split into its folder, with the trailing slash, and its file name.
    EXPECT_STREQ(fourth.persistence().folderState().currentFolder(), "/second/");
    EXPECT_STREQ(fourth.persistence().folderState().lastPresetFile(), "s.qel");
}

TEST_F(PresetStoreTest, PersistenceWorksOnAnEffectWithoutAnyEditor)
{
    Product product(kPebblemill, false);
    ASSERT_EQ(product.getEditor(), nullptr);
    {
        // An editorless product gets a PresetPersistence built directly on it, and memos work the
        // same way.
        PresetPersistence persistence(product, kPebblemill.subKey);
        product.selectPreset(4);
        const Bytes stored = presetRecord(product, 4);
        ASSERT_TRUE(persistence.stored().storeMemo(StoredPresets::Memo::B));
        edit(product, 3, 0.33f);
        ASSERT_TRUE(persistence.stored().recallMemo(StoredPresets::Memo::B));
        EXPECT_EQ(presetRecord(product, 4), stored);
        EXPECT_EQ(product.engine[3], product.presetValue(4, 3));
        persistence.folderState().rememberBankPath("/headless/all.qeb");
    }
    // Written back when the persistence goes, read with the stored defaults.
    PresetPersistence next(product, kPebblemill.subKey);
    // Folder state from the destroyed persistence is read back here along with the stored
    // defaults.
    next.loadStoredDefaults();
    EXPECT_STREQ(next.folderState().currentFolder(), "/headless/");
    EXPECT_STREQ(next.folderState().lastBankFile(), "all.qeb");
}

TEST_F(PresetStoreTest, MissingOrOversizedFolderValuesReadAsEmpty)
{
    SettingsKey key = SettingsKey::open(kPebblemill.subKey, true);
    ASSERT_TRUE(key.setString("CurrDir", std::string(300, 'd').c_str()));
    ASSERT_TRUE(key.setString("CurrBank", "kept.qeb"));

    Product product(kPebblemill);
    const FolderState& folders = product.persistence().folderState();
    // A 300-character folder value reads as empty while the valid bank name is kept, and the
    // missing preset value also reads as empty.
    EXPECT_STREQ(folders.currentFolder(), "");
    EXPECT_STREQ(folders.lastBankFile(), "kept.qeb");
    EXPECT_STREQ(folders.lastPresetFile(), "");
}

TEST_F(PresetStoreTest, UnwritableStoreIsSilent)
{
    // The store's root is a file: no key can be created or opened.
    writeFile(configHome, {});
    Product product(kAmbermill2);
    EXPECT_FALSE(product.stored().storeDefaultBank());
    EXPECT_FALSE(product.stored().storeMemo(StoredPresets::Memo::A));
    EXPECT_FALSE(product.stored().recallMemo(StoredPresets::Memo::A));
    EXPECT_FALSE(product.persistence().saveFolderState());
    // Each failing operation returns false and leaves the factory bank as it was.
    EXPECT_EQ(bankBytes(product), factoryBank(kAmbermill2));
}

}  // namespace
}  // namespace qel::test
