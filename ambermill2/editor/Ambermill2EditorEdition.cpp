// The Ambermill2 editor's pages: every control in creation order, with its
// place, bitmap and settings, and the roles of its tags.
#include "ambermill2/editor/Ambermill2EditorEdition.h"

#include <array>

#include "editor/AmbermillEditor.h"

namespace qel {
namespace {

using K = PanelControlKind;
using S = ReadoutSource;
using F = ReadoutFormat;

// The wheel increments of the main-page knobs. Tags 5, 6 and 12 take the coarse one and every
// other plain knob the fine one, so a wheel step moves those three further.
constexpr float kFineWheel = 0.026041670f;
constexpr float kCoarseWheel = 0.03125f;

// A knob with its own size: left, top, width, height.
constexpr PanelControl knob(int32_t tag, int32_t x, int32_t y, int32_t height, int32_t bitmap, float defaultValue,
                            float wheel)
{
    // Every knob from this helper is 60 wide whatever its height. The frame height equals the
    // control's height, so each of the 101 frames fills the control exactly.
    PanelControl c{K::PanelKnob, tag, x, y, x + 60, y + height, bitmap};
    c.frames = 101;
    c.frameHeight = height;
    c.defaultValue = defaultValue;
    c.wheelIncrement = wheel;
    return c;
}

// Width and height become right and bottom edges here. No frame count, default or wheel step is
// set.
constexpr PanelControl button(PanelControlKind kind, int32_t tag, int32_t x, int32_t y, int32_t w, int32_t h,
                              int32_t bitmap)
{
    return PanelControl{kind, tag, x, y, x + w, y + h, bitmap};
}

// Unlike knob and button, this takes all four edges directly and passes no bitmap.
constexpr PanelControl readout(int32_t tag, int32_t l, int32_t t, int32_t r, int32_t b, S source, F format)
{
    PanelControl c{K::Readout, tag, l, t, r, b};
    c.source = source;
    c.format = format;
    return c;
}

// Tag 21 is the edition's meterSourceTag. Three positions with three frames of 50, the control's
// own height (78 - 28).
constexpr PanelControl sourceSwitch()
{
    PanelControl c{K::SourceSwitch, 21, 206, 28, 246, 78, 19005};
    c.frames = 3;
    c.frameHeight = 50;
    c.positions = 3;
    return c;
}

constexpr PanelControl driveKnob()
{
    // The control is 113 wide (235 - 122) and 93 high (255 - 162), the same as its columnWidth and
    // frameHeight.
    PanelControl c{K::LargeKnob, 4, 122, 162, 235, 255, 19009};
    c.frames = 101;
    c.columnWidth = 113;
    c.frameHeight = 93;
    c.defaultValue = 0.5f;
    c.wheelIncrement = 0.013020840f;
    return c;
}

constexpr PanelControl meter(int32_t x)
{
    // Both meters share tag 25, the edition's meterScaleTag, and take two bitmaps. Each is 136 x
    // 70, and 70 is also its frame height.
    PanelControl c{K::Meter, 25, x, 40, x + 136, 110, 19003, 19004};
    c.frames = 101;
    c.frameHeight = 70;
    return c;
}

constexpr PanelControl lamp(int32_t tag, int32_t x)
{
    // A 21 x 21 lamp on row 109, with six frames of 21.
    PanelControl c{K::OverLamp, tag, x, 109, x + 21, 130, 19026};
    c.frames = 6;
    c.frameHeight = 21;
    return c;
}

// Creation order is the order of this list. The click area (120..220 x 426..440) covers both
// latency readouts (120..212 x 428..438). The hover counter and the entry field share nearly the
// same rectangle.
constexpr std::array kMainPage{
    readout(-1, 120, 428, 165, 438, S::LatencyMs, F::Milliseconds),
    readout(-1, 167, 428, 212, 438, S::LatencySamples, F::Samples),
    button(K::ClickArea, 56, 120, 426, 100, 14, 0),
    button(K::OnOffButton, 0, 42, 398, 36, 40, 19014),
    button(K::OnOffButton, 27, 107, 356, 25, 25, 19035),
    button(K::OnOffButton, 28, 107, 317, 25, 25, 19036),
    button(K::OnOffButton, 29, 219, 337, 25, 25, 19037),
    button(K::OnOffButton, 26, 248, 398, 38, 40, 19034),
    button(K::OnOffButton, 1, 290, 398, 36, 40, 19015),
    button(K::StereoButton, 57, 326, 388, 51, 48, 19016),
    button(K::OnOffButton, 3, 371, 398, 38, 40, 19017),
    button(K::OnOffButton, 22, 206, 88, 40, 50, 19006),
    sourceSwitch(),
    knob(5, 46, 167, 50, 19008, 0.5f, kCoarseWheel),
    knob(6, 46, 245, 50, 19008, 0.5f, kCoarseWheel),
    driveKnob(),
    knob(10, 345, 242, 56, 19010, 0.5f, kFineWheel),
    knob(8, 345, 167, 50, 19013, 0.5f, kFineWheel),
    knob(11, 254, 242, 56, 19012, 0.5f, kFineWheel),
    knob(9, 254, 167, 50, 19013, 0.5f, kFineWheel),
    knob(14, 345, 324, 50, 19013, 0.5f, kFineWheel),
    knob(12, 253, 323, 50, 19008, 1.0f, kCoarseWheel),
    knob(13, 150, 324, 50, 19013, 0.5f, kFineWheel),
    knob(7, 46, 320, 56, 19024, 0.5f, kFineWheel),
    meter(54),
    meter(261),
    PanelControl{K::HoverCounter, 50, 152, 281, 207, 297, 19021},
    PanelControl{K::ValueEntryField, 58, 151, 281, 207, 298},
    lamp(54, 160),
    lamp(55, 367),
    PanelControl{K::PageSwitch, 52, 78, 404, 247, 422},
};

// A settings knob (30 x 30, 51 frames) followed by its readout, 14 high.
constexpr PanelControl settingsKnob(int32_t tag, int32_t x, int32_t y, float defaultValue)
{
    // 30 x 30 with 51 frames of 30, so one frame fills the control.
    PanelControl c{K::PlainKnob, tag, x, y, x + 30, y + 30, 19032};
    c.frames = 51;
    c.frameHeight = 30;
    c.defaultValue = defaultValue;
    return c;
}

constexpr PanelControl settingsReadout(int32_t tag, int32_t l, int32_t t, int32_t r, F format)
{
    // Every settings readout is 14 high and shows the display value of the parameter whose tag it
    // carries.
    return readout(tag, l, t, r, t + 14, S::DisplayValue, format);
}

constexpr PanelControl overIndicationKnob()
{
    // Built as a settings knob and then switched to PanelKnob. The kind must be overwritten after
    // the call, since settingsKnob sets PlainKnob.
    PanelControl c = settingsKnob(47, 65, 381, 0.22222222f);
    c.kind = K::PanelKnob;
    return c;
}

constexpr PanelControl overIndicationReadout()
{
    PanelControl c = settingsReadout(47, 65, 412, 95, F::Integer);
    // The back offset is set to 158, 412, while the control itself spans 65..95.
    c.backLeft = 158;
    c.backTop = 412;
    return c;
}

constexpr PanelControl knobModeSwitch()
{
    // Tag 48 is the edition's knobModeTag. Two positions, each a 29-high frame (418 - 389).
    PanelControl c{K::PlainSwitch, 48, 375, 389, 390, 418, 19033};
    c.frames = 2;
    c.frameHeight = 29;
    c.positions = 2;
    return c;
}

// Each knob is followed by its readout with the same tag. Most readouts start 10 px left of the
// knob and are 50 wide, centred under it: knob 65..95, readout 55..105. Tags 43 and 24 differ.
constexpr std::array kSettingsPage{
    settingsKnob(15, 65, 190, 0.5f),  settingsReadout(15, 55, 221, 105, F::Decibels),
    settingsKnob(16, 112, 190, 0.5f), settingsReadout(16, 102, 221, 152, F::Decibels),
    settingsKnob(17, 158, 190, 0.5f), settingsReadout(17, 148, 221, 198, F::Decibels),
    settingsKnob(18, 263, 190, 0.5f), settingsReadout(18, 253, 221, 303, F::Multiplier),
    settingsKnob(19, 310, 190, 0.5f), settingsReadout(19, 300, 221, 350, F::Multiplier),
    settingsKnob(20, 356, 190, 0.5f), settingsReadout(20, 346, 221, 396, F::Multiplier),
    settingsKnob(43, 65, 260, 0.5f),  settingsReadout(43, 60, 291, 100, F::Milliseconds),
    settingsKnob(44, 65, 309, 0.4f),  settingsReadout(44, 55, 340, 105, F::DecibelsFS),
    settingsKnob(45, 264, 260, 0.5f), settingsReadout(45, 254, 291, 304, F::Milliseconds),
    settingsKnob(46, 264, 309, 0.5f), settingsReadout(46, 254, 340, 304, F::Milliseconds),
    overIndicationKnob(),             overIndicationReadout(),
    settingsKnob(24, 264, 381, 1.0f), settingsReadout(24, 264, 412, 294, F::Percent),
    knobModeSwitch(),
    PanelControl{K::VersionLabel, -1, 300, 45, 329, 55},
    PanelControl{K::PageSwitch, 53, 110, 36, 338, 134},
};

// Modes: 1 signed dB, 2 frequency, 3 percent, 4 plain number. The list names each main-page knob
// tag, 4 through 14, exactly once. The drive knob, tag 4, shows signed dB.
constexpr std::array kHoverModes{
    HoverMode{4, 1},  HoverMode{8, 1},  HoverMode{9, 1},  HoverMode{13, 1}, HoverMode{14, 1}, HoverMode{10, 2},
    HoverMode{11, 2}, HoverMode{5, 3},  HoverMode{6, 3},  HoverMode{12, 3}, HoverMode{7, 4},
};

// The meters, both page switches and the lamps.
constexpr std::array<int32_t, 5> kHoverIgnoredTags{25, 52, 53, 54, 55};
// Tags 23, 24 and 25 lie below firstPlainTag (42), yet they are set without automation like the
// plain settings.
constexpr std::array<int32_t, 3> kPlainSettingTags{23, 24, 25};

// The members are designated in declaration order, as C++ requires. mainPageHeight 444 leaves the
// rows down to 460 for the preset strip. The stereo button drives tags 2 and 30, which have no
// control on either page.
constexpr EditorEdition kAmbermill2Editor{
    .width = 450,
    .height = 460,
    .mainBackground = 19000,
    .mainPageHeight = 444,
    .settingsBackground = 19002,
    .mainPage = kMainPage,
    .settingsPage = kSettingsPage,
    .hoverModes = kHoverModes,
    .hoverIgnoredTags = kHoverIgnoredTags,
    .strip = kAmbermill2PresetStrip,
    .processTag = 0,
    .modeTag = 1,
    .latencyKnobTag = 6,
    .stereoTag = 57,
    .stereoDrivenA = 2,
    .stereoDrivenB = 30,
    .meterScaleTag = 25,
    .meterSourceTag = 21,
    .knobModeTag = 48,
    .knobModeFollowsParameter = true,
    .toSettingsTag = 52,
    .toMainTag = 53,
    .lampLeftTag = 54,
    .lampRightTag = 55,
    .latencyClickTag = 56,
    .hoverTag = 50,
    .entryTag = 58,
    .firstPlainTag = 42,
    .plainSettingTags = kPlainSettingTags,
    .entryBackColour = {236, 237, 220, 255},
    .versionText = "v2.5.1",
};

}  // namespace

// This returns a reference to a namespace-scope constexpr object, so it stays valid for the whole
// program.
const EditorEdition& ambermill2EditorEdition() { return kAmbermill2Editor; }

AEffEditor* createAmbermill2Editor(CPresetSystemEffect& effect, EditorEngine& engine,
                                   const char* presetStateSubKey)
{
    // The caller owns the returned editor. The edition is passed as a reference to the static
    // table.
    return new AmbermillEditor(effect, engine, presetStateSubKey, kAmbermill2Editor);
}

}  // namespace qel
