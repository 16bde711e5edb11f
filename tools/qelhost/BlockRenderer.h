// Runs audio through a plug-in's process call block by block, so that the
// output lines up with the input sample for sample and has its length: the
// plug-in's latency is fed as extra silence at the end and the same number
// of samples is dropped from the start of what comes out. Samples that are
// not finite numbers are written as silence and counted.
//
// The renderer knows nothing of files or plug-in libraries: it reads and
// writes interleaved frames through the functions it is given and calls
// process with one pointer per pin, like processReplacing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/qelhost/PinBuffers.h"

namespace qel {

class BlockRenderer {
public:
    using Process = std::function<void(float** inputs, float** outputs, int32_t frames)>;
    // Reads up to frames interleaved frames; answers how many, fewer only at
    // the end, or -1 with error set.
    using Read = std::function<int64_t(float* interleaved, int64_t frames, std::string& error)>;
    // Writes frames interleaved frames; false with error set on failure.
    using Write = std::function<bool(const float* interleaved, int64_t frames, std::string& error)>;

    struct Result {
        int64_t frames = 0;  // read, and so written
        int64_t nonFiniteSamples = 0;
        double processSeconds = 0.0;  // inside the process calls
    };

    // channels (1 or 2) occupy the first pins; a mono file's one channel
    // feeds both input pins.
    BlockRenderer(int32_t inputPins, int32_t outputPins, int32_t channels, int32_t blockFrames);

    bool run(int32_t latency, const Read& read, const Process& process, const Write& write, Result& result,
             std::string& error);

private:
    void deinterleave(int64_t frames);
    // Interleaves frames [first, first + count) of the output pins; answers
    // how many samples were not finite numbers.
    int64_t interleave(int64_t first, int64_t count);

    PinBuffers pins;
    int32_t channels;
    int32_t blockSize;
    std::vector<float> interleaved;
};

}  // namespace qel
