// Everything that tells one product's editor from another: its bitmaps,
// page tables, version text, where the preset strip lies, which tags have
// which roles and the few behaviours that differ. The editor's code reads
// only this.
#pragma once

#include <cstdint>
#include <span>

#include "editor/PanelLayout.h"
#include "presets/PresetStripLayout.h"

namespace qel {

// The hover readout's display mode of each main-page knob's tag.
struct HoverMode {
    int32_t tag;
    int32_t mode;  // 1 signed dB, 2 frequency, 3 percent, 4 plain number
};

struct EditorColour {
    uint8_t red, green, blue, alpha;
};

struct EditorEdition {
    int32_t width, height;       // the window the host makes
    int32_t mainBackground;      // frame, main page and main readouts
    int32_t mainPageHeight;      // rows above the preset strip
    int32_t settingsBackground;  // settings page and its readouts
    PanelTable mainPage;
    PanelTable settingsPage;
    std::span<const HoverMode> hoverModes;
    // Controls under the mouse that count as hovering nothing (meters,
    // lamps, page switches).
    std::span<const int32_t> hoverIgnoredTags;
    PresetStripLayout strip;

    // Roles of tags; -1 where the edition has no such control.
    int32_t processTag, modeTag;             // refresh the latency readouts
    int32_t latencyKnobTag;                  // a knob that moves the latency
    int32_t stereoTag;                       // the four-way stereo button's own parameter
    int32_t stereoDrivenA, stereoDrivenB;    // the parameters it drives
    int32_t meterScaleTag;                   // film-strip meters: their scale, switched by a click
    int32_t meterSourceTag;                  // chooses the level the meters rest at
    int32_t knobModeTag;
    // The knob mode follows every change of its parameter (a switch on the
    // settings page); otherwise it is read at open only.
    bool knobModeFollowsParameter;
    int32_t toSettingsTag, toMainTag;
    int32_t lampLeftTag, lampRightTag;       // separate over lamps
    int32_t latencyClickTag;
    int32_t hoverTag;
    int32_t entryTag;
    // Tags from here up are settings and editor-only: set without automation.
    int32_t firstPlainTag;
    // Tags below firstPlainTag that are settings all the same.
    std::span<const int32_t> plainSettingTags;
    EditorColour entryBackColour;  // the value-entry field's back and frame
    const char* versionText;
};

}  // namespace qel
