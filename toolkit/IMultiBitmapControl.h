// A control whose picture is one of several frames stacked in one bitmap.
#pragma once

#include <cstdint>

#include "toolkit/CPoint.h"

namespace VSTGUI {

class IMultiBitmapControl {
public:
    virtual ~IMultiBitmapControl() = default;
    virtual void setHeightOfOneImage(const CCoord& height) { heightOfOneImage = height; }
    virtual CCoord getHeightOfOneImage() const { return heightOfOneImage; }
    void setNumSubPixmaps(int32_t count) { subPixmaps = count; }
    int32_t getNumSubPixmaps() const { return subPixmaps; }

protected:
    CCoord heightOfOneImage = 0.0;
    int32_t subPixmaps = 0;
};

}  // namespace VSTGUI
