// The library's embedded PNGs, decoded on first request and then kept for
// the life of the process, shared read-only by every bitmap of every editor.
// Any thread: each image is decoded exactly once, whoever asks first.
#pragma once

#include <cstdint>

typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI {

// One resource: its normal image and, where the artwork has one, the image
// at twice the resolution. A resource that is missing, or whose PNG cannot
// be decoded, has no images and a size of 0 x 0.
struct DecodedImage {
    cairo_surface_t* normal = nullptr;
    cairo_surface_t* doubled = nullptr;
    int width = 0;  // in view units (pixels of the normal image)
    int height = 0;
};

// Never null; an empty image for unknown numbers and names.
const DecodedImage* decodedImage(int32_t resourceNumber);
const DecodedImage* decodedImage(const char* name);

}  // namespace VSTGUI
