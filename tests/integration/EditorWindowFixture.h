// A host's view of a product's editor: the built plug-in loaded with dlopen,
// its editor opened in a parent window of the test's own on a private X
// server, driven with synthesised X input, and what the host hears recorded
// from its callback. Shared by the editor tests of every product; each test
// program links the embedded images of the one product it checks.
// gtest first: Xlib's macros (None, Bool, Status) break its headers.
#pragma once

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cairo.h>
#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "host/VstAbi.h"
#include "tests/toolkit/HostWindow.h"
#include "tests/toolkit/XvfbDisplay.h"
#include "toolkit/EmbeddedImages.h"

namespace qel::integration {

// What the host heard: edit brackets and automation.
struct HostCall {
    int32_t opcode;
    int32_t index;
};

inline std::mutex callsLock;
inline std::vector<HostCall> calls;

inline intptr_t recordingHost(vst::AEffect*, int32_t opcode, int32_t index, intptr_t, void*, float)
{
    if (opcode == vst::audioMasterBeginEdit || opcode == vst::audioMasterAutomate ||
        opcode == vst::audioMasterEndEdit) {
        std::lock_guard<std::mutex> guard(callsLock);
        calls.push_back({opcode, index});
    }
    return opcode == vst::audioMasterVersion ? vst::kVstVersion : 0;
}

inline std::vector<HostCall> takeCalls()
{
    std::lock_guard<std::mutex> guard(callsLock);
    std::vector<HostCall> taken;
    taken.swap(calls);
    return taken;
}

inline std::vector<int32_t> indicesOf(const std::vector<HostCall>& seen, int32_t opcode)
{
    std::vector<int32_t> indices;
    for (const HostCall& call : seen)
        if (call.opcode == opcode)
            indices.push_back(call.index);
    return indices;
}

inline void press(Display* display, unsigned int button, bool down)
{
    XTestFakeButtonEvent(display, button, down ? True : False, 0);
    XSync(display, False);
}

inline void click(Display* display, int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, 0);
    press(display, 1, true);
    press(display, 1, false);
}

inline void tap(Display* display, KeySym symbol)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), True, 0);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), False, 0);
    XSync(display, False);
}

inline void moveTo(Display* display, int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, 0);
    XSync(display, False);
}

// Two presses in a row at one place are a double click: gestures that must
// count as single presses wait this long first.
inline void waitOutDoubleClick() { std::this_thread::sleep_for(std::chrono::milliseconds(600)); }

// Opens the value-entry field with a double click where the mouse is, waits
// until the editor holds the keyboard, and clears the selected text.
inline bool openValueEntry(Display* display, Window editorWindow)
{
    for (int i = 0; i < 2; ++i) {
        press(display, 1, true);
        press(display, 1, false);
    }
    const bool focused = test::waitFor([&] {
        Window holder = 0;
        int revertTo = 0;
        XGetInputFocus(display, &holder, &revertTo);
        return holder == editorWindow;
    });
    for (int i = 0; i < 8; ++i)
        tap(display, XK_BackSpace);
    return focused;
}

using test::windowPixel;

// A checksum of the window's pixels in a box, to see whether it changed.
inline unsigned long long boxSum(Display* display, Window window, int x, int y, int width, int height)
{
    XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0;
    unsigned long long sum = 0;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            sum = sum * 1099511628211ull + (XGetPixel(image, column, row) & 0xffffff);
    XDestroyImage(image);
    return sum;
}

// The checksum of the box once the editor has drawn it and stopped: a
// picture (not the one flat colour of an unpainted window) that reads the
// same over several of the loop's 50 ms periods. Waits for that as long as a
// loaded machine or a sanitizer build may need; 0 if it never settles.
inline unsigned long long settledBoxSum(Display* display, Window window, int x, int y, int width, int height)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    unsigned long long previous = 0;
    int sameReads = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        unsigned long long sum = 0;
        bool flat = true;
        if (image != nullptr) {
            const unsigned long first = XGetPixel(image, 0, 0) & 0xffffff;
            for (int row = 0; row < height; ++row)
                for (int column = 0; column < width; ++column) {
                    const unsigned long pixel = XGetPixel(image, column, row) & 0xffffff;
                    flat = flat && pixel == first;
                    sum = sum * 1099511628211ull + pixel;
                }
            XDestroyImage(image);
        }
        sameReads = !flat && image != nullptr && sum == previous ? sameReads + 1 : 0;
        previous = sum;
        if (sameReads >= 3)
            return sum;
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    return 0;
}

// The colour of one pixel once the box around it has settled.
inline unsigned long settledPixelOf(Display* display, Window window, int x, int y)
{
    settledBoxSum(display, window, x - 8, y - 8, 16, 16);
    return windowPixel(display, window, x, y);
}

// Polls the host's idle until it hears an edit end: the editor has taken
// the whole gesture, release included.
inline bool waitForEditEnd(vst::AEffect* effect)
{
    return test::waitFor([&] {
        effect->dispatcher(effect, vst::effEditIdle, 0, 0, nullptr, 0.0f);
        return !indicesOf(takeCalls(), vst::audioMasterEndEdit).empty();
    });
}

