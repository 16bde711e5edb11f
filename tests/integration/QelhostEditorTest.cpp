// `qelhost editor` run as a program under the test's private X server: a
// screenshot of another maker's editor (when installed) and of our own test
// frame, and the refusals.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/integration/CommandRunner.h"
#include "tests/toolkit/XvfbDisplay.h"

namespace qel::integration {
namespace {

// Distinct colours in a PNG, 0 when it cannot be read.
size_t distinctColours(const std::string& path, int& width, int& height)
{
    // On a file that cannot be read as a PNG, cairo returns a surface in an error status rather
    // than null, so the status decides the outcome and that surface is still destroyed before
    // returning.
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    // Zeroed before the status check so that a caller reading an unreadable file gets 0 by 0 as
    // well as a count of 0.
    width = height = 0;
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return 0;
    }
    width = cairo_image_surface_get_width(image);
    height = cairo_image_surface_get_height(image);
    // Rows are reached through the stride, which can be wider than four bytes per pixel, never
    // through width times four.
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    // The set keeps each colour once; its size is the count returned.
    std::set<uint32_t> colours;
    for (int y = 0; y < height; ++y) {
        // Each pixel is one native-endian 32-bit word with alpha or padding in the top byte and
        // red, green and blue below.
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x)
            colours.insert(row[x] & 0xffffffu);
    }
    cairo_surface_destroy(image);
    return colours.size();
}

std::string screenshotPath(const char* name)
{
    // The process id keeps runs of this test binary apart; the screenshot "lsp" in process 1234
    // becomes qelhost-editor-lsp-1234.png under the test temp folder.
    return std::string(::testing::TempDir()) + "qelhost-editor-" + name + "-" + std::to_string(getpid()) +
           ".png";
}

