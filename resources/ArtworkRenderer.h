// Draws every bitmap of a product at one scale: the page panels first, then
// each control's frames over the panel at its place. Build-time tool.
#pragma once

#include "resources/ProductArtwork.h"

namespace qel::art {

struct RenderedImage {
    const ResourceArt* resource = nullptr;
    Canvas canvas;
};

struct RenderedProduct {
    std::vector<RenderedImage> images;  // in the order of the product's resources
    // The pages with every control shown at a chosen frame, for review.
    Canvas assembledMain;
    Canvas assembledSettings;
};

RenderedProduct renderProduct(const ProductArtwork& product, int scale);

// The source offset of a frame in 1x pixels.
Point frameOrigin(const ResourceArt& resource, int frame);

}  // namespace qel::art
