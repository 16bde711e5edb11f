// One review picture of every product: each page assembled with its
// controls, the bare panels, and every bitmap with its frames sampled and
// its number, size and frame count written beside it. Build-time tool.
#pragma once

#include "resources/ArtworkRenderer.h"

#include <string>

namespace qel::art {

bool writeContactSheet(const std::vector<ProductArtwork>& products, int scale, const std::string& path);

}  // namespace qel::art
