// qel_waveplot: the picture of a render, its input and output waveforms
// and the gain change between them, as a PNG.
//   qel_waveplot INPUT OUTPUT PICTURE.png [--title TEXT]
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "tools/qelhost/AudioFile.h"
#include "tools/waveplot/WavePlot.h"

namespace {

const char* const kUsage = "usage: qel_waveplot INPUT OUTPUT PICTURE.png [--title TEXT]\n";

// Cuts at the last '/' only, so "renders/out.wav" gives "out.wav" and a path ending in '/' gives
// an empty name.
std::string baseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Fills audio with interleaved samples, frames × channels long (48000 stereo frames give 96000
// samples), read in one call; on failure it reports to stderr itself, so callers only return.
bool readAudio(const std::string& path, qel::waveplot::Audio& audio)
{
    std::string error;
    std::unique_ptr<qel::AudioFile> file = qel::AudioFile::openForReading(path, error);
    if (!file) {
        std::fprintf(stderr, "qel_waveplot: cannot read %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    audio.channels = file->channels();
    audio.sampleRate = file->sampleRate();
    audio.samples.resize(static_cast<size_t>(file->frames()) * static_cast<size_t>(audio.channels));
    const int64_t read = file->read(audio.samples.data(), file->frames());
    // A short read counts as failure just as the file's failed flag does.
    if (read != file->frames() || file->failed()) {
        std::fprintf(stderr, "qel_waveplot: cannot read %s: %s\n", path.c_str(), file->error().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string positional[3];
    int positionalCount = 0;
    std::string title;
    // "--title" takes the next argument as its value; as the last argument it has none, so it
    // falls to the dash check and prints usage.
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--title") == 0 && index + 1 < argc) {
            title = argv[++index];
        } else if (argv[index][0] == '-' && argv[index][1] != '\0') {
            std::fputs(kUsage, stderr);
            return 2;
        } else if (positionalCount < 3) {
            positional[positionalCount++] = argv[index];
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    // Usage errors exit with 2; read, rate and write failures exit with 1.
    if (positionalCount != 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    qel::waveplot::Audio input;
    qel::waveplot::Audio output;
    if (!readAudio(positional[0], input) || !readAudio(positional[1], output))
        return 1;
    // The two files are compared frame by frame; a render keeps the rate.
    if (input.sampleRate != output.sampleRate) {
        std::fprintf(stderr, "qel_waveplot: %s runs at %d Hz, %s at %d Hz\n", positional[0].c_str(),
                     input.sampleRate, positional[1].c_str(), output.sampleRate);
        return 1;
    }
    qel::waveplot::WavePlotText text;
    text.inputName = baseName(positional[0]);
    text.outputName = baseName(positional[1]);
    // Without --title, the picture is titled with the output file's base name.
    text.title = title.empty() ? text.outputName : title;
    std::string error;
    const bool written = qel::waveplot::writeWavePlot(input, output, text, positional[2], error);
    // Runs whether or not the write succeeded, once and after the only picture, as
    // releaseFontCaches requires.
    qel::waveplot::releaseFontCaches();
    if (!written) {
        std::fprintf(stderr, "qel_waveplot: cannot write %s: %s\n", positional[2].c_str(), error.c_str());
        return 1;
    }
    return 0;
}
