/*
 * Implements the block loop the header describes. One interleaved buffer of one block serves both
 * directions: read fills it, deinterleave copies it into the input pins, and after processing,
 * interleave refills it with the kept output frames for write. Silence fed at the end and frames
 * dropped at the start are both counted against the same latency, so the frames written equal the
 * frames read.
 */
#include "tools/qelhost/BlockRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace qel {

BlockRenderer::BlockRenderer(int32_t inputPins, int32_t outputPins, int32_t fileChannels, int32_t blockFrames)
    : pins(inputPins, outputPins, blockFrames), channels(fileChannels), blockSize(std::max(blockFrames, 1))
{
    if (channels == 1)
        pins.shareFirstInput();
    interleaved.assign(static_cast<std::size_t>(blockSize) * static_cast<std::size_t>(channels), 0.0f);
}

bool BlockRenderer::run(int32_t latency, const Read& read, const Process& process, const Write& write,
                        Result& result, std::string& error)
{
    // A negative latency is treated as none.
    latency = std::max(latency, 0);
    int64_t framesRead = 0;
    int64_t zerosFed = 0;
    int64_t toDrop = latency;
    bool inputEnded = false;
    std::chrono::steady_clock::duration processTime{};
    for (;;) {
        int64_t got = 0;
        if (!inputEnded) {
            got = read(interleaved.data(), blockSize, error);
            if (got < 0)
                return false;
            // A read that reports more than a block is cut to one block; any short read marks the
            // end, and no further reads happen.
            got = std::min<int64_t>(got, blockSize);
            if (got < blockSize)
                inputEnded = true;
            framesRead += got;
            deinterleave(got);
        }
        int64_t zeros = 0;
        // Once input has ended, silence fills the block's free space until latency frames in all
        // have been fed. With latency 64, a block of 512 and a last read of 500, this block gets
        // 12 zeros, the next gets 52 and 0 frames, and the one after that has 0 frames and ends
        // the loop.
        if (inputEnded)
            zeros = std::min<int64_t>(blockSize - got, latency - zerosFed);
        const int64_t frames = got + zeros;
        if (frames == 0)
            break;
        // Clears every input pin from got to frames, so pins hold no samples left over from the
        // previous block.
        for (int32_t pin = 0; pin < pins.inputPins(); ++pin)
            std::fill(pins.input(pin) + got, pins.input(pin) + frames, 0.0f);
        zerosFed += zeros;

        const auto started = std::chrono::steady_clock::now();
        process(pins.inputs(), pins.outputs(), static_cast<int32_t>(frames));
        processTime += std::chrono::steady_clock::now() - started;

        // The first latency frames of output are dropped across blocks: latency 700 with blocks of
        // 512 drops all of the first block and 188 frames of the second.
        const int64_t dropped = std::min(toDrop, frames);
        toDrop -= dropped;
        const int64_t kept = frames - dropped;
        // Kept frames are interleaved from the start of the buffer, which is what write receives.
        result.nonFiniteSamples += interleave(dropped, kept);
        if (kept > 0 && !write(interleaved.data(), kept, error))
            return false;
    }
    // The frame count is what was read, and it equals what was written, because the silence fed at
    // the end matches the frames dropped at the start.
    result.frames = framesRead;
    result.processSeconds = std::chrono::duration<double>(processTime).count();
    return true;
}

void BlockRenderer::deinterleave(int64_t frames)
{
    for (int32_t channel = 0; channel < channels; ++channel) {
        float* pin = pins.input(channel);
        for (int64_t frame = 0; frame < frames; ++frame)
            pin[frame] = interleaved[static_cast<std::size_t>(frame * channels + channel)];
    }
}

int64_t BlockRenderer::interleave(int64_t first, int64_t count)
{
    int64_t nonFinite = 0;
    for (int32_t channel = 0; channel < channels; ++channel) {
        const float* pin = pins.output(channel);
        for (int64_t frame = 0; frame < count; ++frame) {
            // Output is read from offset first in each pin but stored from the buffer's start,
            // skipping the dropped frames.
            float sample = pin[first + frame];
            if (!std::isfinite(sample)) {
                sample = 0.0f;
                ++nonFinite;
            }
            interleaved[static_cast<std::size_t>(frame * channels + channel)] = sample;
        }
    }
    return nonFinite;
}

}  // namespace qel
