/*
 * Draws views through a cairo context. The constructor scales cairo by the device factor, so
 * callers work in view units. The setters only store colours, line settings and font. Each drawing
 * call applies them inside its own cairo_save/cairo_restore pair, so one call's settings or path
 * do not carry into the next. setOffset moves cairo's translation by the change in origin, and
 * saveGlobalState/restoreGlobalState keep cairo's state stack and a copy of the origin in step.
 * Text always uses the editor's own font face with fixed font options.
 */
#include "toolkit/CDrawContext.h"

#include <cairo.h>
#include <cmath>

#include "toolkit/EditorFontFace.h"
#include "toolkit/Utf8Text.h"

namespace VSTGUI {

CDrawContext::CDrawContext(cairo_surface_t* surface, double scaleFactor)
    : cr(cairo_create(surface)), scale(scaleFactor > 0.0 && std::isfinite(scaleFactor) ? scaleFactor : 1.0)
{
    cairo_scale(cr, this->scale, this->scale);
}

CDrawContext::~CDrawContext() { cairo_destroy(cr); }

void CDrawContext::setOffset(const CPoint& offset)
{
    // cairo's transform accumulates, so only the difference is applied: origin (10,5) then
    // setOffset((30,5)) translates by (20,0).
    cairo_translate(cr, offset.h - origin.h, offset.v - origin.v);
    origin = offset;
}

void CDrawContext::setClipRect(const CRect& clip)
{
    cairo_rectangle(cr, clip.left, clip.top, clip.width(), clip.height());
    // cairo_clip intersects with the current clip, so clips only narrow until a restore.
    cairo_clip(cr);
}

CRect CDrawContext::getClipRect() const
{
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    cairo_clip_extents(cr, &left, &top, &right, &bottom);
    return CRect(left, top, right, bottom);
}

void CDrawContext::saveGlobalState()
{
    cairo_save(cr);
    // Only 32 origins fit. Deeper saves still push cairo's state, but the matching restores leave
    // origin as it is.
    if (savedDepth < static_cast<int>(std::size(savedOrigins)))
        savedOrigins[savedDepth] = origin;
    ++savedDepth;
}

void CDrawContext::restoreGlobalState()
{
    // A restore without a matching save is ignored, so cairo_restore is never called unpaired from
    // here.
    if (savedDepth == 0)
        return;
    cairo_restore(cr);
    --savedDepth;
    if (savedDepth < static_cast<int>(std::size(savedOrigins)))
        origin = savedOrigins[savedDepth];
}

void CDrawContext::applyColor(const CColor& color)
{
    // Maps 0..255 onto cairo's 0.0..1.0; 127 gives about 0.498.
    cairo_set_source_rgba(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                          color.alpha / 255.0);
}

void CDrawContext::applyLineState()
{
    cairo_set_line_width(cr, lineWidth);
    // Only kAntiAliasing smooths edges; kCopyMode, the default, and kAliasing draw hard edges.
    cairo_set_antialias(cr, drawMode == kAntiAliasing ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    if (lineStyle == kLineOnOffDash) {
        // Dash and gap are each as long as the line is wide: width 2 gives 2 on, 2 off.
        const double dash[] = {lineWidth, lineWidth};
        cairo_set_dash(cr, dash, 2, 0.0);
    } else {
        cairo_set_dash(cr, nullptr, 0, 0.0);
    }
}

void CDrawContext::lineTo(const CPoint& point)
{
    cairo_save(cr);
    applyLineState();
    applyColor(frameColor);
    cairo_move_to(cr, penPosition.h, penPosition.v);
    cairo_line_to(cr, point.h, point.v);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The pen moves to the end point, so successive lineTo calls join into one polyline.
    penPosition = point;
}

void CDrawContext::drawLine(const CPoint& start, const CPoint& end)
{
    moveTo(start);
    lineTo(end);
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style)
{
    if (rect.isEmpty())
        return;
    cairo_save(cr);
    applyLineState();
    if (style == kDrawFilled || style == kDrawFilledAndStroked) {
        // Fills cover whole pixels whatever the draw mode.
        cairo_set_antialias(cr, drawMode == kAntiAliasing ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        applyColor(fillColor);
        cairo_rectangle(cr, rect.left, rect.top, rect.width(), rect.height());
        cairo_fill(cr);
    }
    if (style == kDrawStroked || style == kDrawFilledAndStroked) {
        // The path is inset by half the line width so the stroke lies wholly inside rect: rect
        // (0,0,10,10) at width 2 strokes an 8 x 8 path from (1,1), covering 0 to 10.
        const double half = lineWidth / 2.0;
        applyColor(frameColor);
        cairo_rectangle(cr, rect.left + half, rect.top + half, rect.width() - lineWidth,
                        rect.height() - lineWidth);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// A null font keeps the current size and style, a size of 0 or less keeps the font's size, and a
// negative style keeps its style: setFont(kNormalFontBig, 0, kBoldFace) gives 14, bold.
void CDrawContext::setFont(const CFontRef font, CCoord size, int32_t style)
{
    if (font != nullptr) {
        fontSize = font->getSize();
        fontStyle = font->getStyle();
    }
    if (size > 0)
        fontSize = size;
    if (style >= 0)
        fontStyle = style;
}

void CDrawContext::prepareFont()
{
    cairo_set_font_face(cr, editorFontFace());
    // The size is in view units and is scaled like everything else.
    cairo_set_font_size(cr, fontSize);
    // Fixed options rather than the machine's font settings, so every
    // machine draws the same pixels.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

CCoord CDrawContext::getStringWidth(const char* text)
{
    // Null or empty text, or no font face, measures 0.
    if (text == nullptr || *text == '\0' || editorFontFace() == nullptr)
        return 0.0;
    // cairo's text calls take UTF-8, so the text is passed through validUtf8 first.
    const std::string utf8 = validUtf8(text);
    cairo_save(cr);
    prepareFont();
    cairo_text_extents_t extents;
    cairo_text_extents(cr, utf8.c_str(), &extents);
    cairo_restore(cr);
    // x_advance is how far the pen moves, trailing spaces included, not the width of the ink.
    return extents.x_advance;
}

void CDrawContext::drawString(const char* text, const CRect& rect, CHoriTxtAlign align, bool antialias)
{
    if (text == nullptr || *text == '\0' || rect.isEmpty() || editorFontFace() == nullptr)
        return;
    const std::string utf8 = validUtf8(text);
    cairo_save(cr);
    cairo_rectangle(cr, rect.left, rect.top, rect.width(), rect.height());
    cairo_clip(cr);
    prepareFont();
    // Starts from the fixed options and only turns antialiasing off.
    if (!antialias) {
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_get_font_options(cr, options);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
    }
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, utf8.c_str(), &extents);

    double x = rect.left;
    if (align == kCenterText)
        x = rect.left + (rect.width() - extents.x_advance) / 2.0;
    else if (align == kRightText)
        x = rect.right - extents.x_advance;
    // The line's ascent and descent centred in the rectangle, on a whole
    // pixel so glyphs look the same wherever the rectangle lies.
    const double baseline =
        std::round((rect.top + (rect.height() + font.ascent - font.descent) / 2.0) * scale) / scale;
    // Rounded to a device pixel like the baseline. At scale 2, x 10.3 becomes round(20.6)/2 =
    // 10.5. At scale 1, top 0, height 20, ascent 10 and descent 3 give a baseline of round(13.5) =
    // 14.
    x = std::round(x * scale) / scale;

    applyColor(fontColor);
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, utf8.c_str());
    if ((fontStyle & kUnderlineFace) != 0) {
        cairo_set_line_width(cr, 1.0);
        // A one-unit line, 1.5 units below the baseline, as long as the text's advance.
        cairo_move_to(cr, x, baseline + 1.5);
        cairo_line_to(cr, x + extents.x_advance, baseline + 1.5);
        cairo_stroke(cr);
    }
    // Restoring drops the clip, font, options and colour set above.
    cairo_restore(cr);
}

}  // namespace VSTGUI
