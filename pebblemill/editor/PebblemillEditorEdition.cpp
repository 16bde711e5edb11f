// The Pebblemill editor's pages: every control in creation order, with its
// place, bitmap and settings, and the roles of its tags. Two needle meters
// carry their own over lamps; the knob mode is the stored setting, read at
// open.
#include "pebblemill/editor/PebblemillEditorEdition.h"

#include <array>

#include "editor/AmbermillEditor.h"

namespace qel {
namespace {

using K = PanelControlKind;
using S = ReadoutSource;
using F = ReadoutFormat;

// These are the wheel steps handed to knob() below; kDriveWheel is half of kFineWheel, so the
// large drive knob moves in half-size steps.
constexpr float kCoarseWheel = 0.03125f;
constexpr float kFineWheel = 0.026041670f;
constexpr float kDriveWheel = 0.013020840f;

// A knob of square frames stacked in one column.
constexpr PanelControl knob(int32_t tag, int32_t x, int32_t y, int32_t side, int32_t bitmap, int32_t frames,
                            float wheel)
{
    // The rectangle is side by side from (x, y) and frameHeight equals side, so each frame is
    // square. For example, knob(6, 122, 151, 114, ...) spans 122..236 by 151..265 with frames 114
    // high. Every main-page knob starts at 0.5.
    PanelControl c{K::PanelKnob, tag, x, y, x + side, y + side, bitmap};
    c.frames = frames;
    c.frameHeight = side;
    c.defaultValue = 0.5f;
    c.wheelIncrement = wheel;
    return c;
}

constexpr PanelControl button(int32_t tag, int32_t x, int32_t y, int32_t w, int32_t h, int32_t bitmap)
{
    // Width and height become right and bottom edges; every other field keeps PanelControl's
    // defaults.
    return PanelControl{K::OnOffButton, tag, x, y, x + w, y + h, bitmap};
}

constexpr PanelControl latencyReadout(int32_t x, S source, F format)
{
    // Tag -1 and no bitmap. Every latency readout sits on the 343..353 row and is 45 wide, so the
    // two at x 120 and 167 end 2 pixels apart (165 and 167).
    PanelControl c{K::Readout, -1, x, 343, x + 45, 353};
    c.source = source;
    c.format = format;
    return c;
}

constexpr PanelControl metersSwitch()
{
    // Tag 14 is the edition's meterSourceTag. The rectangle 206..247 by 28..78 is 50 high,
    // matching frameHeight, with one frame for each of the 3 positions.
    PanelControl c{K::SourceSwitch, 14, 206, 28, 247, 78, 19005};
    c.frames = 3;
    c.frameHeight = 50;
    c.positions = 3;
    return c;
}

// Both needle meters carry this tag, and so do kHoverIgnoredTags and kPlainSettingTags, so
// changing it here changes all three.
constexpr int32_t kMetersTag = 17;
constexpr float kNeedleStartRadius = 3.0f;
constexpr float kNeedleEndRadius = 68.0f;

// Glass, lamp and pivot of each meter, in frame coordinates.
constexpr NeedleMeterArt kLeftNeedle{.glass = "bmp19029.png",
                                     .glassLeft = 49,
                                     .glassTop = 86,
                                     .lampStrip = 19026,
                                     .lampLeft = 160,
                                     .lampTop = 109,
                                     .pivotX = 121,
                                     .pivotY = 119,
                                     .startRadius = kNeedleStartRadius,
                                     .endRadius = kNeedleEndRadius};
// Laid out like kLeftNeedle shifted right by 207: glassLeft equals each meter's x, and the lamp
// and pivot sit 111 and 72 to the right of it.
constexpr NeedleMeterArt kRightNeedle{.glass = "bmp19031.png",
                                      .glassLeft = 256,
                                      .glassTop = 86,
                                      .lampStrip = 19026,
                                      .lampLeft = 367,
                                      .lampTop = 109,
                                      .pivotX = 328,
                                      .pivotY = 119,
                                      .startRadius = kNeedleStartRadius,
                                      .endRadius = kNeedleEndRadius};

// From the face's corner to the bottom of the glass.
constexpr PanelControl needleMeter(int32_t x, int32_t face, const NeedleMeterArt& art)
{
    // Keeping the address of art is allowed in a constant expression only because both arts have
    // static storage. A meter spans x..x+145 by 34..127.
    PanelControl c{K::NeedleMeter, kMetersTag, x, 34, x + 145, 127, face};
    c.needle = &art;
    return c;
}

// The edition's fields point at tags here: 0 is processTag, 4 latencyKnobTag, 56 hoverTag, 65
// entryTag and 60 toSettingsTag.
constexpr std::array kMainPage{
    latencyReadout(120, S::LatencyMs, F::Milliseconds),
    latencyReadout(167, S::LatencySamples, F::Samples),
    button(0, 38, 303, 42, 49, 19014),
    button(2, 329, 303, 40, 49, 19016),
    button(3, 370, 303, 40, 49, 19017),
    button(15, 206, 88, 38, 47, 19006),
    metersSwitch(),
    knob(12, 254, 232, 62, 19007, 41, kCoarseWheel),
    knob(4, 45, 158, 62, 19008, 41, kCoarseWheel),
    knob(6, 122, 151, 114, 19009, 49, kDriveWheel),
    knob(11, 343, 158, 62, 19011, 49, kFineWheel),
    knob(9, 253, 158, 62, 19013, 49, kFineWheel),
    knob(13, 343, 232, 62, 19022, 49, kFineWheel),
    knob(5, 43, 232, 62, 19024, 25, kFineWheel),
    needleMeter(49, 19028, kLeftNeedle),
    needleMeter(256, 19030, kRightNeedle),
    PanelControl{K::HoverCounter, 56, 152, 281, 207, 297, 19021},
    PanelControl{K::ValueEntryField, 65, 152, 279, 207, 299},
    PanelControl{K::PageSwitch, 60, 110, 318, 278, 336},
};

// A settings knob (38 x 37, 51 frames), keeping the toolkit's wheel step.
constexpr PanelControl settingsKnob(int32_t tag, int32_t x, int32_t y, float defaultValue)
{
    // Unlike knob(), the default varies per knob, while the bitmap is shared and frameHeight
    // matches the rectangle's 37 rows.
    PanelControl c{K::PanelKnob, tag, x, y, x + 38, y + 37, 19032};
    c.frames = 51;
    c.frameHeight = 37;
    c.defaultValue = defaultValue;
    return c;
}

// A settings readout, 12 high, drawn over the panel two rows above its place.
constexpr PanelControl settingsReadout(int32_t tag, int32_t left, int32_t top, int32_t right, F format)
{
    // For example, settingsReadout(23, 55, 202, 105, ...) covers 55..105 by 202..214 and takes its
    // background from (55, 200).
    PanelControl c{K::Readout, tag, left, top, right, top + 12};
    c.format = format;
    c.backLeft = left;
    c.backTop = top - 2;
    return c;
}

// Each knob is followed by a readout with the same tag, 23 to 27; the closing switch's 61 is the
// edition's toMainTag.
constexpr std::array kSettingsPage{
    settingsKnob(23, 61, 165, 0.5f),
    settingsReadout(23, 55, 202, 105, F::Milliseconds),
    settingsKnob(24, 61, 215, 0.5f),
    settingsReadout(24, 55, 253, 105, F::DecibelsFS),
    settingsKnob(25, 261, 165, 0.52f),
    settingsReadout(25, 255, 202, 305, F::Milliseconds),
    settingsKnob(26, 261, 215, 0.72365f),
    settingsReadout(26, 255, 253, 305, F::Milliseconds),
    settingsKnob(27, 61, 293, 0.22222222f),
    settingsReadout(27, 65, 331, 95, F::Integer),
    PanelControl{K::VersionLabel, -1, 293, 45, 329, 55},
    PanelControl{K::PageSwitch, 61, 110, 36, 338, 134},
};

// The first number of each entry is the tag of a main-page knob, and all seven main-page knobs are
// listed.
constexpr std::array kHoverModes{
    HoverMode{4, 3},  HoverMode{5, 4},  HoverMode{6, 1},  HoverMode{9, 1},
    HoverMode{11, 1}, HoverMode{13, 1}, HoverMode{12, 3},
};

// The meters and the page switches.
constexpr std::array<int32_t, 5> kHoverIgnoredTags{kMetersTag, 60, 61, 62, 63};
// The meter delay and the level a click on a meter keeps.
constexpr std::array<int32_t, 2> kPlainSettingTags{16, kMetersTag};

// knobModeTag 28 is carried by no control on either page, while meterSourceTag 14 and toMainTag 61
// name the meters switch and the settings page's switch.
constexpr EditorEdition kPebblemillEditor{
    .width = 450,
    .height = 376,
    .mainBackground = 19100,
    .mainPageHeight = 361,
    .settingsBackground = 19002,
    .mainPage = kMainPage,
    .settingsPage = kSettingsPage,
    .hoverModes = kHoverModes,
    .hoverIgnoredTags = kHoverIgnoredTags,
    .strip = kPebblemillPresetStrip,
    .processTag = 0,
    .modeTag = -1,
    .latencyKnobTag = 4,
    .stereoTag = -1,
    .stereoDrivenA = -1,
    .stereoDrivenB = -1,
    .meterScaleTag = -1,
    .meterSourceTag = 14,
    .knobModeTag = 28,
    .knobModeFollowsParameter = false,
    .toSettingsTag = 60,
    .toMainTag = 61,
    .lampLeftTag = -1,
    .lampRightTag = -1,
    .latencyClickTag = -1,
    .hoverTag = 56,
    .entryTag = 65,
    .firstPlainTag = 22,
    .plainSettingTags = kPlainSettingTags,
    .entryBackColour = {236, 237, 237, 255},
    .versionText = "v2.5.1",
};

}  // namespace

// Returns the namespace-scope constant, so the reference stays valid for the whole program.
const EditorEdition& pebblemillEditorEdition() { return kPebblemillEditor; }

AEffEditor* createPebblemillEditor(CPresetSystemEffect& effect, EditorEngine& engine,
                                   const char* presetStateSubKey)
{
    // Allocated with new and handed back raw; the edition passed in is the constant above, by
    // reference.
    return new AmbermillEditor(effect, engine, presetStateSubKey, kPebblemillEditor);
}

}  // namespace qel
