// The preset strip's bitmaps (19899, 19990-19999), the same numbers and
// places in every product; only the strip's rows differ. Build-time tool.
#pragma once

#include "resources/ProductArtwork.h"

namespace qel::art {

void appendPresetStripResources(std::vector<ResourceArt>& list, const Style& style, int bandTop, Page page);

}  // namespace qel::art
