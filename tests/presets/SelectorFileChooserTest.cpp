// The strip's file dialogs over the toolkit's file selector: a request
// answered by a stand-in dialog program at the frame's idle, one dialog at
// a time, cancels, and a dialog abandoned or cut off by its frame closing.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "presets/SelectorFileChooser.h"
#include "tests/toolkit/StandInPrograms.h"
#include "toolkit/CFrame.h"

namespace qel {
namespace {

using Answer = FileChooser::Answer;

// Owns a 440 by 460 frame with no parent and a chooser bound to that frame. The programs folder is
// the chooser's search path, so a script added there under a program's name is what a dialog runs.
struct ChooserFixture {
    ChooserFixture()
        : frame(new VSTGUI::CFrame(VSTGUI::CRect(0, 0, 440, 460), nullptr, nullptr)), chooser(frame)
    {
        chooser.setProgramSearchPath(programs.folder());
    }
    // The destructor body runs before the members are destroyed, so the frame reference is
    // released before the chooser goes.
    ~ChooserFixture() { frame->forget(); }

    static FileChooser::Request saveBank()
    {
        FileChooser::Request request;
        request.kind = FileChooser::Kind::saveFile;
        request.title = "Save bank";
        request.typeDescription = "Qel Bank";
        request.extension = "qeb";
        request.initialFolder = "/home/user/banks/";
        request.defaultFileName = "Mix";
        return request;
    }
    // Idles the frame and polls like the editor until an answer comes.
    Answer answer(std::string& path)
    {
        // Twenty seconds bound the loop. If time runs out the result is still waiting, and the
        // caller's ASSERT_EQ fails instead of hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        Answer result = Answer::waiting;
        while (result == Answer::waiting && std::chrono::steady_clock::now() < deadline) {
            // The frame's idle is what lets the dialog make progress; the 5 ms sleep spaces out
            // the polls.
            frame->idle();
            result = chooser.poll(path);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return result;
    }

    test::StandInPrograms programs;
    VSTGUI::CFrame* frame;
    SelectorFileChooser chooser;
};

TEST(SelectorFileChooser, AnswersWithThePathOneDialogAtATime)
{
    ChooserFixture fixture;
    const std::string record = fixture.programs.pathOf("arguments");
    // The script writes its arguments one per line to the record file and prints the path without
    // an extension. The expected "Mix.qeb" shows that the chooser appends the request's extension.
    fixture.programs.add("zenity", "printf '%s\\n' \"$@\" > '" + record + "'; echo /home/user/banks/Mix");
    ASSERT_TRUE(fixture.chooser.begin(ChooserFixture::saveBank()));
    EXPECT_FALSE(fixture.chooser.begin(ChooserFixture::saveBank())) << "one dialog at a time";
    std::string path;
    ASSERT_EQ(fixture.answer(path), Answer::chosen);
    EXPECT_EQ(path, "/home/user/banks/Mix.qeb");
    const std::string arguments = test::StandInPrograms::readFile(record);
    EXPECT_NE(arguments.find("--title=Save bank\n"), std::string::npos) << arguments;
    // The filename argument joins initialFolder and defaultFileName.
    EXPECT_NE(arguments.find("--filename=/home/user/banks/Mix\n"), std::string::npos) << arguments;
    EXPECT_EQ(fixture.chooser.poll(path), Answer::cancelled) << "answered once; nothing open now";

    // A script that exits 1 with no output makes the next dialog answer cancelled.
    fixture.programs.add("zenity", "exit 1");
    ASSERT_TRUE(fixture.chooser.begin(ChooserFixture::saveBank())) << "free again";
    EXPECT_EQ(fixture.answer(path), Answer::cancelled);
}

TEST(SelectorFileChooser, AbandonedOrCutOffByTheFrameClosingItAnswersNothing)
{
    ChooserFixture fixture;
    // exec sleep keeps the dialog open for 60 seconds, longer than the test runs, so only abandon
    // or closing the frame can end it.
    fixture.programs.add("zenity", "exec /bin/sleep 60");
    ASSERT_TRUE(fixture.chooser.begin(ChooserFixture::saveBank()));
    std::string path;
    fixture.frame->idle();
    EXPECT_EQ(fixture.chooser.poll(path), Answer::waiting);
    fixture.chooser.abandon();
    EXPECT_EQ(fixture.chooser.poll(path), Answer::cancelled);

    ASSERT_TRUE(fixture.chooser.begin(ChooserFixture::saveBank()));
    // Closing the frame ends the open dialog. poll then reports cancelled and leaves path
    // untouched.
    fixture.frame->close();
    EXPECT_EQ(fixture.chooser.poll(path), Answer::cancelled);
    EXPECT_TRUE(path.empty());
}

TEST(SelectorFileChooser, WithoutAFrameNoDialogIsShown)
{
    // With no frame, begin refuses, and poll reports cancelled rather than waiting.
    SelectorFileChooser chooser(nullptr);
    EXPECT_FALSE(chooser.begin(ChooserFixture::saveBank()));
    std::string path;
    EXPECT_EQ(chooser.poll(path), Answer::cancelled);
}

}  // namespace
}  // namespace qel
