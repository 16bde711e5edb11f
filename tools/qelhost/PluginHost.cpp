#include "tools/qelhost/PluginHost.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace qel {

namespace {

using EntryPoint = vst::AEffect* (*)(vst::HostCallback);

// Plug-ins have been seen writing well past the 8 or 64 bytes the interface
// promises; a generous zeroed buffer keeps such a write inside our memory.
constexpr std::size_t kTextBufferSize = 1024;

// dlerror() repeats the path in front of its reason; the caller already
// names the file, so keep only the reason.
std::string reasonFrom(const char* dlError, const std::string& path)
{
    if (dlError == nullptr)
        return "unknown error";
    std::string reason = dlError;
    const std::string prefix = path + ": ";
    if (reason.rfind(prefix, 0) == 0)
        reason.erase(0, prefix.size());
    return reason;
}

}  // namespace

std::unique_ptr<PluginHost> PluginHost::load(const std::string& path, std::string& error,
                                             const char* entryName)
{
    // Checked before dlopen so the message does not depend on the library
    // search path: a bare name would otherwise be looked up system-wide.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    if (S_ISDIR(status.st_mode)) {
        error = "is a directory";
        return nullptr;
    }
    // dlopen treats a name without a slash as a library to search for.
    const std::string openPath = path.find('/') == std::string::npos ? "./" + path : path;

    std::unique_ptr<PluginHost> host(new PluginHost());
    host->libraryPath = path;
    dlerror();
    host->libraryHandle = dlopen(openPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (host->libraryHandle == nullptr) {
        error = reasonFrom(dlerror(), openPath);
        return nullptr;
    }

    void* symbol = nullptr;
    if (entryName != nullptr) {
        symbol = dlsym(host->libraryHandle, entryName);
    } else {
        symbol = dlsym(host->libraryHandle, "VSTPluginMain");
        if (symbol == nullptr)
            symbol = dlsym(host->libraryHandle, "main");
    }
    if (symbol == nullptr) {
        error = entryName != nullptr ? std::string("no entry point ") + entryName
                                     : "no entry point (neither VSTPluginMain nor main)";
        return nullptr;
    }

    EntryPoint entry = reinterpret_cast<EntryPoint>(symbol);
    vst::AEffect* created = entry(&PluginHost::hostCallback);
    if (created == nullptr) {
        error = "the entry point returned no plug-in instance";
        return nullptr;
    }
    if (created->magic != vst::kEffectMagic || created->dispatcher == nullptr) {
        // Not ours to close: without the magic the record cannot be trusted.
        error = "the entry point returned something that is not a VST 2.4 plug-in";
        return nullptr;
    }
    host->effectRecord = created;
    // The user field belongs to the host; it leads callbacks back to us.
    created->user = host.get();
    host->dispatch(vst::effOpen);
    return host;
}

PluginHost::~PluginHost()
{
    close();
    if (libraryHandle != nullptr)
        dlclose(libraryHandle);
}

void PluginHost::close()
{
    if (effectRecord == nullptr)
        return;
    stop();
    effectRecord->dispatcher(effectRecord, vst::effClose, 0, 0, nullptr, 0.0f);
    effectRecord = nullptr;
}

intptr_t PluginHost::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    if (effectRecord == nullptr)
        return 0;
    return effectRecord->dispatcher(effectRecord, opcode, index, value, ptr, opt);
}

bool PluginHost::textIfAnswered(int32_t opcode, int32_t index, intptr_t value, std::string& result)
{
    std::array<char, kTextBufferSize> buffer{};
    const bool answered = dispatch(opcode, index, value, buffer.data()) != 0;
    buffer.back() = '\0';
    result = buffer.data();
    return answered;
}

std::string PluginHost::text(int32_t opcode, int32_t index, intptr_t value)
{
    std::string result;
    textIfAnswered(opcode, index, value, result);
    return result;
}

void PluginHost::start(float sampleRate, int32_t blockSize)
{
    prepare(sampleRate, blockSize);
    resume();
}

void PluginHost::prepare(float sampleRate, int32_t blockSize)
{
    stop();
    hostSampleRate = sampleRate;
    hostBlockSize = blockSize;
    dispatch(vst::effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch(vst::effSetBlockSize, 0, blockSize);
}

void PluginHost::resume()
{
    if (running)
        return;
    dispatch(vst::effMainsChanged, 0, 1);
    running = effectRecord != nullptr;
}

void PluginHost::stop()
{
    if (!running)
        return;
    dispatch(vst::effMainsChanged, 0, 0);
    running = false;
}

void PluginHost::setParameter(int32_t index, float value)
{
    if (effectRecord != nullptr && effectRecord->setParameter != nullptr)
        effectRecord->setParameter(effectRecord, index, value);
}

float PluginHost::getParameter(int32_t index)
{
    if (effectRecord == nullptr || effectRecord->getParameter == nullptr)
        return 0.0f;
    return effectRecord->getParameter(effectRecord, index);
}

void PluginHost::processReplacing(float** inputs, float** outputs, int32_t sampleFrames)
{
    if (effectRecord != nullptr && effectRecord->processReplacing != nullptr)
        effectRecord->processReplacing(effectRecord, inputs, outputs, sampleFrames);
}

void PluginHost::processDoubleReplacing(double** inputs, double** outputs, int32_t sampleFrames)
{
    if (effectRecord != nullptr && effectRecord->processDoubleReplacing != nullptr)
        effectRecord->processDoubleReplacing(effectRecord, inputs, outputs, sampleFrames);
}

void PluginHost::setConnectedPins(int32_t inputs, int32_t outputs)
{
    connectedInputs = inputs;
    connectedOutputs = outputs;
}

bool PluginHost::isPinConnected(bool isOutput, int32_t pin) const
{
    return pin >= 0 && pin < (isOutput ? connectedOutputs : connectedInputs);
}

intptr_t PluginHost::hostCallback(vst::AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                  void* ptr, float opt)
{
    // During creation the record is not known yet (null, or user not set).
    PluginHost* host = effect != nullptr ? static_cast<PluginHost*>(effect->user) : nullptr;
    intptr_t answer = 0;
    if (host != nullptr && host->listener != nullptr &&
        host->listener->hostCall(opcode, index, value, ptr, opt, answer))
        return answer;
    switch (opcode) {
    case vst::audioMasterVersion:
        return kHostVersion;
    case vst::audioMasterPinConnected:
        // Answered the interface's inverted way: 0 means connected. The value
        // tells an input (0) from an output (1).
        if (host == nullptr)
            return 0;
        return host->isPinConnected(value != 0, index) ? 0 : 1;
    case vst::audioMasterAutomate:
        if (host != nullptr)
            ++host->automateCount;
        return 0;
    case vst::audioMasterGetSampleRate:
        return host != nullptr ? static_cast<intptr_t>(host->hostSampleRate) : 0;
    case vst::audioMasterGetBlockSize:
        return host != nullptr ? host->hostBlockSize : 0;
    default:
        return 0;
    }
}

}  // namespace qel
