/*
 * Draws and runs a file picker inside a CFrame as a view covering the whole frame, with the
 * visible panel centred in it. open() sizes and adds the view and takes keyboard focus; the
 * constructor picks a start folder and enterFolder() reads it into the sorted entry list. Mouse
 * and key handlers change the selection, typed name and scroll row, then call accept(), which
 * enters a folder or hands a path to answerWith(). That calls the Answer and then close(), which
 * may delete the view, so handlers hold a KeepAlive.
 */
#include "toolkit/FilePanel.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

#include "toolkit/CDrawContext.h"
#include "toolkit/CFrame.h"
#include "toolkit/filedialog/DialogCommand.h"

namespace VSTGUI {
namespace {

// Layout from top to bottom: title bar, folder line, entry list, name field, then the row with the
// two buttons, all inset by kMargin.
constexpr CCoord kMargin = 8.0;
constexpr CCoord kTitleHeight = 22.0;
constexpr CCoord kFolderHeight = 18.0;
constexpr CCoord kFieldHeight = 20.0;
constexpr CCoord kButtonWidth = 70.0;
constexpr CCoord kLargestWidth = 400.0;
constexpr CCoord kLargestHeight = 320.0;
constexpr CCoord kSmallestSide = 60.0;
constexpr CCoord kFontSize = 11.0;
constexpr int32_t kWheelRows = 3;

const CColor kPanelBackground = MakeCColor(236, 236, 232);
const CColor kPanelBorder = MakeCColor(70, 70, 66);
const CColor kTitleBackground = MakeCColor(60, 64, 72);
const CColor kListBackground = MakeCColor(252, 252, 250);
const CColor kSelectionBackground = MakeCColor(52, 101, 164);
const CColor kInk = MakeCColor(24, 24, 22);
const CColor kLightInk = MakeCColor(255, 255, 255);
const CColor kButtonBackground = MakeCColor(214, 214, 208);

bool isFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isRegularFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool hasExtension(const std::string& name, const std::string& extension)
{
    if (extension.empty())
        return true;
    // The extension must follow a dot with at least one character before it: with "wav", "a.wav"
    // and "A.WAV" match, while ".wav" and "awav" do not. An empty extension accepts every name.
    if (name.size() <= extension.size() + 1 || name[name.size() - extension.size() - 1] != '.')
        return false;
    return std::equal(extension.begin(), extension.end(),
                      name.end() - static_cast<std::ptrdiff_t>(extension.size()), [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

std::string parentOf(const std::string& folder)
{
    // "/a/b/" -> "/a/"; "/" stays.
    if (folder.size() <= 1)
        return "/";
    // The search starts before the trailing slash, so "/a/" finds the slash at 0 and yields "/".
    const auto slash = folder.rfind('/', folder.size() - 2);
    return slash == std::string::npos ? std::string("/") : folder.substr(0, slash + 1);
}

std::string workingDirectory()
{
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string("/");
}

// Encodes one code point as one to four UTF-8 bytes, e.g. 0xE9 becomes 0xC3 0xA9; values of
// 0x110000 and above append nothing.
void appendUtf8(std::string& text, uint32_t character)
{
    if (character < 0x80) {
        text += static_cast<char>(character);
    } else if (character < 0x800) {
        text += static_cast<char>(0xC0 | (character >> 6));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        text += static_cast<char>(0xE0 | (character >> 12));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x110000) {
        text += static_cast<char>(0xF0 | (character >> 18));
        text += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    }
}

// Pops continuation bytes until a lead or ASCII byte is gone, so "é" (0xC3 0xA9) loses both bytes
// in one call.
void removeLastCharacter(std::string& text)
{
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0) != 0x80)
            break;
    }
}

// Keeps the panel alive while one of its handlers runs: an answer takes it
// off the frame, which drops the frame's reference.
class KeepAlive {
public:
    explicit KeepAlive(CView& kept) : view(kept) { view.remember(); }
    ~KeepAlive() { view.forget(); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    CView& view;
};

}  // namespace

FilePanel* FilePanel::open(CFrame& frame, const filedialog::FileDialogRequest& request, Answer answer)
{
    // A kMargin gap is kept on each side, and the panel is at most 400 x 320. A 300 x 200 frame
    // gives a 284 x 184 panel at (8, 8); a frame under 76 wide or tall yields null.
    const CCoord width = std::min(kLargestWidth, frame.getWidth() - 2.0 * kMargin);
    const CCoord height = std::min(kLargestHeight, frame.getHeight() - 2.0 * kMargin);
    if (width < kSmallestSide || height < kSmallestSide)
        return nullptr;
    const CCoord left = std::floor((frame.getWidth() - width) / 2.0);
    const CCoord top = std::floor((frame.getHeight() - height) / 2.0);
    // The view's own rect is the whole frame, so clicks beside the panel land here and are
    // swallowed; only the panel rect is painted.
    auto* panel = new FilePanel(CRect(0, 0, frame.getWidth(), frame.getHeight()),
                                CRect(left, top, left + width, top + height), request, std::move(answer));
    frame.addView(panel);
    frame.setFocusView(panel);
    // Remembered so close() gives the keyboard focus back only if this panel took it.
    panel->keyboardTaken = frame.takeKeyboardFocus();
    return panel;
}

FilePanel::FilePanel(const CRect& frameArea, const CRect& panelArea,
                     const filedialog::FileDialogRequest& dialog, Answer whenAnswered)
    : CView(frameArea), request(dialog), answer(std::move(whenAnswered)), panel(panelArea)
{
    // The start folder is asked for with a copy of the request marked as an open dialog; anything
    // that is not an existing folder falls back to the working directory.
    filedialog::FileDialogRequest folderOnly = request;
    folderOnly.kind = filedialog::DialogKind::openFile;
    std::string start = filedialog::startLocation(folderOnly, workingDirectory());
    if (!isFolder(start))
        start = workingDirectory() + "/";
    if (request.kind == filedialog::DialogKind::saveFile) {
        const auto slash = request.defaultName.rfind('/');
        // Only the part after the last slash of the default name is typed in, so "dir/take.wav"
        // shows "take.wav".
        typedName = slash == std::string::npos ? request.defaultName : request.defaultName.substr(slash + 1);
    }
    enterFolder(start);
}

void FilePanel::close()
{
    // The flag makes close() act once, even after the answer callback already closed the panel;
    // with no frame only the flag is set.
    if (closed)
        return;
    closed = true;
    CFrame* frame = getFrame();
    if (frame == nullptr)
        return;
    if (frame->getFocusView() == this)
        frame->setFocusView(nullptr);
    if (keyboardTaken)
        frame->returnKeyboardFocus();
    frame->invalidRect(panel);
    frame->removeView(this, true);  // may delete this
}

void FilePanel::enterFolder(const std::string& folderPath)
{
    std::string folder = folderPath;
    // Only absolute paths are read; for a relative or empty one the listing stays as it was.
    if (folder.empty() || folder.front() != '/')
        return;
    if (folder.back() != '/')
        folder += '/';
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr)
        return;  // unreadable: stay where we are
    std::vector<Entry> folders;
    std::vector<Entry> files;
    while (dirent* item = readdir(directory)) {
        const std::string name = item->d_name;
        // Hidden entries, "." and ".." among them, are not listed.
        if (name.empty() || name.front() == '.')
            continue;
        // The cap counts listed entries only, not the hidden ones skipped above; once it is
        // reached, the rest of the folder is not read.
        if (folders.size() + files.size() >= kMostEntries)
            break;
        const std::string path = folder + name;
        if (isFolder(path))
            folders.push_back(Entry{name, true});
        else if (hasExtension(name, request.extension) && isRegularFile(path))
            files.push_back(Entry{name, false});
    }
    closedir(directory);
    // Comparison is by bytes, so upper-case names sort before lower-case ones.
    auto byName = [](const Entry& a, const Entry& b) { return a.name < b.name; };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    currentFolder = folder;
    listed.clear();
    // Every folder but the root lists ".." first, then folders, then files; selection and scroll
    // are reset because indexes now refer to the new list.
    if (currentFolder != "/")
        listed.push_back(Entry{"..", true});
    listed.insert(listed.end(), folders.begin(), folders.end());
    listed.insert(listed.end(), files.begin(), files.end());
    selection = -1;
    firstRow = 0;
    redraw();
}

void FilePanel::select(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(listed.size()))
        return;
    selection = index;
    // Picking a file copies its name into the name field; picking a folder leaves the typed name
    // as it is.
    if (!listed[static_cast<std::size_t>(index)].isFolder)
        typedName = listed[static_cast<std::size_t>(index)].name;
    scrollTo(index);
    redraw();
}

