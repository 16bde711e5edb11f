/*
 * Checks the drawing layer against real pixels. Each Canvas is a black cairo image with a
 * CDrawContext at a chosen scale; the code under test draws into it, and at and ink read back
 * single pixels and the bounding box of everything not black. The bitmap tests use the test
 * artwork: a 4 by 8 strip of two 4-pixel frames, red above blue, whose double-size picture has
 * green and yellow frames, plus a 2 by 2 half-transparent picture and a corrupt one. Further tests
 * cover lines, rectangles, text placement and clipping, UTF-8 repair and fitting long names.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "TestArtwork.h"
#include "toolkit/CBitmap.h"
#include "toolkit/CDrawContext.h"
#include "toolkit/CTextEdit.h"
#include "toolkit/FittedText.h"
#include "toolkit/Utf8Text.h"

using namespace VSTGUI;
using qel::test::Pixel;
using qel::test::pixelAt;

namespace {

constexpr Pixel kBlack{0, 0, 0, 255};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kYellow{255, 255, 0, 255};

struct Canvas {
    explicit Canvas(int width = 40, int height = 40, double scale = 1.0)
        : image(qel::test::filledImage(width, height, 0, 0, 0)), context(new CDrawContext(image, scale))
    {
    }
    // The context is deleted before the image it draws into is destroyed.
    ~Canvas()
    {
        delete context;
        cairo_surface_destroy(image);
    }
    Pixel at(int x, int y) { return pixelAt(image, x, y); }
    // The bounding box of every pixel that is not black.
    CRect ink()
    {
        // Starts inverted so that, with nothing drawn, the box stays empty; right and bottom are
        // one past the last pixel, as in a CRect.
        CRect box(1e9, 1e9, -1e9, -1e9);
        for (int y = 0; y < cairo_image_surface_get_height(image); ++y)
            for (int x = 0; x < cairo_image_surface_get_width(image); ++x)
                if (!(at(x, y) == kBlack))
                    box = CRect(std::min<double>(box.left, x), std::min<double>(box.top, y),
                                std::max<double>(box.right, x + 1), std::max<double>(box.bottom, y + 1));
        return box;
    }
    cairo_surface_t* image;
    CDrawContext* context;
};

}  // namespace

TEST(Bitmap, ResourcesAreFoundByNumberAndByNameAndUnknownOrCorruptOnesAreEmpty)
{
    struct Case {
        CBitmap* bitmap;
        double width, height;
        bool loaded;
    };
    // An unknown number, an unknown name, a null name and the corrupt picture all give a 0 by 0
    // bitmap that is not loaded.
    const Case cases[] = {
        {new CBitmap(qel::test::kStripImage), 4, 8, true},
        {new CBitmap(qel::test::kGlassImage), 2, 2, true},
        {new CBitmap(qel::test::kDoubleOnlyImage), 3, 3, true},
        {new CBitmap(qel::test::kCorruptImage), 0, 0, false},
        {new CBitmap(4711), 0, 0, false},
        {new CBitmap("no such picture"), 0, 0, false},
        {new CBitmap(static_cast<const char*>(nullptr)), 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.bitmap->getWidth(), c.width);
        EXPECT_EQ(c.bitmap->getHeight(), c.height);
        EXPECT_EQ(c.bitmap->isLoaded(), c.loaded);
        Canvas canvas;
        c.bitmap->draw(canvas.context, CRect(0, 0, 40, 40));
        if (!c.loaded) {
            EXPECT_TRUE(canvas.ink().isEmpty()) << "an empty bitmap draws nothing";
        }
        c.bitmap->forget();
    }
}

TEST(Bitmap, ManyThreadsFirstAskingForTheSameResourceAllSeeOneDecodedPicture)
{
    std::vector<std::thread> threads;
    // Sized before the threads start, so each thread writes only its own slot and the vector never
    // reallocates under them.
    std::vector<double> heights(6);
    for (size_t i = 0; i < heights.size(); ++i)
        threads.emplace_back([&heights, i] {
            // All six build the same resource at about the same time, and each must see the full
            // height 8.
            auto* bitmap = new CBitmap(qel::test::kStripImage);
            heights[i] = bitmap->getHeight();
            bitmap->forget();
        });
    for (auto& thread : threads)
        thread.join();
    for (double height : heights)
        EXPECT_EQ(height, 8);
}

TEST(Bitmap, DrawsTheFrameAtItsSourceOffsetIntoTheDestinationOnly)
{
    auto* bitmap = new CBitmap(qel::test::kStripImage);
    struct Case {
        CPoint offset;
        Pixel inside;
    };
    // Offset (0, 0) selects the red top frame, (0, 4) the blue lower one.
    for (const Case& c : {Case{{0, 0}, kRed}, Case{{0, 4}, kBlue}}) {
        Canvas canvas;
        bitmap->draw(canvas.context, CRect(10, 10, 14, 14), c.offset);
        EXPECT_EQ(canvas.at(10, 10), c.inside);
        EXPECT_EQ(canvas.at(13, 13), c.inside);
        EXPECT_EQ(canvas.ink(), CRect(10, 10, 14, 14)) << "nothing beyond the destination";
    }
    // A destination larger than what is left of the picture stays untouched
    // below the picture's edge.
    Canvas canvas;
    // From offset 4 only four of the picture's 8 rows remain, so rows 4 to 20 of the destination
    // stay black.
    bitmap->draw(canvas.context, CRect(0, 0, 4, 20), CPoint(0, 4));
    EXPECT_EQ(canvas.ink(), CRect(0, 0, 4, 4));
    bitmap->forget();
}

TEST(Bitmap, AlphaBlendsOverWhatIsThereAndThePictureKeepsItsOwnAlpha)
{
    auto* strip = new CBitmap(qel::test::kStripImage);
    Canvas canvas;
    // 128 of 255 over black gives about half red.
    strip->drawAlphaBlend(canvas.context, CRect(0, 0, 4, 4), CPoint(), 128);
    const Pixel half = canvas.at(1, 1);
    EXPECT_NEAR(half.red, 128, 2);
    EXPECT_EQ(half.green, 0);

    auto* glass = new CBitmap(qel::test::kGlassImage);
    // Plain draw with no alpha, so the half values come from the picture's own alpha.
    glass->draw(canvas.context, CRect(10, 10, 12, 12));
    EXPECT_NEAR(canvas.at(10, 10).red, 128, 2);
    EXPECT_NEAR(canvas.at(11, 11).blue, 128, 2);

    // Alpha 0 leaves the canvas as it was.
    strip->drawAlphaBlend(canvas.context, CRect(20, 20, 24, 24), CPoint(), 0);
    EXPECT_EQ(canvas.at(21, 21), kBlack);
    strip->forget();
    glass->forget();
}

TEST(Bitmap, TheDoubleSizePictureIsUsedWhenTheContextIsScaledUp)
{
    auto* bitmap = new CBitmap(qel::test::kStripImage);
    Canvas scaled(80, 80, 2.0);
    // At scale 2 the logical rectangle 10..14 covers device pixels 20..28, and offset 4 picks the
    // large picture's second frame.
    bitmap->draw(scaled.context, CRect(10, 10, 14, 14), CPoint(0, 4));
    // Frame 1 of the large picture (yellow) covers 8 x 8 device pixels.
    EXPECT_EQ(scaled.at(20, 20), kYellow);
    EXPECT_EQ(scaled.at(27, 27), kYellow);
    EXPECT_EQ(scaled.ink(), CRect(20, 20, 28, 28));

    Canvas plain;
    bitmap->draw(plain.context, CRect(0, 0, 4, 4));
    EXPECT_EQ(plain.at(0, 0), kRed);
    Canvas scaledTop(80, 80, 2.0);
    bitmap->draw(scaledTop.context, CRect(0, 0, 4, 4));
    // At scale 1 the top frame is red, from the normal picture; at scale 2 it is green, so the
    // colour shows which picture was used.
    EXPECT_EQ(scaledTop.at(0, 0), kGreen);
    bitmap->forget();
}

TEST(DrawContext, LinesHaveTheirWidthAndColourAndAntiAliasingBlendsTheirEdges)
{
    Canvas canvas;
    CDrawContext& context = *canvas.context;
    context.setFrameColor(MakeCColor(0, 255, 0));
    context.setLineWidth(2);
    context.setDrawMode(kAntiAliasing);
    context.drawLine(CPoint(5, 10), CPoint(35, 10));
    // Width 2 centred on y = 10 covers rows 9 and 10 fully.
    EXPECT_EQ(canvas.at(20, 9), kGreen);
    EXPECT_EQ(canvas.at(20, 10), kGreen);
    EXPECT_EQ(canvas.at(20, 8), kBlack);
    EXPECT_EQ(canvas.at(20, 11), kBlack);
    // The ink ends at the line's end points, x 5 and 35, with nothing added past them.
    EXPECT_EQ(canvas.ink(), CRect(5, 9, 35, 11));

    // A line off the pixel grid, anti-aliased, shares its colour between rows.
    context.setLineWidth(1);
    context.drawLine(CPoint(5, 20), CPoint(35, 20));
    // A 1-wide line centred on y = 20 covers half of row 19 and half of row 20, so each gets about
    // 128.
    EXPECT_NEAR(canvas.at(20, 19).green, 128, 2);
    EXPECT_NEAR(canvas.at(20, 20).green, 128, 2);

    // Without anti-aliasing every pixel is all or nothing.
    context.setDrawMode(kAliasing);
    context.drawLine(CPoint(5, 30), CPoint(35, 37));
    // Rows 26 to 39 hold the sloped line from y 30 to 37, where anti-aliasing would leave partial
    // values.
    for (int y = 26; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const uint8_t green = canvas.at(x, y).green;
            EXPECT_TRUE(green == 0 || green == 255) << x << "," << y;
        }
}

TEST(DrawContext, FilledRectanglesCoverTheirPixelsAndFramedOnesLieInside)
{
    Canvas canvas;
    CDrawContext& context = *canvas.context;
    context.setFillColor(MakeCColor(255, 0, 0));
    // fillRect covers columns 2 to 11 and rows 3 to 7; the right and bottom edges are excluded.
    context.fillRect(CRect(2, 3, 12, 8));
    EXPECT_EQ(canvas.ink(), CRect(2, 3, 12, 8));
    EXPECT_EQ(canvas.at(2, 3), kRed);
    EXPECT_EQ(canvas.at(11, 7), kRed);

    Canvas framed;
    framed.context->setFrameColor(MakeCColor(0, 0, 255));
    framed.context->drawRect(CRect(10, 10, 20, 16));
    EXPECT_EQ(framed.ink(), CRect(10, 10, 20, 16));
    EXPECT_EQ(framed.at(10, 10), kBlue);
    EXPECT_EQ(framed.at(19, 15), kBlue);
    EXPECT_EQ(framed.at(15, 13), kBlack) << "the inside stays";
}

TEST(DrawContext, TextIsCentredVerticallyAndPlacedLeftOrCentredWithinItsRectangle)
{
    const CRect box(4, 10, 76, 30);
    CRect left;
    for (CHoriTxtAlign align : {kLeftText, kCenterText}) {
        Canvas canvas(80, 40);
        canvas.context->setFont(kNormalFont);
        canvas.context->setFontColor(kWhiteCColor);
        canvas.context->drawString("Drive 12", box, align);
        const CRect ink = canvas.ink();
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left, box.left);
        EXPECT_LE(ink.right, box.right);
        // The box's middle is y = 20, and the ink's middle must lie within 2 pixels of it.
        EXPECT_NEAR((ink.top + ink.bottom) / 2, (box.top + box.bottom) / 2, 2.0);
        // Capitals of a 12-pixel font are about 9 pixels tall.
        EXPECT_NEAR(ink.height(), 9, 2);
        if (align == kLeftText) {
            EXPECT_LE(ink.left, box.left + 2);
            left = ink;
        } else {
            EXPECT_NEAR((ink.left + ink.right) / 2, (box.left + box.right) / 2, 1.5);
            EXPECT_NEAR(ink.width(), left.width(), 1.0) << "the same text, only moved";
        }
    }
}

TEST(DrawContext, TextInAnotherEncodingIsDrawnAsLatin1AndLeavesTheContextWorking)
{
    struct Case {
        const char* text;
        const char* utf8;
    };
    // Valid UTF-8 is kept, and other input comes back with each byte read as a Latin-1 character,
    // for example 0xE9 as U+00E9 in two bytes.
    const Case cases[] = {
        {"plain", "plain"},
        {"Caf\xc3\xa9", "Caf\xc3\xa9"},                // UTF-8 stays
        {"Caf\xe9", "Caf\xc3\xa9"},                    // Latin-1 becomes UTF-8
        {"\xff\xfe", "\xc3\xbf\xc3\xbe"},              // no UTF-8 at all
        {"\xe2\x82", "\xc3\xa2\xc2\x82"},              // a sequence cut short
        {"\xc0\xaf", "\xc3\x80\xc2\xaf"},              // an overlong form
        {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},  // a surrogate
    };
    for (const Case& c : cases)
        EXPECT_EQ(validUtf8(c.text), c.utf8) << c.text;

    Canvas canvas(80, 40);
    canvas.context->setFontColor(kWhiteCColor);
    // Raw Latin-1 bytes are drawn, and measured below, and the context must keep working
    // afterwards.
    canvas.context->drawString("Preset \xe9\xff", CRect(0, 0, 80, 20), kLeftText);
    EXPECT_FALSE(canvas.ink().isEmpty());
    EXPECT_GT(canvas.context->getStringWidth("\xe9"), 0.0);
    canvas.context->setFillColor(MakeCColor(255, 0, 0));
    canvas.context->fillRect(CRect(70, 30, 80, 40));
    EXPECT_EQ(canvas.at(75, 35), kRed) << "the context still draws";
}

TEST(DrawContext, TextIsClippedToItsRectangleAndSmallerFontsDrawSmaller)
{
    Canvas canvas(80, 40);
    canvas.context->setFont(kNormalFontVerySmall);
    canvas.context->setFontColor(kWhiteCColor);
    const double smallWidth = canvas.context->getStringWidth("Release");
    canvas.context->setFont(kNormalFont);
    EXPECT_LT(smallWidth, canvas.context->getStringWidth("Release"));
    // An empty string measures 0.
    EXPECT_EQ(canvas.context->getStringWidth(""), 0.0);

    // The text is far wider than the 20-pixel box, yet its ink must stay between x 10 and 30.
    canvas.context->drawString("a long text that cannot fit", CRect(10, 10, 30, 30), kLeftText);
    const CRect ink = canvas.ink();
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 30);
}

// Long names in a field 115 pixels wide at 11 points (the preset strip's):
// shrunk while they fit at 8 points or more, cut with an ellipsis only below
// that, at whole characters; the same at twice the scale.
TEST(FittedText, LongTextsShrinkToALegibleMinimumAndOnlyThenLoseTheirEnd)
{
    struct Case {
        const char* text;
        double width;
        bool shrinks, cut;
    };
    const Case cases[] = {
        {"Default", 115, false, false},
        {"Mix heavyDriven Tape", 115, true, false},
        {"MultiBandCompLim Light", 115, true, false},
        {"HeavyRythmGuitar Trk", 115, true, false},
        {"MultiBandCompLim Heavy 2", 115, true, false},
        {"MultiBandCompLim Heavy 2", 60, true, true},
        // Two-byte characters: the cut never splits one.
        {"\xc3\x9c\xc3\x9c\xc3\x9c\xc3\x9c\xc3\x9c\xc3\x9c\xc3\x9c\xc3\x9c\xc3\x9c\xc3\x9c\xc3\x9c\xc3\x9c",
         40, true, true},
    };
    for (double scale : {1.0, 2.0}) {
        // At scale 2 the canvas doubles in device pixels while the widths stay in logical units.
        Canvas canvas(static_cast<int>(120 * scale), static_cast<int>(20 * scale), scale);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " at scale " + std::to_string(scale));
            // 8.0 is the smallest size fitText may shrink to before it starts cutting.
            const FittedText fitted = fitText(canvas.context, kNormalFontSmall, c.text, c.width, 8.0);
            EXPECT_EQ(fitted.fontSize < 11.0, c.shrinks) << fitted.fontSize;
            EXPECT_GE(fitted.fontSize, 8.0);
            canvas.context->setFont(kNormalFontSmall, fitted.fontSize);
            // Measured at the chosen size, the result must fit the width.
            EXPECT_LE(canvas.context->getStringWidth(fitted.text.c_str()), c.width);
            EXPECT_EQ(validUtf8(fitted.text.c_str()), fitted.text) << "whole characters only";
            // U+2026, three bytes in UTF-8.
            const std::string ellipsis = "\u2026";
            const bool cut = fitted.text != c.text;
            EXPECT_EQ(cut, c.cut) << fitted.text;
            if (cut) {
                // A cut only happens once the size has reached the minimum.
                EXPECT_EQ(fitted.fontSize, 8.0);
                ASSERT_GT(fitted.text.size(), ellipsis.size());
                const std::string kept = fitted.text.substr(0, fitted.text.size() - ellipsis.size());
                EXPECT_EQ(fitted.text.substr(kept.size()), ellipsis);
                // rfind from position 0 returns 0 only when kept is a prefix of the original.
                EXPECT_EQ(std::string(c.text).rfind(kept, 0), 0u) << "the start of the text is kept";
            }
        }
    }
}

// A field set to fit draws a long text inside its rectangle, centred, and
// leaves the rest of the canvas alone.
TEST(FittedText, AFittingFieldDrawsTheWholeNameInsideItself)
{
    Canvas canvas(160, 30);
    // The field is 117 pixels wide, from x 20 to 137.
    CTextEdit field(CRect(20, 5, 137, 25), nullptr, 0, "MultiBandCompLim Light");
    // Transparent, so only the text leaves ink and the ink box measures the text alone.
    field.setTextTransparency(true);
    field.setFontColor(kWhiteCColor);
    field.setHoriAlign(kCenterText);
    field.setFitToWidth(8.0);
    field.draw(canvas.context);
    const CRect ink = canvas.ink();
    // One pixel in from each edge, so the text lies strictly inside the field.
    EXPECT_GE(ink.left, 21) << ink.left << ".." << ink.right;
    EXPECT_LE(ink.right, 136) << ink.left << ".." << ink.right;
    // Centred: as much room on the left as on the right, to a pixel or two.
    EXPECT_NEAR(ink.left - 20, 137 - ink.right, 3.0);
    // Without fitting the same name runs past both ends and is clipped there.
    Canvas clipped(160, 30);
    field.setFitToWidth(0.0);
    field.draw(clipped.context);
    // Unfitted, the clipped text reaches both edges of the field.
    EXPECT_LE(clipped.ink().left, 20.0);
    EXPECT_GE(clipped.ink().right, 136.0);
}
