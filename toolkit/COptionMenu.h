// A drop-down list of entries, one of them current; the control's value is
// the current entry's index. A click opens the list in columns of a fixed
// number of entries, with a check mark at the current one (kCheckStyle) and,
// with kPopupStyle, the current entry lying over the control. The list is
// drawn inside the frame when it fits there, else in a popup window of its
// own above everything. Choosing an entry makes it current and tells the
// listener; Escape or a click outside the list closes it unchanged.
//
// Editor thread, like every view.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/CParamDisplay.h"

namespace VSTGUI {

class CMenuItem {
public:
    explicit CMenuItem(const char* itemTitle) : title(itemTitle != nullptr ? itemTitle : "") {}

    void setTitle(const char* newTitle) { title = newTitle != nullptr ? newTitle : ""; }
    const char* getTitle() const { return title.c_str(); }
    void setChecked(bool state) { checked = state; }
    bool isChecked() const { return checked; }

private:
    std::string title;
    bool checked = false;
};

class COptionMenu : public CParamDisplay {
public:
    // `backgroundWhenClicked` is accepted for the usual construction; the
    // open list draws itself.
    COptionMenu(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background = nullptr,
                CBitmap* backgroundWhenClicked = nullptr, int32_t style = 0);

    // Adds an entry at `index` (-1: at the end). Null for an index beyond
    // the end.
    CMenuItem* addEntry(const char* title, int32_t index = -1);
    CMenuItem* getEntry(int32_t index) const;
    int32_t getNbEntries() const { return static_cast<int32_t>(entries.size()); }
    bool removeEntry(int32_t index);
    bool removeAllEntry();

    // Makes entry `index` current (and the value `index`); false, changing
    // nothing, for an index that is no entry.
    bool setCurrent(int32_t index, bool countSeparator = true);
    int32_t getCurrentIndex(bool countSeparator = false) const;
    CMenuItem* getCurrent() const { return getEntry(getCurrentIndex()); }
    // The entry chosen last from the open list, -1 before any.
    int32_t getLastResult() const { return lastResult; }

    void setNbItemsPerColumn(int32_t count) { itemsPerColumn = count; }
    int32_t getNbItemsPerColumn() const { return itemsPerColumn; }

    // The nearest entry's index, held within the entries.
    void setValue(float newValue) override;

    // Opens the list. False when there is nothing to show or no frame.
    bool openList();
    bool isListOpen() const { return presenter != nullptr; }
    // Closes the list without a choice.
    void closeList();

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    void removed() override;
    bool isTypeOf(const char* name) const override;

    // Where an open list lies in frame coordinates and whether it is drawn
    // inside the frame (for tests and for the editors' own checks).
    CRect getListRect() const;
    bool isListInsideFrame() const;

    class Presenter;

protected:
    ~COptionMenu() override;

private:
    friend class Presenter;
    // The list chose `index` (or nothing, -1): closes it, then tells the
    // listener. The presenter that calls this is gone when it returns.
    void finishList(int32_t index);
    void checkCurrent();

    std::vector<std::unique_ptr<CMenuItem>> entries;
    int32_t itemsPerColumn = 0;
    int32_t lastResult = -1;
    std::unique_ptr<Presenter> presenter;
};

}  // namespace VSTGUI
