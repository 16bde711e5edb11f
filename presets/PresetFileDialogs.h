// The strip's four file buttons: load or save a preset file or a bank file
// through a file dialog. A button only asks for a dialog; the file is read
// or written when the editor's idle finds the user's answer (finishDialog),
// so the host's interface thread never blocks on an open dialog. The dialog
// starts in the current folder, and a chosen path becomes the current folder
// and the last preset or bank file name, even when the file then turns out
// unusable. User-interface thread.
#pragma once

#include <string>

#include "presets/FileChooser.h"
#include "presets/FolderState.h"
#include "presets/PresetImages.h"

namespace qel {

class PresetFileDialogs {
public:
    PresetFileDialogs(PresetImages& presetImages, FolderState& folderState)
        : images(presetImages), folders(folderState)
    {
    }
    PresetFileDialogs(const PresetFileDialogs&) = delete;
    PresetFileDialogs& operator=(const PresetFileDialogs&) = delete;

    // The window's dialogs while it is open, null while it is closed. A
    // dialog still open on the chooser being replaced is abandoned unanswered.
    void setFileChooser(FileChooser* chooser);

    // Each asks for its dialog and answers whether one was shown: false
    // without a chooser, while another dialog of the strip is open, or when
    // the chooser cannot show one. reversed is the "endian-reversed" choice.
    bool loadPresetFile(bool reversed);
    bool savePresetFile();
    bool loadBankFile(bool reversed);
    bool saveBankFile();

    bool isDialogOpen() const { return pending != Action::none; }

    // From the editor's idle: when the open dialog has been answered, loads
    // or saves the chosen file. Answers true when an image was loaded and
    // applied or written completely; false while the dialog is still open,
    // after a cancel, for an unusable file, and when no dialog is open.
    bool finishDialog();

private:
    enum class Action { none, loadPreset, savePreset, loadBank, saveBank };

    bool begin(Action action, bool reversed);
    bool load(bool bank, const std::string& path);
    bool save(bool bank, const std::string& path);

    PresetImages& images;
    FolderState& folders;
    FileChooser* fileChooser = nullptr;
    Action pending = Action::none;
    bool pendingReversed = false;
};

}  // namespace qel
