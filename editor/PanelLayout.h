// What an editor page is made of, as data: one row per control in creation
// order (later rows lie above earlier ones for the mouse). The editor's
// open walks the rows; an edition of the editor is a set of such tables.
#pragma once

#include <cstdint>
#include <span>

namespace qel {

enum class PanelControlKind : int32_t {
    Readout,          // CBackDisplay over the page's background
    ClickArea,        // CClickRect
    OnOffButton,      // CMyOnOffButton, two states of the bitmap
    StereoButton,     // CMyLRUDButton, four images
    SourceSwitch,     // CMyVerticalSwitch
    PanelKnob,        // CAnimKnob2 (the controls library's mouse behaviour)
    LargeKnob,        // CAnimKnob3, frames in columns
    Meter,            // CMovieMeter with both scale strips
    NeedleMeter,      // COldVuMeter with its face, glass and over lamp
    HoverCounter,     // CCounter
    ValueEntryField,  // CMyTextEdit, added only while an entry is open
    OverLamp,         // CMovieLED
    PageSwitch,       // CViewContainerSwitch
    PlainKnob,        // the toolkit's CAnimKnob
    PlainSwitch,      // the toolkit's CVerticalSwitch
    VersionLabel,     // CLabel2
};

// What a readout shows.
enum class ReadoutSource : int32_t { DisplayValue, LatencyMs, LatencySamples };

// Which formatter a readout uses (the controls library's formatters).
enum class ReadoutFormat : int32_t {
    Milliseconds,
    Samples,
    Decibels,
    DecibelsFS,
    Multiplier,
    Integer,
    Percent,
};

// A needle meter's art beyond its face (the row's bitmap), in frame
// coordinates.
struct NeedleMeterArt {
    const char* glass;  // RGBA overlay, loaded by name; may be missing
    int32_t glassLeft, glassTop;
    int32_t lampStrip;  // three frames: lit, held, dark
    int32_t lampLeft, lampTop;
    int32_t pivotX, pivotY;
    float startRadius, endRadius;  // where the needle starts and ends
};

struct PanelControl {
    PanelControlKind kind;
    int32_t tag;  // the parameter shown; a readout's is the parameter it reads, -1 for none
    int32_t left, top, right, bottom;
    int32_t bitmap = 0;     // resource number, 0 for none
    int32_t altBitmap = 0;  // a meter's second scale strip
    int32_t frames = 1;
    int32_t frameHeight = 0;
    int32_t columnWidth = 0;  // large knob
    int32_t positions = 0;    // switches
    float defaultValue = 0.5f;
    float wheelIncrement = 0.0f;  // 0 keeps the control's own
    ReadoutSource source = ReadoutSource::DisplayValue;
    ReadoutFormat format = ReadoutFormat::Decibels;
    // A readout's background offset when it is not its own corner (-1: own).
    int32_t backLeft = -1, backTop = -1;
    const NeedleMeterArt* needle = nullptr;
};

using PanelTable = std::span<const PanelControl>;

}  // namespace qel
