#include "tools/qelhost/PluginState.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "host/VstAbi.h"
#include "tools/qelhost/PluginHost.h"

namespace qel {

namespace {

// Far beyond any plug-in state we know of; a larger file is not one.
constexpr std::streamoff kMaximumStateSize = 64 * 1024 * 1024;

bool keepsChunks(PluginHost& host, std::string& error)
{
    const vst::AEffect* effect = host.effect();
    if (effect == nullptr || (effect->flags & vst::effFlagsProgramChunks) == 0) {
        error = "the plug-in keeps no state chunk";
        return false;
    }
    return true;
}

}  // namespace

bool loadStateFile(PluginHost& host, const std::string& path, std::string& error)
{
    if (!keepsChunks(host, error))
        return false;
    // A folder opens as a stream on Linux and reports a nonsense size.
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        error = "cannot read " + path + ": it is a directory";
        return false;
    }
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    const std::streamoff size = file.tellg();
    if (size <= 0 || size > kMaximumStateSize) {
        error = path + " is not a plug-in state (" + std::to_string(size) + " bytes)";
        return false;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "cannot read " + path;
        return false;
    }
    // Plug-ins disagree on what effSetChunk answers for success; a negative
    // answer is the one refusal that all of ours and most others give.
    if (host.dispatch(vst::effSetChunk, 0, static_cast<intptr_t>(bytes.size()), bytes.data()) < 0) {
        error = "the plug-in refused the state in " + path + " (saved by another plug-in?)";
        return false;
    }
    return true;
}

bool currentState(PluginHost& host, std::vector<unsigned char>& bytes, std::string& error)
{
    if (!keepsChunks(host, error))
        return false;
    void* data = nullptr;
    const intptr_t size = host.dispatch(vst::effGetChunk, 0, 0, &data);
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
