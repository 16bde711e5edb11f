// The editors' file selector: asynchronous dialogs run by stand-in dialog
// programs and answered at the frame's idle, closed with the frame, and the
// panel drawn in the frame when no program can show one.
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "TestArtwork.h"
#include "tests/toolkit/StandInPrograms.h"
#include "toolkit/CFrame.h"
#include "toolkit/CNewFileSelector.h"
#include "toolkit/FilePanel.h"

using namespace VSTGUI;
using qel::test::StandInPrograms;

namespace {

// Every completion callback adds one to calls and appends the paths it was given. An answer
// therefore means calls == 1, a cancel leaves files empty, and a dialog closed with its frame
// leaves calls at 0.
struct Answer {
    int calls = 0;
    std::vector<std::string> files;
};

struct SelectorFixture {
    // Each test gets its own 440 x 460 frame with no parent window, so the panel and drawing tests
    // run without a host; the destructor releases the fixture's reference.
    SelectorFixture() { frame = new CFrame(CRect(0, 0, 440, 460), nullptr, nullptr); }
    ~SelectorFixture() { frame->forget(); }

    // A selector for "Qel Preset" files, forgotten by its creator at once,
    // as the preset panel does.
    bool run(CNewFileSelector::Style style, const std::string& folder, const char* title = "Save preset")
    {
        CNewFileSelector* selector = CNewFileSelector::create(frame, style);
        selector->setTitle(title);
        selector->setDefaultExtension(CFileExtension("Qel Preset", "qel"));
        selector->setInitialDirectory(folder.c_str());
        selector->setDefaultSaveName("Warm bus");
        selector->setProgramSearchPath(programs.folder().c_str());
        // The callback copies every selected path. A cancel still calls it once with zero files,
        // as the cancel tests expect.
        const bool started = selector->run([this](CNewFileSelector* done) {
            ++answer.calls;
            for (int32_t i = 0; i < done->getNumSelectedFiles(); ++i)
                answer.files.emplace_back(done->getSelectedFile(static_cast<uint32_t>(i)));
        });
        // usesPanel is true only when run started and the choice went to the frame's panel at
        // once. A program that fails later still leaves it false.
        usesPanel = started && selector->usesFramePanel();
        running = started ? selector : nullptr;
        // From here on the fixture holds no reference of its own, so the later answers depend on
        // the running selector being kept alive elsewhere.
        selector->forget();
        return started;
    }
    // Idles the frame like the editor's loop until the answer comes.
    bool idleUntilAnswered()
    {
        // Answers are delivered only from frame->idle(), so this polls it every 5 ms for up to 20
        // s.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (answer.calls == 0 && std::chrono::steady_clock::now() < deadline) {
            frame->idle();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // This is true only for exactly one answer, so a second callback fails the test as surely
        // as none.
        return answer.calls == 1;
    }
    FilePanel* panel() const
    {
        // Only the frame's direct child views are searched. The result is null when no panel is
        // shown, for example after it answered or was cancelled.
        for (int32_t i = 0; i < frame->getNbViews(); ++i)
            if (auto* found = dynamic_cast<FilePanel*>(frame->getView(i)))
                return found;
        return nullptr;
    }
    void click(const CRect& where, bool doubleClick = false)
    {
        window::PointerState pointer;
        // The click lands at the centre of the rectangle: a row from left 10 to right 50 is hit at
        // x 30. Down and up are sent together, with the same doubleClick flag on both.
        pointer.x = (where.left + where.right) / 2;
        pointer.y = (where.top + where.bottom) / 2;
        pointer.left = true;
        pointer.doubleClick = doubleClick;
        frame->windowContent().mouseDown(pointer);
        frame->windowContent().mouseUp(pointer);
    }
    void key(unsigned char virtualKey, int32_t character = 0)
    {
        // The modifier is 0. type() sends virtual key 0 with a character, and named keys send a
        // virtual key with character 0; no key-up is sent.
        VstKeyCode code{character, virtualKey, 0};
        frame->windowContent().keyDown(code);
    }
    void type(const std::string& text)
    {
        for (char c : text)
            key(0, c);
    }

