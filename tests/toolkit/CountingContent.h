// A window content for the window-layer tests: it paints a plain colour,
// invalidates itself on every idle when asked to (like a moving meter), and
// counts what the window did to it. Counters are atomics: the test thread
// reads them while the editor's threads write them.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "toolkit/window/WindowContent.h"

namespace qel::test {

class CountingContent : public VSTGUI::window::WindowContent {
public:
    static constexpr double kWidth = 200.0;
    static constexpr double kHeight = 100.0;

    std::atomic<bool> animate{false};
    std::atomic<int> idles{0};
    std::atomic<int> pendingDraws{0};
    std::atomic<int> mouseDowns{0};
    std::atomic<int> mouseUps{0};
    std::atomic<int> doubleClicks{0};
    std::atomic<int> keyDowns{0};
    std::atomic<int> lastCharacter{0};
    std::atomic<double> lastX{-1.0};
    std::atomic<double> lastY{-1.0};
    std::atomic<bool> attached{false};
    // The right and bottom edges of the largest area drawn whole.
    std::atomic<double> drawnRight{0.0};
    std::atomic<double> drawnBottom{0.0};

    void attach(VSTGUI::window::ContentWindow* newWindow) override
    {
        window = newWindow;
        attached = newWindow != nullptr;
    }
    std::vector<VSTGUI::window::ContentRect> drawPending(cairo_surface_t* image, double scale) override;
    void drawArea(cairo_surface_t* image, double scale, const VSTGUI::window::ContentRect& area) override;
    void mouseDown(const VSTGUI::window::PointerState& pointer) override
    {
        ++mouseDowns;
        if (pointer.doubleClick)
            ++doubleClicks;
        lastX = pointer.x;
        lastY = pointer.y;
    }
    void mouseUp(const VSTGUI::window::PointerState&) override { ++mouseUps; }
    void mouseMoved(const VSTGUI::window::PointerState&) override {}
    void mouseExited(const VSTGUI::window::PointerState&) override {}
    void wheel(const VSTGUI::window::PointerState&, float) override {}
    bool keyDown(qel::vst::VstKeyCode& keyCode) override
    {
        ++keyDowns;
        lastCharacter = keyCode.character;
        return true;
    }
    bool keyUp(qel::vst::VstKeyCode&) override { return false; }
    void idle() override;

private:
    VSTGUI::window::ContentWindow* window = nullptr;
    bool pending = false;
};

}  // namespace qel::test
