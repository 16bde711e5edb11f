// The demo's renders and pictures, made by the same script the demo runs,
// from the built plug-ins into a scratch folder.
#include <cairo.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "integration/CommandRunner.h"

namespace qel::integration {
namespace {

namespace fs = std::filesystem;

// The files each render writes, by the names the demo gives them.
const std::vector<std::string>& renderStems()
{
    static const std::vector<std::string> stems = {
        "ambermill2-default",           "ambermill2-mastering-first-aid",    "ambermill2-mix-finalize-2",
        "ambermill2-multibandlimiter-fast", "ambermill2-mix-heavydriven-tape", "ambermill-mastering-first-aid",
        "pebblemill-bass-line-track",
    };
    return stems;
}

struct Rgb {
    int red, green, blue;
};

// The share of a horizontal band of the picture (fractions of its height)
// whose pixels pass `isTrace`: grid, labels and background are grey, the
// traces are coloured, so an empty panel scores nothing.
template <typename Predicate>
double traceShare(cairo_surface_t* picture, double topFraction, double bottomFraction, Predicate isTrace)
{
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const int top = static_cast<int>(topFraction * height);
    const int bottom = static_cast<int>(bottomFraction * height);
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t value;
            std::memcpy(&value, data + y * stride + x * 4, 4);
            const Rgb pixel{static_cast<int>((value >> 16) & 0xff), static_cast<int>((value >> 8) & 0xff),
                            static_cast<int>(value & 0xff)};
            count += isTrace(pixel) ? 1 : 0;
        }
    }
    return static_cast<double>(count) / (static_cast<double>(bottom - top) * width);
}

bool bluish(Rgb pixel)
{
    return pixel.blue > pixel.red + 40;
}
bool amber(Rgb pixel)
{
    return pixel.red > pixel.blue + 80 && pixel.green > pixel.blue + 40;
}
bool red(Rgb pixel)
{
    return pixel.red > pixel.green + 80 && pixel.red > pixel.blue + 80;
}

class DemoRendersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/qel-demo-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        scratch = made;
        // The demo reads the plug-ins from one folder, as installed.
        fs::create_directories(scratch / "plugins");
        for (const char* library : {QEL_AMBERMILL2_LIBRARY, QEL_AMBERMILL_LIBRARY, QEL_PEBBLEMILL_LIBRARY})
            fs::create_symlink(library, scratch / "plugins" / fs::path(library).filename());
        // The editor screenshots go to an X server the script starts itself,
        // never to the display of whoever runs the tests.
        unsetenv("DISPLAY");
        run = new CommandResult(runCommand({"/bin/bash", QEL_DEMO_RENDERS_SCRIPT, QEL_BUILD_DIR,
                                            (scratch / "plugins").string(), (scratch / "output").string()}));
    }

    static void TearDownTestSuite()
    {
        delete run;
        run = nullptr;
        std::error_code ignored;
        if (!scratch.empty())
            fs::remove_all(scratch, ignored);
    }

    static inline fs::path scratch;
    static inline CommandResult* run = nullptr;
};

// One test, as the renders are the slow part.
TEST_F(DemoRendersTest, EveryRenderWritesItsAudioAndAPictureOfBothWaveformsAndTheGainNamedInTheSummary)
{
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->exitStatus, 0) << run->out << run->err;
    // 10 s of stereo 32-bit float at 44100 Hz.
    const std::uintmax_t audioBytes = 10u * 44100u * 2u * 4u;
    for (const std::string& stem : renderStems()) {
        SCOPED_TRACE(stem);
        const fs::path audio = scratch / "output" / (stem + ".wav");
        ASSERT_TRUE(fs::is_regular_file(audio));
        EXPECT_GE(fs::file_size(audio), audioBytes);
        EXPECT_NE(run->out.find(stem + ".wav, " + stem + ".png"), std::string::npos) << run->out;

        const fs::path path = scratch / "output" / (stem + ".png");
        ASSERT_TRUE(fs::is_regular_file(path));
        // Anti-aliased text and envelopes do not compress to a few bytes.
        EXPECT_GT(fs::file_size(path), 50'000u);
        cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
        ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_image_surface_get_width(picture), 1600);
        EXPECT_EQ(cairo_image_surface_get_height(picture), 1000);
        // The bands of the input waveform, the output waveform and the gain
        // each carry their trace, in its own colour and nowhere
        // else: not only grid and labels, and not one file drawn twice.
        EXPECT_GT(traceShare(picture, 0.12, 0.37, bluish), 0.15) << "input";
        EXPECT_EQ(traceShare(picture, 0.12, 0.37, amber), 0.0) << "input";
        EXPECT_GT(traceShare(picture, 0.43, 0.69, amber), 0.15) << "output";
        EXPECT_EQ(traceShare(picture, 0.43, 0.69, bluish), 0.0) << "output";
        EXPECT_GT(traceShare(picture, 0.74, 0.87, red), 0.005) << "gain";
        cairo_surface_destroy(picture);
    }
}

// The editors' pictures: each product's window, taken while it played the
// mix, named in the summary.
TEST_F(DemoRendersTest, EachFinishedEditorIsPicturedWhilePlayingTheMix)
{
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->exitStatus, 0) << run->out << run->err;
    const struct {
        const char* file;
        int width, height;
    } editors[] = {{"ambermill2-editor.png", 450, 460}, {"ambermill-editor.png", 450, 459}, {"pebblemill-editor.png", 450, 376}};
    for (const auto& editor : editors) {
        SCOPED_TRACE(editor.file);
        EXPECT_NE(run->out.find(std::string("editor at 3 s: ") + editor.file), std::string::npos) << run->out;
        const fs::path path = scratch / "output" / editor.file;
        ASSERT_TRUE(fs::is_regular_file(path));
        EXPECT_GT(fs::file_size(path), 50'000u);
        cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
        ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_image_surface_get_width(picture), editor.width);
        EXPECT_EQ(cairo_image_surface_get_height(picture), editor.height);
        // A drawn panel, not an empty or unpainted window: the artwork's
        // shading gives thousands of colours.
        const int stride = cairo_image_surface_get_stride(picture);
        const unsigned char* data = cairo_image_surface_get_data(picture);
        std::set<uint32_t> colours;
        for (int y = 0; y < cairo_image_surface_get_height(picture); ++y)
            for (int x = 0; x < cairo_image_surface_get_width(picture); ++x) {
                uint32_t value;
                std::memcpy(&value, data + y * stride + x * 4, 4);
                colours.insert(value & 0xffffff);
            }
        EXPECT_GT(colours.size(), 2000u);
        cairo_surface_destroy(picture);
    }
}

}  // namespace
}  // namespace qel::integration
