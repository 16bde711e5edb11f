// The image table of a program without artwork: every bitmap is empty.
#include "toolkit/EmbeddedImages.h"

namespace VSTGUI {

const EmbeddedImage* embeddedImages(size_t& count)
{
    count = 0;
    return nullptr;
}

}  // namespace VSTGUI
