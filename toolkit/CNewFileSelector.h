// The open and save dialogs of the editors. Asynchronous: run() returns at
// once and the answer comes later, on the editor thread, through the
// callback, so the editor keeps drawing and the host's thread never waits.
// The dialog is zenity's, else kdialog's, run as a program of its own; with
// neither (or when it breaks down) a simple file panel is drawn in the
// frame. One file type, a title, a start folder and, for saving, a proposed
// name; one file is chosen at most.
//
// Editor thread. The selector keeps itself alive while it runs, so the
// creator may forget it right after run(). When the frame closes first the
// dialog is closed too and the callback never comes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/CBaseObject.h"
#include "toolkit/CFrame.h"
#include "toolkit/filedialog/FileDialogRequest.h"

namespace VSTGUI {

namespace filedialog {
class ExternalFileDialog;
}
class FilePanel;

class CFileExtension {
public:
    CFileExtension(const char* description, const char* extension, const char* mimeType = nullptr,
                   int32_t macType = 0);

    const char* getDescription() const { return description.c_str(); }
    const char* getExtension() const { return extension.c_str(); }

private:
    std::string description;
    std::string extension;
};

class CNewFileSelector : public CBaseObject, private CFrame::IdleTask {
public:
    enum Style { kSelectFile, kSelectSaveFile };
    using Callback = std::function<void(CNewFileSelector* selector)>;

    // Null without a frame.
    static CNewFileSelector* create(CFrame* frame, Style style = kSelectFile);

    void setTitle(const char* text) { title = text != nullptr ? text : ""; }
    void setInitialDirectory(const char* folder) { initialFolder = folder != nullptr ? folder : ""; }
    void setDefaultSaveName(const char* name) { defaultSaveName = name != nullptr ? name : ""; }
    void addFileExtension(const CFileExtension& extension) { extensions.push_back(extension); }
    // The type offered; the first one added when none is set.
    void setDefaultExtension(const CFileExtension& extension);
    // Only ever one file is chosen.
    void setAllowMultiFileSelection(bool) {}

    // Shows the dialog; `done` runs once the user chose or cancelled. False
    // when it is running already or no dialog could be shown at all.
    bool run(Callback done);
    // Closes a dialog still shown; the callback does not run.
    void cancel();
    bool isRunning() const { return running; }
    // Whether the answer comes from the panel drawn in the frame.
    bool usesFramePanel() const { return panel != nullptr; }

    // The answer, once the callback runs.
    int32_t getNumSelectedFiles() const { return static_cast<int32_t>(selected.size()); }
    const char* getSelectedFile(uint32_t index) const;

    // Where the dialog programs are looked for, a PATH-style list; empty
    // means $PATH. For tests.
    void setProgramSearchPath(const char* path) { searchPath = path != nullptr ? path : ""; }

protected:
    ~CNewFileSelector() override;

private:
    friend class FilePanel;
    CNewFileSelector(CFrame* frame, Style style);
    void onIdle() override;
    void onFrameClosed() override;
    filedialog::FileDialogRequest makeRequest() const;
    bool openFramePanel();
    // The dialog answered: `path` empty for a cancel.
    void finish(const std::string& path);
    void stop();

    CFrame* frame;
    Style style;
    std::string title;
    std::string initialFolder;
    std::string defaultSaveName;
    std::string searchPath;
    std::vector<CFileExtension> extensions;
    int32_t defaultExtension = -1;
    std::vector<std::string> selected;
    Callback callback;
    bool running = false;
    std::unique_ptr<filedialog::ExternalFileDialog> external;
    FilePanel* panel = nullptr;
};

}  // namespace VSTGUI
