// Three plug-in libraries, each carrying its own copy of the toolkit, pugl
// and the editor loop, loaded into one process with their editors open at
// once, each in a parent window of the host's: every library binds its own
// symbols, so each editor draws, idles and closes on its own.
// gtest first: Xlib's macros (None, Bool, Status) break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <memory>
#include <vector>

#include "host/VstAbi.h"
#include "tests/toolkit/HostWindow.h"
#include "tests/toolkit/XvfbDisplay.h"

namespace qel::integration {
namespace {

intptr_t answerHost(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == vst::audioMasterVersion ? vst::kVstVersion : 0;
}

using test::windowPixel;

struct LoadedPlugin {
    void* library = nullptr;
    vst::AEffect* effect = nullptr;

    intptr_t dispatch(int32_t opcode, void* ptr = nullptr)
    {
        return effect->dispatcher(effect, opcode, 0, 0, ptr, 0.0f);
    }
};

TEST(SharedEditors, ThreeLibrariesEditorsOpenAtOnce)
{
    QEL_REQUIRE_DISPLAY();
    const char* paths[] = {QEL_TOOLKIT_EDITOR_MODULE_A, QEL_TOOLKIT_EDITOR_MODULE_B,
                           QEL_TOOLKIT_EDITOR_MODULE_C};
    std::vector<LoadedPlugin> plugins;
    std::vector<std::unique_ptr<test::HostWindow>> parents;
    for (const char* path : paths) {
        LoadedPlugin plugin;
        plugin.library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(plugin.library, nullptr) << dlerror();
        auto entry =
            reinterpret_cast<vst::AEffect* (*)(vst::HostCallback)>(dlsym(plugin.library, "VSTPluginMain"));
        ASSERT_NE(entry, nullptr);
        plugin.effect = entry(answerHost);
        ASSERT_NE(plugin.effect, nullptr);
        plugin.dispatch(vst::effOpen);
        plugins.push_back(plugin);
        parents.push_back(std::make_unique<test::HostWindow>(200, 120));
        // Side by side, so that each one's pixels can be read off the screen.
        Display* display = parents.back()->connection();
        XMoveWindow(display, parents.back()->id(), static_cast<int>(parents.size() - 1) * 220, 0);
        XSync(display, False);
    }
    for (std::size_t i = 0; i < plugins.size(); ++i)
        ASSERT_EQ(plugins[i].dispatch(vst::effEditOpen, parents[i]->parentHandle()), 1) << paths[i];

    // Each draws its red swatch in its own window, idled by its own loop.
    for (std::size_t i = 0; i < plugins.size(); ++i) {
        const std::vector<Window> children = parents[i]->children();
        ASSERT_EQ(children.size(), 1u) << paths[i];
        Display* display = parents[i]->connection();
        EXPECT_TRUE(test::waitFor([&] { return windowPixel(display, children[0], 30, 30) == 0xff0000; }))
            << paths[i];
    }
    // Closing one leaves the others drawing.
    plugins[1].dispatch(vst::effEditClose);
    EXPECT_TRUE(parents[1]->children().empty());
    for (std::size_t i : {0u, 2u})
        plugins[i].dispatch(vst::effEditIdle);
    EXPECT_EQ(parents[0]->children().size(), 1u);
    EXPECT_EQ(parents[2]->children().size(), 1u);

    for (LoadedPlugin& plugin : plugins) {
        plugin.dispatch(vst::effClose);
        dlclose(plugin.library);
    }
    for (const auto& parent : parents)
        EXPECT_TRUE(parent->children().empty());
    EXPECT_EQ(test::HostWindow::errorsSeen(), 0);
}

}  // namespace
}  // namespace qel::integration
