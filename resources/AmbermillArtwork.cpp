// Ambermill2 and its first edition: one panel layout, two finishes. The
// first edition has no FAT button and its own panel (19100) and Process
// button (19114).
#include "resources/ButtonArt.h"
#include "resources/EngravedLabels.h"
#include "resources/KnobScales.h"
#include "resources/MeterArt.h"
#include "resources/PanelArt.h"
#include "resources/PresetStripArt.h"
#include "resources/ProductArtwork.h"
#include "resources/StripResources.h"

namespace qel::art {

namespace {

// Ambermill2's numbers are the defaults; firstEditionArtwork passes true, 19100, 19114 and 459
// instead, and each edition branch tests firstEdition.
struct Edition {
    bool firstEdition = false;
    int panelNumber = 19000;
    int processNumber = 19014;
    int panelHeight = 460;
};

KnobLook smallKnob() { return {13.5, false}; }
KnobLook tallKnob() { return {14.5, false}; }

// Takes the scale by value, so the shared base scales stay unchanged and each knob gets its own
// radii.
KnobScale around(KnobScale scale, double tickRadius, double numberRadius)
{
    scale.tickRadius = tickRadius;
    scale.numberRadius = numberRadius;
    return scale;
}

// Several knobs share a resource number (19008 three times, 19013 four times); controlResources
// makes one strip per number and adds the other positions to it.
std::vector<KnobPlacement> mainKnobs()
{
    static const char* const highHz[5] = {"1k", "", "4k", "", "16k"};
    static const char* const lowHz[5] = {"25", "", "100", "", "400"};
    static const char* const release[5] = {"\xc2\xbc", "", "1", "", "4"};
    const KnobScale percent = around(percentScale(), 16.5, 23.0);
    const KnobScale twelve = around(decibelScale(12), 16.5, 23.0);
    // drive is adjusted after around, so it cannot be const: it gets longer ticks and larger
    // numbers than the other scales.
    KnobScale drive = around(driveScale(24), 34.0, 44.0);
    drive.tickLength = 4.0;
    drive.numberSize = 8.0;
    return {
        {19008, 46, 167, 60, 50, 101, "KNEE", percent, smallKnob()},
        {19008, 46, 245, 60, 50, 101, "SPEED", percent, smallKnob()},
        {19009, 122, 162, 113, 93, 101, "DRIVE", drive, {26.0, true}},
        {19010, 345, 242, 60, 56, 101, "HIGH FREQ", around(octaveScale(highHz), 17.5, 24.0), tallKnob()},
        {19013, 345, 167, 60, 50, 101, "HIGH ADJUST", twelve, smallKnob()},
        {19012, 254, 242, 60, 56, 101, "LOW FREQ", around(octaveScale(lowHz), 17.5, 24.0), tallKnob()},
        {19013, 254, 167, 60, 50, 101, "LOW ADJUST", twelve, smallKnob()},
        {19013, 345, 324, 60, 50, 101, "OUTPUT", twelve, smallKnob()},
        {19008, 253, 323, 60, 50, 101, "MIX", percent, smallKnob()},
        {19013, 150, 324, 60, 50, 101, "CEILING", twelve, smallKnob()},
        {19024, 46, 320, 60, 56, 101, "RELEASE", around(octaveScale(release), 17.5, 24.0), tallKnob()},
    };
}

// labelAbove chooses where paintSettingsPanel engraves the label: centred 7 px above the knob's
// top, or left-aligned 40 px right of its left edge at its vertical centre.
struct SettingsKnob {
    int x;
    int y;
    const char* label;
    bool labelAbove;
};

// Built once on the first call and returned by reference; painting and resource building walk the
// same twelve entries, so scale marks and knob positions stay aligned.
const std::vector<SettingsKnob>& settingsKnobs()
{
    static const std::vector<SettingsKnob> knobs = {
        {65, 190, "LOW", true},
        {112, 190, "MID", true},
        {158, 190, "HIGH", true},
        {263, 190, "LOW", true},
        {310, 190, "MID", true},
        {356, 190, "HIGH", true},
        {65, 260, "VU INTEGRATION", false},
        {65, 309, "VU REFERENCE", false},
        {264, 260, "PPM INTEGRATION", false},
        {264, 309, "PPM RETURN", false},
        {65, 381, "OVER INDICATION", false},
        {264, 381, "FINE TUNE", false},
    };
    return knobs;
}

// Every settings knob uses resource 19032, a 30 x 30 frame and 51 frames on the settings page; the
// label stays empty because paintSettingsPanel engraves it separately.
KnobPlacement settingsKnobPlacement(const SettingsKnob& knob)
{
    KnobPlacement placement{19032, knob.x, knob.y,        30,           30,
                            51,    "",     sparseScale(), {9.5, false}, Page::Settings};
    placement.scale.tickRadius = 12.0;
    placement.scale.tickLength = 2.2;
    return placement;
}

// Lettering on the main panel of both editions.
constexpr EngravedLabel kPanelLabels[] = {
    {"OVER", 156.0, 120.0, 8.0, Align::Right},
    {"OVER", 363.0, 120.0, 8.0, Align::Right},
    {"PROCESS", 60.0, 392.0},
    {"MODE", 308.0, 392.0},
    {"STEREO", 348.0, 382.0},
    {"LINK", 390.0, 392.0},
    {"AUTO", 119.5, 311.0},
    {"LONG", 119.5, 350.0},
    // Two lines: the knobs on either side leave no room for one.
    {"BRICK", 231.5, 321.0},
    {"WALL", 231.5, 331.0},
    {"LATENCY", 117.0, 433.0, 8.0, Align::Right},
};

// Ambermill2 adds the FAT button, which the first edition does not have.
constexpr EngravedLabel kSecondEditionLabels[] = {
    {"FAT", 267.0, 392.0},
};

constexpr EngravedLabel kSettingsLabels[] = {
    {"KNOB MODE", 375.0, 378.0, 8.0, Align::Left, InkRole::Settings},
    {"CIRCULAR", 395.0, 396.0, 8.0, Align::Left, InkRole::Settings},
    {"LINEAR", 395.0, 411.0, 8.0, Align::Left, InkRole::Settings},
};

// A group of settings knobs: its title centred over a thin rule.
struct SettingsGroup {
    const char* title;
    double left;
    double right;
    double y;
};

constexpr SettingsGroup kSettingsGroups[] = {
    {"SATURATION", 55.0, 198.0, 162.0},
    {"BAND RELEASE", 253.0, 396.0, 162.0},
};

// The first edition's panel, a row shorter, bounds both; the settings page is 450 x 445.
static_assert(anchoredOnPage(kPanelLabels, 450, 459) && anchoredOnPage(kSecondEditionLabels, 450, 459));
static_assert(anchoredOnPage(kSettingsLabels, 450, 445));

// Painted back to front, each step over the last: plate and edges, product name and tagline, meter
// wells, knob markings, labels, then the display well, badge and preset strip.
void paintMainPanel(Canvas& canvas, const Style& style, const Edition& edition)
{
    cairo_t* cr = canvas.cr();
    paintPlate(canvas, style.finish, style.plate, style.grain);
    paintPanelEdges(cr, canvas.width(), canvas.height(), true);

    paintProductName(cr, style, 54.0, 20.0, 15.0, Align::Left, style.ink, style.inkEdge);
    TextStyle tagline = labelStyle(8.0);
    tagline.weight = Weight::Book;
    tagline.tracking = 1.0;
    engraveText(cr, style.tagline, 397.0, 20.0, tagline, Align::Right, style.ink, style.inkEdge);

    // Each well frames its meter with a 4 px margin. For x 54 it spans 50 to 194, which is 54 +
    // 136 + 4, and vertically 36 to 114 around the meter's 40 to 110.
    for (const int meterX : {54, 261})
        drawWell(cr, meterX - 4.0, 36.0, 144.0, 78.0, 3.0, style.well);

    for (const KnobPlacement& knob : mainKnobs())
        paintKnobMarkings(cr, style, knob, 7.0);

    paintEngravedLabels(cr, style, kPanelLabels);
    if (!edition.firstEdition)
        paintEngravedLabels(cr, style, kSecondEditionLabels);

    // Its top-left lies 2 px up and left of the glyph strip placed at (152, 281).
    drawWell(cr, 150.0, 279.0, 59.0, 21.0, 2.0, rgb(20, 18, 15));
    paintLogoBadge(cr, style, 78.0, 404.0, 169.0, 18.0);
    // Rows 444 to 458 match the band in PresetStripLayout for both editions and the 444 given to
    // appendPresetStripResources.
    paintPresetStrip(cr, style, canvas.width(), 444.0, 458.0, canvas.height());
}

void paintSettingsPanel(Canvas& canvas, const Style& style)
{
    cairo_t* cr = canvas.cr();
    paintSettingsBackground(canvas, style);

    // A group title is centred between the rule's ends, SATURATION at (55 + 198) / 2 = 126.5. The
    // 1 px rule at y + 8.5 = 170.5 sits on a half pixel, so cairo covers exactly one pixel row.
    for (const SettingsGroup& group : kSettingsGroups) {
        paintEngravedLabel(
            cr, style,
            {group.title, (group.left + group.right) / 2.0, group.y, 9.0, Align::Centre, InkRole::Settings});
        cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
        cairo_set_line_width(cr, 1.0);
        cairo_move_to(cr, group.left, group.y + 8.5);
        cairo_line_to(cr, group.right, group.y + 8.5);
        cairo_stroke(cr);
    }
    for (const SettingsKnob& knob : settingsKnobs()) {
        const KnobPlacement placement = settingsKnobPlacement(knob);
        // 51 matches the frame count of the settings knob strip.
        drawKnobScale(cr, placement.centreX(), placement.centreY(), placement.scale, 51, style.settingsInk,
                      style.settingsEdge);
        if (knob.labelAbove)
            paintEngravedLabel(
                cr, style,
                {knob.label, placement.centreX(), knob.y - 7.0, 8.0, Align::Centre, InkRole::Settings});
        else
            paintEngravedLabel(
                cr, style,
                {knob.label, knob.x + 40.0, placement.centreY(), 8.0, Align::Left, InkRole::Settings});
    }
    paintEngravedLabels(cr, style, kSettingsLabels);
}

// Builds every bitmap the editor uses, each with its size, frame layout, positions and drawing
// callback. The main panel comes first, then the settings panel, then the controls and finally the
// preset strip.
std::vector<ResourceArt> controlResources(const Style& style, const Edition& edition)
{
    std::vector<ResourceArt> list;
    ResourceArt panel;
    panel.number = edition.panelNumber;
    panel.width = 450;
    panel.height = edition.panelHeight;
    panel.frameWidth = 450;
    panel.frameHeight = edition.panelHeight;
    panel.kind = ResourceArt::Kind::MainPanel;
    list.push_back(panel);
    ResourceArt settings;
    settings.number = 19002;
    settings.width = 450;
    settings.height = 445;
    settings.frameWidth = 450;
    settings.frameHeight = 445;
    settings.page = Page::Settings;
    settings.kind = ResourceArt::Kind::SettingsPanel;
    list.push_back(settings);

    // Both meter faces share the two meter positions. 101 frames of 70 px stacked give 7070, and
    // only the standard face has restsOnMeters set.
    for (const auto& [number, face] :
         {std::pair{19003, MeterFace::Standard}, std::pair{19004, MeterFace::Wide}}) {
        ResourceArt meter;
        meter.number = number;
        meter.width = 136;
        meter.height = 7070;
        meter.frameCount = 101;
        meter.frameWidth = 136;
        meter.frameHeight = 70;
        meter.backdrop = Backdrop::None;
        meter.at = {{54, 40}, {261, 40}};
        meter.restsOnMeters = face == MeterFace::Standard;
        meter.restFrame = 2;
        meter.draw = [face, style](cairo_t* cr, int frame) {
            drawFilmMeterFrame(cr, face, frame, 101, style);
        };
        list.push_back(meter);
    }

    // Frames are stacked vertically, so the height is frame height times frame count: the source
    // toggle's three 50 px frames make 150.
    auto stacked = [](int number, int w, int frameH, int frames, Point at) {
        ResourceArt r;
        r.number = number;
        r.width = w;
        r.height = frameH * frames;
        r.frameCount = frames;
        r.frameWidth = w;
        r.frameHeight = frameH;
        r.at = {at};
        return r;
    };

    ResourceArt source = stacked(19005, 40, 50, 3, {206, 28});
    source.draw = [style](cairo_t* cr, int frame) {
        drawToggle(cr, 0, 0, 40, 50, 3, frame, {"PRE", "GR", "POST"}, style);
    };
    list.push_back(source);
    ResourceArt type = stacked(19006, 40, 50, 2, {206, 88});
    type.draw = [style](cairo_t* cr, int frame) {
        drawTwoLegendButton(cr, 5, 7, 30, 36, frame, "VU", "PPM", style);
    };
    list.push_back(type);

    // Knob strips: one per bitmap, drawn over the panel at its first place.
    std::vector<int> done;
    for (const KnobPlacement& knob : mainKnobs()) {
        bool seen = false;
        for (int n : done)
            seen = seen || n == knob.resource;
        if (seen) {
            for (ResourceArt& r : list)
                if (r.number == knob.resource)
                    r.at.push_back({knob.x, knob.y});
            continue;
        }
        done.push_back(knob.resource);
        // The drive knob alone gets its own sizes and a fourth argument of 10. The others are one
        // frame wide and stack their frames, 60 by 50 x 101 = 5050 for KNEE.
        if (knob.resource == 19009)
            list.push_back(knobResource(knob, 1243, 930, 10, style));
        else
            list.push_back(knobResource(knob, knob.width, knob.height * knob.frameCount, 0, style));
    }

    // legend is captured by value because the string parameter ends with the call. The 26 px cap
    // is centred at (36 - 26) / 2 = 5 or (38 - 26) / 2 = 6.
    auto pushButton = [&](int number, int w, Point at, const std::string& legend) {
        ResourceArt r = stacked(number, w, 40, 2, at);
        r.draw = [style, w, legend](cairo_t* cr, int frame) {
            drawPushButton(cr, (w - 26) / 2.0, 6.0, 26.0, 27.0, frame == 1, legend, style);
        };
        list.push_back(r);
    };
    pushButton(edition.processNumber, 36, {42, 398}, "");
    pushButton(19015, 36, {290, 398}, "MULTI");
    pushButton(19017, 38, {371, 398}, "");
    // Only the second edition gets 19034; at x 248 and 38 px wide, its centre is 267, where the
    // FAT label sits.
    if (!edition.firstEdition)
        pushButton(19034, 38, {248, 398}, "");

    ResourceArt channel = stacked(19016, 51, 48, 4, {326, 388});
    channel.draw = [style](cairo_t* cr, int frame) {
        drawFourWay(cr, 1.0, 3.0, 42.0, 42.0, frame, {"MONO", "L", "R", "STEREO"}, style);
    };
    list.push_back(channel);

    ResourceArt glyphs = stacked(19021, 9, 17, 18, {152, 281});
    glyphs.backdrop = Backdrop::None;
    glyphs.draw = [style](cairo_t* cr, int frame) { drawGlyph(cr, frame, 9, 17, style); };
    list.push_back(glyphs);

    // frame / 5.0 runs 0, 0.2, and so on up to 1 over the six frames. The two lamps sit 4 px right
    // of where the right-aligned OVER labels end, at 156 and 363.
    ResourceArt lamp = stacked(19026, 21, 21, 6, {160, 109});
    lamp.at.push_back({367, 109});
    lamp.backdrop = Backdrop::PanelWithMeters;
    lamp.draw = [](cairo_t* cr, int frame) { drawLamp(cr, 10.5, 10.5, 5.0, frame / 5.0); };
    list.push_back(lamp);

    // The first settings knob creates the strip, 30 wide and 30 x 51 = 1530 high. Each later one
    // appends its position to list.back(), which is that strip, since nothing else is pushed
    // inside the loop.
    bool first = true;
    for (const SettingsKnob& knob : settingsKnobs()) {
        const KnobPlacement placement = settingsKnobPlacement(knob);
        if (first)
            list.push_back(knobResource(placement, 30, 1530, 0, style));
        else
            list.back().at.push_back({knob.x, knob.y});
        first = false;
    }

    // Two 29 px frames make it 58 high. It sits under the KNOB MODE label at (375, 378), and the
    // CIRCULAR and LINEAR labels at x 395 start 5 px right of its 390 edge.
    ResourceArt knobMode = stacked(19033, 15, 29, 2, {375, 389});
    knobMode.page = Page::Settings;
    knobMode.draw = [style](cairo_t* cr, int frame) { drawToggle(cr, 0, 0, 15, 29, 2, frame, {}, style); };
    list.push_back(knobMode);

    // Each 25 px button's centre, x + 12.5, lines up with its labels: 107 + 12.5 = 119.5 for AUTO
    // and LONG, and 219 + 12.5 = 231.5 for BRICK and WALL.
    for (const auto& [number, at] : {std::pair{19035, Point{107, 356}}, std::pair{19036, Point{107, 317}},
                                     std::pair{19037, Point{219, 337}}}) {
        ResourceArt r = stacked(number, 25, 25, 2, at);
        r.draw = [style](cairo_t* cr, int frame) {
            drawRoundButton(cr, 12.5, 12.0, 7.5, frame == 1, "", style);
        };
        list.push_back(r);
    }

    appendPresetStripResources(list, style, 444, Page::Main);
    return list;
}

// The painting callbacks capture style and edition by value, so they remain usable after this call
// returns.
ProductArtwork ambermillArtwork(const std::string& id, const Style& style, const Edition& edition)
{
    ProductArtwork product;
    product.id = id;
    product.style = style;
    product.mainHeight = edition.panelHeight;
    product.settingsHeight = 445;
    product.resources = controlResources(style, edition);
    product.paintMain = [style, edition](Canvas& canvas) { paintMainPanel(canvas, style, edition); };
    product.paintSettings = [style](Canvas& canvas) { paintSettingsPanel(canvas, style); };
    return product;
}

}  // namespace

// Edition{} gives Ambermill2's defaults: panel 19000, Process 19014, 460 high, and with
// firstEdition false it has the FAT button.
ProductArtwork ambermill2Artwork() { return ambermillArtwork("ambermill2", ambermill2Style(), Edition{}); }

ProductArtwork firstEditionArtwork()
{
    // The first edition's panel is a row shorter; its strip lies on the same rows.
    return ambermillArtwork("ambermill", firstEditionStyle(), Edition{true, 19100, 19114, 459});
}

}  // namespace qel::art
