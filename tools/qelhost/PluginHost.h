// One VST 2.4 plug-in loaded the way a host loads it: the library opened with
// dlopen, the entry point called with our host callback, the instance driven
// only through the dispatcher and the entry functions of its AEffect record.
// Used by every qelhost command and by the integration tests; all calls are
// made on the thread that owns the object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/VstAbi.h"

namespace qel {

// Sees every call the plug-in makes back into the host, on whatever thread
// makes it (its editor's threads included), so it must be thread-safe. It
// answers the calls it handles through `answer` and returns true; the
// others get the host's usual answer.
class HostCallListener {
public:
    virtual ~HostCallListener() = default;
    virtual bool hostCall(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt,
                          intptr_t& answer) = 0;
};

class PluginHost {
public:
    // What the host callback answers.
    static constexpr int32_t kHostVersion = 2400;

    // Opens path and creates one instance. entryName null means
    // "VSTPluginMain, else main"; otherwise only that symbol is used. On
    // failure answers null and sets error to a short reason without the path.
    static std::unique_ptr<PluginHost> load(const std::string& path, std::string& error,
                                            const char* entryName = nullptr);

    // Closes the instance (effClose) when it is still open, then the library.
    ~PluginHost();

    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    vst::AEffect* effect() const { return effectRecord; }
    const std::string& path() const { return libraryPath; }

    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f);
    // A text request (names, labels, displays, strings) into a zeroed buffer
    // far larger than any plug-in should need, always terminated.
    std::string text(int32_t opcode, int32_t index = 0, intptr_t value = 0);
    // The answer and the text of a text request that reports success.
    bool textIfAnswered(int32_t opcode, int32_t index, intptr_t value, std::string& text);

    // The usual start of a session: sample rate, block size, then resume.
    void start(float sampleRate, int32_t blockSize);
    // The same in two steps, for a caller that sets up the plug-in (state,
    // preset, parameters) at its final rate before it resumes.
    void prepare(float sampleRate, int32_t blockSize);
    void resume();
    // Suspends when running.
    void stop();
    bool isRunning() const { return running; }
    float sampleRate() const { return hostSampleRate; }
    int32_t blockSize() const { return hostBlockSize; }

    void setParameter(int32_t index, float value);
    float getParameter(int32_t index);
    void processReplacing(float** inputs, float** outputs, int32_t sampleFrames);
    void processDoubleReplacing(double** inputs, double** outputs, int32_t sampleFrames);

    // Sends effClose now; later calls on the instance do nothing. The
    // destructor calls it when the caller did not.
    void close();

    // How many input and output pins carry audio. A plug-in asks per pin
    // (audioMasterPinConnected) and treats the rest as absent: a mono file
    // connects one of each. Every pin counts as connected until set.
    void setConnectedPins(int32_t inputs, int32_t outputs);
    bool isPinConnected(bool isOutput, int32_t pin) const;

    // Counts of the plug-in's calls back into the host, for checks.
    int32_t automateCalls() const { return automateCount; }
    // Null for none; set before the calls it should see.
    void setListener(HostCallListener* newListener) { listener = newListener; }

    // The host side of the callback, shared by every loaded plug-in.
    static intptr_t hostCallback(vst::AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                 void* ptr, float opt);

private:
    PluginHost() = default;

    void* libraryHandle = nullptr;
    vst::AEffect* effectRecord = nullptr;
    std::string libraryPath;
    float hostSampleRate = 44100.0f;
    int32_t hostBlockSize = 512;
    bool running = false;
    int32_t automateCount = 0;
    HostCallListener* listener = nullptr;
    int32_t connectedInputs = INT32_MAX;
    int32_t connectedOutputs = INT32_MAX;
};

}  // namespace qel
