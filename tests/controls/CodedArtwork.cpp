/*
 * Supplies the test program's image table: seven resources, five of them coded pictures and two
 * plain fills, each made once on the first call and listed with its resource number from
 * CodedArtwork.h and its byte count.
 */
#include "CodedArtwork.h"

#include <iterator>
#include <string>

#include "toolkit/EmbeddedImages.h"

namespace VSTGUI {

const EmbeddedImage* embeddedImages(size_t& count)
{
    using namespace qel::test;
    // Static, so each picture is made only on the first call and later calls reuse the strings the
    // table was built from.
    static const std::string centreKnob = codedPng(1243, 930, false);
    static const std::string tall = codedPng(8, 320, false);
    static const std::string otherTall = codedPng(8, 320, true);
    static const std::string glyphs = codedPng(9, 306, false);
    static const std::string face = filledPng(100, 80, 0.8, 0.8, 0.8, 1.0);
    static const std::string glass = filledPng(20, 10, 0.0, 0.0, 0.0, 0.5);
    static const std::string lamps = codedPng(6, 12, false);
    static const EmbeddedImage table[] = {
        {kCentreKnobStrip, nullptr, 1, pngBytes(centreKnob), centreKnob.size()},
        {kTallStrip, nullptr, 1, pngBytes(tall), tall.size()},
        {kOtherTallStrip, nullptr, 1, pngBytes(otherTall), otherTall.size()},
        {kGlyphStrip, nullptr, 1, pngBytes(glyphs), glyphs.size()},
        {kGreyFace, nullptr, 1, pngBytes(face), face.size()},
        {kDarkGlass, nullptr, 1, pngBytes(glass), glass.size()},
        {kLampStrip, nullptr, 1, pngBytes(lamps), lamps.size()},
    };
    count = std::size(table);
    return table;
}

}  // namespace VSTGUI