// Loud sine blocks through the plug-in, as a host's audio thread would.
inline void processLoud(vst::AEffect* effect, int blocks, float amplitude = 0.9f)
{
    constexpr int kFrames = 512;
    std::vector<float> left(kFrames), right(kFrames), outLeft(kFrames), outRight(kFrames);
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    for (int block = 0; block < blocks; ++block) {
        for (int i = 0; i < kFrames; ++i)
            left[static_cast<std::size_t>(i)] = right[static_cast<std::size_t>(i)] =
                amplitude * std::sin(0.0571f * static_cast<float>(block * kFrames + i));
        effect->processReplacing(effect, inputs, outputs, kFrames);
    }
}

// One of the library's own bitmaps at 1x, decoded from the PNG it embeds.
struct PngReader {
    const unsigned char* bytes;
    std::size_t size;
    std::size_t offset = 0;
};

inline cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length)
{
    auto* reader = static_cast<PngReader*>(closure);
    if (reader->offset + length > reader->size)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

inline Surface embeddedBitmap(int resourceNumber)
{
    std::size_t count = 0;
    const VSTGUI::EmbeddedImage* images = VSTGUI::embeddedImages(count);
    for (std::size_t i = 0; i < count; ++i)
        if (images[i].resourceNumber == resourceNumber && images[i].scale == 1) {
            PngReader reader{images[i].pngBytes, images[i].pngSize};
            return Surface(cairo_image_surface_create_from_png_stream(readPng, &reader),
                           cairo_surface_destroy);
        }
    return Surface(nullptr, cairo_surface_destroy);
}

// How many of the fully opaque pixels of a bitmap's frame differ on the
// window where the frame should show; -1 when the window cannot be read.
// `opaque` gets the number compared.
inline int differingPixels(Display* display, Window window, cairo_surface_t* bitmap, int sourceX, int sourceY,
                           int left, int top, int width, int height, int& opaque)
{
    const bool hasAlpha = cairo_image_surface_get_format(bitmap) == CAIRO_FORMAT_ARGB32;
    const unsigned char* data = cairo_image_surface_get_data(bitmap);
    const int stride = cairo_image_surface_get_stride(bitmap);
    XImage* image = XGetImage(display, window, left, top, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return -1;
    int differing = 0;
    opaque = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t argb = 0;
            std::memcpy(&argb, data + (sourceY + y) * stride + (sourceX + x) * 4, 4);
            if (hasAlpha && (argb >> 24) != 0xff)
                continue;
            ++opaque;
            if ((XGetPixel(image, x, y) & 0xffffff) != (argb & 0xffffff))
                ++differing;
        }
    XDestroyImage(image);
    return differing;
}

using EntryPoint = vst::AEffect* (*)(vst::HostCallback);

// One plug-in library loaded and one instance's editor open at 1x in a
// parent window of the given size.
class EditorWindowFixture : public ::testing::Test {
protected:
    EditorWindowFixture(const char* libraryPath, int parentWidth, int parentHeight)
        : path(libraryPath), width(parentWidth), height(parentHeight)
    {
    }

    void SetUp() override
    {
        QEL_REQUIRE_DISPLAY();
        setenv("QEL_UI_SCALE", "1", 1);
        library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        effect = newInstance();
        ASSERT_NE(effect, nullptr);
        host = std::make_unique<test::HostWindow>(width, height);
        ASSERT_TRUE(host->valid());
        ASSERT_EQ(dispatch(vst::effEditOpen, host->parentHandle()), 1);
        const std::vector<Window> children = host->children();
        ASSERT_EQ(children.size(), 1u);
        editorWindow = children[0];
        display = host->connection();
        ASSERT_TRUE(test::waitFor([&] { return test::isViewable(display, editorWindow); }));
        takeCalls();
    }
    void TearDown() override
    {
        if (effect != nullptr) {
            dispatch(vst::effEditClose);
            dispatch(vst::effClose);
        }
        host.reset();
        if (library != nullptr)
            dlclose(library);
        EXPECT_EQ(test::HostWindow::errorsSeen(), 0);
    }

    // Another instance of the loaded library, opened as a host does.
    vst::AEffect* newInstance()
    {
        auto entry = reinterpret_cast<EntryPoint>(dlsym(library, "VSTPluginMain"));
        if (entry == nullptr)
            return nullptr;
        vst::AEffect* instance = entry(recordingHost);
        if (instance != nullptr)
            instance->dispatcher(instance, vst::effOpen, 0, 0, nullptr, 0.0f);
        return instance;
    }
    intptr_t dispatch(int32_t opcode, void* ptr = nullptr, intptr_t value = 0, float option = 0.0f)
    {
        return effect->dispatcher(effect, opcode, 0, value, ptr, option);
    }
    float parameter(int32_t index) { return effect->getParameter(effect, index); }
    // Host calls the editor queued reach the host at its idle.
    std::vector<HostCall> callsAfterIdle()
    {
        dispatch(vst::effEditIdle);
        return takeCalls();
    }
    // Close and open the editor again in the same parent.
    void reopen()
    {
        dispatch(vst::effEditClose);
        ASSERT_EQ(dispatch(vst::effEditOpen, host->parentHandle()), 1);
        ASSERT_EQ(host->children().size(), 1u);
        editorWindow = host->children()[0];
        ASSERT_TRUE(test::waitFor([&] { return test::isViewable(display, editorWindow); }));
    }

    const char* path;
    int width, height;
    void* library = nullptr;
    vst::AEffect* effect = nullptr;
    std::unique_ptr<test::HostWindow> host;
    Display* display = nullptr;
    Window editorWindow = 0;
};

}  // namespace qel::integration