void FilePanel::accept()
{
    const bool save = request.kind == filedialog::DialogKind::saveFile;
    const Entry* picked = selection >= 0 ? &listed[static_cast<std::size_t>(selection)] : nullptr;
    // A picked folder opens when no other name was typed since.
    if (picked != nullptr && picked->isFolder && (typedName.empty() || typedName == picked->name)) {
        enterFolder(picked->name == ".." ? parentOf(currentFolder) : currentFolder + picked->name);
        return;
    }
    // An empty name, "." and names with a slash are refused without a message, so the typed name
    // can only refer to something inside the current folder.
    if (typedName.empty() || typedName == "." || typedName.find('/') != std::string::npos)
        return;
    if (typedName == "..") {
        enterFolder(parentOf(currentFolder));
        typedName.clear();
        return;
    }
    std::string path = currentFolder + typedName;
    if (isFolder(path)) {
        enterFolder(path);
        typedName.clear();
        return;
    }
    if (save) {
        // A save name with no dot gets the wanted extension: "take" with "wav" answers
        // currentFolder + "take.wav", while "take.v2" is kept as typed. A save path need not
        // exist, but an open path must be an existing regular file.
        if (typedName.find('.') == std::string::npos && !request.extension.empty())
            path += "." + request.extension;
        answerWith(path);
    } else if (isRegularFile(path)) {
        answerWith(path);
    }
}

