#include "StripArtwork.h"

#include <cstdint>
#include <iterator>
#include <string>

#include "presets/PresetStripLayout.h"
#include "toolkit/EmbeddedImages.h"

namespace qel::test {

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Red the low byte of x, green the low byte of y, blue one plus their high
// bits (x above y): never black.
std::string codedPng(int width, int height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x)
            row[x] = 0xff000000u | (static_cast<uint32_t>(x & 0xff) << 16) | (static_cast<uint32_t>(y & 0xff) << 8) |
                     static_cast<uint32_t>(((x >> 8) << 4 | (y >> 8)) + 1);
    }
    cairo_surface_mark_dirty(surface);
    std::string bytes;
    cairo_surface_write_to_png_stream(surface, appendBytes, &bytes);
    cairo_surface_destroy(surface);
    return bytes;
}

std::string framesPng(int frames) { return codedPng(48, frames * kStripFrameHeight + 2); }

const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

cairo_surface_t* blankStripImage(int width, int height)
{
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return image;
}

CodedPoint codedSourceAt(cairo_surface_t* image, int x, int y)
{
    cairo_surface_flush(image);
    const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
    const int blue = static_cast<int>(pixel & 0xff);
    if (blue == 0)
        return {};
    return CodedPoint{static_cast<int>((pixel >> 16) & 0xff) + (((blue - 1) >> 4) & 15) * 256,
                      static_cast<int>((pixel >> 8) & 0xff) + ((blue - 1) & 15) * 256};
}

}  // namespace qel::test

namespace VSTGUI {

const EmbeddedImage* embeddedImages(size_t& count)
{
    using namespace qel;
    using qel::test::bytes;
    static const std::string threeFrames = qel::test::framesPng(3);
    static const std::string fiveFrames = qel::test::framesPng(5);
    static const std::string background = qel::test::codedPng(440, 460);
    static const EmbeddedImage table[] = {
        {kAmbermill2PresetStrip.backgroundBitmap, nullptr, 1, bytes(background), background.size()},
        {kPebblemillPresetStrip.backgroundBitmap, nullptr, 1, bytes(background), background.size()},
        {kStepSwitchBitmap, nullptr, 1, bytes(fiveFrames), fiveFrames.size()},
        {kDefaultPresetBitmap, nullptr, 1, bytes(threeFrames), threeFrames.size()},
        {kDefaultBankBitmap, nullptr, 1, bytes(threeFrames), threeFrames.size()},
        {kRecallMemoABitmap, nullptr, 1, bytes(threeFrames), threeFrames.size()},
        {kRecallMemoBBitmap, nullptr, 1, bytes(threeFrames), threeFrames.size()},
        {kLoadBankBitmap, nullptr, 1, bytes(threeFrames), threeFrames.size()},
        {kSaveBankBitmap, nullptr, 1, bytes(threeFrames), threeFrames.size()},
        {kStoreMemoABitmap, nullptr, 1, bytes(threeFrames), threeFrames.size()},
        {kStoreMemoBBitmap, nullptr, 1, bytes(threeFrames), threeFrames.size()},
        {kLoadPresetBitmap, nullptr, 1, bytes(threeFrames), threeFrames.size()},
        {kSavePresetBitmap, nullptr, 1, bytes(threeFrames), threeFrames.size()},
    };
    count = std::size(table);
    return table;
}

}  // namespace VSTGUI
