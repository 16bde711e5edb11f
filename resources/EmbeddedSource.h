// Writes a product's PNG files and the C++ source that links them into its
// library as the table behind VSTGUI::embeddedImages(). Build-time tool.
#pragma once

#include "resources/ArtworkRenderer.h"

#include <string>

namespace qel::art {

struct EncodedImage {
    const ResourceArt* resource = nullptr;
    int scale = 1;
    std::string path;  // the PNG file written
    size_t size = 0;
    uint64_t hash = 0;
};

// The file name of a resource's PNG at a scale: "19000@2x.png", "bmp19029@2x.png".
std::string pngFileName(const ResourceArt& resource, int scale);

// Encodes and writes the images; false if a file could not be written.
bool writeImages(const RenderedProduct& rendered, int scale, const std::string& folder,
                 std::vector<EncodedImage>& written);

// The source: the files' bytes assembled in with .incbin and the table.
// The symbol names carry each file's hash, so a compiler cache never serves
// an object built from older pixels.
std::string embeddedSource(const std::string& productId, const std::vector<EncodedImage>& images);

bool writeTextFile(const std::string& path, const std::string& text);

}  // namespace qel::art
