/*
 * Binds a VST editor to a toolkit frame shown in a window of its own. open records the parent, the
 * product builds frame, and completeOpen starts an EditorSession whose loop thread drives the
 * frame's idle work. Host calls raised while the window is open go into queuedCalls through
 * deferHostCall. They are sent on hostIdle, or from afterLoopTick on the loop thread once the host
 * has not idled for kHostIdleTimeout. getRect reports rect multiplied by the host's scale, or the
 * screen's when the host gave none.
 */
#include "toolkit/AEffGUIEditor.h"

#include <algorithm>
#include <cmath>

#include "host/AudioEffect.h"
#include "toolkit/window/DisplayScale.h"
#include "toolkit/window/EditorSession.h"

namespace VSTGUI {

namespace {

// The knob mode every editor of this library follows (each plug-in library
// carries its own copy of the toolkit, so this is per library).
std::atomic<int32_t> libraryKnobMode{kCircularMode};

// Steady clock in milliseconds; only differences between two readings are used.
int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Rounds, then clamps to the int16 range so a large scale cannot wrap; for example 20000 at scale
// 2.0 gives 32767.
int16_t scaledCoordinate(int16_t value, double scale)
{
    const double scaled = std::round(value * scale);
    return static_cast<int16_t>(std::clamp(scaled, -32768.0, 32767.0));
}

}  // namespace

AEffGUIEditor::AEffGUIEditor(qel::AudioEffect* owner) : AEffEditor(owner) {}

AEffGUIEditor::~AEffGUIEditor()
{
    // The window and its loop go first, since the loop may call the frame's idle work until the
    // session is gone.
    closeWindow();
    if (frame != nullptr) {
        frame->close();
        frame->forget();
        frame = nullptr;
    }
}

double AEffGUIEditor::getScaleFactor()
{
    // A scale from the host wins; otherwise the screen's, cached once it is positive.
    if (hostScale > 0.0f)
        return window::sanitizeScale(hostScale);
    // Asked once per editor: it opens a short connection to the display.
    if (screenScale <= 0.0)
        screenScale = window::displayScaleFactor();
    return screenScale;
}

bool AEffGUIEditor::getRect(qel::vst::ERect** rectangle)
{
    if (rectangle == nullptr)
        return false;
    // While open, the scale the window was built at, so the reported size matches the window.
    const double scale = isOpen() ? openScale : getScaleFactor();
    // ERect order is top, left, bottom, right; for example bottom 300 and right 400 at scale 1.5
    // become 450 and 600.
    scaledRect = qel::vst::ERect{scaledCoordinate(rect.top, scale), scaledCoordinate(rect.left, scale),
                                 scaledCoordinate(rect.bottom, scale), scaledCoordinate(rect.right, scale)};
    *rectangle = &scaledRect;
    return true;
}

bool AEffGUIEditor::open(void* parentWindow)
{
    AEffEditor::open(parentWindow);
    return true;
}

void AEffGUIEditor::close()
{
    closeWindow();
    if (frame != nullptr) {
        frame->close();
        frame->forget();
        frame = nullptr;
    }
    AEffEditor::close();
}

int AEffGUIEditor::windowWidth() const
{
    const int width = rect.right - rect.left;
    // The width comes from rect; only when rect gives none and a frame exists is the frame's width
    // used.
    return width > 0 || frame == nullptr ? width : static_cast<int>(frame->getWidth());
}

int AEffGUIEditor::windowHeight() const
{
    const int height = rect.bottom - rect.top;
    return height > 0 || frame == nullptr ? height : static_cast<int>(frame->getHeight());
}

bool AEffGUIEditor::openWindow()
{
    openScale = getScaleFactor();
    // The parent window handle is passed on as an integer window id.
    const auto parent = reinterpret_cast<unsigned long>(systemWindow);
    session = window::EditorSession::open(parent, windowWidth(), windowHeight(), openScale,
                                          frame->windowContent(), [this] { afterLoopTick(); });
    if (session == nullptr)
        return false;
    // From here the frame's idle work runs idle().
    frame->setIdleWork([this] { idle(); });
    // Deferring is switched on before the loop starts, so host calls raised from its first events
    // are queued. lastHostIdle is reset so the timeout counts from now.
    deferring = true;
    lastHostIdle = nowMs();
    if (!session->startLoop()) {
        // A session whose loop cannot start is taken down again.
        closeWindow();
        return false;
    }
    return true;
}

void AEffGUIEditor::closeWindow()
{
    // Switched off first, so deferHostCall answers false from here on.
    deferring = false;
    if (session == nullptr)
        return;
    session.reset();  // wakes and joins the loop, then destroys the window
    // The idle work is cleared only after the loop is joined, when nothing can still call it.
    if (frame != nullptr)
        frame->setIdleWork(nullptr);
}

bool AEffGUIEditor::completeOpen(bool opened)
{
    // openWindow runs only when the product opened, built a frame and a parent exists.
    if (opened && frame != nullptr && systemWindow != nullptr && openWindow()) {
        // At scale 1 the size from getRect already fits. Otherwise the host is asked to resize to
        // the scaled size, for example 400×300 at 1.5 becomes 600×450.
        if (openScale != 1.0)
            queuedCalls.add({qel::vst::audioMasterSizeWindow,
                             static_cast<int32_t>(std::lround(windowWidth() * openScale)),
                             static_cast<intptr_t>(std::lround(windowHeight() * openScale)), 0.0f});
        return true;
    }
    // Whatever the product built goes again; the host is told nothing opened.
    close();
    return false;
}

void AEffGUIEditor::prepareClose()
{
    closeWindow();
    // An edit the user began must not stay open in the host.
    sendQueuedCalls();
}

void AEffGUIEditor::idle()
{
    if (frame != nullptr)
        frame->idle();
}

void AEffGUIEditor::hostIdle()
{
    lastHostIdle = nowMs();
    if (session != nullptr)
        session->hostIdle();
    sendQueuedCalls();
}

void AEffGUIEditor::afterLoopTick()
{
    // Loop thread, outside the lock: only for a host that does not idle.
    if (nowMs() - lastHostIdle.load() > kHostIdleTimeout.count())
        sendQueuedCalls();
}

void AEffGUIEditor::sendQueuedCalls()
{
    // Without an effect there is no host to send to, so the queued calls are dropped.
    if (effect != nullptr)
        queuedCalls.send(effect->getHostCallback(), effect->getAeffect());
    else
        queuedCalls.clear();
}

bool AEffGUIEditor::onKeyDown(qel::vst::VstKeyCode& keyCode)
{
    bool used = false;
    if (session != nullptr && frame != nullptr)
        session->withLock([&](window::ContentWindow&) { used = frame->onKeyDown(keyCode) == 1; });
    return used;
}

bool AEffGUIEditor::onKeyUp(qel::vst::VstKeyCode& keyCode)
{
    bool used = false;
    if (session != nullptr && frame != nullptr)
        session->withLock([&](window::ContentWindow&) { used = frame->onKeyUp(keyCode) == 1; });
    return used;
}

void AEffGUIEditor::withEditorLock(const std::function<void()>& work)
{
    // With no session, or when withLock answers false, work runs directly so it still happens.
    if (session == nullptr || !session->withLock([&](window::ContentWindow&) { work(); }))
        work();
}

bool AEffGUIEditor::setKnobMode(int32_t mode)
{
    // Atomic and shared by every editor in the library; any value is stored.
    libraryKnobMode = mode;
    return true;
}

int32_t AEffGUIEditor::getKnobMode() const { return libraryKnobMode.load(); }

void AEffGUIEditor::beginEdit(int32_t index)
{
    if (effect != nullptr)
        effect->beginEdit(index);
}

void AEffGUIEditor::endEdit(int32_t index)
{
    if (effect != nullptr)
        effect->endEdit(index);
}

bool AEffGUIEditor::deferHostCall(int32_t opcode, int32_t index, intptr_t value, float opt)
{
    // Answers false when not deferring, leaving the caller to make the host call itself.
    if (!deferring)
        return false;
    queuedCalls.add({opcode, index, value, opt});
    return true;
}

bool AEffGUIEditor::setScaleFactor(float scale)
{
    // Rejects zero, negative values, NaN (which fails > 0) and infinity.
    if (!(scale > 0.0f) || !std::isfinite(scale))
        return false;
    const double previous = getScaleFactor();
    hostScale = scale;
    // Effective scales are compared before and after, so a host scale equal to the one already in
    // use rebuilds nothing.
    const double next = getScaleFactor();
    // An open window is made again at the new scale, in the same parent.
    if (session != nullptr && next != previous && frame != nullptr) {
        closeWindow();
        // If reopening fails, the window stays closed and no resize is queued.
        if (openWindow())
            queuedCalls.add({qel::vst::audioMasterSizeWindow,
                             static_cast<int32_t>(std::lround(windowWidth() * openScale)),
                             static_cast<intptr_t>(std::lround(windowHeight() * openScale)), 0.0f});
    }
    return true;
}

}  // namespace VSTGUI
