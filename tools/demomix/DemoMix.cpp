/*
 * Builds the demo mix by summing synthesised voices into two double-precision buffers and then
 * scaling and interleaving them into floats. render lays out the bars, and for each bar it calls
 * addPadChord, addBassNote, addHat, addKick and addSnare. Each of these adds into the shared
 * Stereo buffers and clips its own note at the buffer's end. Noise seeds come from one counter, in
 * a fixed order of calls. This makes the output depend only on the rate and the length, and it
 * also means that reordering the calls changes every later hat and snare.
 */
#include "tools/demomix/DemoMix.h"

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBeatsPerSecond = 2.0;  // 120 beats per minute
// 0.5 s per beat, so one bar lasts 2 s and an eighth lasts 0.25 s.
constexpr double kBeatSeconds = 1.0 / kBeatsPerSecond;
constexpr double kBarSeconds = 4.0 * kBeatSeconds;
constexpr double kPeakLevel = 0.8912509381337456;  // -1 dBFS

// One bar of the progression: the bass root and the pad's chord tones.
struct Bar {
    double bassHz;
    double chordHz[4];
};

// A minor, F major, C major, G major, round and round.
constexpr Bar kProgression[] = {
    {110.00, {220.00, 261.63, 329.63, 440.00}},
    {87.31, {174.61, 220.00, 261.63, 349.23}},
    {65.41, {196.00, 261.63, 329.63, 392.00}},
    {98.00, {196.00, 246.94, 293.66, 392.00}},
};
constexpr int kProgressionLength = static_cast<int>(sizeof(kProgression) / sizeof(kProgression[0]));

// Bass pattern over one bar in eighth notes: 1 plays the root, 2 the
// octave, 0 rests.
constexpr int kBassPattern[8] = {1, 0, 1, 2, 1, 0, 1, 1};

// A small deterministic noise source (xorshift), uniform in -1..1.
class Noise {
public:
    // A zero state would stay zero forever under xorshift, so a zero seed is replaced.
    explicit Noise(uint32_t seed) : state(seed == 0 ? 0x2545F491u : seed) {}
    double next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing the 32-bit state by 2^31 gives 0 up to 2; subtracting 1 centres it.
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }

private:
    uint32_t state;
};

// A band-limited sawtooth from its first harmonics, so the low notes carry
// no aliasing.
double softSaw(double phase, int harmonics)
{
    // The phase is in cycles and need not wrap; the sum of sin(k·phase)/k over the first
    // harmonics, scaled by 2/π, approaches a sawtooth of amplitude 1. With 8 harmonics, a 110 Hz
    // bass tops out at 880 Hz.
    double sum = 0.0;
    for (int harmonic = 1; harmonic <= harmonics; ++harmonic)
        sum += std::sin(2.0 * kPi * harmonic * phase) / harmonic;
    return sum * (2.0 / kPi);
}

}  // namespace

// A zero or negative rate falls back to 44100 Hz.
DemoMix::DemoMix(double sampleRate) : rate(sampleRate > 0.0 ? sampleRate : 44100.0) {}

void DemoMix::addKick(Stereo& mix, double startSeconds) const
{
    // The start is rounded to a frame and the end is clipped to the buffer, so a hit near the end
    // is cut short, and one past the end writes nothing. This pattern repeats in each add
    // function.
    const int64_t start = static_cast<int64_t>(std::llround(startSeconds * rate));
    const int64_t length = static_cast<int64_t>(0.45 * rate);
    const int64_t end = std::min<int64_t>(start + length, static_cast<int64_t>(mix.left.size()));
    double phase = 0.0;
    for (int64_t frame = start; frame < end; ++frame) {
        const double time = static_cast<double>(frame - start) / rate;
        // The pitch falls from 150 Hz to 45 Hz within the first 40 ms.
        const double frequency = 45.0 + 105.0 * std::exp(-time / 0.04);
        // The phase is accumulated sample by sample because the frequency changes over time;
        // frequency times time would jump. At 40 ms, the pitch is about 83.6 Hz.
        phase += frequency / rate;
        const double body = std::sin(2.0 * kPi * phase) * std::exp(-time / 0.18);
        const double click = std::exp(-time / 0.002) * 0.3;
        const double sample = 0.9 * (body + click);
        mix.left[static_cast<std::size_t>(frame)] += sample;
        mix.right[static_cast<std::size_t>(frame)] += sample;
    }
}

