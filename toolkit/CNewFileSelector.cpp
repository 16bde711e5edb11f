/*
 * Runs one file dialog at a time for an editor and delivers the answer through the stored
 * callback. run builds a request and starts the external dialog program, or falls back to a panel
 * drawn in the frame. It then takes a reference on the selector and registers it as a frame idle
 * task. onIdle polls the program, while the panel answers through finish. finish and cancel both
 * go through stop, which unregisters the task, ends the program and closes the panel, and then
 * they drop the run's reference.
 */
#include "toolkit/CNewFileSelector.h"

#include <cstdlib>

#include "toolkit/FilePanel.h"
#include "toolkit/filedialog/ExternalFileDialog.h"

namespace VSTGUI {

// The mime type and the mac type are accepted and ignored; null strings become empty.
CFileExtension::CFileExtension(const char* typeDescription, const char* fileExtension, const char*, int32_t)
    : description(typeDescription != nullptr ? typeDescription : ""),
      extension(fileExtension != nullptr ? fileExtension : "")
{
}

CNewFileSelector* CNewFileSelector::create(CFrame* frame, Style style)
{
    return frame != nullptr ? new CNewFileSelector(frame, style) : nullptr;
}

CNewFileSelector::CNewFileSelector(CFrame* selectorFrame, Style selectorStyle)
    : frame(selectorFrame), style(selectorStyle)
{
}

CNewFileSelector::~CNewFileSelector() { stop(); }

void CNewFileSelector::setDefaultExtension(const CFileExtension& extension)
{
    extensions.push_back(extension);
    // The default is appended to the list, so its index is always the last one.
    defaultExtension = static_cast<int32_t>(extensions.size()) - 1;
}

const char* CNewFileSelector::getSelectedFile(uint32_t index) const
{
    return index < selected.size() ? selected[index].c_str() : nullptr;
}

filedialog::FileDialogRequest CNewFileSelector::makeRequest() const
{
    filedialog::FileDialogRequest request;
    request.kind =
        style == kSelectSaveFile ? filedialog::DialogKind::saveFile : filedialog::DialogKind::openFile;
    request.title = title;
    if (!extensions.empty()) {
        const CFileExtension& type =
            extensions[static_cast<std::size_t>(defaultExtension >= 0 ? defaultExtension : 0)];
        request.typeDescription = type.getDescription();
        request.extension = type.getExtension();
    }
    request.startFolder = initialFolder;
    request.defaultName = defaultSaveName;
    return request;
}

bool CNewFileSelector::run(Callback done)
{
    // frame is null after onFrameClosed, so no dialog can start then.
    if (running || frame == nullptr)
        return false;
    const filedialog::FileDialogRequest request = makeRequest();
    selected.clear();
    callback = std::move(done);
    // An empty search path falls back to the process's PATH variable.
    const char* path = searchPath.empty() ? std::getenv("PATH") : searchPath.c_str();
    external = filedialog::ExternalFileDialog::start(request, path);
    // Failing to start the program is fatal only when the frame panel can't open either. The
    // callback is dropped so that a later run starts clean.
    if (external == nullptr && !openFramePanel()) {
        callback = nullptr;
        return false;
    }
    running = true;
    remember();  // alive until the answer, whatever the creator does
    frame->addIdleTask(this);
    return true;
}

bool CNewFileSelector::openFramePanel()
{
    const filedialog::FileDialogRequest request = makeRequest();
    // The panel answers by calling finish with the chosen path, or an empty one for a cancel.
    panel = FilePanel::open(*frame, request, [this](const std::string& path) { finish(path); });
    return panel != nullptr;
}

// Editor thread, from the frame's idle.
void CNewFileSelector::onIdle()
{
    if (external == nullptr)
        return;
    using State = filedialog::ExternalFileDialog::State;
    const State state = external->poll();
    if (state == State::running)
        return;
    const std::string path = state == State::chosen ? external->chosenPath() : std::string();
    // The program is released before finish or the fallback, so stop finds nothing left to end.
    external.reset();
    // A program that broke down (no display it can use, say) leaves the
    // choice to the panel in the frame.
    if (state == State::failed && openFramePanel())
        return;
    finish(path);
}

void CNewFileSelector::onFrameClosed()
{
    // The frame drops its tasks itself; nothing may call back into an
    // editor that is closing.
    frame = nullptr;
    // Because frame is now null, stop skips removeIdleTask. cancel drops the callback and the
    // run's reference.
    cancel();
}

void CNewFileSelector::finish(const std::string& path)
{
    if (!running)
        return;
    // stop and the callback's removal happen before the callback runs, so the callback may start a
    // new run on the same selector.
    stop();
    if (!path.empty())
        selected.push_back(path);
    Callback done = std::move(callback);
    callback = nullptr;
    if (done)
        done(this);
    forget();  // the run's own reference: may delete this
}

void CNewFileSelector::cancel()
{
    if (!running)
        return;
    stop();
    callback = nullptr;
    forget();  // may delete this
}

void CNewFileSelector::stop()
{
    running = false;
    if (frame != nullptr)
        frame->removeIdleTask(this);
    external.reset();  // kills and reaps a program still shown
    if (panel != nullptr) {
        // panel is cleared before close, so anything reached from close sees no panel open.
        FilePanel* closing = panel;
        panel = nullptr;
        closing->close();
    }
}

}  // namespace VSTGUI
