// The per-user settings store. A key is a folder, a value is a file in it:
//   $XDG_CONFIG_HOME/Qel-sonics/<subKey>/<valueName>
// Binary values are the file's bytes, string values their UTF-8 text without a
// terminator. Every write lands in a temporary file of the same folder that is
// renamed over the old value, so readers (this instance or another process)
// see either the old value or the new one, never a mixture.
//
// Called from the user-interface thread (construction, destruction, preset
// strip); never from the audio thread: every call does file-system work.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

namespace qel {

class SettingsKey {
public:
    // Opens the key; with create = true the missing folders are created
    // (mode 0700, the store is private to its user). XDG_CONFIG_HOME must be an
    // absolute path to count; otherwise $HOME/.config is used, and without an
    // absolute HOME the key cannot be opened. subKey is one or more plain names
    // joined by '/'. Never throws; a key that cannot be opened reports
    // isOpen() == false, reads as empty and refuses writes.
    static SettingsKey open(const char* subKey, bool create);

    bool isOpen() const;

    // Zeroes buffer[0..capacity) then reads the value into its front. Returns
    // false (buffer left zeroed, size 0) when the value is missing, unreadable,
    // not a regular file, or larger than capacity; otherwise true and size =
    // bytes read.
    bool query(const char* valueName, void* buffer, std::size_t capacity, std::size_t& size) const;

    // Binary value, replaced atomically. Returns false on any failure, in which
    // case the stored value is unchanged and no temporary file is left behind.
    bool set(const char* valueName, const void* data, std::size_t size);

    // String value: its UTF-8 bytes without a terminator.
    bool setString(const char* valueName, const char* text);

    // True when the value is gone afterwards (also when it never existed).
    bool remove(const char* valueName);

    // The six meter and knob settings: exactly 4 bytes in native byte order.
    // Any other size reads as absent and leaves value untouched.
    bool queryInt32(const char* name, int32_t& value) const;
    bool setInt32(const char* name, int32_t value);
    // A 32-bit float stored as its four bytes. One that is not a finite
    // number counts as absent, like a value of the wrong size.
    bool queryFloat(const char* name, float& value) const;
    bool setFloat(const char* name, float value);

    // Value names are plain names (no '/', not empty, not "." or "..", at most
    // kMaxNameLength bytes); anything else is refused by every call.
    static constexpr std::size_t kMaxNameLength = NAME_MAX;

private:
    SettingsKey() = default;

    // Writes folder_ + '/' + name into out; false when it would not fit.
    bool composePath(const char* name, char* out, std::size_t outSize) const;

    // The key's folder, absolute, without a trailing '/'; empty when not open.
    char folder_[PATH_MAX] = {};
};

}  // namespace qel
