#include "presets/FolderState.h"

#include <climits>
#include <cstring>

#include <unistd.h>

namespace qel {

namespace {

bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u; }

}  // namespace

FolderState::FolderState()
{
    char workingDirectory[PATH_MAX];
    if (::getcwd(workingDirectory, sizeof workingDirectory) != nullptr)
        setCurrentFolder(workingDirectory);
}

void FolderState::assign(Field& field, const char* text)
{
    // Never look further than one byte past what can be kept: that byte tells
    // whether the cut falls inside a character.
    assign(field, text, text != nullptr ? strnlen(text, kMaxLength + 1) : 0);
}

void FolderState::assign(Field& field, const char* text, std::size_t length)
{
    if (text == nullptr)
        length = 0;
    if (length > kMaxLength) {
        length = kMaxLength;
        while (length > 0 && isContinuationByte(text[length]))
            --length;
    }
    // The text may be a part of the field itself.
    std::memmove(field, text != nullptr ? text : "", length);
    std::memset(field + length, 0, sizeof field - length);
}

void FolderState::rememberPath(const char* path, Field& fileName)
{
    if (path == nullptr)
        return;
    const char* separator = std::strrchr(path, kSeparator);
    if (separator == nullptr)
        return;
    const char* name = separator + 1;
    assign(fileName, name, std::strlen(name));
    assign(folder, path, static_cast<std::size_t>(name - path));
}

}  // namespace qel
