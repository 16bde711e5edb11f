// The editor of every product: the main page (knobs, buttons, meters,
// lamps, the hover readout) and the settings page, one attached to the frame
// at a time, over the preset strip along the bottom. What it builds and which
// tag does what comes from an EditorEdition; it reads the engine only
// through EditorEngine and sets parameters on the effect.
//
// Threads: open, close, idle and every control event run on the editor
// thread. The engine calls setParameter (through parameterChanged) and
// engineReset on whatever thread changed the parameter or switched
// processing, the audio thread under automation included, and possibly
// while the editor closes. Those paths never touch a control: they only
// set lock-free flags held by the editor object itself, which outlives
// every open and close, and the next idle (editor thread, under the
// editor's lock) carries them out on the controls that exist then.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "editor/EditorEdition.h"
#include "presets/CMyPresetSystemEditor.h"

namespace VSTGUI {
class CBitmap;
class CControl;
class CParamDisplay;
class CViewContainer;
}  // namespace VSTGUI

namespace qel {

class CCounter;
class CMovieLED;
class CMovieMeter;
class CMyTextEdit;
class COldVuMeter;
class CPresetSystemEffect;
class EditorEngine;

class AmbermillEditor : public CMyPresetSystemEditor {
public:
    // Registers with effect as its editor; presetStateSubKey is where the
    // preset strip keeps its stored defaults, memories and folders.
    AmbermillEditor(CPresetSystemEffect& effect, EditorEngine& engine, const char* presetStateSubKey,
                    const EditorEdition& editorEdition);
    ~AmbermillEditor() override;

    bool open(void* parentWindow) override;
    void close() override;
    void idle() override;
    // The host cannot choose the knob mode: the product's setting does.
    bool setKnobMode(int32_t mode) override;
    // From the engine, any thread, at the end of its every set-parameter.
    void setParameter(int32_t index, float value) override;
    void parameterChanged(int32_t index, float value) override { setParameter(index, value); }
    // From the engine on suspend and resume.
    void engineReset() override;

    void openValueEntry(int32_t tag) override;
    void commitValueEntry(int32_t tag, const char* text) override;
    void valueChanged(VSTGUI::CControl* control) override;
    // The host hears edit brackets only for what it records: not for the
    // stereo button (it hears of the two parameters the button drives) nor
    // for settings and editor-only tags.
    void beginEdit(int32_t index) override;
    void endEdit(int32_t index) override;

    // Suspend and resume hooks (editor thread; engineReset asks for them).
    void refreshLatencyReadouts();
    void restMeters();

    // For tests and the host's screenshot: the page shown.
    bool showsMainPage() const { return currentPage != nullptr && currentPage == mainPage; }

private:
    // Every edition's parameter and editor-only tags lie below this (the
    // first edition's value entry is 66); the preset strip's lie above.
    static constexpr int32_t kTagCount = 67;

    void buildPage(VSTGUI::CViewContainer* page, PanelTable table, VSTGUI::CBitmap* background);
    void addControl(VSTGUI::CViewContainer* page, const PanelControl& row, VSTGUI::CBitmap* background);
    VSTGUI::CBitmap* bitmap(int32_t resource);
    float readoutValue(const PanelControl& row);
    void switchPage();
    void applyRecordedChanges();
    void applyParameter(int32_t tag);
    void updateMetersAndLamps();
    void checkHover();
    void countIdleHover();
    void showHoverValue(int32_t tag);
    void resetLamps();
    bool isPlainTag(int32_t tag) const;
    int32_t hoverModeOf(int32_t tag) const;
    bool isHoverIgnored(int32_t tag) const;
    int32_t meterScale();
    VSTGUI::CControl* controlOf(int32_t tag) const;
    VSTGUI::CParamDisplay* readoutOf(int32_t tag) const;

    CPresetSystemEffect& effect;
    EditorEngine& engine;
    const EditorEdition& edition;

    // Valid while open.
    VSTGUI::CViewContainer* mainPage = nullptr;
    VSTGUI::CViewContainer* settingsPage = nullptr;
    VSTGUI::CViewContainer* currentPage = nullptr;
    VSTGUI::CViewContainer* otherPage = nullptr;
    std::array<VSTGUI::CControl*, kTagCount> controls{};
    std::array<VSTGUI::CParamDisplay*, kTagCount> readouts{};
    std::array<CMovieMeter*, 2> meters{};
    std::array<CMovieLED*, 2> lamps{};
    std::array<COldVuMeter*, 2> needleMeters{};
    VSTGUI::CParamDisplay* latencyMsReadout = nullptr;
    VSTGUI::CParamDisplay* latencySamplesReadout = nullptr;
    CCounter* hoverReadout = nullptr;
    CMyTextEdit* entryField = nullptr;
    std::array<VSTGUI::CBitmap*, 24> bitmaps{};
    int32_t bitmapCount = 0;

    // Hover readout (editor thread).
    int32_t hoverDivider = 0;
    int32_t hoverIdleCount = 0;
    VSTGUI::CControl* lastHovered = nullptr;

    // Recorded by setParameter on any thread, carried out at the next idle.
    std::atomic<int32_t> pageSwitchesAsked{0};
    std::atomic<bool> meterScaleChanged{false};
    std::atomic<bool> lampResetAsked{false};
    std::atomic<int32_t> hoverTagAsked{-1};
    std::array<std::atomic<bool>, kTagCount> parametersChanged{};
    std::atomic<bool> latencyRefreshAsked{false};
    std::atomic<bool> meterRestAsked{false};
};

}  // namespace qel
