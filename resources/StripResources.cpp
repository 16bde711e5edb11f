/*
 * Appends the preset strip's bitmap resources to a product's list: ten three-frame buttons and the
 * five-frame step rocker. Each uses one column of frames stacked vertically, with its place set
 * from bandTop. Each resource's draw closure copies the sizes, icon and Style, so it can run after
 * this function returns.
 */
#include "resources/StripResources.h"

#include "resources/PresetStripArt.h"

namespace qel::art {

void appendPresetStripResources(std::vector<ResourceArt>& list, const Style& style, int bandTop, Page page)
{
    // Buttons span the band; the two default buttons its inner band, two
    // pixels in from each edge.
    const int bandHeight = 14;
    const int innerTop = bandTop + 2;
    // Inner buttons lose two pixels top and bottom: 10 rows starting at bandTop + 2.
    const int innerHeight = bandHeight - 4;
    struct Button {
        int number;
        int left;
        int right;
        bool inner;
        StripIcon icon;
    };
    // left and right are page x positions; width is right minus left. For example, 19990 spans 32
    // to 69, so it is 37 pixels wide. Two StoreMemory and two RecallMemory entries share an icon
    // at different places.
    const Button buttons[] = {
        {19993, 70, 82, false, StripIcon::LoadBank},       {19994, 20, 32, false, StripIcon::SaveBank},
        {19998, 150, 162, false, StripIcon::LoadPreset},   {19999, 91, 103, false, StripIcon::SavePreset},
        {19990, 32, 69, true, StripIcon::DefaultBank},     {19899, 103, 150, true, StripIcon::DefaultPreset},
        {19995, 352, 364, false, StripIcon::StoreMemory},  {19996, 395, 407, false, StripIcon::StoreMemory},
        {19991, 374, 386, false, StripIcon::RecallMemory}, {19992, 417, 429, false, StripIcon::RecallMemory},
    };
    for (const Button& b : buttons) {
        ResourceArt r;
        r.number = b.number;
        r.width = b.right - b.left;
        r.frameHeight = b.inner ? innerHeight : bandHeight;
        r.frameWidth = r.width;
        // Three frames match StripState's values 0, 1 and 2, which the draw closure casts the
        // frame index to.
        r.frameCount = 3;
        r.height = r.frameHeight * 3;
        r.page = page;
        r.at = {{b.left, b.inner ? innerTop : bandTop}};
        const double w = r.width;
        const double h = r.frameHeight;
        const StripIcon icon = b.icon;
        r.draw = [w, h, icon, style](cairo_t* cr, int frame) {
            drawStripButton(cr, w, h, icon, static_cast<StripState>(frame), style);
        };
        list.push_back(r);
    }
    ResourceArt rocker;
    rocker.number = 19997;
    rocker.width = 31;
    rocker.frameWidth = 31;
    rocker.frameHeight = bandHeight;
    rocker.frameCount = 5;
    rocker.height = bandHeight * 5;
    rocker.page = page;
    rocker.at = {{313, bandTop}};
    // The literals 31 and 14 repeat rocker.width and bandHeight; changing either size means
    // changing both.
    rocker.draw = [style](cairo_t* cr, int frame) { drawStripRocker(cr, 31, 14, frame, style); };
    list.push_back(rocker);
}

}  // namespace qel::art
