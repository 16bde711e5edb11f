// One product's artwork as data: every bitmap resource with its number,
// size, frame layout and where it sits on its page, and the painters of the
// two page panels. Build-time tool.
#pragma once

#include "resources/Canvas.h"
#include "resources/KnobArt.h"
#include "resources/Style.h"

#include <functional>
#include <string>
#include <vector>

namespace qel::art {

enum class Page { Main, Settings };

// What lies under a control's frames: the page's panel at the control's
// place, the panel with the meters at rest (for a lamp that sits on a
// meter), or nothing (a picture that fills its frames or keeps its alpha).
enum class Backdrop { Panel, PanelWithMeters, None };

struct Point {
    int x = 0;
    int y = 0;
};

struct ResourceArt {
    int number = 0;
    std::string name;  // set only for resources loaded by name
    int width = 0;     // whole bitmap, 1x pixels
    int height = 0;
    int frameCount = 1;
    int frameWidth = 0;
    int frameHeight = 0;
    int framesPerColumn = 0;  // 0: one column of frames stacked vertically
    bool alpha = false;       // keeps transparency (the glass overlays)
    Page page = Page::Main;
    Backdrop backdrop = Backdrop::Panel;
    std::vector<Point> at;       // its places on the page; the first gives the backdrop
    bool restsOnMeters = false;  // painted (frame restFrame) into the meters-at-rest backdrop
    int restFrame = 0;
    bool liveNeedle = false;  // a needle-meter face: the editor draws the needle over it
    // Draws one frame over its backdrop, origin at the frame's top-left.
    std::function<void(cairo_t*, int frame)> draw;
    // The two page panels are drawn by the product's painters instead.
    enum class Kind { Control, MainPanel, SettingsPanel } kind = Kind::Control;
};

// A knob on a page: its strip, its place, the label and scale printed
// around it, and its look.
struct KnobPlacement {
    int resource = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int frameCount = 0;
    std::string label;
    KnobScale scale;
    KnobLook look;
    Page page = Page::Main;
    double centreX() const { return x + width / 2.0; }
    double centreY() const { return y + height / 2.0; }
};

struct ProductArtwork {
    std::string id;  // ambermill2, ambermill, pebblemill
    Style style;
    int mainWidth = 450;
    int mainHeight = 460;
    int settingsHeight = 445;
    std::vector<ResourceArt> resources;
    std::function<void(Canvas&)> paintMain;
    std::function<void(Canvas&)> paintSettings;
};

ProductArtwork ambermill2Artwork();
ProductArtwork firstEditionArtwork();
ProductArtwork pebblemillArtwork();
std::vector<ProductArtwork> allProductArtwork();

// A knob strip resource for a placement: every frame draws the knob turned
// to that frame's angle.
ResourceArt knobResource(const KnobPlacement& knob, int bitmapWidth, int bitmapHeight, int framesPerColumn,
                         const Style& style);

}  // namespace qel::art
