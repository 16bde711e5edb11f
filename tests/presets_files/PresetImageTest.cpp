/*
 * Checks the byte images that PresetImages writes and reads for a single preset and for a whole
 * bank. Each image is a 4-byte product ID, a one-byte marker (0x21 for a preset, 0x37 for a bank),
 * then the raw record bytes: a 24-byte name followed by 4-byte float values. The tests cover the
 * layout at each offset, bit-exact round trips, byte-order handling, refused images and the
 * clamping of loaded values. They also cover short images, unterminated names and the editor
 * notifications a load triggers.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "host/VstAbi.h"
#include "presets/PresetImage.h"
#include "presets_files/PresetTestFixture.h"

namespace qel::test {
namespace {

// Remembers what the panel would have been asked to show.
class RecordingEditor : public HeadlessPresetEditor {
public:
    using HeadlessPresetEditor::HeadlessPresetEditor;
    // Keeps every name the editor is asked to show, in order, so a test can read the latest one
    // from the back.
    void showPresetName(const char* name) override { shownNames.emplace_back(name); }
    // Counts list refreshes; a bank load is expected to cause exactly one.
    void showPresetList() override { ++listShown; }
    std::vector<std::string> shownNames;
    int listShown = 0;
};

// Reads the product ID from the first 4 bytes in host byte order; the image must hold at least 4
// bytes.
int32_t idIn(const Bytes& image)
{
    int32_t id;
    std::memcpy(&id, image.data(), 4);
    return id;
}

// Runs the layout test once for each product shape, so sizes and offsets are checked against each
// product's own value count.
class ImageLayoutTest : public PresetTestFixture, public ::testing::WithParamInterface<ProductShape> {};

TEST_P(ImageLayoutTest, ImagesHoldIdMarkerAndRecordsAtTheirOffsets)
{
    const ProductShape& shape = GetParam();
    Product product(shape);
    PresetImages& images = product.images();
    EXPECT_EQ(images.presetImageSize(), shape.presetImageSize);
    EXPECT_EQ(images.bankImageSize(), shape.bankImageSize);

    // Preset 2 has a 24-character name, so the name field below has no terminator to hide a short
    // write.
    product.selectPreset(2);
    const Bytes preset = presetImage(product);
    EXPECT_EQ(idIn(preset), shape.uniqueId);
    // Offset 4 holds the preset marker, and the record starts right after it at offset 5.
    EXPECT_EQ(preset[4], 0x21);
    EXPECT_EQ(Bytes(preset.begin() + 5, preset.end()), presetRecord(product, 2));
    // Bytes 5 to 28 are the 24 name bytes; the first value starts at 5 + 24 = 29.
    EXPECT_EQ(std::memcmp(preset.data() + 5, kFullLengthName, 24), 0);
    float first;
    std::memcpy(&first, preset.data() + 29, 4);
    EXPECT_EQ(first, static_cast<float>(factoryValue(2, 0)));

    const Bytes bank = bankImage(product);
    EXPECT_EQ(idIn(bank), shape.uniqueId);
    EXPECT_EQ(bank[4], 0x37);
    EXPECT_EQ(Bytes(bank.begin() + 5, bank.end()), bankBytes(product));

    // Writers never write past a buffer that is too small.
    Bytes small(shape.presetImageSize - 1, 0xAA);
    // The buffer is one byte short of a preset image, so it is also too small for the larger bank
    // image; both writers must refuse it.
    EXPECT_FALSE(images.presetToImage(small.data(), small.size()));
    EXPECT_FALSE(images.bankToImage(small.data(), small.size()));
    // Every byte still holds 0xAA, which shows a refused write left the buffer untouched.
    EXPECT_EQ(small, Bytes(shape.presetImageSize - 1, 0xAA));
}

// The test name comes from each shape's name field.
INSTANTIATE_TEST_SUITE_P(Products, ImageLayoutTest, ::testing::Values(kAmbermill2, kAmbermill, kPebblemill),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(PresetTestFixture, EditorRegistersAsEditorAndNotificationTarget)
{
    Product product(kAmbermill2);
    // The product built with the default argument declares an editor in its effect flags and is
    // its own notification target.
    EXPECT_NE(product.getAeffect()->flags & vst::effFlagsHasEditor, 0);
    EXPECT_EQ(product.getEditorNotifications(), static_cast<EditorNotifications*>(product.presetEditor()));
    // Opening the editor returns 0 because the headless editor has no window.
    EXPECT_EQ(product.dispatcher(vst::effEditOpen, 0, 0, nullptr, 0.0f), 0);  // no window yet

    // Passing false builds the product without an editor, so the flag must be clear.
    Product editorless(kAmbermill2, false);
    EXPECT_EQ(editorless.getAeffect()->flags & vst::effFlagsHasEditor, 0);
}

TEST_F(PresetTestFixture, PresetImageRoundTripIsBitExact)
{
    Product source(kAmbermill2);
    source.selectPreset(2);  // the name without a terminator
    edit(source, 5, 0.123456789f);
    // A tiny value is included to check that loading does not lose it.
    edit(source, 41, 1.0e-30f);
    const Bytes image = presetImage(source);

    Product target(kAmbermill2);
    target.selectPreset(7);
    // Record 6 is captured so the test can show that a preset load writes only the current preset,
    // here 7.
    const Bytes untouched = presetRecord(target, 6);
    ASSERT_TRUE(target.images().presetFromImage(image.data(), image.size(), false));
    // Loading a preset image keeps the selected index rather than jumping to the source's index.
    EXPECT_EQ(target.currentPresetIndex(), 7);
    EXPECT_EQ(presetRecord(target, 7), presetRecord(source, 2));
    EXPECT_EQ(presetRecord(target, 6), untouched);
    EXPECT_EQ(presetName(target, 7), kFullLengthName);
    // The loaded values reach the engine.
    EXPECT_EQ(target.engine[5], 0.123456789f);
    EXPECT_EQ(target.engine[41], 1.0e-30f);
    // Writing the target back out gives the same image byte for byte, so nothing was altered on
    // the way in.
    EXPECT_EQ(presetImage(target), image);
}

TEST_F(PresetTestFixture, BankImageRoundTripIsBitExactAndSelectsPresetZero)
{
    Product source(kPebblemill);
    for (int32_t preset = 0; preset < kPebblemill.presetCount; ++preset) {
        source.selectPreset(preset);
        // Preset 0 gets 0.01 * 0 = 0, which is what the engine must hold after the bank load
        // selects preset 0.
        edit(source, 3, 0.01f * static_cast<float>(preset));
        source.renameCurrentPreset(("Renamed " + std::to_string(preset)).c_str());
    }
    const Bytes image = bankImage(source);

    Product target(kPebblemill);
    target.selectPreset(9);
    ASSERT_TRUE(target.images().bankFromImage(image.data(), image.size(), false));
    EXPECT_EQ(bankBytes(target), bankBytes(source));
    // A bank load selects preset 0 whatever was selected before, and preset 0's values reach the
    // engine.
    EXPECT_EQ(target.currentPresetIndex(), 0);
    EXPECT_EQ(target.engine[3], 0.0f);
    EXPECT_EQ(target.engine[4], source.presetValue(0, 4));
}

// One combination of the image's byte order and the user's reversal choice, with the expected
// result.
struct OrderCase {
    const char* label;
    bool foreignImage;   // written on a machine of the other byte order
    bool reversedLoad;   // the user's "endian-reversed" choice
    bool valuesSwapped;  // the loaded values are the writer's values byte-reversed
};

class ByteOrderTest : public PresetTestFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ByteOrderTest, PresetValuesFollowTheImageOrderAndTheUsersChoice)
{
    const OrderCase& order = GetParam();
    Product source(kAmbermill2);
    source.selectPreset(4);
    const Bytes native = presetImage(source);
    // The native image is turned into a foreign-order copy for the foreign cases.
    const Bytes image = order.foreignImage ? foreignOrder(native, 42, 1) : native;

    Bytes expected = presetRecord(source, 4);
    // When values are expected swapped, each value is byte-reversed and then clamped the way a
    // loader clamps them, so the expected record matches what the load stores.
    if (order.valuesSwapped) {
        reverseRecordValues(expected.data(), 42);
        normaliseRecordValues(expected.data(), 42);
    }

    Product target(kAmbermill2);
    ASSERT_TRUE(target.images().presetFromImage(image.data(), image.size(), order.reversedLoad));
    EXPECT_EQ(presetRecord(target, 0), expected);
    // Names are the same in every case because only the float values are ever reversed.
    EXPECT_EQ(presetName(target, 0), "Factory 5");  // names are never reordered
}

// A foreign image loaded plainly comes out equal to the writer's values, while a reversed load
// swaps them whichever order the image was in.
INSTANTIATE_TEST_SUITE_P(Cases, ByteOrderTest,
                         ::testing::Values(OrderCase{"NativePlain", false, false, false},
                                           OrderCase{"ForeignPlain", true, false, false},
                                           OrderCase{"NativeReversed", false, true, true},
                                           // values come in with their bytes as the file holds them
                                           OrderCase{"ForeignReversed", true, true, true}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.label); });

// A bank written in the other byte order loads as the source's bytes when no reversal is asked
// for, and preset 0's value reaches the engine.
TEST_F(PresetTestFixture, ForeignOrderBankLoadsPlainly)
{
    Product source(kAmbermill);
    edit(source, 7, 0.77f);
    const Bytes foreign = foreignOrder(bankImage(source), 48, 30);

    Product target(kAmbermill);
    ASSERT_TRUE(target.images().bankFromImage(foreign.data(), foreign.size(), false));
    EXPECT_EQ(bankBytes(target), bankBytes(source));
    EXPECT_EQ(target.engine[7], 0.77f);
}

// Names a bad image, the reader it is given to and a maker that builds it from the product under
// test.
struct RefusalCase {
    const char* label;
    bool bankReader;
    Bytes (*make)(Product& own);
};

// Builds a preset image from the Ambermill product.
Bytes otherProductsPreset(Product&)
{
    Product other(kAmbermill);
    Bytes image(other.images().presetImageSize());
    other.images().presetToImage(image.data(), image.size());
    image.resize(197);  // even cut to this product's size it is refused
    return image;
}

Bytes presetWithBankMarker(Product& own)
{
    Bytes image(own.images().presetImageSize());
    own.images().presetToImage(image.data(), image.size());
    // A preset image whose marker byte is replaced with the bank marker.
    image[4] = 0x37;
    return image;
}

Bytes bankWithPresetMarker(Product& own)
{
    Bytes image(own.images().bankImageSize());
    own.images().bankToImage(image.data(), image.size());
    // A bank image whose marker byte is replaced with the preset marker.
    image[4] = 0x21;
    return image;
}

Bytes ownPreset(Product& own)
{
    Bytes image(own.images().presetImageSize());
    own.images().presetToImage(image.data(), image.size());
    return image;
}

Bytes ownBank(Product& own)
{
    Bytes image(own.images().bankImageSize());
    own.images().bankToImage(image.data(), image.size());
    return image;
}

Bytes otherProductsBank(Product&)
{
    Product other(kAmbermill);
    Bytes image(other.images().bankImageSize());
    other.images().bankToImage(image.data(), image.size());
    return image;
}

// All-zero bytes of bank size, given to both readers.
Bytes allZero(Product& own) { return Bytes(own.images().bankImageSize(), 0); }
Bytes nothing(Product&) { return {}; }

// Fills the buffer with a fixed pattern that changes from byte to byte; each byte is (i * 131 + 7)
// truncated to 8 bits.
Bytes garbage(Product& own)
{
    Bytes image(own.images().bankImageSize());
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<unsigned char>(i * 131 + 7);
    return image;
}

class RefusalTest : public PresetTestFixture, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, RefusedImageChangesNothing)
{
    const RefusalCase& refusal = GetParam();
    Product product(kAmbermill2);
    // The image is built before the edit below, so a wrongly accepted image would change the bank
    // and fail the comparison.
    const Bytes image = refusal.make(product);
    product.selectPreset(4);
    edit(product, 9, 0.9f);
    const Bytes before = bankBytes(product);
    const std::vector<float> engineBefore = product.engine;
    const int callsBefore = product.parameterCalls;

    PresetImages& images = product.images();
    // Each image is offered both plainly and with reversal, since either path could accept it.
    for (bool reversed : {false, true}) {
        if (refusal.bankReader) {
            EXPECT_FALSE(images.bankFromImage(image.data(), image.size(), reversed));
            // A bank load has selected preset 0 before it looked at the image.
            EXPECT_EQ(product.currentPresetIndex(), 0);
        } else {
            // A refused preset load must not touch the selection, the engine or the parameter
            // calls.
            EXPECT_FALSE(images.presetFromImage(image.data(), image.size(), reversed));
            EXPECT_EQ(product.currentPresetIndex(), 4);
            EXPECT_EQ(product.parameterCalls, callsBefore);
            EXPECT_EQ(product.engine, engineBefore);
        }
        // Whichever reader ran, the stored bank bytes are unchanged.
        EXPECT_EQ(bankBytes(product), before);
    }
}

// Each wrong-kind case hands one reader an image of the right product and length that was written
// for the other reader.
INSTANTIATE_TEST_SUITE_P(Cases, RefusalTest,
                         ::testing::Values(RefusalCase{"PresetOfOtherProduct", false, otherProductsPreset},
                                           RefusalCase{"PresetWithBankMarker", false, presetWithBankMarker},
                                           RefusalCase{"BankImageToPresetReader", false, ownBank},
                                           RefusalCase{"ZeroPreset", false, allZero},
                                           RefusalCase{"EmptyPreset", false, nothing},
                                           RefusalCase{"GarbagePreset", false, garbage},
                                           RefusalCase{"BankOfOtherProduct", true, otherProductsBank},
                                           RefusalCase{"BankWithPresetMarker", true, bankWithPresetMarker},
                                           RefusalCase{"PresetImageToBankReader", true, ownPreset},
                                           RefusalCase{"ZeroBank", true, allZero},
                                           RefusalCase{"EmptyBank", true, nothing},
                                           RefusalCase{"GarbageBank", true, garbage}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.label); });

TEST_F(PresetTestFixture, ImageValuesAreTakenAsNormalisedValues)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Each stored value pairs with the value a loader must keep: NaN, both infinities and
    // negatives give 0, values above 1 give 1, and -0.0 gives +0.0.
    const float stored[] = {nan, infinity, -infinity, 1.6e22f, -0.25f, 1.5f, 0.5f, -0.0f};
    const float taken[] = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.5f, 0.0f};

    Product source(kPebblemill);
    Bytes preset = presetImage(source);
    Bytes bank = bankImage(source);
    // A Pebblemill record is a 24-byte name plus 22 floats, 112 bytes in all.
    const std::size_t recordSize = 24 + 4 * 22;
    for (std::size_t c = 0; c < std::size(stored); ++c) {
        // Case c goes to value c of the single preset record, at offset 29 + 4c.
        std::memcpy(preset.data() + 29 + 4 * c, &stored[c], 4);
        // In the bank, case c lands in the last slot of preset c.
        std::memcpy(bank.data() + 5 + c * recordSize + 24 + 4 * 21, &stored[c], 4);
    }

    Product target(kPebblemill);
    ASSERT_TRUE(target.images().bankFromImage(bank.data(), bank.size(), false));
    // The values are compared as bit patterns so that -0.0 and +0.0 count as different.
    for (std::size_t c = 0; c < std::size(stored); ++c)
        EXPECT_EQ(std::bit_cast<uint32_t>(target.presetValue(static_cast<int32_t>(c), 21)),
                  std::bit_cast<uint32_t>(taken[c]))
            << c;
    ASSERT_TRUE(target.images().presetFromImage(preset.data(), preset.size(), false));
    for (std::size_t c = 0; c < std::size(stored); ++c) {
        EXPECT_EQ(std::bit_cast<uint32_t>(target.presetValue(0, static_cast<int32_t>(c))),
                  std::bit_cast<uint32_t>(taken[c]))
            << c;
        // The clamped values, not the stored ones, are what the engine receives.
        EXPECT_EQ(target.engine[c], taken[c]) << c;
    }
}

TEST_F(PresetTestFixture, ShortImageReadsAsZeroFilled)
{
    Product source(kAmbermill2);
    source.selectPreset(3);
    Bytes image = presetImage(source);
    // Values start at 29, so value 29 ends at byte 148 and byte 149 is the first of value 30's
    // four bytes.
    image.resize(150);  // values 0..29 whole, value 30 one byte, 31..41 missing

    Product target(kAmbermill2);
    ASSERT_TRUE(target.images().presetFromImage(image.data(), image.size(), false));
    for (int32_t index = 0; index < 30; ++index)
        EXPECT_EQ(target.presetValue(0, index), source.presetValue(3, index)) << index;
    const Bytes record = presetRecord(target, 0);
    // In the record, value 30 starts at 24 + 120 = 144; its one present byte is copied and the
    // other three read as zero.
    EXPECT_EQ(record[24 + 4 * 30], image[149]);
    for (int32_t index = 31; index < 42; ++index)
        EXPECT_EQ(target.presetValue(0, index), 0.0f) << index;
    // Value 41 lies past the end of the image, so it and the engine copy of it read as 0.
    EXPECT_EQ(target.engine[41], 0.0f);
}

TEST_F(PresetTestFixture, NameWithoutTerminatorIsShownAndStoredWhole)
{
    TestPresetProduct<RecordingEditor> product(kAmbermill2);
    RecordingEditor& editor = *product.presetEditor();
    Bytes image(product.images().presetImageSize());
    ASSERT_TRUE(product.images().presetToImage(image.data(), image.size()));
    // Fills all 24 name bytes with 'x', leaving no terminator in the image.
    std::memset(image.data() + 5, 'x', 24);

    ASSERT_TRUE(product.images().presetFromImage(image.data(), image.size(), false));
    ASSERT_FALSE(editor.shownNames.empty());
    EXPECT_EQ(editor.shownNames.back(), std::string(24, 'x'));
    // The buffer is prefilled with '?', so getProgramName must itself write a terminator right
    // after the 24th character.
    char name[25];
    std::memset(name, '?', sizeof name);
    product.getProgramName(name);
    EXPECT_EQ(std::string(name), std::string(24, 'x'));

    // A bank load shows the new list; a host rename shows the new name.
    Bytes bank(product.images().bankImageSize());
    ASSERT_TRUE(product.images().bankToImage(bank.data(), bank.size()));
    ASSERT_TRUE(product.images().bankFromImage(bank.data(), bank.size(), false));
    // The single bank load refreshes the list once.
    EXPECT_EQ(editor.listShown, 1);
    char hostName[] = "From the host";
    // A rename from the host is passed to the editor as a shown name.
    product.dispatcher(vst::effSetProgramName, 0, 0, hostName, 0.0f);
    EXPECT_EQ(editor.shownNames.back(), "From the host");
}

}  // namespace
}  // namespace qel::test
