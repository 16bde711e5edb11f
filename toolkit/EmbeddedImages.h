// The PNG artwork compiled into a plug-in library, looked up by CBitmap.
#pragma once

#include <cstddef>

namespace VSTGUI {

struct EmbeddedImage {
    int resourceNumber;
    const char* name;  // non-null only for resources referred to by name
    int scale;         // 1, or 2 for the double-resolution variant
    const unsigned char* pngBytes;
    size_t pngSize;
};

// The library's table of images and its length in `count`. Defined once per
// library by the artwork source generated for that product; test programs
// define their own.
const EmbeddedImage* embeddedImages(size_t& count);

}  // namespace VSTGUI
