#include "toolkit/EditorFontFace.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "toolkit/EditorFontData.h"

namespace VSTGUI {

namespace {

cairo_font_face_t* openEmbeddedFace()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, embedded::dejaVuSans, static_cast<FT_Long>(embedded::dejaVuSansSize), 0,
                           &face) != 0) {
        FT_Done_FreeType(library);
        return nullptr;
    }
    cairo_font_face_t* fontFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    if (cairo_font_face_status(fontFace) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(fontFace);
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return nullptr;
    }
    // The face and library stay open for the process: the cairo face holds
    // the FreeType face, which holds the library.
    return fontFace;
}

}  // namespace

cairo_font_face_t* editorFontFace()
{
    static cairo_font_face_t* const face = openEmbeddedFace();
    return face;
}

}  // namespace VSTGUI
