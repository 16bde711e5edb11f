/*
 * Exercises the preset strip's file dialogs on an Ambermill2 product. Each button method starts a
 * request on a ScriptedFileChooser, and finishDialog or the editor's idle takes the answer queued
 * with chooser.answer, then saves or loads. The tests compare the bytes of files, records and
 * banks before and after each step, and check the requests the chooser received and the folder and
 * file names the product remembers. They cover foreign byte order, short and long files, refused
 * files, cancels, a dialog left open across idles, and paths longer than the folder limit. A final
 * test drives FolderState directly.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "presets/FolderState.h"
#include "presets_files/PresetTestFixture.h"

namespace qel::test {
namespace {

class PresetFileTest : public PresetTestFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the product exists and torn down only after the
        // product has been reset.
        PresetTestFixture::SetUp();
        product = std::make_unique<Product>(kAmbermill2);
        dialogs = &product->files();
        // The product keeps a pointer to chooser. chooser is declared before product, so it is
        // destroyed after it even without the reset in TearDown.
        dialogs->setFileChooser(&chooser);
    }

    void TearDown() override
    {
        product.reset();
        PresetTestFixture::TearDown();
    }

    ScriptedFileChooser chooser;
    std::unique_ptr<Product> product;
    PresetFileDialogs* dialogs = nullptr;
};

// A file button pressed, then the editor's idle finding the answer the
// chooser was given.
bool finished(PresetFileDialogs& dialogs, bool started) { return started && dialogs.finishDialog(); }

TEST_F(PresetFileTest, SavedPresetFileLoadsBackBitExactAndFoldersFollow)
{
    fs::create_directories(files / "sub");
    const std::string path = (files / "sub" / "mine.qel").string();
    // The state saved is preset 2 with parameter 6 at 0.3; its record is captured before the save
    // for the later comparison.
    product->selectPreset(2);
    edit(*product, 6, 0.3f);
    const Bytes saved = presetRecord(*product, 2);

    // The answer is queued before the button is pressed, so finished collects it in one step.
    chooser.answer(path);
    ASSERT_TRUE(finished(*dialogs, dialogs->savePresetFile()));
    const Bytes file = readFile(path);
    // A preset file is 197 bytes and equals presetImage of the current preset.
    EXPECT_EQ(file.size(), 197u);
    EXPECT_EQ(file, presetImage(*product));
    // The chosen file's folder, with a trailing slash, becomes the current folder, and its file
    // name becomes the last preset file.
    EXPECT_EQ(std::string(product->persistence().folderState().currentFolder()),
              (files / "sub").string() + "/");
    EXPECT_EQ(std::string(product->persistence().folderState().lastPresetFile()), "mine.qel");

    // Both the value and the name are changed before loading, to show the load restores the whole
    // record and the engine value.
    edit(*product, 6, 0.9f);
    product->renameCurrentPreset("Changed");
    chooser.answer(path);
    ASSERT_TRUE(finished(*dialogs, dialogs->loadPresetFile(false)));
    EXPECT_EQ(presetRecord(*product, 2), saved);
    EXPECT_EQ(product->engine[6], 0.3f);

    // A cancelled save returns false, but its request is still recorded, making three in all.
    chooser.answer(std::nullopt);
    EXPECT_FALSE(finished(*dialogs, dialogs->savePresetFile()));

    ASSERT_EQ(chooser.requests.size(), 3u);
    const auto& save = chooser.requests[0];
    EXPECT_EQ(save.kind, FileChooser::Kind::saveFile);
    EXPECT_EQ(save.title, "Save preset");
    EXPECT_EQ(save.typeDescription, "Qel Preset");
    EXPECT_EQ(save.extension, "qel");
    const auto& load = chooser.requests[1];
    EXPECT_EQ(load.kind, FileChooser::Kind::openFile);
    EXPECT_EQ(load.title, "Load preset");
    // The load dialog opens in the folder the save left behind.
    EXPECT_EQ(load.initialFolder, (files / "sub").string() + "/");
    // The next save starts in that folder and proposes the last name.
    EXPECT_EQ(chooser.requests[2].initialFolder, (files / "sub").string() + "/");
    EXPECT_EQ(chooser.requests[2].defaultFileName, "mine.qel");
}

TEST_F(PresetFileTest, SavedBankFileLoadsBackBitExact)
{
    const std::string path = (files / "all.qeb").string();
    product->selectPreset(5);
    edit(*product, 10, 0.25f);
    const Bytes saved = bankBytes(*product);
    chooser.answer(path);
    ASSERT_TRUE(finished(*dialogs, dialogs->saveBankFile()));
    // A whole bank file is 5765 bytes.
    EXPECT_EQ(readFile(path).size(), 5765u);

    // A second product with its own chooser, and with preset 8 selected, loads the bank. Its bank
    // bytes must then match the first product's, and preset 0 becomes current.
    Product other(kAmbermill2);
    ScriptedFileChooser otherChooser;
    other.files().setFileChooser(&otherChooser);
    other.selectPreset(8);
    otherChooser.answer(path);
    ASSERT_TRUE(finished(other.files(), other.files().loadBankFile(false)));
    EXPECT_EQ(bankBytes(other), saved);
    EXPECT_EQ(other.currentPresetIndex(), 0);

    EXPECT_EQ(chooser.requests[0].title, "Save bank");
    EXPECT_EQ(chooser.requests[0].typeDescription, "Qel Bank");
    EXPECT_EQ(chooser.requests[0].extension, "qeb");
    EXPECT_EQ(otherChooser.requests[0].title, "Load bank");
    EXPECT_EQ(std::string(other.persistence().folderState().lastBankFile()), "all.qeb");
}

TEST_F(PresetFileTest, ForeignOrderFilesLoadPlainlyAndEndianReversed)
{
    product->selectPreset(4);
    const Bytes record = presetRecord(*product, 4);
    const std::string presetPath = (files / "foreign.qel").string();
    // foreignOrder rewrites the preset image (42 values, 1 record) and the bank image (42 values,
    // 30 records) in the other byte order.
    writeFile(presetPath, foreignOrder(presetImage(*product), 42, 1));
    const std::string bankPath = (files / "foreign.qeb").string();
    writeFile(bankPath, foreignOrder(bankImage(*product), 42, 30));
    const Bytes bank = bankBytes(*product);

    Product target(kAmbermill2);
    ScriptedFileChooser targetChooser;
    PresetFileDialogs& targetFiles = target.files();
    targetFiles.setFileChooser(&targetChooser);

    targetChooser.answer(presetPath);
    // A plain load of the foreign-order file gives back the original record unchanged.
    ASSERT_TRUE(finished(targetFiles, targetFiles.loadPresetFile(false)));
    EXPECT_EQ(presetRecord(target, 0), record);

    targetChooser.answer(presetPath);
    // With the reversed flag the values come out reversed and then normalised, so the expected
    // record is built with the same two steps.
    ASSERT_TRUE(finished(targetFiles, targetFiles.loadPresetFile(true)));
    Bytes asStored = record;
    reverseRecordValues(asStored.data(), 42);
    normaliseRecordValues(asStored.data(), 42);
    EXPECT_EQ(presetRecord(target, 0), asStored);

    targetChooser.answer(bankPath);
    ASSERT_TRUE(finished(targetFiles, targetFiles.loadBankFile(false)));
    EXPECT_EQ(bankBytes(target), bank);

    targetChooser.answer(bankPath);
    ASSERT_TRUE(finished(targetFiles, targetFiles.loadBankFile(true)));
    // The reversed bank load has the same effect on preset 4.
    EXPECT_EQ(presetRecord(target, 4), asStored);

    // Requests 1 and 3 are the two reversed loads, and only their titles carry the suffix.
    EXPECT_EQ(targetChooser.requests[1].title, "Load preset (endian-reversed)");
    EXPECT_EQ(targetChooser.requests[3].title, "Load bank (endian-reversed)");
}

TEST_F(PresetFileTest, ShortFileLeavesZerosAndExtraBytesAreIgnored)
{
    product->selectPreset(3);
    const Bytes image = presetImage(*product);
    const std::string shortPath = (files / "short.qel").string();
    // Keeps only the first 150 of the 197 bytes.
    writeFile(shortPath, Bytes(image.begin(), image.begin() + 150));
    Bytes longer = image;
    // Appends 100 bytes of 0xEE after a complete image.
    longer.insert(longer.end(), 100, 0xEE);
    const std::string longPath = (files / "long.qel").string();
    writeFile(longPath, longer);

    product->selectPreset(0);
    chooser.answer(shortPath);
    ASSERT_TRUE(finished(*dialogs, dialogs->loadPresetFile(false)));
    // Values beyond the cut read as zero, while value 29 still arrives from the truncated file.
    for (int32_t index = 31; index < 42; ++index)
        EXPECT_EQ(product->presetValue(0, index), 0.0f) << index;
    EXPECT_EQ(product->presetValue(0, 29), product->presetValue(3, 29));

    chooser.answer(longPath);
    ASSERT_TRUE(finished(*dialogs, dialogs->loadPresetFile(false)));
    // The trailing bytes are ignored, and the record matches preset 3 exactly.
    EXPECT_EQ(presetRecord(*product, 0), presetRecord(*product, 3));
}

TEST_F(PresetFileTest, UnusableFilesAreRefusedWithNothingChanged)
{
    // A Pebblemill product supplies a bank that belongs to another product.
    Product other(kPebblemill);
    const std::string otherBank = (files / "other.qeb").string();
    writeFile(otherBank, bankImage(other));
    const std::string ownPreset = (files / "own.qel").string();
    writeFile(ownPreset, presetImage(*product));
    const std::string ownBank = (files / "own.qeb").string();
    writeFile(ownBank, bankImage(*product));
    const std::string empty = (files / "empty.qel").string();
    writeFile(empty, {});

    product->selectPreset(6);
    edit(*product, 1, 0.61f);
    const Bytes before = bankBytes(*product);

    // Refused preset loads: a missing file, another product's bank, this product's own bank, an
    // empty file and a folder. Each must leave preset 6 current and the bank unchanged.
    for (const std::string& path :
         {(files / "missing.qel").string(), otherBank, ownBank, empty, files.string()}) {
        chooser.answer(path);
        EXPECT_FALSE(finished(*dialogs, dialogs->loadPresetFile(false))) << path;
        EXPECT_EQ(product->currentPresetIndex(), 6);
        EXPECT_EQ(bankBytes(*product), before);
    }
    // Refused bank loads: a missing file, another product's bank, and this product's own preset
    // file.
    for (const std::string& path : {(files / "missing.qeb").string(), otherBank, ownPreset}) {
        product->selectPreset(6);
        chooser.answer(path);
        EXPECT_FALSE(finished(*dialogs, dialogs->loadBankFile(false))) << path;
        EXPECT_EQ(product->currentPresetIndex(), 0);  // a bank load always selects preset 0
        EXPECT_EQ(bankBytes(*product), before);
    }
    // The folder of a chosen file is remembered even when the file is refused.
    EXPECT_EQ(std::string(product->persistence().folderState().lastBankFile()), "own.qel");
}

TEST_F(PresetFileTest, ReadOnlyFileLoads)
{
    product->selectPreset(1);
    const Bytes record = presetRecord(*product, 1);
    const fs::path path = files / "locked.qel";
    // The file is written and then made read-only with mode 0444; loading it needs only read
    // access.
    writeFile(path, presetImage(*product));
    ::chmod(path.c_str(), 0444);

    product->selectPreset(0);
    chooser.answer(path.string());
    ASSERT_TRUE(finished(*dialogs, dialogs->loadPresetFile(false)));
    EXPECT_EQ(presetRecord(*product, 0), record);
}

TEST_F(PresetFileTest, WithoutChooserOrWhenCancelledNothingHappens)
{
    // The folder state and bank bytes are copied before preset 3 is selected, so they serve as the
    // baseline.
    const FolderState foldersBefore = product->persistence().folderState();
    const Bytes before = bankBytes(*product);
    product->selectPreset(3);

    chooser.answer(std::nullopt);
    EXPECT_FALSE(finished(*dialogs, dialogs->loadBankFile(false)));
    EXPECT_EQ(product->currentPresetIndex(), 3);  // a cancelled bank load does not even select

    // With no chooser neither button starts a request. The queued answer is never taken, no file
    // is written, and the request count stays at the one cancelled bank load.
    dialogs->setFileChooser(nullptr);
    chooser.answer((files / "never.qel").string());
    EXPECT_FALSE(finished(*dialogs, dialogs->savePresetFile()));
    EXPECT_FALSE(finished(*dialogs, dialogs->loadPresetFile(false)));
    EXPECT_FALSE(fs::exists(files / "never.qel"));
    EXPECT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(bankBytes(*product), before);
    EXPECT_STREQ(product->persistence().folderState().currentFolder(), foldersBefore.currentFolder());
    EXPECT_STREQ(product->persistence().folderState().lastPresetFile(), foldersBefore.lastPresetFile());
}

TEST_F(PresetFileTest, DialogsNeverWaitAndAreFinishedFromTheEditorsIdle)
{
    const std::string path = (files / "later.qel").string();
    product->selectPreset(4);
    writeFile(path, presetImage(*product));
    const Bytes record = presetRecord(*product, 4);
    product->selectPreset(1);
    const Bytes before = bankBytes(*product);

    // The button returns at once; the dialog stays open over several idles.
    ASSERT_TRUE(dialogs->loadPresetFile(false));
    EXPECT_TRUE(dialogs->isDialogOpen());
    // Each editor idle polls the chooser once, so three idles give three polls, and nothing loads
    // while no answer is queued.
    for (int idle = 0; idle < 3; ++idle)
        product->presetEditor()->idle();
    EXPECT_EQ(chooser.polls, 3);
    EXPECT_EQ(bankBytes(*product), before);
    // One dialog of the strip at a time.
    EXPECT_FALSE(dialogs->saveBankFile());
    // The refused save adds no request.
    EXPECT_EQ(chooser.requests.size(), 1u);

    chooser.answer(path);
    // One idle after the answer finishes the load into current preset 1 and passes its value to
    // the engine.
    product->presetEditor()->idle();
    EXPECT_FALSE(dialogs->isDialogOpen());
    EXPECT_EQ(presetRecord(*product, 1), record);
    EXPECT_EQ(product->engine[3], product->presetValue(1, 3));

    // A save writes what is current when the user confirms.
    const std::string savedPath = (files / "confirmed.qel").string();
    ASSERT_TRUE(dialogs->savePresetFile());
    // The edit comes after the dialog begins and before the answer, and the file written holds the
    // edited state.
    edit(*product, 3, 0.875f);
    chooser.answer(savedPath);
    EXPECT_TRUE(dialogs->finishDialog());
    EXPECT_EQ(readFile(savedPath), presetImage(*product));

    // The window closes with a dialog open: it is abandoned, and an answer
    // arriving afterwards changes nothing.
    const Bytes beforeClose = bankBytes(*product);
    ASSERT_TRUE(dialogs->loadBankFile(false));
    // Removing the chooser abandons the open dialog exactly once. An answer and an idle after that
    // change nothing.
    dialogs->setFileChooser(nullptr);
    EXPECT_EQ(chooser.abandoned, 1);
    EXPECT_FALSE(dialogs->isDialogOpen());
    chooser.answer(path);
    product->presetEditor()->idle();
    EXPECT_FALSE(dialogs->finishDialog());
    EXPECT_EQ(bankBytes(*product), beforeClose);

    // A chooser that cannot show a dialog now leaves nothing open.
    dialogs->setFileChooser(&chooser);
    chooser.answers.clear();
    // An unavailable chooser makes the start fail at once, so loadPresetFile returns false and no
    // dialog stays open.
    chooser.unavailable = true;
    EXPECT_FALSE(dialogs->loadPresetFile(true));
    EXPECT_FALSE(dialogs->isDialogOpen());
}

TEST_F(PresetFileTest, SaveIntoMissingFolderFailsWithoutCreatingAnything)
{
    // Saving into a folder that does not exist fails, and the folder is not created.
    chooser.answer((files / "nowhere" / "p.qel").string());
    EXPECT_FALSE(finished(*dialogs, dialogs->savePresetFile()));
    EXPECT_FALSE(fs::exists(files / "nowhere"));
}

TEST_F(PresetFileTest, FolderLongerThanTheLimitIsCutButTheFileStillLoads)
{
    // Folder names of 200 and 120 characters push the path past 300 bytes.
    const fs::path deep = files / std::string(200, 'a') / std::string(120, 'b');
    fs::create_directories(deep);
    const std::string path = (deep / "deep.qel").string();
    ASSERT_GT(path.size(), 300u);
    product->selectPreset(2);
    const Bytes record = presetRecord(*product, 2);
    chooser.answer(path);
    ASSERT_TRUE(finished(*dialogs, dialogs->savePresetFile()));

    product->selectPreset(0);
    chooser.answer(path);
    ASSERT_TRUE(finished(*dialogs, dialogs->loadPresetFile(false)));
    EXPECT_EQ(presetRecord(*product, 0), record);
    const std::string folder = product->persistence().folderState().currentFolder();
    // The remembered folder is cut to kMaxLength and is a prefix of the real path, while the file
    // name is kept whole.
    EXPECT_EQ(folder.size(), FolderState::kMaxLength);
    EXPECT_EQ(path.compare(0, folder.size(), folder), 0);
    EXPECT_STREQ(product->persistence().folderState().lastPresetFile(), "deep.qel");
}

TEST(FolderStateTest, PathsSplitAtTheLastSeparatorAndAreCutSafely)
{
    FolderState folders;
    char workingDirectory[PATH_MAX];
    ASSERT_NE(::getcwd(workingDirectory, sizeof workingDirectory), nullptr);
    // Starts at the working directory, with both file names empty.
    EXPECT_STREQ(folders.currentFolder(), workingDirectory);
    EXPECT_STREQ(folders.lastPresetFile(), "");
    EXPECT_STREQ(folders.lastBankFile(), "");

    // Splits at the last '/', so "/a/b/c.qeb" gives the folder "/a/b/" with its slash and the file
    // "c.qeb".
    folders.rememberBankPath("/a/b/c.qeb");
    EXPECT_STREQ(folders.currentFolder(), "/a/b/");
    EXPECT_STREQ(folders.lastBankFile(), "c.qeb");
    folders.rememberPresetPath("bare.qel");  // no folder: neither changes
    // A null path also leaves both values as they were.
    folders.rememberPresetPath(nullptr);
    EXPECT_STREQ(folders.currentFolder(), "/a/b/");
    EXPECT_STREQ(folders.lastPresetFile(), "");

    // 1 + 254 + 1 = 256 bytes, kept whole.
    const std::string exact = "/" + std::string(254, 'x') + "/";
    folders.rememberPresetPath((exact + "p.qel").c_str());
    EXPECT_EQ(std::string(folders.currentFolder()), exact);

    // A two-byte character straddling the limit is dropped whole.
    const std::string straddling = std::string(255, 'y') + "\xC3\xA9" + "tail";
    folders.setCurrentFolder(straddling.c_str());
    // The 255 'y' characters plus the first byte of the two-byte character would make 256. That
    // byte is dropped along with the rest of the character, leaving 255.
    EXPECT_EQ(std::string(folders.currentFolder()), std::string(255, 'y'));
    folders.setLastBankFile(std::string(600, 'z').c_str());
    // 600 bytes are cut to 256.
    EXPECT_EQ(std::string(folders.lastBankFile()), std::string(256, 'z'));
    // A null name clears the stored name to empty.
    folders.setLastBankFile(nullptr);
    EXPECT_STREQ(folders.lastBankFile(), "");
}

}  // namespace
}  // namespace qel::test
