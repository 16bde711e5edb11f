// Where the preset and bank dialogs start and which names they propose: the
// current folder (shared by both kinds of file) and the last preset and bank
// file names. Each is an 8-bit (UTF-8) string of at most kMaxLength bytes;
// anything longer is cut, never overflowed, and a cut never splits a UTF-8
// character. User-interface thread only.
#pragma once

#include <cstddef>

namespace qel {

class FolderState {
public:
    static constexpr std::size_t kMaxLength = 256;
    static constexpr char kSeparator = '/';

    // The current folder starts as the process's working directory (empty
    // when it cannot be read); both names start empty.
    FolderState();

    const char* currentFolder() const { return folder; }
    const char* lastPresetFile() const { return presetFile; }
    const char* lastBankFile() const { return bankFile; }

    // A null text counts as empty.
    void setCurrentFolder(const char* text) { assign(folder, text); }
    void setLastPresetFile(const char* text) { assign(presetFile, text); }
    void setLastBankFile(const char* text) { assign(bankFile, text); }

    // Splits a chosen path at its last separator: everything up to and
    // including it becomes the current folder, the rest the last preset (or
    // bank) file name. A path without a separator changes neither.
    void rememberPresetPath(const char* path) { rememberPath(path, presetFile); }
    void rememberBankPath(const char* path) { rememberPath(path, bankFile); }

private:
    using Field = char[kMaxLength + 1];

    static void assign(Field& field, const char* text);
    static void assign(Field& field, const char* text, std::size_t length);
    void rememberPath(const char* path, Field& fileName);

    Field folder = {};
    Field presetFile = {};
    Field bankFile = {};
};

}  // namespace qel
