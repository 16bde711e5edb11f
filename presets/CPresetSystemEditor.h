// The editor object every product creates with its effect. It carries the
// preset system's persistent side: preset and bank images, the preset and
// bank files behind the panel's buttons, and the stored defaults, memories
// and folder state. The effect reaches it both as its editor (host editor
// requests) and as its EditorNotifications.
//
// Until the window toolkit exists it is a window-less AEffEditor: open
// answers false and hosts show nothing. The preset strip will be drawn on top
// of these operations; the show... hooks are where it appears.
//
// Everything here runs on the user-interface thread (and in the effect's
// constructor and destructor). The effect owns this object and deletes it
// when it is destroyed itself, so the destructor never reaches the effect.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/AEffEditor.h"
#include "presets/CPresetSystemEffect.h"
#include "presets/EditorNotifications.h"
#include "presets/FileChooser.h"
#include "presets/FolderState.h"
#include "presets/PresetStore.h"

namespace qel {

class CPresetSystemEditor : public AEffEditor, public EditorNotifications {
public:
    enum class Memo { A, B };

    // Registers with owner as its editor (which sets the has-editor flag)
    // and as its notification target. settingsSubKey is the product's key
    // for the stored defaults, memories and folders, e.g. "Ambermill20".
    CPresetSystemEditor(CPresetSystemEffect* owner, const char* settingsSubKey);
    // Writes the folder state back to the store.
    ~CPresetSystemEditor() override;

    // EditorNotifications. Nothing is drawn yet, so parameter changes and
    // engine resets need no work here; product editors override them.
    void parameterChanged(int32_t, float) override {}
    void presetNameChanged() override;
    // The stored default bank, then the stored default preset into the
    // current preset (preset 0 at start-up), then the folder state.
    void loadStoredDefaults() override;
    void engineReset() override {}

    // Shows name in the panel's name field and as the preset menu's current
    // entry; there is no panel yet.
    virtual void showPresetName(const char* name);

    // Image readers. size may be anything: a shorter image reads as if
    // zero-filled up to the full image size, extra bytes are ignored. An
    // image of another plug-in or with the wrong marker is refused and
    // changes nothing (a bank read has always selected preset 0 first).
    // reversed is the user's "endian-reversed" choice: every value word is
    // byte-reversed once more after the image's own order was undone.
    // Answers true when the image was loaded and applied.
    virtual bool bankFromImage(const unsigned char* image, std::size_t size, bool reversed);
    virtual bool presetFromImage(const unsigned char* image, std::size_t size, bool reversed);
    // Image writers, in native byte order with the plug-in's unique ID. They
    // write exactly bankImageSize() / presetImageSize() bytes and nothing at
    // all (answering false) when the buffer is smaller or there is no bank.
    virtual bool bankToImage(unsigned char* image, std::size_t capacity);
    virtual bool presetToImage(unsigned char* image, std::size_t capacity);

    std::size_t presetImageSize() const;
    std::size_t bankImageSize() const;

    // The panel's file buttons. Without a file chooser (window closed) they do
    // nothing; a cancelled dialog changes nothing. A chosen path updates the
    // folder state even when the file then turns out unusable. Answers true
    // when an image was loaded and applied, or written completely.
    void setFileChooser(FileChooser* chooser) { fileChooser = chooser; }
    bool loadPresetFile(bool reversed);
    bool savePresetFile();
    bool loadBankFile(bool reversed);
    bool saveBankFile();

    // The panel's default and memory buttons, on the product's settings key.
    bool storeDefaultBank();
    bool clearDefaultBank();
    bool recallDefaultBank();
    bool storeDefaultPreset();
    bool clearDefaultPreset();
    bool recallDefaultPreset();
    bool storeMemo(Memo memo);
    bool recallMemo(Memo memo);
    bool saveFolderState();
    void loadFolderState();

    FolderState& folderState() { return folders; }
    const PresetStore& presetStore() const { return store; }
    CPresetSystemEffect* presetEffect() const { return presetSystem; }

protected:
    // After a bank was read: retitle every entry of the preset menu from the
    // bank, make the current preset's entry current and show its name. There
    // is no panel yet.
    virtual void showPresetList() {}

private:
    bool storePresetImage(const char* valueName);
    bool recallPresetImage(const char* valueName);
    bool loadFile(bool bank, bool reversed);
    bool saveFile(bool bank);

    CPresetSystemEffect* presetSystem;
    PresetStore store;
    FolderState folders;
    FileChooser* fileChooser = nullptr;
};

}  // namespace qel
