/*
 * Runs one toolkit file selector at a time for the strip. begin creates and starts a selector
 * whose callback records the answer in a shared Outcome. poll reads that Outcome until it leaves
 * waiting, then releases the selector, and abandon cancels and releases it. selector and outcome
 * are set together on success and cleared together by release.
 */
#include "presets/SelectorFileChooser.h"

#include "toolkit/CNewFileSelector.h"

namespace qel {

bool SelectorFileChooser::begin(const Request& request)
{
    // Without a frame nothing can be shown, and while a selector runs a second request is refused.
    if (frame == nullptr || selector != nullptr)
        return false;
    auto* created = VSTGUI::CNewFileSelector::create(frame, request.kind == Kind::saveFile
                                                                ? VSTGUI::CNewFileSelector::kSelectSaveFile
                                                                : VSTGUI::CNewFileSelector::kSelectFile);
    if (created == nullptr)
        return false;
    created->setTitle(request.title.c_str());
    created->setDefaultExtension(
        VSTGUI::CFileExtension(request.typeDescription.c_str(), request.extension.c_str()));
    created->setInitialDirectory(request.initialFolder.c_str());
    if (request.kind == Kind::saveFile)
        created->setDefaultSaveName(request.defaultFileName.c_str());
    created->setProgramSearchPath(searchPath.c_str());
    auto answer = std::make_shared<Outcome>();
    // The callback holds its own share of the Outcome, so it can still write after release has
    // dropped ours.
    const bool started = created->run([answer](VSTGUI::CNewFileSelector* done) {
        if (done->getNumSelectedFiles() == 1) {
            answer->answer = Answer::chosen;
            answer->path = done->getSelectedFile(0);
        } else {
            answer->answer = Answer::cancelled;
        }
    });
    // A selector that did not start is forgotten at once, and nothing is kept.
    if (!started) {
        created->forget();
        return false;
    }
    selector = created;
    outcome = std::move(answer);
    return true;
}

FileChooser::Answer SelectorFileChooser::poll(std::string& path)
{
    if (selector == nullptr)
        return Answer::cancelled;
    Answer answer = outcome->answer;
    // A selector that stopped without answering (its frame closed) will
    // never answer.
    if (answer == Answer::waiting && !selector->isRunning())
        answer = Answer::cancelled;
    if (answer == Answer::waiting)
        return answer;
    if (answer == Answer::chosen)
        path = outcome->path;
    release();
    return answer;
}

void SelectorFileChooser::abandon()
{
    if (selector == nullptr)
        return;
    selector->cancel();
    release();
}

void SelectorFileChooser::release()
{
    selector->forget();
    selector = nullptr;
    outcome.reset();
}

}  // namespace qel
