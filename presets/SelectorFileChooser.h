// The preset strip's file dialogs over an open editor's frame: each request
// runs the toolkit's file selector (a dialog program, else a panel drawn in
// the frame), and the answer the selector gives at the frame's idle waits
// here until the strip polls for it. It lives no longer than the frame it
// was made for (the editor's open window). Editor thread.
#pragma once

#include <memory>
#include <string>

#include "presets/FileChooser.h"

namespace VSTGUI {
class CFrame;
class CNewFileSelector;
}  // namespace VSTGUI

namespace qel {

class SelectorFileChooser : public FileChooser {
public:
    explicit SelectorFileChooser(VSTGUI::CFrame* editorFrame) : frame(editorFrame) {}
    ~SelectorFileChooser() override { abandon(); }
    SelectorFileChooser(const SelectorFileChooser&) = delete;
    SelectorFileChooser& operator=(const SelectorFileChooser&) = delete;

    bool begin(const Request& request) override;
    Answer poll(std::string& path) override;
    void abandon() override;

    // Where the dialog programs are looked for (PATH-style); empty: $PATH.
    void setProgramSearchPath(const std::string& path) { searchPath = path; }

private:
    struct Outcome {
        Answer answer = Answer::waiting;
        std::string path;
    };

    void release();

    VSTGUI::CFrame* frame;
    VSTGUI::CNewFileSelector* selector = nullptr;  // one reference of ours while a dialog runs
    std::shared_ptr<Outcome> outcome;
    std::string searchPath;
};

}  // namespace qel
