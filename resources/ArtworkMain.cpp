// The artwork generator, run by the build:
//   qel_artwork images PRODUCT FOLDER     PNGs at 1x and 2x and the embedding source
//   qel_artwork contact-sheet FILE [SCALE] one review picture of every product
#include "resources/ContactSheet.h"
#include "resources/EmbeddedSource.h"
#include "resources/Typeface.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Prints both command forms to stderr and returns exit status 2, the status every argument error
// in main ends with.
int usage()
{
    std::fprintf(stderr, "usage: qel_artwork images ambermill2|ambermill|pebblemill FOLDER\n"
                         "       qel_artwork contact-sheet FILE [SCALE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace qel::art;
    if (argc < 3)
        return usage();
    // Fonts load before either command is dispatched; a failure exits with status 1, distinct from
    // the usage status.
    if (!loadTypefaces(QEL_FONT_DIR)) {
        std::fprintf(stderr, "qel_artwork: the DejaVu Sans fonts are missing in %s\n", QEL_FONT_DIR);
        return 1;
    }
    const std::string command = argv[1];
    if (command == "contact-sheet") {
        // SCALE is optional and defaults to 1; a non-numeric argument parses as 0 with atoi and so
        // falls to usage, as does anything outside 1 to 2.
        const int scale = argc > 3 ? std::atoi(argv[3]) : 1;
        if (scale < 1 || scale > 2)
            return usage();
        return writeContactSheet(allProductArtwork(), scale, argv[2]) ? 0 : 1;
    }
    if (command != "images" || argc != 4)
        return usage();
    // The product is found by matching its id against argv[2]; an unknown id leaves the loop and
    // ends in usage.
    for (const ProductArtwork& product : allProductArtwork()) {
        if (product.id != argv[2])
            continue;
        const std::string folder = argv[3];
        std::vector<EncodedImage> written;
        // Both scales share the one written list, which is then handed to embeddedSource.
        for (const int scale : {1, 2}) {
            const RenderedProduct rendered = renderProduct(product, scale);
            if (!writeImages(rendered, scale, folder, written)) {
                std::fprintf(stderr, "qel_artwork: cannot write into %s\n", folder.c_str());
                return 1;
            }
        }
        return writeTextFile(folder + "/EmbeddedImages.cpp", embeddedSource(product.id, written)) ? 0 : 1;
    }
    return usage();
}
