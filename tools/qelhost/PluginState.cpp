/*
 * Moves a plug-in's chunk state between files and the instance. loadStateFile checks that the
 * plug-in keeps chunks and reads the file whole. It saves the current chunk, hands the bytes over
 * with effSetChunk, and judges the result by comparing the chunk read back against the file and
 * that earlier copy. currentState copies out the chunk the plug-in hands out; writeAllBytes writes
 * bytes to a descriptor, retrying partial and interrupted writes.
 */
#include "tools/qelhost/PluginState.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/VstAbi.h"
#include "tools/qelhost/FilePlace.h"
#include "tools/qelhost/PluginHost.h"

namespace qel {

namespace {

// Far beyond any plug-in state we know of; a larger file is not one.
constexpr off_t kMaximumStateSize = 64 * 1024 * 1024;

// Both currentState and loadStateFile call this first, so a plug-in without chunks gets the same
// error from either.
bool keepsChunks(PluginHost& host, std::string& error)
{
    const vst::AEffect* effect = host.effect();
    if (effect == nullptr || (effect->flags & vst::effFlagsProgramChunks) == 0) {
        error = "the plug-in keeps no state chunk";
        return false;
    }
    return true;
}

// The whole file, opened without waiting (a FIFO would block) and checked to
// be a regular file of a plausible size before anything is read.
bool readStateFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& error)
{
    // O_CLOEXEC keeps the descriptor from passing into programs started with exec.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat status {};
    // The checks run on the open descriptor, so the file checked is the one that is read.
    bool read = ::fstat(descriptor, &status) == 0;
    if (!read) {
        error = "cannot read " + path + ": " + std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        error = "cannot read " + path + ": it is " + fileKindName(status.st_mode) + ", not a regular file";
        read = false;
    } else if (status.st_size <= 0 || status.st_size > kMaximumStateSize) {
        error = path + " is not a plug-in state (" + std::to_string(status.st_size) + " bytes)";
        read = false;
    } else {
        bytes.resize(static_cast<std::size_t>(status.st_size));
        std::size_t done = 0;
        // A failure clears read and ends the loop; a zero count means the file ended early and is
        // reported without an errno text.
        while (read && done < bytes.size()) {
            const ssize_t count = ::read(descriptor, bytes.data() + done, bytes.size() - done);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0) {
                error = "cannot read " + path + (count < 0 ? std::string(": ") + std::strerror(errno) : "");
                read = false;
            } else {
                done += static_cast<std::size_t>(count);
            }
        }
    }
    ::close(descriptor);
    return read;
}

std::size_t differingBytes(const std::vector<unsigned char>& first, const std::vector<unsigned char>& second)
{
    // Each byte past the shorter vector counts as differing: 10 against 12 bytes with one mismatch
    // in the common 10 gives 3.
    std::size_t count =
        first.size() > second.size() ? first.size() - second.size() : second.size() - first.size();
    for (std::size_t index = 0; index < std::min(first.size(), second.size()); ++index)
        count += first[index] != second[index] ? 1 : 0;
    return count;
}

}  // namespace

bool loadStateFile(PluginHost& host, const std::string& path, std::string& warning, std::string& error)
{
    // Cleared first, so a failed or exact load leaves no warning from an earlier call.
    warning.clear();
    if (!keepsChunks(host, error))
        return false;
    std::vector<unsigned char> bytes;
    if (!readStateFile(path, bytes, error))
        return false;
    std::vector<unsigned char> before;
    std::string ignored;
    // Failure is ignored: before then stays empty, which no successful read-back can equal,
    // because currentState refuses a size of 0.
    currentState(host, before, ignored);
    // A negative answer is the one refusal that all of ours and most others
    // give; 0 means success to some plug-ins and "not taken" to others.
    if (host.dispatch(vst::effSetChunk, 0, static_cast<intptr_t>(bytes.size()), bytes.data()) < 0) {
        error = "the plug-in refused the state in " + path + " (saved by another plug-in?)";
        return false;
    }
    std::vector<unsigned char> after;
    if (!currentState(host, after, ignored)) {
        error = "the plug-in handed out no state after loading " + path + "; it may not have taken it";
        return false;
    }
    // An exact match succeeds with warning left empty.
    if (after == bytes)
        return true;
    // An unchanged state means the plug-in ignored the bytes even though its answer was no
    // refusal.
    if (after == before) {
        error = "the plug-in did not take the state in " + path + " (it kept its own; saved by another " +
                "version or plug-in?)";
        return false;
    }
    // Reached only when the state changed but differs from the file, so loading still succeeds.
    warning = "the plug-in took the state in " + path +
              " with changes: " + std::to_string(differingBytes(after, bytes)) + " of its " +
              std::to_string(bytes.size()) + " bytes read back differently";
    return true;
}

bool currentState(PluginHost& host, std::vector<unsigned char>& bytes, std::string& error)
{
    if (!keepsChunks(host, error))
        return false;
    void* data = nullptr;
    // The buffer stays the plug-in's, so the bytes are copied out below rather than kept as a
    // pointer.
    const intptr_t size = host.dispatch(vst::effGetChunk, 0, 0, &data);
    // A null pointer and a size of zero or less both count as no state.
    if (data == nullptr || size <= 0) {
        error = "the plug-in handed out no state";
        return false;
    }
    const unsigned char* begin = static_cast<const unsigned char*>(data);
    bytes.assign(begin, begin + size);
    return true;
}

bool writeAllBytes(int descriptor, const std::vector<unsigned char>& bytes, std::string& error)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        // write may take fewer bytes than asked; the loop continues from where it stopped, and
        // EINTR retries the same call.
        const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            error = std::strerror(errno);
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

}  // namespace qel
