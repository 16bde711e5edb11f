/*
 * Lays out, navigates and paints a popup list of titles in columns of at most itemsPerColumn rows,
 * filled top to bottom, then left to right. The constructor fixes the grid and one column width
 * from the widest measured title. itemRect and indexAt convert between indexes and list
 * coordinates. key and setHighlighted move the highlight and report whether it changed, so a
 * caller can redraw only then. draw paints the list at its own origin.
 */
#include "toolkit/MenuList.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "toolkit/CDrawContext.h"

namespace VSTGUI {
namespace {

const CColor kListBackground = MakeCColor(246, 246, 244);
const CColor kListBorder = MakeCColor(90, 90, 86);
const CColor kHighlightBackground = MakeCColor(52, 101, 164);
const CColor kText = MakeCColor(24, 24, 22);
const CColor kHighlightText = MakeCColor(255, 255, 255);
constexpr CCoord kSmallestColumnWidth = 60.0;
// Longer titles are cut at the column's edge.
constexpr CCoord kLargestColumnWidth = 360.0;

// The CDrawContext lives in an inner scope so it is gone before the scratch surface it draws on is
// destroyed.
CCoord widestTitle(const std::vector<std::string>& titles)
{
    // Measured on a scratch image with the font every list draws with.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    CCoord widest = 0.0;
    {
        CDrawContext measure(scratch);
        measure.setFont(kNormalFontSmall, MenuList::kFontSize);
        for (const std::string& title : titles)
            widest = std::max(widest, measure.getStringWidth(title.c_str()));
    }
    cairo_surface_destroy(scratch);
    return widest;
}

}  // namespace

MenuList::MenuList(std::vector<std::string> entryTitles, int32_t currentIndex, int32_t itemsPerColumn,
                   bool markCurrent)
    : titles(std::move(entryTitles)), current(currentIndex), checkCurrent(markCurrent)
{
    const int32_t total = count();
    // An itemsPerColumn under 1 puts everything in one column. With 25 titles and 10 per column,
    // rowCount is 10 and columnCount rounds up to 3, the last column holding 5.
    rowCount = itemsPerColumn >= 1 ? std::min(total, itemsPerColumn) : total;
    columnCount = rowCount > 0 ? (total + rowCount - 1) / rowCount : 0;
    // All columns share one width: the widest title plus the check column and padding, held
    // between 60 and 360.
    widthOfColumn = std::clamp(std::ceil(kCheckWidth + widestTitle(titles) + 2.0 * kTextPadding),
                               kSmallestColumnWidth, kLargestColumnWidth);
    // The highlight starts on the current entry only when that index exists.
    highlight = current >= 0 && current < total ? current : -1;
}

CRect MenuList::bounds() const
{
    return CRect(0.0, 0.0, columnCount * widthOfColumn + 2.0 * kBorder,
                 rowCount * kItemHeight + 2.0 * kBorder);
}

CRect MenuList::itemRect(int32_t index) const
{
    if (index < 0 || index >= count())
        return CRect();
    const int32_t column = index / rowCount;
    const int32_t row = index % rowCount;
    const CCoord left = kBorder + column * widthOfColumn;
    const CCoord top = kBorder + row * kItemHeight;
    return CRect(left, top, left + widthOfColumn, top + kItemHeight);
}

int32_t MenuList::indexAt(const CPoint& where) const
{
    if (rowCount == 0 || where.h < kBorder || where.v < kBorder)
        return -1;
    // Empty slots of the last column map to -1: with 25 titles in 10 rows, column 2, row 7 gives
    // 27, which is past the end.
    const auto column = static_cast<int32_t>(std::floor((where.h - kBorder) / widthOfColumn));
    const auto row = static_cast<int32_t>(std::floor((where.v - kBorder) / kItemHeight));
    if (column >= columnCount || row >= rowCount)
        return -1;
    const int32_t index = column * rowCount + row;
    return index < count() ? index : -1;
}

bool MenuList::setHighlighted(int32_t index)
{
    // -1 clears the highlight; false for an unchanged or invalid index makes key() report none.
    if (index < -1 || index >= count() || index == highlight)
        return false;
    highlight = index;
    return true;
}

MenuList::KeyAction MenuList::key(const VstKeyCode& keyCode)
{
    const int32_t last = count() - 1;
    int32_t target = highlight;
    switch (keyCode.virt) {
    case qel::vst::VKEY_ESCAPE:
        return KeyAction::cancel;
    case qel::vst::VKEY_RETURN:
    case qel::vst::VKEY_ENTER:
    case qel::vst::VKEY_SPACE:
        return highlight >= 0 ? KeyAction::choose : KeyAction::none;
    case qel::vst::VKEY_UP:
        // With no highlight, Up starts from the last entry and Down from the first.
        target = highlight < 0 ? last : std::max(0, highlight - 1);
        break;
    case qel::vst::VKEY_DOWN:
        target = highlight < 0 ? 0 : std::min(last, highlight + 1);
        break;
    case qel::vst::VKEY_LEFT:
        // To the same row of the previous column, when there is one.
        if (highlight >= rowCount)
            target = highlight - rowCount;
        break;
    case qel::vst::VKEY_RIGHT:
        // Right moves only when the next column has an entry in the same row: with 25 titles in 10
        // rows, 14 moves to 24 but 16 stays.
        if (highlight >= 0 && highlight + rowCount <= last)
            target = highlight + rowCount;
        break;
    case qel::vst::VKEY_HOME:
        target = 0;
        break;
    case qel::vst::VKEY_END:
        target = last;
        break;
    default:
        return KeyAction::none;
    }
    return setHighlighted(target) ? KeyAction::moved : KeyAction::none;
}

void MenuList::draw(CDrawContext& context) const
{
    const CRect all = bounds();
    context.setFillColor(kListBackground);
    context.fillRect(all);
    context.setFrameColor(kListBorder);
    context.setLineWidth(kBorder);
    context.drawRect(all);
    context.setFont(kNormalFontSmall, kFontSize);
    for (int32_t index = 0; index < count(); ++index) {
        const CRect item = itemRect(index);
        const bool highlighted = index == highlight;
        if (highlighted) {
            context.setFillColor(kHighlightBackground);
            context.fillRect(item);
        }
        const CColor& ink = highlighted ? kHighlightText : kText;
        if (checkCurrent && index == current) {
            // A tick in the check column.
            context.setFrameColor(ink);
            context.setLineWidth(2.0);
            context.setDrawMode(kAntiAliasing);
            // The tick is a two-segment path in the check column, starting 4 in from the item's
            // left edge at its vertical centre.
            const CCoord x = item.left + 4.0;
            const CCoord y = item.top + kItemHeight / 2.0;
            context.moveTo(CPoint(x, y));
            context.lineTo(CPoint(x + 3.0, y + 3.5));
            context.lineTo(CPoint(x + 9.0, y - 4.0));
        }
        context.setFontColor(ink);
        CRect text = item;
        // Text starts after the check column whether or not a tick is drawn, so titles stay
        // aligned.
        text.left += kCheckWidth + kTextPadding / 2.0;
        text.right -= kTextPadding / 2.0;
        context.drawString(titles[static_cast<std::size_t>(index)].c_str(), text, kLeftText);
    }
}

}  // namespace VSTGUI