void FilePanel::answerWith(const std::string& path)
{
    if (closed)
        return;
    // The callback runs through a copy, so it stays whole while it runs even if the selector
    // removes the panel.
    const Answer tell = answer;
    tell(path);  // the selector takes the panel off the frame
    close();
}

CRect FilePanel::listRect() const
{
    // The list spans from below the folder line to above the name field and button row; std::max
    // stops the height going negative. A 320-tall panel at top 0 gives 40 to 264, which is 14 rows
    // of 16.
    const CCoord top = panel.top + kTitleHeight + kFolderHeight;
    const CCoord bottom = panel.bottom - 2.0 * kMargin - kFieldHeight * 2.0;
    return CRect(panel.left + kMargin, top, panel.right - kMargin, std::max(top, bottom));
}

int32_t FilePanel::visibleRows() const { return static_cast<int32_t>(listRect().height() / kRowHeight); }

CRect FilePanel::entryRect(int32_t index) const
{
    // Rows scrolled out of view or past the end give an empty rect, which draw() uses to end its
    // loop.
    const int32_t row = index - firstRow;
    if (index < 0 || index >= static_cast<int32_t>(listed.size()) || row < 0 || row >= visibleRows())
        return CRect();
    const CRect list = listRect();
    return CRect(list.left, list.top + row * kRowHeight, list.right, list.top + (row + 1) * kRowHeight);
}

CRect FilePanel::nameRect() const
{
    const CCoord top = listRect().bottom + kMargin / 2.0;
    return CRect(panel.left + kMargin, top, panel.right - kMargin, top + kFieldHeight);
}

CRect FilePanel::acceptButtonRect() const
{
    const CCoord top = panel.bottom - kMargin - kFieldHeight;
    return CRect(panel.right - kMargin - kButtonWidth, top, panel.right - kMargin, top + kFieldHeight);
}

CRect FilePanel::cancelButtonRect() const
{
    const CRect accept = acceptButtonRect();
    return CRect(accept.left - kMargin - kButtonWidth, accept.top, accept.left - kMargin, accept.bottom);
}

void FilePanel::scrollTo(int32_t index)
{
    // Scrolls only as far as needed to show the index: with 14 rows and firstRow 0, index 20 makes
    // firstRow 7. At least one row is assumed, so a list with no height still follows the
    // selection.
    const int32_t rows = std::max(1, visibleRows());
    if (index < firstRow)
        firstRow = index;
    else if (index >= firstRow + rows)
        firstRow = index - rows + 1;
}

void FilePanel::redraw()
{
    if (CFrame* frame = getFrame())
        frame->invalidRect(panel);
}

