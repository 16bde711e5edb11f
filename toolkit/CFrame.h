// The root of an editor's views: the container the window shows. It keeps
// the focus view, the view the mouse went down on, the current mouse
// position and the knob mode of its editor, and draws only what changed:
// the areas of dirty views and of explicit invalidations.
//
// The window layer reaches it through windowContent(); every call from
// there, and every call of the editor, comes on the editor thread (the
// thread holding the editor's lock).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "toolkit/CViewContainer.h"
#include "toolkit/window/WindowContent.h"

namespace VSTGUI {

class VSTGUIEditorInterface;

class CFrame : public CViewContainer {
public:
    CFrame(const CRect& size, void* systemWindow, VSTGUIEditorInterface* editor);

    VSTGUIEditorInterface* getEditor() const { return editor; }
    void* getSystemWindow() const { return systemWindow; }
    int32_t getKnobMode() const;
    void beginEdit(int32_t tag);
    void endEdit(int32_t tag);

    // The view keys go to first; the old one loses the focus, the new one
    // takes it. Null clears the focus.
    void setFocusView(CView* view);
    CView* getFocusView() const { return focusView; }
    // The mouse position in frame coordinates as of the last mouse event;
    // far outside every view after the mouse left the window.
    void getCurrentMouseLocation(CPoint& where) const { where = mousePosition; }
    CView* getViewUnderMouse() const { return getViewAt(mousePosition, true); }

    // Marks an area (frame coordinates) to be drawn again.
    void invalidRect(const CRect& rect);
    // Finds the views that became dirty and has their areas drawn. Called
    // by the editor's idle.
    void idle();
    // Draws what became dirty or invalid since the last call and answers the
    // areas drawn (frame coordinates).
    std::vector<CRect> drawPending(cairo_surface_t* image, double scale);
    // Draws all views inside `area`.
    void drawArea(cairo_surface_t* image, double scale, const CRect& area);

    // Keys go to the focus view, then to the view under the mouse; answers
    // whether one of them used it.
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;
    // Mouse events in frame coordinates; a mouse-down elsewhere than on the
    // focus view ends the focus first.
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;

    // What the window layer drives; `idleWork` is the editor's periodic
    // work (its idle), run from the window's idle.
    window::WindowContent& windowContent();
    void setIdleWork(std::function<void()> work) { idleWork = std::move(work); }
    window::ContentWindow* getWindow() const { return window; }
    // Keyboard focus for text fields, through the window (false without one).
    bool takeKeyboardFocus();
    void returnKeyboardFocus();
    // Asks the window for a new size in frame units.
    bool setSize(CCoord width, CCoord height);
    // Drops every view (releasing them) and the window; the frame itself is
    // then released by its owner.
    void close();

    // Work that waits for something outside the frame (a file dialog's
    // answer) and checks at every idle. A task leaves before it goes; when
    // the frame closes first it hears so and is dropped.
    class IdleTask {
    public:
        virtual ~IdleTask() = default;
        virtual void onIdle() = 0;
        virtual void onFrameClosed() = 0;
    };
    void addIdleTask(IdleTask* task);
    void removeIdleTask(IdleTask* task);

    // A view leaves the tree: the focus, the mouse tracking and the pending
    // work that point into it are dropped.
    void onViewRemoved(CView* view);
    bool isTypeOf(const char* name) const override;

protected:
    ~CFrame() override;

private:
    class Content;
    friend class Content;

    void collectDirty();
    void dropIdleTasks();
    void addPending(const CRect& rect);
    void drawInto(CDrawContext& context, const CRect& area);
    static bool contains(const CView* ancestor, const CView* view);

    VSTGUIEditorInterface* editor;
    void* systemWindow;
    std::unique_ptr<Content> content;
    window::ContentWindow* window = nullptr;
    std::function<void()> idleWork;
    CView* focusView = nullptr;
    CPoint mousePosition{-1.0e6, -1.0e6};
    std::vector<CRect> pendingAreas;
    std::vector<IdleTask*> idleTasks;
};

}  // namespace VSTGUI