    StandInPrograms programs;
    CFrame* frame;
    Answer answer;
    bool usesPanel = false;
    CNewFileSelector* running = nullptr;
};

TEST(FileSelector, AnswersAtTheFramesIdleWithThePathTheProgramPrinted)
{
    SelectorFixture fixture;
    const std::string record = fixture.programs.pathOf("arguments");
    fixture.programs.add("zenity", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record +
                                       "'\necho /home/user/Warm");
    ASSERT_TRUE(fixture.run(CNewFileSelector::kSelectSaveFile, "/home/user/"));
    EXPECT_FALSE(fixture.usesPanel);
    EXPECT_EQ(fixture.answer.calls, 0) << "run returns before any answer";
    ASSERT_TRUE(fixture.idleUntilAnswered());
    EXPECT_EQ(fixture.answer.files, std::vector<std::string>{"/home/user/Warm.qel"});
    const std::string arguments = StandInPrograms::readFile(record);
    EXPECT_NE(arguments.find("--title=Save preset\n"), std::string::npos) << arguments;
    EXPECT_NE(arguments.find("--filename=/home/user/Warm bus\n"), std::string::npos) << arguments;
    EXPECT_NE(arguments.find("--file-filter=Qel Preset (*.qel) | *.qel\n"), std::string::npos) << arguments;
}

TEST(FileSelector, ACancelledDialogAnswersWithoutAFile)
{
    SelectorFixture fixture;
    // Exit status 1 counts as a cancel: one answer with no files, and no panel is added to the
    // frame, unlike the exit 255 case below.
    fixture.programs.add("zenity", "exit 1");
    ASSERT_TRUE(fixture.run(CNewFileSelector::kSelectFile, "/tmp"));
    ASSERT_TRUE(fixture.idleUntilAnswered());
    EXPECT_TRUE(fixture.answer.files.empty());
    EXPECT_EQ(fixture.frame->getNbViews(), 0);
}

TEST(FileSelector, ClosingTheFrameEndsTheDialogProgramWithoutAnAnswer)
{
    SelectorFixture fixture;
    const std::string pidFile = fixture.programs.pathOf("pid");
    // $$ is the shell's process id, and exec keeps that id for the sleep, so the pid file names
    // the process that must be ended.
    fixture.programs.add("zenity", "echo $$ > '" + pidFile + "'; exec /bin/sleep 60");
    ASSERT_TRUE(fixture.run(CNewFileSelector::kSelectFile, "/tmp"));
    int processId = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (processId == 0 && std::chrono::steady_clock::now() < deadline) {
        fixture.frame->idle();
        // The value stays 0 while the file is missing or still empty, which keeps the loop
        // waiting.
        std::ifstream(pidFile) >> processId;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GT(processId, 0);
    fixture.frame->close();
    // kill with signal 0 fails with ESRCH only once the process is gone. A killed child that was
    // never waited for would still answer as a zombie, hence "reaped".
    EXPECT_TRUE(kill(processId, 0) != 0 && errno == ESRCH) << "killed and reaped";
    fixture.frame->idle();
    EXPECT_EQ(fixture.answer.calls, 0);
}

// A folder of presets for the panel: two of the type (one in capitals), one
// of another type, a hidden one and a sub-folder with one more.
struct PresetFolder {
    PresetFolder()
    {
        // Each file holds one byte "x". The folder sits under a separate StandInPrograms folder
        // that has no "zenity" program in it.
        root = std::filesystem::path(programs.folder()) / "presets";
        std::filesystem::create_directories(root / "Drums");
        for (const char* name : {"Bass.qel", "ANALOG.QEL", "notes.txt", ".hidden.qel", "Drums/Kick.qel"})
            std::ofstream(root / name) << "x";
    }
    // The trailing "/" matches how panel->folder() reports a folder.
    std::string folder() const { return root.string() + "/"; }

    StandInPrograms programs;
    std::filesystem::path root;
};

std::vector<std::string> namesOf(const FilePanel& panel)
{
    std::vector<std::string> names;
    for (const FilePanel::Entry& entry : panel.entries())
        names.push_back(entry.isFolder ? entry.name + "/" : entry.name);
    return names;
}

TEST(FilePanel, WithoutADialogProgramThePanelListsFoldersAndFilesOfTheType)
{
    SelectorFixture fixture;
    PresetFolder presets;
    ASSERT_TRUE(fixture.run(CNewFileSelector::kSelectFile, presets.folder(), "Load preset"));
    EXPECT_TRUE(fixture.usesPanel);
    FilePanel* panel = fixture.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->folder(), presets.folder());
    // "../" comes first and folders come before files. "ANALOG.QEL" shows the extension is matched
    // regardless of case, while notes.txt and .hidden.qel are left out.
    EXPECT_EQ(namesOf(*panel), (std::vector<std::string>{"../", "Drums/", "ANALOG.QEL", "Bass.qel"}));
    EXPECT_EQ(panel->name(), "") << "open dialogs propose no name";

    // Into the sub-folder with a double click, back with "..".
    fixture.click(panel->entryRect(1));
    fixture.click(panel->entryRect(1), true);
    EXPECT_EQ(panel->folder(), presets.folder() + "Drums/");
    EXPECT_EQ(namesOf(*panel), (std::vector<std::string>{"../", "Kick.qel"}));
    fixture.click(panel->entryRect(0));
    fixture.key(qel::vst::VKEY_RETURN);
    EXPECT_EQ(panel->folder(), presets.folder());

    // A name that is no file is not taken; a picked file is.
    fixture.type("Missing.qel");
    fixture.key(qel::vst::VKEY_RETURN);
    EXPECT_EQ(fixture.answer.calls, 0);
    fixture.click(panel->entryRect(3));
    EXPECT_EQ(panel->name(), "Bass.qel");
    fixture.click(panel->acceptButtonRect());
    EXPECT_EQ(fixture.answer.calls, 1);
    EXPECT_EQ(fixture.answer.files, std::vector<std::string>{presets.folder() + "Bass.qel"});
    EXPECT_EQ(fixture.panel(), nullptr) << "the panel left the frame";
    // Accepting also clears the frame's focus, which the panel's name field held for typing.
    EXPECT_EQ(fixture.frame->getFocusView(), nullptr);
}

TEST(FilePanel, SavingTakesTheTypedNameWithTheExtensionAndEscapeCancels)
{
    // The presets folder outlives both fixtures so both runs use the same folder.
    PresetFolder presets;
    {
        SelectorFixture fixture;
        ASSERT_TRUE(fixture.run(CNewFileSelector::kSelectSaveFile, presets.folder()));
        FilePanel* panel = fixture.panel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->name(), "Warm bus");
        // Three backspaces take "bus" off "Warm bus", leaving "Warm ". Typing "/2" drops the "/",
        // giving "Warm 2", and saving adds ".qel".
        fixture.key(qel::vst::VKEY_BACK);
        fixture.key(qel::vst::VKEY_BACK);
        fixture.key(qel::vst::VKEY_BACK);
        fixture.type("/2");  // no folder separators in a name
        EXPECT_EQ(panel->name(), "Warm 2");
        fixture.key(qel::vst::VKEY_RETURN);
        EXPECT_EQ(fixture.answer.files, std::vector<std::string>{presets.folder() + "Warm 2.qel"});
    }
    {
        SelectorFixture fixture;
        ASSERT_TRUE(fixture.run(CNewFileSelector::kSelectSaveFile, presets.folder()));
        // Escape answers at once with no files and removes the panel, without any idle.
        fixture.key(qel::vst::VKEY_ESCAPE);
        EXPECT_EQ(fixture.answer.calls, 1);
        EXPECT_TRUE(fixture.answer.files.empty());
        EXPECT_EQ(fixture.panel(), nullptr);
    }
}

