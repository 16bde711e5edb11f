// Audio buffers for every pin of a plug-in, with the pointer arrays that
// processReplacing takes. Each side gets at least two pins: a plug-in that
// ignores the pin query may read or write two whatever a mono host says.
// The file's channels occupy the first pins; the others carry silence (side
// chains) or take output nobody reads.
#pragma once

#include <cstdint>
#include <vector>

namespace qel {

class PinBuffers {
public:
    PinBuffers(int32_t inputPins, int32_t outputPins, int32_t blockFrames);

    float** inputs() { return inputPointers.data(); }
    float** outputs() { return outputPointers.data(); }
    float* input(int32_t pin) { return inputPointers[static_cast<std::size_t>(pin)]; }
    float* output(int32_t pin) { return outputPointers[static_cast<std::size_t>(pin)]; }
    int32_t inputPins() const { return static_cast<int32_t>(inputPointers.size()); }
    int32_t outputPins() const { return static_cast<int32_t>(outputPointers.size()); }

    // A mono host hands its one input to both input pins. The outputs keep
    // their own buffers, so a plug-in that writes its right-hand result
    // anyway cannot write over output 0.
    void shareFirstInput() { inputPointers[1] = inputPointers[0]; }
    // Lets an input pin read samples in place (the bench's signal) instead
    // of its own buffer.
    void pointInputAt(int32_t pin, const float* samples);

private:
    std::vector<std::vector<float>> inputBuffers;
    std::vector<std::vector<float>> outputBuffers;
    std::vector<float*> inputPointers;
    std::vector<float*> outputPointers;
};

}  // namespace qel
