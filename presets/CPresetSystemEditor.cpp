#include "presets/CPresetSystemEditor.h"

#include <cstring>
#include <string>
#include <vector>

#include "presets/BankWords.h"
#include "presets/PresetFile.h"
#include "presets/PresetImage.h"

namespace qel {

namespace {

// A name field may fill all 24 bytes without a terminator.
struct TerminatedName {
    char text[PresetImage::kNameLength + 1] = {};

    explicit TerminatedName(const unsigned char* field)
    {
        std::memcpy(text, field, PresetImage::kNameLength);
    }
};

// An image handed in shorter than its layout reads as zero-filled, as a short
// file or stored value does; longer ones are read only up to the layout.
class PaddedImage {
public:
    PaddedImage(const unsigned char* image, std::size_t size, std::size_t imageSize)
    {
        if (image != nullptr && size >= imageSize) {
            bytes = image;
            return;
        }
        padded.assign(imageSize, 0);
        if (image != nullptr && size > 0)
            std::memcpy(padded.data(), image, size);
        bytes = padded.data();
    }

    const unsigned char* data() const { return bytes; }

private:
    std::vector<unsigned char> padded;
    const unsigned char* bytes = nullptr;
};

const char* memoValueName(CPresetSystemEditor::Memo memo)
{
    return memo == CPresetSystemEditor::Memo::A ? PresetStore::kMemoA : PresetStore::kMemoB;
}

}  // namespace

CPresetSystemEditor::CPresetSystemEditor(CPresetSystemEffect* owner, const char* settingsSubKey)
    : AEffEditor(owner), presetSystem(owner), store(settingsSubKey)
{
    if (presetSystem != nullptr)
        presetSystem->setEditorNotifications(this);
}

CPresetSystemEditor::~CPresetSystemEditor() { saveFolderState(); }

std::size_t CPresetSystemEditor::presetImageSize() const
{
    return presetSystem != nullptr ? PresetImage::presetSize(presetSystem->parameterCount()) : 0;
}

std::size_t CPresetSystemEditor::bankImageSize() const
{
    return presetSystem != nullptr
               ? PresetImage::bankSize(presetSystem->presetCount(), presetSystem->parameterCount())
               : 0;
}

void CPresetSystemEditor::presetNameChanged()
{
    if (presetSystem == nullptr)
        return;
    char name[CPresetSystemEffect::kNameLength + 1] = {};  // 24 name bytes and a terminator
    presetSystem->getProgramName(name);
    showPresetName(name);
}

void CPresetSystemEditor::showPresetName(const char*) {}

void CPresetSystemEditor::loadStoredDefaults()
{
    recallDefaultBank();
    recallDefaultPreset();
    loadFolderState();
}

// Images -----------------------------------------------------------------

bool CPresetSystemEditor::presetToImage(unsigned char* image, std::size_t capacity)
{
    if (presetSystem == nullptr || presetSystem->bank() == nullptr || image == nullptr ||
        capacity < presetImageSize())
        return false;
    const int32_t current = presetSystem->currentPresetIndex();
    if (current < 0 || current >= presetSystem->presetCount())
        return false;
    const std::size_t recordSize = PresetImage::recordSize(presetSystem->parameterCount());
    PresetImage::writeHeader(image, presetSystem->uniqueId(), PresetImage::kPresetMarker);
    copyRecordsFromBank(image + PresetImage::kHeaderSize,
                        presetSystem->bank() + static_cast<std::size_t>(current) * recordSize, 1,
                        static_cast<int32_t>(PresetImage::kNameLength), presetSystem->parameterCount());
    return true;
}

bool CPresetSystemEditor::bankToImage(unsigned char* image, std::size_t capacity)
{
    if (presetSystem == nullptr || presetSystem->bank() == nullptr || image == nullptr ||
        capacity < bankImageSize())
        return false;
    PresetImage::writeHeader(image, presetSystem->uniqueId(), PresetImage::kBankMarker);
    copyRecordsFromBank(image + PresetImage::kHeaderSize, presetSystem->bank(), presetSystem->presetCount(),
                        static_cast<int32_t>(PresetImage::kNameLength), presetSystem->parameterCount());
    return true;
}

bool CPresetSystemEditor::presetFromImage(const unsigned char* image, std::size_t size, bool reversed)
{
    if (presetSystem == nullptr || presetSystem->bank() == nullptr)
        return false;
    const int32_t current = presetSystem->currentPresetIndex();
    if (current < 0 || current >= presetSystem->presetCount())
        return false;
    const PaddedImage padded(image, size, presetImageSize());
    const unsigned char* bytes = padded.data();

    const PresetImage::Order order = PresetImage::orderOf(bytes, presetSystem->uniqueId());
    if (order == PresetImage::Order::refused || PresetImage::markerOf(bytes) != PresetImage::kPresetMarker)
        return false;

    const int32_t parameterCount = presetSystem->parameterCount();
    const std::size_t recordSize = PresetImage::recordSize(parameterCount);
    unsigned char* record = presetSystem->bank() + static_cast<std::size_t>(current) * recordSize;
    PresetImage::copyRecord(bytes + PresetImage::kHeaderSize, record, parameterCount,
                            (order == PresetImage::Order::foreign) != reversed);

    const TerminatedName name(record);
    showPresetName(name.text);
    presetSystem->renameCurrentPreset(name.text);
    presetSystem->selectPreset(current);
    return true;
}

bool CPresetSystemEditor::bankFromImage(const unsigned char* image, std::size_t size, bool reversed)
{
    if (presetSystem == nullptr || presetSystem->bank() == nullptr)
        return false;
    // A bank load always leaves preset 0 current, also when the image is
    // then refused.
    presetSystem->selectPreset(0);
    const PaddedImage padded(image, size, bankImageSize());
    const unsigned char* bytes = padded.data();

    const PresetImage::Order order = PresetImage::orderOf(bytes, presetSystem->uniqueId());
    if (order == PresetImage::Order::refused || PresetImage::markerOf(bytes) != PresetImage::kBankMarker)
        return false;

    const int32_t parameterCount = presetSystem->parameterCount();
    const std::size_t recordSize = PresetImage::recordSize(parameterCount);
    const bool reverse = (order == PresetImage::Order::foreign) != reversed;
    for (int32_t preset = 0; preset < presetSystem->presetCount(); ++preset) {
        const std::size_t offset = static_cast<std::size_t>(preset) * recordSize;
        PresetImage::copyRecord(bytes + PresetImage::kHeaderSize + offset, presetSystem->bank() + offset,
                                parameterCount, reverse);
    }
    showPresetList();
    presetSystem->selectPreset(0);
    return true;
}

// Files ------------------------------------------------------------------

bool CPresetSystemEditor::loadPresetFile(bool reversed) { return loadFile(false, reversed); }
bool CPresetSystemEditor::savePresetFile() { return saveFile(false); }
bool CPresetSystemEditor::loadBankFile(bool reversed) { return loadFile(true, reversed); }
bool CPresetSystemEditor::saveBankFile() { return saveFile(true); }

bool CPresetSystemEditor::loadFile(bool bank, bool reversed)
{
    if (fileChooser == nullptr || presetSystem == nullptr)
        return false;
    const char* title = bank ? (reversed ? "Load bank (endian-reversed)" : "Load bank")
                             : (reversed ? "Load preset (endian-reversed)" : "Load preset");
    const FileChooser::Request request{FileChooser::Kind::openFile,      title,
                                       bank ? "Qel Bank" : "Qel Preset", bank ? "qeb" : "qel",
                                       folders.currentFolder(),          ""};
    std::string path;
    if (!fileChooser->choosePath(request, path))
        return false;
    if (bank)
        folders.rememberBankPath(path.c_str());
    else
        folders.rememberPresetPath(path.c_str());

    // The chosen path itself is opened: the folder state may have been cut
    // to its length limit, and a bare file name has no folder to remember.
    std::vector<unsigned char> image(bank ? bankImageSize() : presetImageSize(), 0);
    PresetFile::read(path.c_str(), image.data(), image.size());
    return bank ? bankFromImage(image.data(), image.size(), reversed)
                : presetFromImage(image.data(), image.size(), reversed);
}

bool CPresetSystemEditor::saveFile(bool bank)
{
    if (fileChooser == nullptr || presetSystem == nullptr)
        return false;
    const FileChooser::Request request{
        FileChooser::Kind::saveFile,      bank ? "Save bank" : "Save preset",
        bank ? "Qel Bank" : "Qel Preset", bank ? "qeb" : "qel",
        folders.currentFolder(),          bank ? folders.lastBankFile() : folders.lastPresetFile()};
    std::string path;
    if (!fileChooser->choosePath(request, path))
        return false;
    if (bank)
        folders.rememberBankPath(path.c_str());
    else
        folders.rememberPresetPath(path.c_str());

    std::vector<unsigned char> image(bank ? bankImageSize() : presetImageSize(), 0);
    const bool built =
        bank ? bankToImage(image.data(), image.size()) : presetToImage(image.data(), image.size());
    // Without an image there is nothing worth a file: an existing file the
    // user pointed at is left as it was rather than replaced by zeros.
    return built && PresetFile::write(path.c_str(), image.data(), image.size());
}

// Stored defaults, memories and folders ----------------------------------

bool CPresetSystemEditor::storePresetImage(const char* valueName)
{
    std::vector<unsigned char> image(presetImageSize(), 0);
    // A missing bank builds no image; the stored value is kept then.
    return presetToImage(image.data(), image.size()) &&
           store.writeImage(valueName, image.data(), image.size());
}

bool CPresetSystemEditor::recallPresetImage(const char* valueName)
{
    std::vector<unsigned char> image(presetImageSize(), 0);
    store.readImage(valueName, image.data(), image.size());
    return presetFromImage(image.data(), image.size(), false);
}

bool CPresetSystemEditor::storeDefaultBank()
{
    std::vector<unsigned char> image(bankImageSize(), 0);
    return bankToImage(image.data(), image.size()) &&
           store.writeImage(PresetStore::kDefaultBank, image.data(), image.size());
}

bool CPresetSystemEditor::clearDefaultBank() { return store.removeValue(PresetStore::kDefaultBank); }

bool CPresetSystemEditor::recallDefaultBank()
{
    std::vector<unsigned char> image(bankImageSize(), 0);
    store.readImage(PresetStore::kDefaultBank, image.data(), image.size());
    return bankFromImage(image.data(), image.size(), false);
}

bool CPresetSystemEditor::storeDefaultPreset() { return storePresetImage(PresetStore::kDefaultPreset); }
bool CPresetSystemEditor::clearDefaultPreset() { return store.removeValue(PresetStore::kDefaultPreset); }
bool CPresetSystemEditor::recallDefaultPreset() { return recallPresetImage(PresetStore::kDefaultPreset); }
bool CPresetSystemEditor::storeMemo(Memo memo) { return storePresetImage(memoValueName(memo)); }
bool CPresetSystemEditor::recallMemo(Memo memo) { return recallPresetImage(memoValueName(memo)); }

bool CPresetSystemEditor::saveFolderState() { return store.saveFolders(folders); }
void CPresetSystemEditor::loadFolderState() { store.loadFolders(folders); }

}  // namespace qel
