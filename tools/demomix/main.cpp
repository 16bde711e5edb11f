// qel_demomix OUT.wav [--seconds S] [--rate HZ]: writes the demo mix as a
// 24-bit stereo WAV file (10 s at 44100 Hz unless told otherwise).
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/demomix/DemoMix.h"

namespace {

constexpr const char* kUsage =
    "usage: qel_demomix OUT.wav [--seconds S] [--rate HZ]\n"
    "Writes a short synthesised stereo mix (drums, bass, a sustained chord) as a\n"
    "24-bit WAV file; 10 s at 44100 Hz by default. The same arguments always give\n"
    "the same file.\n";

// Accepts the text only when strtod consumed all of it and the value is finite and inside [low,
// high]; "12x" fails because end stops at 'x', and an empty string fails because end stays at
// text. On failure number is left untouched, so the default survives.
bool parseNumber(const char* text, double low, double high, double& number)
{
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(value) || value < low || value > high)
        return false;
    number = value;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string outputPath;
    double seconds = 10.0;
    double rate = 44100.0;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--help" || argument == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // An option given as the last argument has no value to take, so it falls through to the
        // final branch and is reported as unexpected.
        if ((argument == "--seconds" || argument == "--rate") && index + 1 < argc) {
            const bool isSeconds = argument == "--seconds";
            double& target = isSeconds ? seconds : rate;
            if (!parseNumber(argv[++index], isSeconds ? 0.001 : 8000.0, isSeconds ? 600.0 : 384000.0,
                             target)) {
                std::fprintf(stderr, "qel_demomix: %s takes %s\n", argument.c_str(),
                             isSeconds ? "a duration from 0.001 to 600 s" : "a rate from 8000 to 384000 Hz");
                return 2;
            }
        } else if (!argument.empty() && argument[0] != '-' && outputPath.empty()) {
            outputPath = argument;
        } else {
            std::fprintf(stderr, "qel_demomix: unexpected argument '%s'\n%s", argument.c_str(), kUsage);
            return 2;
        }
    }
    if (outputPath.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    const std::vector<float> samples = qel::DemoMix(rate).render(seconds);
    SF_INFO info{};
    // libsndfile takes an integer rate, so a rate of 44100.4 is written as 44100 while the mix was
    // rendered at the unrounded rate.
    info.samplerate = static_cast<int>(std::lround(rate));
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    SNDFILE* file = sf_open(outputPath.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        std::fprintf(stderr, "qel_demomix: cannot write %s: %s\n", outputPath.c_str(), sf_strerror(nullptr));
        return 1;
    }
    // sf_writef_float counts stereo frames of interleaved samples, so the frame count is half the
    // sample count.
    const sf_count_t frames = static_cast<sf_count_t>(samples.size() / 2);
    const bool written = sf_writef_float(file, samples.data(), frames) == frames;
    // The file is closed even after a short write so that libsndfile releases it. Either failure
    // removes the partial file and exits with 1.
    if (sf_close(file) != 0 || !written) {
        std::fprintf(stderr, "qel_demomix: cannot write %s\n", outputPath.c_str());
        std::remove(outputPath.c_str());
        return 1;
    }
    return 0;
}