void DemoMix::addSnare(Stereo& mix, double startSeconds, uint32_t seed) const
{
    const int64_t start = static_cast<int64_t>(std::llround(startSeconds * rate));
    const int64_t length = static_cast<int64_t>(0.3 * rate);
    const int64_t end = std::min<int64_t>(start + length, static_cast<int64_t>(mix.left.size()));
    // Each snare gets its own seed, so no two hits share the same noise.
    Noise noise(seed);
    double lowPassed = 0.0;
    for (int64_t frame = start; frame < end; ++frame) {
        const double time = static_cast<double>(frame - start) / rate;
        // Noise less its low end (the difference to a one-pole low-pass).
        const double white = noise.next();
        // A one-pole low-pass with coefficient 0.15; subtracting it from the white noise leaves
        // the highs.
        lowPassed += 0.15 * (white - lowPassed);
        const double rattle = (white - lowPassed) * std::exp(-time / 0.07);
        const double tone = std::sin(2.0 * kPi * 185.0 * time) * std::exp(-time / 0.04);
        const double sample = 0.5 * rattle + 0.35 * tone;
        mix.left[static_cast<std::size_t>(frame)] += 0.95 * sample;
        mix.right[static_cast<std::size_t>(frame)] += 1.05 * sample;
    }
}

void DemoMix::addHat(Stereo& mix, double startSeconds, double level, uint32_t seed) const
{
    const int64_t start = static_cast<int64_t>(std::llround(startSeconds * rate));
    const int64_t length = static_cast<int64_t>(0.12 * rate);
    const int64_t end = std::min<int64_t>(start + length, static_cast<int64_t>(mix.left.size()));
    Noise noise(seed);
    double lowPassed = 0.0;
    for (int64_t frame = start; frame < end; ++frame) {
        const double time = static_cast<double>(frame - start) / rate;
        const double white = noise.next();
        // A larger coefficient than the snare's, so less than the very top survives the
        // subtraction.
        lowPassed += 0.5 * (white - lowPassed);
        const double sample = level * (white - lowPassed) * std::exp(-time / 0.025);
        // A little right of centre, as a drummer's hi-hat sits.
        mix.left[static_cast<std::size_t>(frame)] += 0.7 * sample;
        mix.right[static_cast<std::size_t>(frame)] += 1.0 * sample;
    }
}

void DemoMix::addBassNote(Stereo& mix, double startSeconds, double lengthSeconds, double frequencyHz) const
{
    const int64_t start = static_cast<int64_t>(std::llround(startSeconds * rate));
    const int64_t length = static_cast<int64_t>(lengthSeconds * rate);
    const int64_t end = std::min<int64_t>(start + length, static_cast<int64_t>(mix.left.size()));
    const double release = 0.02;
    for (int64_t frame = start; frame < end; ++frame) {
        const double time = static_cast<double>(frame - start) / rate;
        const double remaining = lengthSeconds - time;
        // A 5 ms ramp in, a linear fade to zero over the last 20 ms, and a start 30 % louder that
        // settles to 0.7 within about 80 ms. At 2.5 ms, the attack is 0.5.
        const double attack = std::min(1.0, time / 0.005);
        const double fade = std::min(1.0, remaining / release);
        const double envelope = attack * fade * (0.7 + 0.3 * std::exp(-time / 0.08));
        const double sample = 0.45 * envelope * softSaw(frequencyHz * time, 8);
        mix.left[static_cast<std::size_t>(frame)] += sample;
        mix.right[static_cast<std::size_t>(frame)] += sample;
    }
}

