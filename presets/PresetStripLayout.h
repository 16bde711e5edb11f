// Where a product's editor puts the preset strip, and the tags of its
// controls: every product uses the same offsets from a tag base of its own,
// the same columns, and a band of rows of its own. The product editor passes
// its layout to CPresetSystemEditor.
#pragma once

#include <cstdint>

namespace qel {

struct PresetStripLayout {
    int32_t tagBase;          // the name field's tag; the others follow by offset
    double bandTop;           // the strip's band in frame pixels, bottom outside
    double bandBottom;
    int32_t menuItemsPerColumn;
    int32_t backgroundBitmap;  // the editor's full background, drawn under the name field and menu
};

inline constexpr PresetStripLayout kAmbermill2PresetStrip{59, 444.0, 458.0, 15, 19000};
inline constexpr PresetStripLayout kAmbermillPresetStrip{67, 444.0, 458.0, 15, 19100};
inline constexpr PresetStripLayout kPebblemillPresetStrip{66, 360.0, 374.0, 13, 19100};

// A strip control's tag is the product's tag base plus its offset.
enum PresetStripControl : int32_t {
    kPresetNameField = 0,
    kPresetStepSwitch = 1,
    kLoadBankButton = 2,
    kSaveBankButton = 3,
    kLoadPresetButton = 4,
    kSavePresetButton = 5,
    kPresetMenu = 12,
    kDefaultBankButton = 13,
    kDefaultPresetButton = 14,
    kStoreMemoAButton = 15,
    kStoreMemoBButton = 16,
    kRecallMemoAButton = 17,
    kRecallMemoBButton = 18,
};

// The bitmaps of the strip's buttons, shared by all products; frames are
// stacked vertically.
enum PresetStripBitmap : int32_t {
    kDefaultPresetBitmap = 19899,
    kDefaultBankBitmap = 19990,
    kRecallMemoABitmap = 19991,
    kRecallMemoBBitmap = 19992,
    kLoadBankBitmap = 19993,
    kSaveBankBitmap = 19994,
    kStoreMemoABitmap = 19995,
    kStoreMemoBBitmap = 19996,
    kStepSwitchBitmap = 19997,
    kLoadPresetBitmap = 19998,
    kSavePresetBitmap = 19999,
};

}  // namespace qel
