// Pebblemill: the smaller channel-strip unit in a darker finish, with two
// live needle meters under glass.
#include "resources/ButtonArt.h"
#include "resources/EngravedLabels.h"
#include "resources/KnobScales.h"
#include "resources/MeterArt.h"
#include "resources/PanelArt.h"
#include "resources/ProductArtwork.h"
#include "resources/StripResources.h"

namespace qel::art {

namespace {

// The lamp frames are 21 square with their centre at 10.5, and the glass panes sit at y 86 with x
// 49 and 256. Lamp (160, 109) gives 160 + 10 − 49 = 121 and 109 + 10 − 86 = 33. The right lamp at
// 367 gives the same 121, so one constant serves both meters, and the +0.5 added at use lands on
// the lamp centre.
constexpr int kLampInGlassX = 160 + 10 - 49;  // lamp centre in glass coordinates (both meters)
constexpr int kLampInGlassY = 109 + 10 - 86;

KnobScale around(KnobScale scale, double tickRadius, double numberRadius)
{
    scale.tickRadius = tickRadius;
    scale.numberRadius = numberRadius;
    return scale;
}

// Both paintMainPanel and resources call this, so the printed scales and the knob strips come from
// one list. The drive knob is the large hero knob: 114 square with 49 frames, and its ticks and
// numbers sit farther out.
std::vector<KnobPlacement> mainKnobs()
{
    // One label for each of the five octave-spaced positions; two are left empty.
    static const char* const release[5] = {"\xc2\xbc", "", "1", "", "4"};
    const KnobLook look{16.0, false};
    const KnobScale percent = around(percentScale(), 19.5, 26.5);
    const KnobScale twelve = around(decibelScale(12), 19.5, 26.5);
    KnobScale drive = around(driveScale(24), 40.0, 50.5);
    drive.tickLength = 4.0;
    drive.numberSize = 8.0;
    return {
        {19007, 254, 232, 62, 62, 41, "KNEE", percent, look},
        {19008, 45, 158, 62, 62, 41, "SPEED", percent, look},
        {19009, 122, 151, 114, 114, 49, "DRIVE", drive, {30.0, true}},
        {19011, 343, 158, 62, 62, 49, "HIGH ADJUST", twelve, look},
        {19013, 253, 158, 62, 62, 49, "LOW ADJUST", twelve, look},
        {19022, 343, 232, 62, 62, 49, "OUTPUT", twelve, look},
        {19024, 43, 232, 62, 62, 25, "RELEASE", around(octaveScale(release), 19.5, 26.5), look},
    };
}

struct SettingsKnob {
    int x;
    int y;
    const char* label;
};

// All five settings knobs share one knob resource and one sparse scale; only their positions
// differ.
const SettingsKnob kSettingsKnobs[] = {
    {61, 165, "VU INTEGRATION"}, {61, 215, "VU REFERENCE"},    {261, 165, "PPM INTEGRATION"},
    {261, 215, "PPM RETURN"},    {61, 293, "OVER INDICATION"},
};

KnobPlacement settingsKnobPlacement(const SettingsKnob& knob)
{
    // Each placement is 38 wide, with 51 frames of height 37, which gives the 1887-high strip
    // built in resources.
    KnobPlacement placement{19032,         knob.x,        knob.y,        38, 37, 51, "",
                            sparseScale(), {11.5, false}, Page::Settings};
    placement.scale.tickRadius = 14.5;
    placement.scale.tickLength = 2.5;
    return placement;
}

constexpr EngravedLabel kPanelLabels[] = {
    {"PROCESS", 59.0, 297.0},
    {"STEREO", 349.0, 297.0},
    {"LINK", 390.0, 297.0},
    {"LATENCY", 117.0, 348.0, 8.0, Align::Right},
};

// Checked at compile time against the 450 × 377 main panel.
static_assert(anchoredOnPage(kPanelLabels, 450, 377));

void paintMainPanel(Canvas& canvas, const Style& style)
{
    cairo_t* cr = canvas.cr();
    paintPlate(canvas, style.finish, style.plate, style.grain);
    paintPanelEdges(cr, canvas.width(), canvas.height(), true);
    paintProductName(cr, style, 49.0, 17.0, 14.0, Align::Left, style.ink, style.inkEdge);
    TextStyle tagline = labelStyle(8.0);
    tagline.weight = Weight::Book;
    tagline.tracking = 1.0;
    engraveText(cr, style.tagline, 401.0, 17.0, tagline, Align::Right, style.ink, style.inkEdge);

    for (const int meterX : {49, 256})
        drawWell(cr, meterX - 4.0, 30.0, 154.0, 101.0, 3.0, style.well);
    for (const KnobPlacement& knob : mainKnobs())
        paintKnobMarkings(cr, style, knob, knob.look.hero ? 7.0 : 5.0);
    paintEngravedLabels(cr, style, kPanelLabels);
    drawWell(cr, 150.0, 279.0, 59.0, 21.0, 2.0, rgb(20, 18, 15));
    paintLogoBadge(cr, style, 110.0, 318.0, 168.0, 18.0);
    // A light window behind the two latency readouts (120..165 and
    // 167..212, rows 343..353): their dark text must read on this finish.
    drawWell(cr, 118.0, 341.0, 96.0, 14.0, 2.0, rgb(206, 203, 192));
    // A divider at 166.5 separates the two readouts, which fall at 120 to 165 and 167 to 212.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, 166.5, 342.0);
    cairo_line_to(cr, 166.5, 355.0);
    cairo_stroke(cr);
    paintPresetStrip(cr, style, canvas.width(), 360.0, 374.0, canvas.height());
}

void paintSettingsPanel(Canvas& canvas, const Style& style)
{
    cairo_t* cr = canvas.cr();
    paintSettingsBackground(canvas, style);
    for (const SettingsKnob& knob : kSettingsKnobs) {
        const KnobPlacement placement = settingsKnobPlacement(knob);
        drawKnobScale(cr, placement.centreX(), placement.centreY(), placement.scale, 51, style.settingsInk,
                      style.settingsEdge);
        paintEngravedLabel(
            cr, style, {knob.label, knob.x + 46.0, placement.centreY(), 8.0, Align::Left, InkRole::Settings});
    }
}

// Frames are stacked vertically, so the height is frameH × frames. For example, the glyph strip is
// 17 × 18 = 306 high.
ResourceArt stacked(int number, int w, int frameH, int frames, Point at)
{
    ResourceArt r;
    r.number = number;
    r.width = w;
    r.height = frameH * frames;
    r.frameCount = frames;
    r.frameWidth = w;
    r.frameHeight = frameH;
    r.at = {at};
    return r;
}

std::vector<ResourceArt> resources(const Style& style)
{
    std::vector<ResourceArt> list;
    ResourceArt panel = stacked(19100, 450, 377, 1, {0, 0});
    panel.kind = ResourceArt::Kind::MainPanel;
    list.push_back(panel);
    // The settings page is 360 high, matching settingsHeight below.
    ResourceArt settings = stacked(19002, 450, 360, 1, {0, 0});
    settings.page = Page::Settings;
    settings.kind = ResourceArt::Kind::SettingsPanel;
    list.push_back(settings);

    ResourceArt source = stacked(19005, 41, 50, 3, {206, 28});
    source.draw = [style](cairo_t* cr, int frame) {
        drawToggle(cr, 0, 0, 41, 50, 3, frame, {"PRE", "GR", "POST"}, style);
    };
    list.push_back(source);
    ResourceArt scale = stacked(19006, 38, 47, 2, {206, 88});
    scale.draw = [style](cairo_t* cr, int frame) {
        drawTwoLegendButton(cr, 4, 5, 30, 36, frame, "VU", "PPM", style);
    };
    list.push_back(scale);

    for (const KnobPlacement& knob : mainKnobs())
        list.push_back(knobResource(knob, knob.width, knob.height * knob.frameCount, 0, style));

    // Three push buttons with two frames each; frame 1 is drawn pressed. The 28-wide cap is
    // centred: 7 in on the 42-wide button and 6 on the 40-wide ones.
    for (const auto& [number, w, at] :
         {std::tuple{19014, 42, Point{38, 303}}, std::tuple{19016, 40, Point{329, 303}},
          std::tuple{19017, 40, Point{370, 303}}}) {
        ResourceArt r = stacked(number, w, 49, 2, at);
        const int width = w;
        r.draw = [style, width](cairo_t* cr, int frame) {
            drawPushButton(cr, (width - 28) / 2.0, 9.0, 28.0, 29.0, frame == 1, "", style);
        };
        list.push_back(r);
    }

    // 18 frames, with the frame index passed as the glyph code, so frame 17 is blank. No backdrop
    // is needed, because drawGlyph fills its whole cell.
    ResourceArt glyphs = stacked(19021, 9, 17, 18, {152, 281});
    glyphs.backdrop = Backdrop::None;
    glyphs.draw = [style](cairo_t* cr, int frame) { drawGlyph(cr, frame, 9, 17, style); };
    list.push_back(glyphs);

    // One resource placed at both lamp positions. The glow table is indexed by frame, so it has
    // exactly three entries for the three frames: lit, held and dark.
    ResourceArt lamp = stacked(19026, 21, 21, 3, {160, 109});
    lamp.at.push_back({367, 109});
    lamp.backdrop = Backdrop::PanelWithMeters;
    lamp.draw = [](cairo_t* cr, int frame) {
        static const double glow[3] = {1.0, 0.42, 0.0};  // lit, held, dark
        drawLamp(cr, 10.5, 10.5, 5.0, glow[frame]);
    };
    list.push_back(lamp);

    for (const auto& [number, x, channel] : {std::tuple{19028, 49, "L"}, std::tuple{19030, 256, "R"}}) {
        ResourceArt face = stacked(number, 145, 78, 1, {x, 34});
        face.backdrop = Backdrop::None;
        face.restsOnMeters = true;
        face.liveNeedle = true;
        // The channel letter is copied into a std::string owned by the lambda.
        const std::string name = channel;
        face.draw = [style, name](cairo_t* cr, int) { drawNeedleFace(cr, 145, 78, name, style); };
        list.push_back(face);
    }
    for (const auto& [name, x] : {std::pair{"bmp19029.png", 49}, std::pair{"bmp19031.png", 256}}) {
        // The glass panes are given file names instead of numbers; alpha keeps the transparent
        // reflection around the opaque cowl.
        ResourceArt glass = stacked(0, 146, 41, 1, {x, 86});
        glass.name = name;
        glass.alpha = true;
        glass.backdrop = Backdrop::None;
        glass.restsOnMeters = true;
        glass.draw = [style](cairo_t* cr, int) {
            drawNeedleGlass(cr, 146, 41, kLampInGlassX + 0.5, kLampInGlassY + 0.5, style);
        };
        list.push_back(glass);
    }

    // Only the first settings knob creates a resource, 37 × 51 = 1887 high. Each later knob adds
    // its position to that resource through list.back(), which works only because nothing is
    // pushed in between.
    bool first = true;
    for (const SettingsKnob& knob : kSettingsKnobs) {
        if (first)
            list.push_back(knobResource(settingsKnobPlacement(knob), 38, 1887, 0, style));
        else
            list.back().at.push_back({knob.x, knob.y});
        first = false;
    }

    appendPresetStripResources(list, style, 360, Page::Main);
    return list;
}

}  // namespace

ProductArtwork pebblemillArtwork()
{
    const Style style = pebblemillStyle();
    ProductArtwork product;
    product.id = "pebblemill";
    product.style = style;
    // These heights must match the main and settings panel resources built in resources.
    product.mainHeight = 377;
    product.settingsHeight = 360;
    product.resources = resources(style);
    product.paintMain = [style](Canvas& canvas) { paintMainPanel(canvas, style); };
    product.paintSettings = [style](Canvas& canvas) { paintSettingsPanel(canvas, style); };
    return product;
}

// Gathers every product's artwork, in a fixed order.
std::vector<ProductArtwork> allProductArtwork()
{
    std::vector<ProductArtwork> products;
    products.push_back(ambermill2Artwork());
    products.push_back(firstEditionArtwork());
    products.push_back(pebblemillArtwork());
    return products;
}

}  // namespace qel::art
