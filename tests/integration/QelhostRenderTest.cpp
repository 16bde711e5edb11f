// `qelhost render` run as a program on generated WAV, AIFF and FLAC files:
// the output's alignment and length, mono files, formats, presets and
// parameters, saved states, and the refusals that must leave no file.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/VstAbi.h"
#include "integration/AudioFixtures.h"
#include "integration/CommandRunner.h"
#include "tools/qelhost/PluginHost.h"

namespace qel::integration {
namespace {

const std::string kQelhost = QEL_QELHOST_PROGRAM;
const std::string kDelayModule = QEL_DELAY_MODULE;
constexpr int64_t kModuleDelay = 700;

const std::string kAmbermill2 = QEL_AMBERMILL2_LIBRARY;

constexpr int kChunkCurrentPresetOffset = 12;
constexpr int kChunkHeaderSize = 32;
constexpr int kAmbermill2RecordSize = 24 + 4 * 42;

int32_t wordAt(const std::vector<unsigned char>& bytes, std::size_t offset)
{
    int32_t word = 0;
    if (offset + sizeof(word) <= bytes.size())
        std::memcpy(&word, bytes.data() + offset, sizeof(word));
    return word;
}

float floatAt(const std::vector<unsigned char>& bytes, std::size_t offset)
{
    float value = -1.0f;
    if (offset + sizeof(value) <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

class QelhostRenderTest : public ::testing::Test {
protected:
    CommandResult render(const std::string& plugin, const std::string& input, const std::string& output,
                         const std::vector<std::string>& options = {})
    {
        std::vector<std::string> command = {kQelhost, "render", plugin, input, output};
        command.insert(command.end(), options.begin(), options.end());
        return runCommand(command);
    }

    // Writes a stereo 32-bit float WAV input of the test signal.
    std::string writeInput(const std::string& name, int64_t frames, int channels = 2,
                           int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT)
    {
        const std::string path = scratch.path(name);
        EXPECT_TRUE(writeAudio(path, format, 44100, channels, testSignal(frames, channels)));
        return path;
    }

    ScratchFolder scratch;
};

// The output equals the input sample for sample, with the input's length
// and channels, for every container, length (shorter than the latency,
// empty, several blocks) and block size (one frame, odd, above the latency).
TEST_F(QelhostRenderTest, OutputLinesUpWithTheInputAndHasItsLength)
{
    const struct {
        const char* input;
        int format;
        int channels;
        int64_t frames;
        std::vector<std::string> options;
    } cases[] = {
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 5000, {}},
        {"pcm24.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 2, 3001, {"--block", "1"}},
        {"pcm16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 4096, {"--block=333"}},
        {"mono16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 2500, {"--block", "1024"}},
        {"short.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 100, {}},
        {"empty.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 0, {}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.input);
        const std::string input = writeInput(entry.input, entry.frames, entry.channels, entry.format);
        const std::string output = scratch.path(std::string("out-") + entry.input + ".wav");
        const CommandResult result = render(kDelayModule, input, output, entry.options);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        const AudioData in = readAudio(input);
        const AudioData out = readAudio(output);
        EXPECT_EQ(out.channels, entry.channels);
        EXPECT_EQ(out.sampleRate, 44100);
        EXPECT_EQ(out.frames(), entry.frames);
        // The samples that went in as read from the file, exactly: the
        // module's unity gain is exact and the output is 32-bit float.
        EXPECT_EQ(out.samples, in.samples);
        EXPECT_EQ(out.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    }
}

TEST_F(QelhostRenderTest, MonoFileRunsOneConnectedPinAndGivesMonoFile)
{
    const std::string input = writeInput("mono.flac", 3000, 1, SF_FORMAT_FLAC | SF_FORMAT_PCM_24);
    const std::string output = scratch.path("mono-out.aiff");
    const CommandResult result = render(kDelayModule, input, output);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const AudioData out = readAudio(output);
    EXPECT_EQ(out.channels, 1);
    EXPECT_EQ(out.format & SF_FORMAT_TYPEMASK, SF_FORMAT_AIFF);
    EXPECT_EQ(out.samples, readAudio(input).samples);
    EXPECT_NE(result.out.find("\n  mono "), std::string::npos) << result.out;

    // The pin answers behind it: pin 2 is absent on both sides.
    std::string error;
    auto host = PluginHost::load(kDelayModule, error);
    ASSERT_NE(host, nullptr) << error;
    auto pinAnswer = [&](int32_t pin, intptr_t isOutput) {
        return PluginHost::hostCallback(host->effect(), vst::audioMasterPinConnected, pin, isOutput, nullptr,
                                        0.0f);
    };
    EXPECT_EQ(pinAnswer(1, 0), 0);
    host->setConnectedPins(1, 1);
    EXPECT_EQ(pinAnswer(0, 0), 0);
    EXPECT_EQ(pinAnswer(0, 1), 0);
    EXPECT_NE(pinAnswer(1, 0), 0);
    EXPECT_NE(pinAnswer(1, 1), 0);
}

TEST_F(QelhostRenderTest, WritesFloatOrTheInputFormat)
{
    const std::string input = writeInput("in16.wav", 2000, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    const struct {
        const char* output;
        std::vector<std::string> options;
        int format;
    } cases[] = {
        {"default.wav", {}, SF_FORMAT_WAV | SF_FORMAT_FLOAT},
        {"float.aif", {"--format", "float"}, SF_FORMAT_AIFF | SF_FORMAT_FLOAT},
        {"input.wav", {"--format", "input"}, SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"input.flac", {"--format=input"}, SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        // FLAC holds no floats: the default becomes 24-bit.
        {"default.flac", {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
        // No extension: the input's container.
        {"no-extension", {}, SF_FORMAT_WAV | SF_FORMAT_FLOAT},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.output);
        const CommandResult result = render(kDelayModule, input, scratch.path(entry.output), entry.options);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        const AudioData out = readAudio(scratch.path(entry.output));
        EXPECT_EQ(out.format & (SF_FORMAT_TYPEMASK | SF_FORMAT_SUBMASK), entry.format);
        EXPECT_EQ(out.samples, readAudio(input).samples);
    }
}

// Host programs of an ordinary plug-in, by name (case and blanks aside) and
// by number, and parameters by name and number applied after the preset.
TEST_F(QelhostRenderTest, SelectsPresetsAndSetsParametersAfterThem)
{
    const std::string input = writeInput("in.wav", 1500);
    const std::vector<float> inputSamples = readAudio(input).samples;
    const struct {
        const char* name;
        std::vector<std::string> options;
        float gain;
    } cases[] = {
        {"half-by-name", {"--preset", "Half"}, 0.5f},
        {"half-any-case", {"--preset", " half "}, 0.5f},
        {"silent-by-number", {"--preset", "2"}, 0.0f},
        {"set-by-name", {"--set", "gain=0.25"}, 0.5f},
        {"set-padded-name", {"--set", " GAIN =0.25"}, 0.5f},
        {"set-by-number", {"--set=0=0.125"}, 0.25f},
        {"set-after-preset", {"--preset", "Silent", "--set", "Gain=0.5"}, 1.0f},
        {"last-set-wins", {"--set", "gain=0", "--set", "0=0.25"}, 0.5f},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const std::string output = scratch.path(std::string(entry.name) + ".wav");
        const CommandResult result = render(kDelayModule, input, output, entry.options);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        const AudioData out = readAudio(output);
        ASSERT_EQ(out.samples.size(), inputSamples.size());
        for (std::size_t index = 0; index < inputSamples.size(); ++index)
            ASSERT_FLOAT_EQ(out.samples[index], entry.gain * inputSamples[index]) << index;
    }
}

// Our plug-ins show one host program and select presets through the bank in
// their chunk; the saved state shows which preset is current and what the
// parameters hold.
TEST_F(QelhostRenderTest, SelectsOurPresetsThroughTheBankAndSavesTheState)
{
    const std::string input = writeInput("in.wav", 2000);
    const struct {
        const char* name;
        std::vector<std::string> options;
        int32_t preset;
        float drive;  // parameter 4 of the current preset; negative: not checked
    } cases[] = {
        {"by-name", {"--preset", "Mix Finalize 2"}, 8, -1.0f},
        {"by-name-any-case", {"--preset", "multibandlimiter fast"}, 14, -1.0f},
        {"by-number", {"--preset", "3"}, 3, -1.0f},
        {"set-drive-by-name", {"--preset", "Mix Finalize 2", "--set", "drive=0.6"}, 8, 0.6f},
        {"set-drive-by-number", {"--set", "4=0.375"}, 0, 0.375f},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const std::string state = scratch.path(std::string(entry.name) + ".chunk");
        std::vector<std::string> options = entry.options;
        options.insert(options.end(), {"--save-state", state});
        const CommandResult result =
            render(kAmbermill2, input, scratch.path(std::string(entry.name) + ".wav"), options);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        const std::vector<unsigned char> bytes = fileBytes(state);
        ASSERT_EQ(bytes.size(), static_cast<std::size_t>(kChunkHeaderSize + 30 * kAmbermill2RecordSize));
        EXPECT_EQ(wordAt(bytes, kChunkCurrentPresetOffset), entry.preset);
        if (entry.drive >= 0.0f) {
            const std::size_t driveOffset =
                kChunkHeaderSize + entry.preset * kAmbermill2RecordSize + 24 + 4 * 4;
            EXPECT_FLOAT_EQ(floatAt(bytes, driveOffset), entry.drive);
        }
    }
}

// A saved state loads back to the same state, and the same state renders
// the same audio.
TEST_F(QelhostRenderTest, StateSavedAndLoadedRoundTrips)
{
    const std::string input = writeInput("in.wav", 3000);
    ASSERT_EQ(
        render(kAmbermill2, input, scratch.path("plain.wav"), {"--save-state", scratch.path("plain.chunk")})
            .exitStatus,
        0);
    const CommandResult first = render(kAmbermill2, input, scratch.path("first.wav"),
                                       {"--preset", "Mix First Aid 1", "--set", "drive=0.6", "--set",
                                        "Knee=0.3", "--save-state", scratch.path("first.chunk")});
    ASSERT_EQ(first.exitStatus, 0) << first.err;
    const CommandResult second =
        render(kAmbermill2, input, scratch.path("second.wav"),
               {"--load-state", scratch.path("first.chunk"), "--save-state", scratch.path("second.chunk")});
    ASSERT_EQ(second.exitStatus, 0) << second.err;

    const std::vector<unsigned char> plain = fileBytes(scratch.path("plain.chunk"));
    const std::vector<unsigned char> saved = fileBytes(scratch.path("first.chunk"));
    ASSERT_FALSE(saved.empty());
    EXPECT_NE(saved, plain);
    EXPECT_EQ(fileBytes(scratch.path("second.chunk")), saved);
    EXPECT_EQ(readAudio(scratch.path("second.wav")).samples, readAudio(scratch.path("first.wav")).samples);
}

const std::string kPebblemill = QEL_PEBBLEMILL_LIBRARY;

// Pebblemill through the real boundary. Well below its knee the compressor
// is a plain gain: Drive and Output at +6 dB each with the hard knee of the
// Default preset make it 4. With its latency compensated the output then
// lies on the input times 4, sample for sample, at every rate's ring size and
// for a mono file (the mono kernel, one pin each side); with Process off it
// is the input itself.
TEST_F(QelhostRenderTest, PebblemillLinesUpWithTheInputAtItsSmallSignalGain)
{
    const std::vector<std::string> plusTwelveDecibels = {"--set", "drive=0.625", "--set", "Output=0.75"};
    const struct {
        const char* name;
        int sampleRate;
        int channels;
        std::vector<std::string> options;
        float gain;
    } cases[] = {
        {"44100", 44100, 2, plusTwelveDecibels, 4.0f},
        {"96000", 96000, 2, plusTwelveDecibels, 4.0f},
        {"192000", 192000, 2, plusTwelveDecibels, 4.0f},
        {"mono", 44100, 1, plusTwelveDecibels, 4.0f},
        {"process-off", 44100, 2, {"--set", "process=0"}, 1.0f},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Quiet tones well above the 15 Hz DC block, different per channel.
        const int64_t frames = entry.sampleRate / 2;
        std::vector<float> samples(static_cast<std::size_t>(frames * entry.channels));
        for (int64_t frame = 0; frame < frames; ++frame) {
            for (int channel = 0; channel < entry.channels; ++channel) {
                const double hz = channel == 0 ? 3000.0 : 4100.0;
                samples[static_cast<std::size_t>(frame * entry.channels + channel)] = static_cast<float>(
                    0.002 * std::sin(2.0 * M_PI * hz * static_cast<double>(frame) / entry.sampleRate + 0.3));
            }
        }
        const std::string input = scratch.path(std::string("quiet-") + entry.name + ".wav");
        ASSERT_TRUE(
            writeAudio(input, SF_FORMAT_WAV | SF_FORMAT_FLOAT, entry.sampleRate, entry.channels, samples));
        const std::string output = scratch.path(std::string("quiet-out-") + entry.name + ".wav");
        const CommandResult result = render(kPebblemill, input, output, entry.options);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        const int64_t latency = entry.sampleRate < 50000 ? 63 : entry.sampleRate < 100000 ? 127 : 255;
        EXPECT_NE(result.out.find("Latency:  " + std::to_string(latency) + " samples, compensated"),
                  std::string::npos)
            << result.out;

        const AudioData out = readAudio(output);
        ASSERT_EQ(out.channels, entry.channels);
        ASSERT_EQ(out.frames(), frames);
        // Past the DC block's settling, every sample where it belongs: one
        // sample early or late would be off by a fifth of the tone or more.
        const bool exact = entry.gain == 1.0f;
        const int64_t settled = exact ? 0 : frames / 4;
        double worst = 0.0;
        for (int64_t index = settled * entry.channels; index < frames * entry.channels; ++index) {
            const double expected = entry.gain * samples[static_cast<std::size_t>(index)];
            worst = std::max(worst, std::fabs(out.samples[static_cast<std::size_t>(index)] - expected));
        }
        EXPECT_LT(worst, exact ? 1e-9 : 0.02 * entry.gain * 0.002);
    }
}

// Loud audio through every factory preset, and through the hardest drive:
// a clean run whose peaks stay within the output gain (unity in "Default",
// Output 0.4984 in the track presets: just under full scale) and that is
// not silenced.
TEST_F(QelhostRenderTest, PebblemillKeepsLoudAudioWithinItsOutputGain)
{
    std::vector<float> loud = testSignal(20000, 2);
    for (float& sample : loud)
        sample *= 2.5f;  // well over full scale
    const std::string input = scratch.path("loud.wav");
    ASSERT_TRUE(writeAudio(input, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 2, loud));
    const double trackOutputGain = std::pow(16.0, 0.4984) / 4.0;

    std::vector<std::pair<std::vector<std::string>, double>> setups;
    for (int preset = 0; preset < 13; ++preset)
        setups.push_back({{"--preset", std::to_string(preset)}, preset == 0 ? 1.0 : trackOutputGain});
    setups.push_back(
        {{"--set", "drive=1", "--set", "knee=1", "--set", "speed=0", "--set", "output=0.25"}, 0.5});
    for (const auto& [options, outputGain] : setups) {
        SCOPED_TRACE(options.back());
        const std::string output = scratch.path("loud-out.wav");
        const CommandResult result = render(kPebblemill, input, output, options);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        const AudioData out = readAudio(output);
        ASSERT_EQ(out.frames(), 20000);
        double peak = 0.0;
        for (float sample : out.samples) {
            ASSERT_TRUE(std::isfinite(sample));
            peak = std::max(peak, static_cast<double>(std::fabs(sample)));
        }
        EXPECT_LE(peak, outputGain * (1.0 + 1e-6));
        EXPECT_GT(peak, 0.5 * outputGain);
    }
}

// Every refusal exits non-zero with one line on stderr, writes no output
// file (nor a temporary one) and leaves the input as it was.
TEST_F(QelhostRenderTest, RefusalsLeaveNoOutputFile)
{
    const std::string input = writeInput("in.wav", 1000);
    const std::string inputFlac = writeInput("in.flac", 1000, 2, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    const std::string notAudio = scratch.path("notes.wav");
    {
        std::ofstream(notAudio) << "not audio at all\n";
    }
    ASSERT_EQ(::link(input.c_str(), scratch.path("hardlink.wav").c_str()), 0);
    const std::string output = scratch.path("out.wav");
    const std::vector<unsigned char> inputBytes = fileBytes(input);
    const std::vector<std::string> before = scratch.names();

    const struct {
        const char* name;
        std::string plugin;
        std::string input;
        std::string output;
        std::vector<std::string> options;
        const char* message;  // part of the error line
    } cases[] = {
        // clang-format off
        {"missing input", kDelayModule, scratch.path("missing.wav"), output, {}, "cannot read"},
        {"not an audio file", kDelayModule, notAudio, output, {}, "cannot read"},
        {"unknown preset name", kDelayModule, input, output, {"--preset", "Loud"}, "no preset named \"Loud\""},
        {"preset number out of range", kDelayModule, input, output, {"--preset", "3"}, "no preset 3"},
        {"unknown parameter name", kDelayModule, input, output, {"--set", "drive=0.5"}, "no parameter named \"drive\""},
        {"parameter number out of range", kDelayModule, input, output, {"--set", "1=0.5"}, "no parameter 1"},
        {"value above 1", kDelayModule, input, output, {"--set", "gain=1.5"}, "within 0..1"},
        {"value below 0", kDelayModule, input, output, {"--set", "gain=-0.1"}, "within 0..1"},
        {"value not a number", kDelayModule, input, output, {"--set", "gain=loud"}, "not a number"},
        {"output is the input", kDelayModule, input, input, {}, "refusing to overwrite"},
        {"output is the input spelled differently", kDelayModule, input,
         scratch.path("../files/./in.wav"), {}, "refusing to overwrite"},
        {"output is a link to the input", kDelayModule, input, scratch.path("hardlink.wav"), {},
         "refusing to overwrite"},
        {"float into FLAC", kDelayModule, input, scratch.path("out.flac"), {"--format", "float"}, "FLAC"},
        {"unknown format", kDelayModule, input, output, {"--format", "mp3"}, "--format"},
        {"output type not writable", kDelayModule, input, scratch.path("out.xyz"), {}, "cannot write a .xyz file"},
        {"state of a plug-in without chunks", kDelayModule, input, output, {"--save-state", scratch.path("s.chunk")},
         "no state chunk"},
        {"not a plug-in", inputFlac, input, output, {}, "cannot open"},
        {"output folder missing", kDelayModule, input, scratch.path("no/such/folder/out.wav"), {}, "cannot create"},
        {"input is a folder", kDelayModule, scratch.path("."), output, {}, "is a directory"},
        // The state is written after the audio and would replace it.
        {"state in the output's place, spelled differently", kDelayModule, input, output,
         {"--save-state", scratch.path("../files/./out.wav")}, "must not name"},
        {"state into a folder", kDelayModule, input, output, {"--save-state", scratch.path(".")}, "is a directory"},
        {"missing state file", kAmbermill2, input, output, {"--load-state", scratch.path("none.chunk")},
         "cannot read"},
        {"state of another plug-in", kAmbermill2, input, output, {"--load-state", notAudio}, "refused the state"},
        {"state file is a folder", kAmbermill2, input, output, {"--load-state", scratch.path(".")}, "is a directory"},
        {"unknown preset of ours", kAmbermill2, input, output, {"--preset", "Mix First Aid 9"}, "no preset named"},
        {"ambiguous parameter name", kAmbermill2, input, output, {"--set", "-=0.5"}, "more than one parameter"},
        // clang-format on
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const CommandResult result = render(entry.plugin, entry.input, entry.output, entry.options);
        EXPECT_NE(result.exitStatus, 0);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(entry.message), std::string::npos) << result.err;
        EXPECT_EQ(result.err.rfind("qelhost: render: ", 0), 0u) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(scratch.names(), before);
        EXPECT_EQ(fileBytes(input), inputBytes);
    }
}

// Samples that are not numbers in the input are named in a warning and kept
// out of the input levels, which would otherwise read as silence.
TEST_F(QelhostRenderTest, WarnsOfInputSamplesThatAreNotNumbers)
{
    std::vector<float> samples = testSignal(4000, 2);
    samples[200] = std::nanf("");
    samples[301] = -INFINITY;
    const std::string input = scratch.path("nan.wav");
    ASSERT_TRUE(writeAudio(input, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 2, samples));
    const CommandResult result = render(kDelayModule, input, scratch.path("out.wav"));
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.err.find("warning: " + input + " holds 2 samples that are not numbers"),
              std::string::npos)
        << result.err;
    const std::size_t row = result.out.find("\n  both ");
    ASSERT_NE(row, std::string::npos) << result.out;
    std::istringstream fields(result.out.substr(row + std::strlen("\n  both ")));
    double peakIn = 0, rmsIn = 0;
    fields >> peakIn >> rmsIn;
    EXPECT_TRUE(std::isfinite(peakIn) && std::isfinite(rmsIn)) << result.out;
    EXPECT_LT(rmsIn, peakIn);
}

TEST_F(QelhostRenderTest, ReplacesAnExistingOutputAndPrintsTheSummary)
{
    const std::string input = writeInput("in.wav", 44100);
    const std::string output = scratch.path("out.wav");
    {
        std::ofstream(output) << "old contents";
    }
    const CommandResult result = render(kDelayModule, input, output, {"--set", "gain=0.25"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(readAudio(output).frames(), 44100);
    EXPECT_EQ(scratch.names(), (std::vector<std::string>{"in.wav", "out.wav"}));
    // Not a terminal: no progress bar, nothing on stderr.
    EXPECT_EQ(result.err, "");
    const std::string& out = result.out;
    EXPECT_NE(out.find("Rendered " + input + " through \"Qel Delay Test\" into " + output), std::string::npos)
        << out;
    EXPECT_NE(out.find("  Setup:    \" Gain \"=0.25\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Latency:  700 samples, compensated"), std::string::npos) << out;
    EXPECT_NE(out.find("44100 frames (1.000 s) at 44100 Hz, stereo; written as 32-bit float WAV"),
              std::string::npos)
        << out;
    // Half the level is 6.02 dB less, in peak and RMS, on every row (each
    // figure is rounded to two decimals).
    for (const char* row : {"\n  left ", "\n  right ", "\n  both "}) {
        const std::size_t start = out.find(row);
        ASSERT_NE(start, std::string::npos) << row << "\n" << out;
        std::istringstream fields(out.substr(start + std::strlen(row)));
        double peakIn = 0, rmsIn = 0, peakOut = 0, rmsOut = 0;
        fields >> peakIn >> rmsIn >> peakOut >> rmsOut;
        EXPECT_NEAR(peakOut - peakIn, -6.02, 0.015) << row;
        EXPECT_NEAR(rmsOut - rmsIn, -6.02, 0.015) << row;
        EXPECT_LT(peakIn, 0.0);
        EXPECT_LT(rmsIn, peakIn);
    }
}

}  // namespace
}  // namespace qel::integration
