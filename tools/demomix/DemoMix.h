// A short mix synthesised from nothing, the demo's source material: drums
// (kick, snare, hi-hat), a bass line and a sustained chord pad, at 120 beats
// per minute in A minor. Deterministic: the same rate and length give the
// same samples on every machine, so renders of it can be compared.
#pragma once

#include <cstdint>
#include <vector>

namespace qel {

class DemoMix {
public:
    explicit DemoMix(double sampleRate);

    // Interleaved stereo frames, seconds long, peaking at -1 dBFS.
    std::vector<float> render(double seconds) const;

private:
    struct Stereo {
        std::vector<double> left;
        std::vector<double> right;
    };

    void addKick(Stereo& mix, double startSeconds) const;
    void addSnare(Stereo& mix, double startSeconds, uint32_t seed) const;
    void addHat(Stereo& mix, double startSeconds, double level, uint32_t seed) const;
    void addBassNote(Stereo& mix, double startSeconds, double lengthSeconds, double frequencyHz) const;
    void addPadChord(Stereo& mix, double startSeconds, double lengthSeconds, const double* frequenciesHz,
                     int count) const;

    double rate;
};

}  // namespace qel