TEST(QelhostEditor, ScreenshotOfAnotherMakersEditor)
{
    QEL_REQUIRE_DISPLAY();
    const std::string plugin = "/usr/lib/vst/lsp-plugins/compressor-stereo.so";
    // Without the other maker's plug-in the test is skipped, not failed.
    if (access(plugin.c_str(), R_OK) != 0)
        GTEST_SKIP() << "lsp-plugins-vst is not installed";
    const std::string png = screenshotPath("lsp");
    // --trace makes the host write its calls and any X errors to stdout, which the checks below
    // search.
    const CommandResult result = runCommand(
        {QEL_QELHOST_PROGRAM, "editor", plugin, "--screenshot", png, "--after", "2500", "--trace"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    int width = 0;
    int height = 0;
    // A real editor is far more than a plain background.
    EXPECT_GT(distinctColours(png, width, height), 100u);
    EXPECT_GT(width, 300);
    EXPECT_GT(height, 200);
    // It asked for its size, which the trace shows.
    EXPECT_NE(result.out.find("host call: audioMasterSizeWindow"), std::string::npos);
    // The X error report must be absent from the trace.
    EXPECT_EQ(result.out.find("X errors seen by the host"), std::string::npos);
    // A failed ASSERT above returns before this line, so the PNG then stays in the temp folder.
    std::remove(png.c_str());
}

// The red square and blue background of the test frame, at their places.
TEST(QelhostEditor, ScreenshotOfAToolkitFrame)
{
    QEL_REQUIRE_DISPLAY();
    const std::string png = screenshotPath("toolkit");
    const CommandResult result = runCommand({QEL_QELHOST_PROGRAM, "editor", QEL_TOOLKIT_EDITOR_MODULE,
                                             "--screenshot", png, "--after", "600", "--idle-hz", "0"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    // The test frame is 160 by 100 pixels.
    EXPECT_EQ(cairo_image_surface_get_width(image), 160);
    EXPECT_EQ(cairo_image_surface_get_height(image), 100);
    // Reads one pixel by row stride with the top byte masked off; callers keep x below 160 and y
    // below 100.
    auto pixel = [&](int x, int y) {
        const unsigned char* row =
            cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xffffffu;
    };
    // (30,30) lies inside the swatch; (5,95) and (155,5) are the bottom-left and top-right
    // corners, where only the background shows.
    EXPECT_EQ(pixel(30, 30), 0xff0000u) << "the swatch";
    EXPECT_EQ(pixel(5, 95), 0x0000ffu) << "the frame's background";
    EXPECT_EQ(pixel(155, 5), 0x0000ffu);
    cairo_surface_destroy(image);
    std::remove(png.c_str());
}

// Gives 0 for an unreadable PNG, which is also black; two unreadable screenshots would therefore
// compare equal and fail the inequality check below.
uint32_t pixelOfPng(const std::string& path, int x, int y)
{
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    uint32_t pixel = 0;
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        const unsigned char* row =
            cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
        pixel = reinterpret_cast<const uint32_t*>(row)[x] & 0xffffffu;
    }
    cairo_surface_destroy(image);
    return pixel;
}

// A click on the Ambermill2 logo before the screenshot shows the settings
// page: the drive knob's place looks different there.
TEST(QelhostEditor, ClickBeforeTheScreenshotShowsAnotherPage)
{
    QEL_REQUIRE_DISPLAY();
    // The fixed pixel coordinates below assume scale 1; setenv changes this process's environment,
    // so the value stays set for later tests in the same process.
    setenv("QEL_UI_SCALE", "1", 1);
    const std::string mainPng = screenshotPath("main");
    const std::string settingsPng = screenshotPath("settings");
    CommandResult result = runCommand(
        {QEL_QELHOST_PROGRAM, "editor", QEL_AMBERMILL2_LIBRARY, "--screenshot", mainPng, "--after", "800"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // The click is given as x,y, here 150,412; the refusals test below requires a screenshot to be
    // named with it.
    result = runCommand({QEL_QELHOST_PROGRAM, "editor", QEL_AMBERMILL2_LIBRARY, "--click", "150,412",
                         "--screenshot", settingsPng, "--after", "800"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // Only the one pixel at (178,208) is compared between the main page and the page after the
    // click.
    EXPECT_NE(pixelOfPng(mainPng, 178, 208), pixelOfPng(settingsPng, 178, 208));
    std::remove(mainPng.c_str());
    std::remove(settingsPng.c_str());
}

// The pixels of a box of a PNG, empty when it cannot be read.
std::vector<uint32_t> boxOfPng(const std::string& path, int left, int top, int width, int height)
{
    // Pixels are collected row by row, left to right, so two boxes of the same size compare
    // position by position.
    std::vector<uint32_t> pixels;
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        for (int y = top; y < top + height; ++y) {
            const unsigned char* row =
                cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
            for (int x = left; x < left + width; ++x)
                pixels.push_back(reinterpret_cast<const uint32_t*>(row)[x] & 0xffffffu);
        }
    }
    cairo_surface_destroy(image);
    return pixels;
}

// A preset and single parameters set before the window opens, as render
// takes them: the drive knob shows them.
TEST(QelhostEditor, PresetAndParametersChosenBeforeTheWindowOpens)
{
    QEL_REQUIRE_DISPLAY();
    setenv("QEL_UI_SCALE", "1", 1);
    // The box is 113 by 93 pixels from (122,162), giving 10509 pixels when the PNG reads.
    const auto driveKnob = [](const std::string& png) { return boxOfPng(png, 122, 162, 113, 93); };
    const std::string plainPng = screenshotPath("plain");
    CommandResult result = runCommand(
        {QEL_QELHOST_PROGRAM, "editor", QEL_AMBERMILL2_LIBRARY, "--screenshot", plainPng, "--after", "500"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::vector<uint32_t> plain = driveKnob(plainPng);
    // An unreadable plain screenshot would give an empty box, and empty compared with empty would
    // pass every "same" case.
    ASSERT_FALSE(plain.empty());
    // sameAsPlain says whether the knob box must equal the plain screenshot's; naming preset 0
    // leaves it unchanged, while another preset or drive set to 1 changes it.
    const struct {
        const char* name;
        std::vector<std::string> options;
        bool sameAsPlain;
    } cases[] = {
        {"preset 0 by name", {"--preset", "Default"}, true},
        {"another preset", {"--preset", "Mix First Aid 3"}, false},
        {"drive by index after the preset", {"--preset", "Default", "--set", "4=1"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reuses one path and removes the file at the end of the iteration.
        const std::string png = screenshotPath("setup");
        std::vector<std::string> command = {QEL_QELHOST_PROGRAM, "editor", QEL_AMBERMILL2_LIBRARY};
        command.insert(command.end(), c.options.begin(), c.options.end());
        command.insert(command.end(), {"--screenshot", png, "--after", "500"});
        result = runCommand(command);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_EQ(driveKnob(png) == plain, c.sameAsPlain);
        std::remove(png.c_str());
    }
    std::remove(plainPng.c_str());

    result =
        runCommand({QEL_QELHOST_PROGRAM, "editor", QEL_AMBERMILL2_LIBRARY, "--preset", "No Such Preset"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find("no preset named"), std::string::npos) << result.err;
    // A value of 2 for parameter 4 ends with exit 2, unlike the unknown preset's 1.
    result = runCommand({QEL_QELHOST_PROGRAM, "editor", QEL_AMBERMILL2_LIBRARY, "--set", "4=2"});
    EXPECT_EQ(result.exitStatus, 2) << result.err;
}

TEST(QelhostEditor, RefusesPluginsWithoutEditorsAndMissingDisplays)
{
    QEL_REQUIRE_DISPLAY();
    // The delay module has no editor, which ends with exit 1 and a message naming it.
    CommandResult result = runCommand({QEL_QELHOST_PROGRAM, "editor", QEL_DELAY_MODULE});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find("the plug-in has no editor"), std::string::npos) << result.err;

    // A missing plug-in, --after without a screenshot and a negative --idle-hz each end with exit
    // 2.
    result = runCommand({QEL_QELHOST_PROGRAM, "editor"});
    EXPECT_EQ(result.exitStatus, 2);
    result = runCommand({QEL_QELHOST_PROGRAM, "editor", QEL_DELAY_MODULE, "--after", "10"});
    EXPECT_EQ(result.exitStatus, 2);
    result = runCommand({QEL_QELHOST_PROGRAM, "editor", QEL_DELAY_MODULE, "--idle-hz", "-1"});
    EXPECT_EQ(result.exitStatus, 2);
    // A click needs a screenshot to come before, and two whole coordinates.
    const std::string png = screenshotPath("refused");
    // The first case has no --screenshot; each of the others has one but a coordinate that is
    // missing, negative, fractional or not a number.
    for (const std::vector<std::string>& clickArguments :
         std::vector<std::vector<std::string>>{{"--click", "1,2"},
                                               {"--click", "1", "--screenshot", png},
                                               {"--click", "1,", "--screenshot", png},
                                               {"--click", "-1,2", "--screenshot", png},
                                               {"--click", "1.5,2", "--screenshot", png},
                                               {"--click", "x,2", "--screenshot", png}}) {
        std::vector<std::string> command = {QEL_QELHOST_PROGRAM, "editor", QEL_DELAY_MODULE};
        command.insert(command.end(), clickArguments.begin(), clickArguments.end());
        result = runCommand(command);
        // clickArguments[1] is the coordinate text, printed so a failing case can be told apart.
        EXPECT_EQ(result.exitStatus, 2) << clickArguments[1];
    }
    // None of the refused runs may have created the screenshot file.
    EXPECT_NE(access(png.c_str(), F_OK), 0);
}

}  // namespace
}  // namespace qel::integration
