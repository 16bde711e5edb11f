// The one font face every editor draws text with: DejaVu Sans, compiled
// into the library, opened through FreeType on first use and kept for the
// life of the process (cairo's and FreeType's static data are never torn
// down, so a library unloaded and loaded again finds them intact).
// Any thread; cairo serialises access to the FreeType face itself.
#pragma once

typedef struct _cairo_font_face cairo_font_face_t;

namespace VSTGUI {

// Null only when FreeType cannot open the embedded font.
cairo_font_face_t* editorFontFace();

}  // namespace VSTGUI
