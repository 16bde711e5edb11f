// A picture from the library's embedded artwork, by resource number or by
// name. Bitmaps of the same resource share one decoded image; a resource
// that is missing or cannot be decoded gives an empty bitmap of 0 x 0 that
// draws nothing. Created and drawn on the editor thread.
#pragma once

#include <cstdint>

#include "toolkit/CBaseObject.h"
#include "toolkit/CRect.h"

namespace VSTGUI {

class CDrawContext;
struct DecodedImage;

class CBitmap : public CBaseObject {
public:
    explicit CBitmap(int32_t resourceNumber);
    explicit CBitmap(const char* name);

    CCoord getWidth() const;
    CCoord getHeight() const;
    bool isLoaded() const;
    int32_t getResourceNumber() const { return resourceNumber; }

    // Draws the part of the picture that starts at `offset` (in the
    // picture) into `destination`, at full opacity or with `alpha` (0..255).
    // Nothing is drawn outside `destination` or beyond the picture's edges.
    void draw(CDrawContext* context, const CRect& destination, const CPoint& offset = CPoint());
    void drawAlphaBlend(CDrawContext* context, const CRect& destination, const CPoint& offset = CPoint(),
                        uint8_t alpha = 128);

protected:
    ~CBitmap() override = default;

private:
    int32_t resourceNumber = -1;
    const DecodedImage* image;
};

}  // namespace VSTGUI