TEST(FilePanel, AProgramThatBreaksDownLeavesTheChoiceToThePanelAndClicksBesideItDoNothing)
{
    SelectorFixture fixture;
    PresetFolder presets;
    // Exit status 255 is treated as the program failing to show a dialog. Run still reports no
    // panel, the answer stays unsent, and the panel appears only at a later idle.
    fixture.programs.add("zenity", "exit 255");
    ASSERT_TRUE(fixture.run(CNewFileSelector::kSelectFile, presets.folder()));
    EXPECT_FALSE(fixture.usesPanel);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (fixture.panel() == nullptr && std::chrono::steady_clock::now() < deadline) {
        fixture.frame->idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    FilePanel* panel = fixture.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(fixture.answer.calls, 0);
    // The click lands at (2, 2), outside the panel box, and changes nothing: the same panel stays
    // and no answer is sent.
    fixture.click(CRect(1, 1, 3, 3));
    EXPECT_EQ(fixture.panel(), panel);
    fixture.click(panel->cancelButtonRect());
    EXPECT_EQ(fixture.answer.calls, 1);
    EXPECT_TRUE(fixture.answer.files.empty());
}

TEST(FilePanel, DrawsItsListInsideThePanelOnly)
{
    SelectorFixture fixture;
    PresetFolder presets;
    ASSERT_TRUE(fixture.run(CNewFileSelector::kSelectFile, presets.folder()));
    FilePanel* panel = fixture.panel();
    ASSERT_NE(panel, nullptr);
    cairo_surface_t* image = qel::test::filledImage(440, 460, 0, 0, 0);
    fixture.frame->windowContent().drawArea(image, 1.0, window::ContentRect{0, 0, 440, 460});
    const qel::test::Pixel black{0, 0, 0, 255};
    const CRect box = panel->panelRect();
    // The pixel 2 to the left of and above the panel stays black as the image was filled, so
    // nothing is drawn outside the panel's box.
    EXPECT_EQ(qel::test::pixelAt(image, static_cast<int>(box.left) - 2, static_cast<int>(box.top) - 2),
              black);
    const CRect row = panel->entryRect(3);
    int ink = 0;
    // The loop counts pixels in Bass.qel's row, from 4 to 59 past its left edge, that differ from
    // a sample near the row's right end taken as background. More than 20 means text was drawn.
    for (int x = static_cast<int>(row.left) + 4; x < static_cast<int>(row.left) + 60; ++x)
        for (int y = static_cast<int>(row.top); y < static_cast<int>(row.bottom); ++y)
            ink += qel::test::pixelAt(image, x, y) !=
                   qel::test::pixelAt(image, static_cast<int>(row.right) - 2, static_cast<int>(row.top) + 1);
    EXPECT_GT(ink, 20) << "the entry's name is drawn";
    cairo_surface_destroy(image);
}

}  // namespace