void DemoMix::addPadChord(Stereo& mix, double startSeconds, double lengthSeconds, const double* frequenciesHz,
                          int count) const
{
    const int64_t start = static_cast<int64_t>(std::llround(startSeconds * rate));
    const int64_t length = static_cast<int64_t>(lengthSeconds * rate);
    const int64_t end = std::min<int64_t>(start + length, static_cast<int64_t>(mix.left.size()));
    for (int64_t frame = start; frame < end; ++frame) {
        const double time = static_cast<double>(frame - start) / rate;
        const double remaining = lengthSeconds - time;
        // Slow swell in, short fade out: one chord sustains into the next.
        const double envelope = std::min(1.0, time / 0.3) * std::min(1.0, remaining / 0.05);
        double left = 0.0;
        double right = 0.0;
        for (int note = 0; note < count; ++note) {
            // Two voices a few cents apart, one per side, make the pad wide.
            const double frequency = frequenciesHz[note];
            // ±0.15 % detune per side, which is about 2.6 cents.
            left += softSaw(frequency * 0.9985 * time, 4);
            right += softSaw(frequency * 1.0015 * time, 4);
        }
        mix.left[static_cast<std::size_t>(frame)] += 0.07 * envelope * left;
        mix.right[static_cast<std::size_t>(frame)] += 0.07 * envelope * right;
    }
}

std::vector<float> DemoMix::render(double seconds) const
{
    // A negative length gives no frames and an empty result.
    const int64_t frames = std::max<int64_t>(0, static_cast<int64_t>(std::llround(seconds * rate)));
    Stereo mix{std::vector<double>(static_cast<std::size_t>(frames), 0.0),
               std::vector<double>(static_cast<std::size_t>(frames), 0.0)};

    // Bars are rounded up: 5 s gives 3 bars, and the third is cut at 5 s by the add functions.
    const int bars = static_cast<int>(std::ceil(seconds / kBarSeconds));
    // Pre-incremented at each use, so the first seed is 2. Per bar, 8 hat seeds are taken, then 2
    // snare seeds.
    uint32_t seed = 1;
    for (int bar = 0; bar < bars; ++bar) {
        const double barStart = bar * kBarSeconds;
        const Bar& chord = kProgression[bar % kProgressionLength];
        addPadChord(mix, barStart, kBarSeconds, chord.chordHz, 4);
        for (int eighth = 0; eighth < 8; ++eighth) {
            const double start = barStart + eighth * kBeatSeconds / 2.0;
            // A pattern value of 2 doubles the root: 110 Hz becomes 220 Hz. Notes last 90 % of an
            // eighth (0.225 s), leaving a short gap.
            if (kBassPattern[eighth] != 0)
                addBassNote(mix, start, kBeatSeconds / 2.0 * 0.9, chord.bassHz * kBassPattern[eighth]);
            // Accented on the beat, softer in between.
            addHat(mix, start, eighth % 2 == 0 ? 0.35 : 0.2, ++seed);
        }
        for (int beat = 0; beat < 4; ++beat) {
            const double start = barStart + beat * kBeatSeconds;
            if (beat == 0 || beat == 2)
                addKick(mix, start);
            else
                addSnare(mix, start, ++seed);
        }
        // A pickup kick on the last eighth of every second bar.
        if (bar % 2 == 1)
            addKick(mix, barStart + 3.5 * kBeatSeconds);
    }

    double peak = 0.0;
    for (int64_t frame = 0; frame < frames; ++frame)
        peak = std::max({peak, std::fabs(mix.left[static_cast<std::size_t>(frame)]),
                         std::fabs(mix.right[static_cast<std::size_t>(frame)])});
    // Scales the loudest sample of either channel to the peak level; all-silent input keeps a gain
    // of 1, so it avoids dividing by zero.
    const double gain = peak > 0.0 ? kPeakLevel / peak : 1.0;
    std::vector<float> interleaved(static_cast<std::size_t>(frames) * 2);
    for (int64_t frame = 0; frame < frames; ++frame) {
        // Left at even indices and right at odd ones, as one frame after another.
        interleaved[static_cast<std::size_t>(2 * frame)] =
            static_cast<float>(gain * mix.left[static_cast<std::size_t>(frame)]);
        interleaved[static_cast<std::size_t>(2 * frame + 1)] =
            static_cast<float>(gain * mix.right[static_cast<std::size_t>(frame)]);
    }
    return interleaved;
}

}  // namespace qel
