/*
 * Text drawing with FreeType fonts through cairo. loadTypefaces sets up the file-wide FreeType
 * library and the book and bold faces; textWidth and drawText rely on those faces through
 * selectFont, so it must run first. Text is measured and drawn one UTF-8 sequence at a time so
 * tracking can be added after each letter, and drawText measures with textWidth before placing the
 * first letter. engraveText draws the same text twice, the edge colour first.
 */
#include "resources/Typeface.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace qel::art {

namespace {

FT_Library library = nullptr;
cairo_font_face_t* bookFace = nullptr;
cairo_font_face_t* boldFace = nullptr;

cairo_font_face_t* loadFace(const std::string& path)
{
    FT_Face face = nullptr;
    // Returns nullptr when FreeType cannot open the file, which makes loadTypefaces report false.
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
        return nullptr;
    return cairo_ft_font_face_create_for_ft_face(face, 0);
}

void selectFont(cairo_t* cr, const TextStyle& style)
{
    cairo_set_font_face(cr, style.weight == Weight::Bold ? boldFace : bookFace);
    cairo_matrix_t matrix;
    // Only x is scaled by narrow: size 8 with narrow 0.88 gives letters 7.04 pixels across the em
    // and 8 high.
    cairo_matrix_init_scale(&matrix, style.size * style.narrow, style.size);
    cairo_set_font_matrix(cr, &matrix);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    // Metric hinting off keeps advances fractional, so tracking and centring do not drift by
    // rounding.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// Bytes in the UTF-8 sequence that starts with lead (1 for a stray byte).
size_t sequenceLength(char lead)
{
    // Lead bytes 0xF0 and above start 4-byte sequences, 0xE0 and above 3, 0xC0 and above 2.
    // Continuation bytes 0x80 to 0xBF and ASCII count as 1.
    const auto byte = static_cast<unsigned char>(lead);
    if (byte >= 0xf0)
        return 4;
    if (byte >= 0xe0)
        return 3;
    return byte >= 0xc0 ? 2 : 1;
}

}  // namespace

bool loadTypefaces(const char* fontDirectory)
{
    // The library is created only on the first call; both faces are loaded again on every call.
    if (!library && FT_Init_FreeType(&library) != 0)
        return false;
    const std::string folder(fontDirectory);
    bookFace = loadFace(folder + "/DejaVuSans.ttf");
    boldFace = loadFace(folder + "/DejaVuSans-Bold.ttf");
    return bookFace && boldFace;
}

// Cap height as a fixed 0.729 of the em: 5.832 pixels at size 8.
double capHeight(const TextStyle& style) { return style.size * 0.729; }

double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style)
{
    selectFont(cr, style);
    double width = 0.0;
    for (size_t i = 0; i < text.size();) {
        // Step over one UTF-8 sequence at a time.
        const size_t length = sequenceLength(text[i]);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, text.substr(i, length).c_str(), &extents);
        width += extents.x_advance + style.tracking;
        i += length;
    }
    // Tracking goes only between letters, so the one added after the last letter is taken off:
    // "BANK" is its four advances plus 3 tracking. Empty text is 0 rather than minus tracking.
    return text.empty() ? 0.0 : width - style.tracking;
}

void drawText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style, Align align)
{
    const double width = textWidth(cr, text, style);
    double pen = x;
    if (align == Align::Centre)
        pen = x - width / 2.0;
    else if (align == Align::Right)
        pen = x - width;
    // Half the cap height below y puts the baseline so the capitals are centred on y.
    const double baseline = y + capHeight(style) / 2.0;
    for (size_t i = 0; i < text.size();) {
        const size_t length = sequenceLength(text[i]);
        const std::string letter = text.substr(i, length);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, letter.c_str(), &extents);
        cairo_move_to(cr, pen, baseline);
        cairo_show_text(cr, letter.c_str());
        pen += extents.x_advance + style.tracking;
        i += length;
    }
    // Clears the current point left by the last letter, so later drawing starts a fresh path.
    cairo_new_path(cr);
}

void engraveText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style,
                 Align align, const Colour& ink, const Colour& edge)
{
    setColour(cr, edge);
    // The edge is drawn first, 0.7 pixel down and right, so the ink covers it except along that
    // side.
    drawText(cr, text, x + 0.7, y + 0.7, style, align);
    setColour(cr, ink);
    drawText(cr, text, x, y, style, align);
}

}  // namespace qel::art
