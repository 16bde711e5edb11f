// The preset strip's file buttons in the real Ambermill2 editor: the built
// plug-in loaded with dlopen, two instances in one process with their
// editors open side by side on a private X server, a stand-in dialog
// program on PATH answering the path, and what each window shows read back
// from the server.
// gtest first: Xlib's macros (None, Bool, Status) break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/VstAbi.h"
#include "tests/toolkit/HostWindow.h"
#include "tests/toolkit/StandInPrograms.h"
#include "tests/toolkit/XvfbDisplay.h"

namespace qel::integration {
namespace {

namespace fs = std::filesystem;

intptr_t quietHost(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == vst::audioMasterVersion ? vst::kVstVersion : 0;
}

constexpr int32_t kParameterCount = 42;
constexpr int32_t kDrive = 4;
constexpr int32_t kMeterSource = 21;
constexpr std::size_t kPresetFileSize = 197;

// The strip along the bottom, 444..458: the save-preset and load-preset
// buttons, and the name field's inside.
constexpr int kSavePresetX = 97;
constexpr int kLoadPresetX = 156;
constexpr int kStripY = 451;
struct Box {
    int left, top, width, height;
};
constexpr Box kNameField{177, 445, 113, 12};
constexpr Box kDriveKnob{160, 190, 36, 36};
constexpr Box kOutputKnob{345, 324, 50, 50};

// An order-sensitive checksum of a box of a window's pixels.
unsigned long long boxSum(Display* display, Window window, const Box& box)
{
    XImage* image = XGetImage(display, window, box.left, box.top, static_cast<unsigned>(box.width),
                              static_cast<unsigned>(box.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0;
    unsigned long long sum = 0;
    for (int row = 0; row < box.height; ++row)
        for (int column = 0; column < box.width; ++column)
            sum = sum * 1099511628211ull + (XGetPixel(image, column, row) & 0xffffff);
    XDestroyImage(image);
    return sum;
}

// One plug-in instance with its editor open in a host window of its own at
// `originX` on the screen.
struct Instance {
    vst::AEffect* effect = nullptr;
    std::unique_ptr<test::HostWindow> host;
    Window editor = 0;
    int originX = 0;

    intptr_t dispatch(int32_t opcode, intptr_t value = 0, void* ptr = nullptr) const
    {
        return effect->dispatcher(effect, opcode, 0, value, ptr, 0.0f);
    }
    float parameter(int32_t index) const { return effect->getParameter(effect, index); }
    std::string programName() const
    {
        char name[64] = {};
        dispatch(vst::effGetProgramName, 0, name);
        return name;
    }
    unsigned long long shown(const Box& box) const { return boxSum(host->connection(), editor, box); }
};

class AmbermillPresetFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        QEL_REQUIRE_DISPLAY();
        setenv("QEL_UI_SCALE", "1", 1);
        // The instances keep their folders and stored presets here, never
        // in the user's own configuration.
        std::string pattern = (fs::temp_directory_path() / "qel-preset-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        if (const char* saved = std::getenv("XDG_CONFIG_HOME"))
            savedConfigHome = saved;
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        if (const char* saved = std::getenv("PATH"))
            savedPath = saved;
        setenv("PATH", (programs.folder() + ":" + savedPath).c_str(), 1);
        library = dlopen(QEL_AMBERMILL2_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
    }
    void TearDown() override
    {
        stopAudio();
        for (Instance& instance : instances) {
            instance.dispatch(vst::effEditClose);
            instance.dispatch(vst::effClose);
            instance.host.reset();
        }
        instances.clear();
        if (library != nullptr)
            dlclose(library);
        setenv("PATH", savedPath.c_str(), 1);
        if (savedConfigHome.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", savedConfigHome.c_str(), 1);
        std::error_code ignored;
        if (!folder.empty())
            fs::remove_all(folder, ignored);
        EXPECT_EQ(test::HostWindow::errorsSeen(), 0);
    }

    // A new instance, resumed; `prepare` runs before its editor opens, so
    // the window's first picture already shows what it set.
    Instance& addInstance(int originX, const std::function<void(Instance&)>& prepare = nullptr)
    {
        auto entry = reinterpret_cast<vst::AEffect* (*)(vst::HostCallback)>(dlsym(library, "VSTPluginMain"));
        Instance& instance = instances.emplace_back();
        instance.originX = originX;
        instance.effect = entry != nullptr ? entry(quietHost) : nullptr;
        if (instance.effect == nullptr) {
            ADD_FAILURE() << "no instance";
            return instance;
        }
        instance.dispatch(vst::effOpen);
        instance.dispatch(vst::effMainsChanged, 1);
        if (prepare)
            prepare(instance);
        instance.host = std::make_unique<test::HostWindow>(450, 460);
        XMoveWindow(instance.host->connection(), instance.host->id(), originX, 0);
        XSync(instance.host->connection(), False);
        EXPECT_EQ(instance.dispatch(vst::effEditOpen, 0, instance.host->parentHandle()), 1);
        const std::vector<Window> children = instance.host->children();
        EXPECT_EQ(children.size(), 1u);
        if (!children.empty()) {
            instance.editor = children[0];
            EXPECT_TRUE(test::waitFor(
                [&] { return test::isViewable(instance.host->connection(), instance.editor); }));
        }
        return instance;
    }

    // The stand-in dialog answers `path` to whatever it is asked.
    void answerWith(const fs::path& path) { programs.add("zenity", "echo '" + path.string() + "'"); }

    void click(const Instance& instance, int x, int y)
    {
        Display* display = instance.host->connection();
        XTestFakeMotionEvent(display, -1, instance.originX + x, y, 0);
        XTestFakeButtonEvent(display, 1, True, 0);
        XTestFakeButtonEvent(display, 1, False, 0);
        XSync(display, False);
    }

    // Loud music through an instance on a thread of its own, as a host's
    // audio thread plays it: the meters move at every idle.
    void playMusic(const Instance& instance)
    {
        vst::AEffect* effect = instance.effect;
        audio = std::thread([this, effect] {
            constexpr int kFrames = 256;
            std::vector<float> left(kFrames), right(kFrames), outLeft(kFrames), outRight(kFrames);
            float* inputs[2] = {left.data(), right.data()};
            float* outputs[2] = {outLeft.data(), outRight.data()};
            for (long block = 0; playing.load(); ++block) {
                for (int i = 0; i < kFrames; ++i) {
                    // A swelling tone, so the meters never settle.
                    const float swell = 0.5f + 0.45f * std::sin(0.002f * static_cast<float>(block));
                    left[static_cast<std::size_t>(i)] = right[static_cast<std::size_t>(i)] =
                        swell * std::sin(0.0571f * static_cast<float>(block * kFrames + i));
                }
                effect->processReplacing(effect, inputs, outputs, kFrames);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    void stopAudio()
    {
        playing = false;
        if (audio.joinable())
            audio.join();
    }

    test::StandInPrograms programs;
    fs::path folder;
    std::string savedPath;
    std::string savedConfigHome;
    void* library = nullptr;
    std::vector<Instance> instances;
    std::thread audio;
    std::atomic<bool> playing{true};
};

TEST_F(AmbermillPresetFiles, SavedPresetLoadsIntoAnotherInstanceAndItsEditorShowsIt)
{
    instances.reserve(2);
    const char* savedName = "Saved Through Dialog";
    Instance& saver = addInstance(0, [&](Instance& instance) {
        instance.effect->setParameter(instance.effect, kDrive, 0.9f);
        instance.effect->setParameter(instance.effect, 14, 0.1f);  // Output
        instance.dispatch(vst::effSetProgramName, 0, const_cast<char*>(savedName));
    });
    Instance& loader = addInstance(600, [](Instance& instance) {
        instance.effect->setParameter(instance.effect, kMeterSource, 1.0f);  // the output
    });
    // Both begin from the same factory preset but show it differently.
    ASSERT_NE(loader.programName(), savedName);
    ASSERT_TRUE(test::waitFor([&] { return loader.shown(kDriveKnob) != saver.shown(kDriveKnob); }));

    // The save button: the dialog's answer gets the preset type's extension.
    const fs::path saved = folder / "Saved.qel";
    answerWith(folder / "Saved");
    click(saver, kSavePresetX, kStripY);
    ASSERT_TRUE(test::waitFor([&] {
        std::error_code missing;
        return fs::file_size(saved, missing) == kPresetFileSize;
    }));
    std::ifstream file(saved, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file),
                                           std::istreambuf_iterator<char>()};
    ASSERT_EQ(bytes.size(), kPresetFileSize);
    int32_t id = 0;
    std::memcpy(&id, bytes.data(), 4);
    EXPECT_EQ(id, ('Q' << 24) | ('l' << 16) | ('A' << 8) | '2');  // the writer's own byte order
    EXPECT_EQ(bytes[4], '!');
    std::array<char, 25> name{};
    std::memcpy(name.data(), bytes.data() + 5, 24);
    EXPECT_STREQ(name.data(), savedName);
    for (int32_t index = 0; index < kParameterCount; ++index) {
        float value = 0.0f;
        std::memcpy(&value, bytes.data() + 29 + 4 * index, 4);
        EXPECT_EQ(value, saver.parameter(index)) << index;
    }

    // The load button of the other instance, while music plays through it.
    playMusic(loader);
    answerWith(saved);
    click(loader, kLoadPresetX, kStripY);
    ASSERT_TRUE(test::waitFor([&] { return loader.programName() == savedName; })) << loader.programName();
    for (int32_t index = 0; index < kParameterCount; ++index) {
        const float loaded = loader.parameter(index);
        const float original = saver.parameter(index);
        EXPECT_EQ(std::memcmp(&loaded, &original, sizeof loaded), 0) << index << ": " << loaded;
    }
    // Its window shows the loaded preset as the saver's window, opened on
    // it, does: the name in the field and the knobs where they stand.
    const std::pair<const char*, Box> boxes[] = {
        {"name field", kNameField}, {"drive knob", kDriveKnob}, {"output knob", kOutputKnob}};
    for (const auto& [what, box] : boxes)
        EXPECT_TRUE(test::waitFor([&] { return loader.shown(box) == saver.shown(box); })) << what;
}

}  // namespace
}  // namespace qel::integration
