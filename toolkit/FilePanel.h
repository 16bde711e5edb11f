// The file dialog of last resort, drawn in the frame when no dialog program
// can be run: the folder's sub-folders and files of the wanted type in a
// list, a name field, and Cancel and Open (or Save) buttons. A click picks
// an entry, a double click opens a folder or takes a file, typing edits the
// name, Return takes it and Escape cancels. It covers the whole frame while
// shown, so the editor below waits for it, and holds the keys.
// Editor thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/CView.h"
#include "toolkit/filedialog/FileDialogRequest.h"

namespace VSTGUI {

class FilePanel : public CView {
public:
    // The answer: a path, or empty for a cancel.
    using Answer = std::function<void(const std::string& path)>;

    struct Entry {
        std::string name;
        bool isFolder;
    };

    static constexpr CCoord kRowHeight = 16.0;
    static constexpr std::size_t kMostEntries = 4000;

    // Shows the panel over `frame` (which owns it) and gives it the focus.
    // Null when the frame has no room at all.
    static FilePanel* open(CFrame& frame, const filedialog::FileDialogRequest& request, Answer answer);
    // Takes the panel off the frame without an answer.
    void close();

    const std::string& folder() const { return currentFolder; }
    const std::vector<Entry>& entries() const { return listed; }
    const std::string& name() const { return typedName; }
    int32_t selectedEntry() const { return selection; }
    // Frame coordinates of the parts, for drawing and for tests.
    CRect panelRect() const { return panel; }
    CRect entryRect(int32_t index) const;  // empty when scrolled out of view
    CRect nameRect() const;
    CRect acceptButtonRect() const;
    CRect cancelButtonRect() const;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;

private:
    FilePanel(const CRect& frameArea, const CRect& panelArea, const filedialog::FileDialogRequest& request,
              Answer answer);
    void enterFolder(const std::string& folderPath);
    void select(int32_t index);
    // Return or the accept button: opens a chosen folder or answers a file.
    void accept();
    void answerWith(const std::string& path);
    CRect listRect() const;
    int32_t visibleRows() const;
    void scrollTo(int32_t index);
    void redraw();

    filedialog::FileDialogRequest request;
    Answer answer;
    CRect panel;
    std::string currentFolder;  // absolute, ends with '/'
    std::vector<Entry> listed;
    std::string typedName;
    int32_t selection = -1;
    int32_t firstRow = 0;
    bool keyboardTaken = false;
    bool closed = false;
};

}  // namespace VSTGUI
