// Drawing for views: a cairo context over an image surface (the editor's
// window image, or any image in tests), `scale` device pixels per view
// unit. Colours, line width, draw mode and font are the context's state;
// saveGlobalState/restoreGlobalState bracket changes of offset and clip.
// Editor thread.
#pragma once

#include <cstdint>

#include "toolkit/CColor.h"
#include "toolkit/CFontDesc.h"
#include "toolkit/CRect.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI {

enum CDrawMode : int32_t { kCopyMode = 0, kAntiAliasing = 1, kAliasing = 2 };
enum CLineStyle : int32_t { kLineSolid = 0, kLineOnOffDash = 1 };
enum CDrawStyle : int32_t { kDrawStroked = 0, kDrawFilled = 1, kDrawFilledAndStroked = 2 };
enum CHoriTxtAlign : int32_t { kLeftText = 0, kCenterText = 1, kRightText = 2 };

class CDrawContext {
public:
    CDrawContext(cairo_surface_t* surface, double scale = 1.0);
    ~CDrawContext();
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    cairo_t* getCairo() const { return cr; }
    double getScaleFactor() const { return scale; }

    // The origin of view coordinates, in frame coordinates; containers move
    // it to their own corner while their children draw.
    void setOffset(const CPoint& offset);
    const CPoint& getOffset() const { return origin; }
    // Clips further drawing to `clip` (view coordinates) within the current
    // clip; restoreGlobalState undoes it.
    void setClipRect(const CRect& clip);
    CRect getClipRect() const;
    void saveGlobalState();
    void restoreGlobalState();

    void setFrameColor(const CColor& color) { frameColor = color; }
    const CColor& getFrameColor() const { return frameColor; }
    void setFillColor(const CColor& color) { fillColor = color; }
    const CColor& getFillColor() const { return fillColor; }
    void setFontColor(const CColor& color) { fontColor = color; }
    const CColor& getFontColor() const { return fontColor; }
    void setLineWidth(CCoord width) { lineWidth = width; }
    CCoord getLineWidth() const { return lineWidth; }
    void setLineStyle(CLineStyle style) { lineStyle = style; }
    CLineStyle getLineStyle() const { return lineStyle; }
    void setDrawMode(CDrawMode mode) { drawMode = mode; }
    CDrawMode getDrawMode() const { return drawMode; }

    // Lines in the frame colour and line width.
    void moveTo(const CPoint& point) { penPosition = point; }
    void lineTo(const CPoint& point);
    void drawLine(const CPoint& start, const CPoint& end);
    // A stroked rectangle lies inside `rect`; a filled one covers it.
    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked);
    void fillRect(const CRect& rect) { drawRect(rect, kDrawFilled); }

    // The font (and optionally another size or style) for drawString.
    void setFont(const CFontRef font, CCoord size = 0, int32_t style = -1);
    CCoord getFontSize() const { return fontSize; }
    CCoord getStringWidth(const char* text);
    // One line of text in the font colour, clipped to `rect`, centred
    // vertically and aligned horizontally as asked.
    void drawString(const char* text, const CRect& rect, CHoriTxtAlign align = kCenterText,
                    bool antialias = true);

private:
    void applyColor(const CColor& color);
    void applyLineState();
    void prepareFont();

    cairo_t* cr;
    double scale;
    CPoint origin;
    CPoint penPosition;
    CColor frameColor = kBlackCColor;
    CColor fillColor = kWhiteCColor;
    CColor fontColor = kWhiteCColor;
    CCoord lineWidth = 1.0;
    CLineStyle lineStyle = kLineSolid;
    CDrawMode drawMode = kCopyMode;
    CCoord fontSize = 12.0;
    int32_t fontStyle = kNormalFace;
    // Offsets pushed by saveGlobalState.
    CPoint savedOrigins[32];
    int savedDepth = 0;
};

}  // namespace VSTGUI
