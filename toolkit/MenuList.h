// The open list of an option menu: its entries laid out in columns of a
// fixed number of rows, the highlighted entry, a check mark at the current
// one, and the mouse and keys that move through it. It knows nothing of
// where it is shown (inside the frame or in a popup window of its own);
// coordinates are the list's own, with its top-left corner at 0, 0.
// Editor thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/CRect.h"
#include "toolkit/CView.h"

namespace VSTGUI {

class CDrawContext;

class MenuList {
public:
    static constexpr CCoord kItemHeight = 16.0;
    static constexpr CCoord kFontSize = 11.0;
    static constexpr CCoord kCheckWidth = 16.0;
    static constexpr CCoord kTextPadding = 8.0;
    static constexpr CCoord kBorder = 1.0;

    // What a key did to the list.
    enum class KeyAction { none, moved, choose, cancel };

    // `itemsPerColumn` below 1 puts every entry in one column. `current` is
    // marked when `checkCurrent`, and highlighted at first. Title widths are
    // measured with the editor font.
    MenuList(std::vector<std::string> titles, int32_t current, int32_t itemsPerColumn, bool checkCurrent);

    int32_t count() const { return static_cast<int32_t>(titles.size()); }
    int32_t columns() const { return columnCount; }
    int32_t rows() const { return rowCount; }
    CCoord columnWidth() const { return widthOfColumn; }
    // The whole list, borders included.
    CRect bounds() const;
    CRect itemRect(int32_t index) const;
    // The entry under `where`, or -1.
    int32_t indexAt(const CPoint& where) const;

    int32_t highlighted() const { return highlight; }
    // Answers whether the highlight changed.
    bool setHighlighted(int32_t index);
    KeyAction key(const VstKeyCode& keyCode);

    // Draws the list with its corner at the context's origin.
    void draw(CDrawContext& context) const;

private:
    std::vector<std::string> titles;
    int32_t current;
    bool checkCurrent;
    int32_t rowCount = 0;
    int32_t columnCount = 0;
    CCoord widthOfColumn = 0.0;
    int32_t highlight = -1;
};

}  // namespace VSTGUI
