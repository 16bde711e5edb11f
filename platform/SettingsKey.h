// The per-user settings store. A key is a folder, a value is a file in it:
//   $XDG_CONFIG_HOME/Qel-sonics/<subKey>/<valueName>
// Binary values are the file's bytes, string values their UTF-8 text without a
// terminator. Every write lands in a temporary file of the same folder that is
// renamed over the old value, so readers (this instance or another process)
// see either the old value or the new one, never a mixture.
//
// Shutdown runs on the host's interface thread, often for many instances in
// a row, so writes are kept cheap: a value whose stored bytes are already
// the same is not written again, and the folder is synced once, when the key
// is closed, however many values were replaced through it.
//
// Temporary files of a writer that was killed before its rename are removed
// by the next open of the key: only files under the store's own temporary
// name, only when no writer holds them any more (every writer holds a lock
// on its temporary file until the rename) and only once they are a few
// seconds old, so a writer that has just created its file is never raced.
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

    // Closing syncs the folder when values were replaced through this key.
    ~SettingsKey();
    SettingsKey(SettingsKey&& other) noexcept;
    SettingsKey& operator=(SettingsKey&& other) noexcept;
    SettingsKey(const SettingsKey&) = delete;
    SettingsKey& operator=(const SettingsKey&) = delete;

    bool isOpen() const;

    // Zeroes buffer[0..capacity) then reads the value into its front. Returns
    // false (buffer left zeroed, size 0) when the value is missing, unreadable,
    // not a regular file, or larger than capacity; otherwise true and size =
    // bytes read.
    bool query(const char* valueName, void* buffer, std::size_t capacity, std::size_t& size) const;

    // Binary value, replaced atomically. Returns false on any failure, in which
    // case the stored value is unchanged and no temporary file is left behind.
    // A value that already holds exactly these bytes is left as it is.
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
    bool holdsExactly(const char* path, const void* data, std::size_t size) const;
    void removeAbandonedTemporaryFiles() const;

    // The key's folder, absolute, without a trailing '/'; empty when not open.
    char folder_[PATH_MAX] = {};
    // A value was renamed into the folder since the last folder sync.
    bool folderSyncPending_ = false;
};

}  // namespace qel
