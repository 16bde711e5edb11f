/*
 * Supplies the test program's VSTGUI::embeddedImages table, pairing each strip bitmap name with a
 * generated PNG. Both product backgrounds share one 440 by 460 picture, the step switch gets five
 * frames and every other button three. The pictures and the table are built on the first call and
 * kept for the rest of the program, and the entry count goes back through the reference argument.
 */
#include "StripArtwork.h"

#include <iterator>
#include <string>

#include "presets/PresetStripLayout.h"
#include "toolkit/EmbeddedImages.h"

namespace qel::test {

namespace {

// Three frames give a 48 by 44 picture (3 x 14 + 2), and five frames give 48 by 72.
std::string framesPng(int frames) { return codedPng(48, frames * kStripFrameHeight + 2); }

}  // namespace

}  // namespace qel::test

namespace VSTGUI {

const EmbeddedImage* embeddedImages(size_t& count)
{
    using namespace qel;
    using qel::test::pngBytes;
    // Function-local statics are built once, on the first call, and outlive the table that refers
    // to them.
    static const std::string threeFrames = qel::test::framesPng(3);
    static const std::string fiveFrames = qel::test::framesPng(5);
    static const std::string background = qel::test::codedPng(440, 460);
    static const EmbeddedImage table[] = {
        {kAmbermill2PresetStrip.backgroundBitmap, nullptr, 1, pngBytes(background), background.size()},
        {kPebblemillPresetStrip.backgroundBitmap, nullptr, 1, pngBytes(background), background.size()},
        {kStepSwitchBitmap, nullptr, 1, pngBytes(fiveFrames), fiveFrames.size()},
        {kDefaultPresetBitmap, nullptr, 1, pngBytes(threeFrames), threeFrames.size()},
        {kDefaultBankBitmap, nullptr, 1, pngBytes(threeFrames), threeFrames.size()},
        {kRecallMemoABitmap, nullptr, 1, pngBytes(threeFrames), threeFrames.size()},
        {kRecallMemoBBitmap, nullptr, 1, pngBytes(threeFrames), threeFrames.size()},
        {kLoadBankBitmap, nullptr, 1, pngBytes(threeFrames), threeFrames.size()},
        {kSaveBankBitmap, nullptr, 1, pngBytes(threeFrames), threeFrames.size()},
        {kStoreMemoABitmap, nullptr, 1, pngBytes(threeFrames), threeFrames.size()},
        {kStoreMemoBBitmap, nullptr, 1, pngBytes(threeFrames), threeFrames.size()},
        {kLoadPresetBitmap, nullptr, 1, pngBytes(threeFrames), threeFrames.size()},
        {kSavePresetBitmap, nullptr, 1, pngBytes(threeFrames), threeFrames.size()},
    };
    // std::size counts the 13 entries above, so adding a row needs no other change.
    count = std::size(table);
    return table;
}

}  // namespace VSTGUI