void FilePanel::draw(CDrawContext* context)
{
    setDirty(false);
    if (closed)
        return;
    context->setDrawMode(kAntiAliasing);
    context->setFillColor(kPanelBackground);
    context->fillRect(panel);
    context->setFont(kNormalFontSmall, kFontSize);

    CRect titleBar(panel.left, panel.top, panel.right, panel.top + kTitleHeight);
    context->setFillColor(kTitleBackground);
    context->fillRect(titleBar);
    context->setFontColor(kLightInk);
    context->drawString(request.title.c_str(), titleBar, kCenterText);

    // The folder, its end kept in view when it is long.
    const CRect folderLine(panel.left + kMargin, titleBar.bottom, panel.right - kMargin,
                           titleBar.bottom + kFolderHeight);
    std::string shownFolder = currentFolder;
    // Each pass swaps the first four characters for "...", which shortens the text by one
    // character. It stops when the folder fits or is four characters long.
    while (shownFolder.size() > 4 && context->getStringWidth(shownFolder.c_str()) > folderLine.width())
        shownFolder = "..." + shownFolder.substr(4);
    context->setFontColor(kInk);
    context->drawString(shownFolder.c_str(), folderLine, kLeftText);

    const CRect list = listRect();
    context->setFillColor(kListBackground);
    context->fillRect(list);
    for (int32_t index = firstRow; index < static_cast<int32_t>(listed.size()); ++index) {
        const CRect row = entryRect(index);
        if (row.height() <= 0.0)
            break;
        const bool selected = index == selection;
        if (selected) {
            context->setFillColor(kSelectionBackground);
            context->fillRect(row);
        }
        const Entry& entry = listed[static_cast<std::size_t>(index)];
        const std::string text = entry.isFolder ? entry.name + "/" : entry.name;
        context->setFontColor(selected ? kLightInk : kInk);
        CRect textArea = row;
        textArea.left += 4.0;
        context->drawString(text.c_str(), textArea, kLeftText);
    }
    context->setFrameColor(kPanelBorder);
    context->setLineWidth(1.0);
    context->drawRect(list);

    const CRect field = nameRect();
    context->setFillColor(kListBackground);
    context->fillRect(field);
    context->drawRect(field);
    CRect fieldText = field;
    fieldText.left += 4.0;
    context->setFontColor(kInk);
    // The caret is always drawn after the last character; there is no cursor position.
    const std::string withCaret = typedName + "|";
    context->drawString(withCaret.c_str(), fieldText, kLeftText);

    const bool save = request.kind == filedialog::DialogKind::saveFile;
    for (const auto& [button, label] :
         {std::pair{cancelButtonRect(), "Cancel"}, std::pair{acceptButtonRect(), save ? "Save" : "Open"}}) {
        context->setFillColor(kButtonBackground);
        context->fillRect(button);
        context->drawRect(button);
        context->drawString(label, button, kCenterText);
    }
    context->drawRect(panel);
}

CMouseEventResult FilePanel::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    const KeepAlive alive(*this);
    if (closed || !buttons.isLeftButton())
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    if (cancelButtonRect().pointInside(where)) {
        answerWith(std::string());
    } else if (acceptButtonRect().pointInside(where)) {
        accept();
    } else if (listRect().pointInside(where)) {
        // pointInside keeps where.v at or below the list top, so the row is never negative; a
        // click below the last entry gives an index past the list and is ignored.
        const auto index = firstRow + static_cast<int32_t>((where.v - listRect().top) / kRowHeight);
        if (index < static_cast<int32_t>(listed.size())) {
            // Read before select() changes the selection. accept() then runs only for a double
            // click on an entry that was already selected, as the pair's first click makes it.
            const bool again = index == selection;
            select(index);
            // A double click (or a second click on the same entry) goes in or
            // takes the file.
            if (buttons.isDoubleClick() && again)
                accept();
        }
    }
    // Clicks beside the panel do nothing: the dialog waits for an answer.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool FilePanel::onWheel(const CPoint&, const float& distance, const CButtonState&)
{
    if (closed)
        return false;
    // Positive distance scrolls up three rows and any other distance down three, clamped so the
    // last page stays full: 30 entries in 14 rows allow firstRow 0 to 16.
    const int32_t most = std::max(0, static_cast<int32_t>(listed.size()) - visibleRows());
    const auto step = static_cast<int32_t>(distance > 0.0f ? -kWheelRows : kWheelRows);
    firstRow = std::clamp(firstRow + step, 0, most);
    redraw();
    return true;
}

int32_t FilePanel::onKeyDown(VstKeyCode& keyCode)
{
    const KeepAlive alive(*this);
    if (closed)
        return -1;
    const int32_t last = static_cast<int32_t>(listed.size()) - 1;
    switch (keyCode.virt) {
    case qel::vst::VKEY_ESCAPE:
        answerWith(std::string());
        return 1;
    case qel::vst::VKEY_RETURN:
    case qel::vst::VKEY_ENTER:
        accept();
        return 1;
    case qel::vst::VKEY_UP:
        // With nothing selected, Up jumps to the last entry and Down to the first; on an empty
        // list the index is out of range and select() ignores it.
        select(selection < 0 ? last : std::max(0, selection - 1));
        return 1;
    case qel::vst::VKEY_DOWN:
        select(selection < 0 ? 0 : std::min(last, selection + 1));
        return 1;
    case qel::vst::VKEY_BACK:
        removeLastCharacter(typedName);
        redraw();
        return 1;
    default:
        break;
    }
    const auto character = static_cast<uint32_t>(keyCode.character);
    // Only keys with no virtual code and a printable character are typed; a slash is refused, so
    // the name stays inside the folder. The NAME_MAX limit is checked in bytes before the
    // character is added.
    if (keyCode.virt == 0 && character >= 0x20 && character != 0x7F && character != '/') {
        if (typedName.size() < NAME_MAX)
            appendUtf8(typedName, character);
        redraw();
        return 1;
    }
    return -1;
}

}  // namespace VSTGUI
