// The editor every product derives its own from (through
// CMyPresetSystemEditor): a toolkit editor that carries the preset strip
// along the bottom of the window, and the preset system's persistent side
// (PresetPersistence: images, files, stored defaults, memories, folder state)
// for the life of the plug-in.
//
// The product editor sets `rect` in its constructor; its open calls
// AEffGUIEditor::open, makes the frame and its own controls, and ends with
// CPresetSystemEditor::open, which adds the strip. Its valueChanged passes
// every control to CPresetSystemEditor::valueChanged first; its idle calls
// CPresetSystemEditor::idle first; its close ends with
// CPresetSystemEditor::close. The window's loop runs the product's idle at
// least every 50 ms while the window is open, whether the host idles or not:
// that is the strip's repaint.
//
// Threads: everything on the editor thread (host editor calls, mouse events,
// the loop's idle) and in the effect's constructor and destructor. The
// effect owns this object and deletes it when it is destroyed itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "presets/CPresetSystemEffect.h"
#include "presets/EditorNotifications.h"
#include "presets/PresetPanelView.h"
#include "presets/PresetPersistence.h"
#include "presets/PresetStripLayout.h"
#include "toolkit/AEffGUIEditor.h"
#include "toolkit/CControlListener.h"

namespace VSTGUI {
class CTextEdit;
class COptionMenu;
}  // namespace VSTGUI

namespace qel {

class SelectorFileChooser;

class CPresetSystemEditor : public VSTGUI::AEffGUIEditor,
                            public virtual VSTGUI::CControlListener,
                            public EditorNotifications,
                            public PresetPanelView {
public:
    // Registers with owner (never null) as its editor and notification
    // target. settingsSubKey is the product's key for the stored defaults,
    // memories and folders, e.g. "Ambermill20"; layout places the strip.
    CPresetSystemEditor(CPresetSystemEffect* owner, const char* settingsSubKey, const PresetStripLayout& layout);
    // Writes the folder state back.
    ~CPresetSystemEditor() override;

    // Adds the strip to the product's frame: true when there is a frame and
    // an effect, false (adding nothing) otherwise.
    bool open(void* parentWindow) override;
    // Ends a file dialog still open and forgets the strip's controls (the
    // frame releases them), then closes the frame.
    void close() override;
    // The frame draws what changed; a file dialog the user has answered is
    // read or written.
    void idle() override;
    // The strip's controls; other tags are left to the product.
    void valueChanged(VSTGUI::CControl* control) override;

    // The current preset's name into the name field and the menu's current
    // entry, while the window is open.
    void showPresetName(const char* name) override;
    void showPresetList() override;
    void loadStoredDefaults() override;
    virtual bool bankFromImage(const unsigned char* image, std::size_t size, bool reversed);
    virtual bool bankToImage(unsigned char* image, std::size_t capacity);
    virtual bool presetFromImage(const unsigned char* image, std::size_t size, bool reversed);
    virtual bool presetToImage(unsigned char* image, std::size_t capacity);

    // EditorNotifications. Parameter changes and engine resets concern the
    // product's controls; products override them.
    void parameterChanged(int32_t, float) override {}
    // Host thread (a rename or a chunk) or the strip's own work: the field
    // and the menu show the bank as it is now.
    void presetNameChanged() override;
    void engineReset() override {}

    PresetPersistence& presetPersistence() { return persistence; }
    CPresetSystemEffect* presetEffect() const { return presetSystem; }
    const PresetStripLayout& presetStripLayout() const { return strip; }
    bool isPresetStripTag(int32_t tag) const;

    // The strip's controls while the window is open, else null.
    VSTGUI::CTextEdit* presetNameField() const { return nameField; }
    VSTGUI::COptionMenu* presetMenu() const { return menu; }

private:
    void buildStrip();
    void stepPreset(float direction);
    void choosePresetFromMenu();
    void renameFromField();
    void showName(const char* name);

    CPresetSystemEffect* presetSystem;
    PresetPersistence persistence;
    const PresetStripLayout strip;
    std::unique_ptr<SelectorFileChooser> fileChooser;  // while the window is open
    VSTGUI::CTextEdit* nameField = nullptr;
    VSTGUI::COptionMenu* menu = nullptr;
};

}  // namespace qel
