/*
 * Decodes the compiled-in PNG table into cairo image surfaces on demand. One Store, built on first
 * use, groups table entries into resources: by name for named entries and by resource number for
 * unnamed ones, with the scale-2 entry as the doubled variant. Each lookup scans those resources
 * and decodes the match under its own once-flag, so later calls get the same DecodedImage. Unknown
 * lookups get the store's shared empty image.
 */
#include "toolkit/EmbeddedImageStore.h"

#include <cairo.h>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "toolkit/EmbeddedImages.h"

namespace VSTGUI {

namespace {

// Cursor over an in-memory PNG that cairo pulls from through readPng; position only advances while
// it stays within size.
struct PngReader {
    const unsigned char* bytes;
    size_t size;
    size_t position;
};

cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length)
{
    auto* reader = static_cast<PngReader*>(closure);
    // A request past the end fails the whole decode rather than giving a short read: with 100
    // bytes and position 90, a length of 16 exceeds the 10 left and yields
    // CAIRO_STATUS_READ_ERROR.
    if (length > reader->size - reader->position)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes + reader->position, length);
    reader->position += length;
    return CAIRO_STATUS_SUCCESS;
}

// Null when the bytes are no PNG cairo can read.
cairo_surface_t* decodePng(const EmbeddedImage& image)
{
    if (image.pngBytes == nullptr || image.pngSize == 0)
        return nullptr;
    PngReader reader{image.pngBytes, image.pngSize, 0};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readPng, &reader);
    // A failed decode still returns a surface object in an error state, so it is destroyed here; a
    // zero-sized image counts as a failure too.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_width(surface) <= 0 || cairo_image_surface_get_height(surface) <= 0) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

// A resource's table entries (normal and double size) and, once decoded,
// its images.
struct Resource {
    const EmbeddedImage* normal = nullptr;
    const EmbeddedImage* doubled = nullptr;
    std::once_flag decodeOnce;
    DecodedImage image;

    // Runs once per resource through decoded(). If the normal image decodes, the size is taken
    // from it. Otherwise the doubled image is halved, rounding up, so 33 x 20 gives 17 x 10. If
    // neither decodes, the size stays 0 x 0 and both pointers stay null.
    void decode()
    {
        cairo_surface_t* normalSurface = normal != nullptr ? decodePng(*normal) : nullptr;
        cairo_surface_t* doubledSurface = doubled != nullptr ? decodePng(*doubled) : nullptr;
        if (normalSurface != nullptr) {
            image.width = cairo_image_surface_get_width(normalSurface);
            image.height = cairo_image_surface_get_height(normalSurface);
        } else if (doubledSurface != nullptr) {
            // Only the large artwork exists: it stands for both sizes.
            image.width = (cairo_image_surface_get_width(doubledSurface) + 1) / 2;
            image.height = (cairo_image_surface_get_height(doubledSurface) + 1) / 2;
        }
        image.normal = normalSurface;
        image.doubled = doubledSurface;
    }
};

bool sameName(const char* a, const char* b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }

class Store {
public:
    // Each entry joins the resource matching its name, or its number if unnamed. Scale 2 fills the
    // doubled slot and any other scale the normal slot, and a later duplicate replaces an earlier
    // one. Every resource made here has at least one slot set, which the lookups rely on.
    Store()
    {
        size_t count = 0;
        const EmbeddedImage* table = embeddedImages(count);
        if (table == nullptr)
            count = 0;
        for (size_t i = 0; i < count; ++i) {
            const EmbeddedImage& entry = table[i];
            Resource& resource = find(entry);
            (entry.scale == 2 ? resource.doubled : resource.normal) = &entry;
        }
    }

    // Matches only unnamed resources, so a named image cannot be reached by its number.
    const DecodedImage* byNumber(int32_t number)
    {
        for (auto& resource : resources) {
            const EmbeddedImage* any = resource->normal != nullptr ? resource->normal : resource->doubled;
            if (any->name == nullptr && any->resourceNumber == number)
                return decoded(*resource);
        }
        return &empty;
    }

    const DecodedImage* byName(const char* name)
    {
        for (auto& resource : resources) {
            const EmbeddedImage* any = resource->normal != nullptr ? resource->normal : resource->doubled;
            if (sameName(any->name, name))
                return decoded(*resource);
        }
        return &empty;
    }

private:
    Resource& find(const EmbeddedImage& entry)
    {
        for (auto& resource : resources) {
            const EmbeddedImage* any = resource->normal != nullptr ? resource->normal : resource->doubled;
            const bool same = entry.name != nullptr
                                  ? sameName(any->name, entry.name)
                                  : any->name == nullptr && any->resourceNumber == entry.resourceNumber;
            if (same)
                return *resource;
        }
        resources.push_back(std::make_unique<Resource>());
        return *resources.back();
    }

    // call_once makes concurrent first callers wait while one thread decodes.
    static const DecodedImage* decoded(Resource& resource)
    {
        std::call_once(resource.decodeOnce, [&resource] { resource.decode(); });
        return &resource.image;
    }

    // Filled once in the constructor, read-only afterwards.
    std::vector<std::unique_ptr<Resource>> resources;
    DecodedImage empty;
};

Store& store()
{
    // Never destroyed: bitmaps of an editor still closing at process exit
    // may point into it.
    static Store* const instance = new Store;
    return *instance;
}

}  // namespace

const DecodedImage* decodedImage(int32_t resourceNumber) { return store().byNumber(resourceNumber); }

const DecodedImage* decodedImage(const char* name)
{
    if (name == nullptr)
        return store().byName("");
    return store().byName(name);
}

}  // namespace VSTGUI
