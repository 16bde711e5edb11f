// Audio through a plug-in in real time, on a thread of qelhost's own, so an
// open editor's meters move: a generated signal, or an audio file played in
// a loop. The output is discarded. The thread only calls processReplacing;
// everything else stays on the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "tools/qelhost/PluginHost.h"

namespace qel {

class RealTimeAudio {
public:
    static constexpr int32_t kBlockSize = 512;

    ~RealTimeAudio() { stop(); }

    // `interleaved` holds `channels` channels of a file at the plug-in's
    // rate; empty means the generated signal. The plug-in must be resumed.
    void start(PluginHost& plugin, std::vector<float> interleaved, int32_t channels);
    void stop();

private:
    void run(PluginHost& plugin);
    void fillGenerated(int64_t firstFrame, float rate);
    void fillFromFile();

    std::atomic<bool> stopping{false};
    std::thread thread;
    std::vector<float> source;
    int32_t sourceChannels = 0;
    int64_t sourcePosition = 0;
    std::vector<std::vector<float>> inputs;
    std::vector<std::vector<float>> outputs;
};

}  // namespace qel
