// Everything that tells one edition of the Ambermill editor from another:
// its bitmaps, page tables, version text, where the preset strip lies and
// which tags have which roles. The editor's code reads only this.
#pragma once

#include <cstdint>

#include "ambermill2/editor/PanelLayout.h"
#include "presets/PresetStripLayout.h"

namespace qel {

// The hover readout's display mode of each main-page knob's tag.
struct HoverMode {
    int32_t tag;
    int32_t mode;  // 1 signed dB, 2 frequency, 3 percent, 4 plain number
};

struct EditorEdition {
    int32_t width, height;
    int32_t mainBackground;      // frame, main page and main readouts
    int32_t mainPageHeight;      // rows above the preset strip
    int32_t settingsBackground;  // settings page and its readouts
    PanelTable mainPage;
    PanelTable settingsPage;
    std::span<const HoverMode> hoverModes;
    PresetStripLayout strip;

    // Roles of tags.
    int32_t processTag, modeTag;                 // refresh the latency readouts
    int32_t latencyKnobTag;                      // a knob that moves the latency
    int32_t stereoTag;                           // the stereo button's own parameter
    int32_t stereoDrivenA, stereoDrivenB;        // the parameters it drives
    int32_t meterScaleTag, meterSourceTag;       // meters' clicks and the rest level
    int32_t knobModeTag;
    int32_t fineTuneTag;
    int32_t toSettingsTag, toMainTag;
    int32_t lampLeftTag, lampRightTag;
    int32_t latencyClickTag;
    int32_t hoverTag;
    int32_t entryTag;
    // Tags from here up are settings and editor-only: set without automation.
    int32_t firstPlainTag;
    // Tags below firstPlainTag that are settings all the same.
    std::span<const int32_t> plainSettingTags;
    // Main-page knob tags with two decimals in the entry field.
    std::span<const int32_t> twoDecimalEntryTags;
    const char* versionText;
};

const EditorEdition& ambermill2EditorEdition();

}  // namespace qel
