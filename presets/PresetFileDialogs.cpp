#include "presets/PresetFileDialogs.h"

#include <vector>

#include "presets/PresetFile.h"

namespace qel {

void PresetFileDialogs::setFileChooser(FileChooser* chooser)
{
    if (chooser == fileChooser)
        return;
    if (fileChooser != nullptr && pending != Action::none)
        fileChooser->abandon();
    pending = Action::none;
    fileChooser = chooser;
}

bool PresetFileDialogs::loadPresetFile(bool reversed) { return begin(Action::loadPreset, reversed); }
bool PresetFileDialogs::savePresetFile() { return begin(Action::savePreset, false); }
bool PresetFileDialogs::loadBankFile(bool reversed) { return begin(Action::loadBank, reversed); }
bool PresetFileDialogs::saveBankFile() { return begin(Action::saveBank, false); }

bool PresetFileDialogs::begin(Action action, bool reversed)
{
    if (fileChooser == nullptr || pending != Action::none)
        return false;
    const bool bank = action == Action::loadBank || action == Action::saveBank;
    const bool saving = action == Action::savePreset || action == Action::saveBank;
    FileChooser::Request request;
    request.kind = saving ? FileChooser::Kind::saveFile : FileChooser::Kind::openFile;
    if (saving)
        request.title = bank ? "Save bank" : "Save preset";
    else if (bank)
        request.title = reversed ? "Load bank (endian-reversed)" : "Load bank";
    else
        request.title = reversed ? "Load preset (endian-reversed)" : "Load preset";
    request.typeDescription = bank ? "Qel Bank" : "Qel Preset";
    request.extension = bank ? "qeb" : "qel";
    request.initialFolder = folders.currentFolder();
    if (saving)
        request.defaultFileName = bank ? folders.lastBankFile() : folders.lastPresetFile();
    if (!fileChooser->begin(request))
        return false;
    pending = action;
    pendingReversed = reversed;
    return true;
}

bool PresetFileDialogs::finishDialog()
{
    if (fileChooser == nullptr || pending == Action::none)
        return false;
    std::string path;
    const FileChooser::Answer answer = fileChooser->poll(path);
    if (answer == FileChooser::Answer::waiting)
        return false;
    const Action action = pending;
    pending = Action::none;
    if (answer != FileChooser::Answer::chosen)
        return false;

    const bool bank = action == Action::loadBank || action == Action::saveBank;
    if (bank)
        folders.rememberBankPath(path.c_str());
    else
        folders.rememberPresetPath(path.c_str());
    return action == Action::loadPreset || action == Action::loadBank ? load(bank, path) : save(bank, path);
}

bool PresetFileDialogs::load(bool bank, const std::string& path)
{
    // The chosen path itself is opened: the folder state may have been cut
    // to its length limit, and a bare file name has no folder to remember.
    std::vector<unsigned char> image(bank ? images.bankImageSize() : images.presetImageSize(), 0);
    PresetFile::read(path.c_str(), image.data(), image.size());
    return bank ? images.bankFromImage(image.data(), image.size(), pendingReversed)
                : images.presetFromImage(image.data(), image.size(), pendingReversed);
}

bool PresetFileDialogs::save(bool bank, const std::string& path)
{
    // What is current when the user confirms is what gets saved.
    std::vector<unsigned char> image(bank ? images.bankImageSize() : images.presetImageSize(), 0);
    const bool built = bank ? images.bankToImage(image.data(), image.size())
                            : images.presetToImage(image.data(), image.size());
    // Without an image there is nothing worth a file: an existing file the
    // user pointed at is left as it was rather than replaced by zeros.
    return built && PresetFile::write(path.c_str(), image.data(), image.size());
}

}  // namespace qel
