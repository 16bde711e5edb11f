// The output file type a name asks for, the formats that can be written,
// and samples through a written and re-read file.
#include "tools/qelhost/AudioFile.h"

#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

namespace qel {
namespace {

// The container comes from the extension of the last path component, matched without regard to
// case, with both .aif and .aiff meaning AIFF. No extension, an empty one, an unknown one, or a
// dot in a folder name all give 0.
TEST(AudioFileTest, ContainerFollowsTheExtension)
{
    const struct {
        const char* path;
        int container;
    } cases[] = {
        {"mix.wav", SF_FORMAT_WAV},
        {"MIX.WAV", SF_FORMAT_WAV},
        {"a/b.c/mix.aiff", SF_FORMAT_AIFF},
        {"mix.aif", SF_FORMAT_AIFF},
        {"mix.flac", SF_FORMAT_FLAC},
        {"mix", 0},
        {"folder.wav/mix", 0},
        {"mix.", 0},
        {"mix.xyz", 0},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(AudioFile::containerForPath(entry.path), entry.container) << entry.path;
}

TEST(AudioFileTest, NamesAndWritableFormats)
{
    // The name depends only on the container bits, even when sample-type bits are set as well.
    EXPECT_EQ(AudioFile::containerName(SF_FORMAT_FLAC | SF_FORMAT_PCM_16), "FLAC");
    EXPECT_EQ(AudioFile::sampleTypeName(SF_FORMAT_WAV | SF_FORMAT_FLOAT), "32-bit float");
    EXPECT_EQ(AudioFile::sampleTypeName(SF_FORMAT_AIFF | SF_FORMAT_PCM_24), "24-bit");
    EXPECT_TRUE(AudioFile::isWritable(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2));
    EXPECT_TRUE(AudioFile::isWritable(SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 1));
    // FLAC accepts 24-bit integers but not 32-bit floats.
    EXPECT_FALSE(AudioFile::isWritable(SF_FORMAT_FLAC | SF_FORMAT_FLOAT, 2));
}

// floatDefault yields float in WAV or AIFF but drops to 24-bit for FLAC. input keeps the input's
// sample type. A name without an extension takes the input's container, so "out" with FLAC input
// is written as FLAC, while "dir.flac/out" with WAV input is written as WAV.
TEST(AudioFileTest, OutputFormatFollowsTheNameAndTheChoice)
{
    constexpr int kWave16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    constexpr int kFlac16 = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    const struct {
        const char* path;
        int input;
        SampleFormatChoice choice;
        int format;           // 0: refused
        const char* message;  // part of the refusal
    } cases[] = {
        {"out.wav", kWave16, SampleFormatChoice::floatDefault, SF_FORMAT_WAV | SF_FORMAT_FLOAT, ""},
        {"out.aif", kWave16, SampleFormatChoice::floatExplicit, SF_FORMAT_AIFF | SF_FORMAT_FLOAT, ""},
        {"out.wav", kFlac16, SampleFormatChoice::input, kWave16, ""},
        {"out.flac", kWave16, SampleFormatChoice::input, kFlac16, ""},
        {"out.flac", kWave16, SampleFormatChoice::floatDefault, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, ""},
        {"dir.flac/out", kWave16, SampleFormatChoice::floatDefault, SF_FORMAT_WAV | SF_FORMAT_FLOAT, ""},
        {"out", kFlac16, SampleFormatChoice::floatDefault, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, ""},
        {"out.flac", kWave16, SampleFormatChoice::floatExplicit, 0, "FLAC files cannot hold 32-bit float"},
        {"out.mp3", kWave16, SampleFormatChoice::floatDefault, 0, "cannot write a .mp3 file"},
        {"out.flac", SF_FORMAT_WAV | SF_FORMAT_FLOAT, SampleFormatChoice::input, 0,
         "cannot write 32-bit float samples into a FLAC file"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.path);
        // The -1 sentinel shows whether format was written; it is compared only when a format was
        // chosen.
        int format = -1;
        std::string error;
        const bool chosen =
            AudioFile::chooseOutputFormat(entry.path, entry.input, 2, entry.choice, format, error);
        // The refusal text is printed if the expectation fails, and it must contain the expected
        // phrase.
        EXPECT_EQ(chosen, entry.format != 0) << error;
        if (chosen) {
            EXPECT_EQ(format, entry.format);
        } else {
            EXPECT_NE(error.find(entry.message), std::string::npos) << error;
        }
    }
}

TEST(AudioFileTest, IntegerFilesClipInsteadOfWrapping)
{
    // mkdtemp fills in the XXXXXX, so the folder holding the test file is unique.
    char pattern[] = "/tmp/qel-audio-file-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/clip.wav";
    const int descriptor = ::open(path.c_str(), O_CREAT | O_RDWR | O_TRUNC, 0644);
    ASSERT_GE(descriptor, 0);
    std::string error;
    auto output = AudioFile::createForWriting(descriptor, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1, error);
    ASSERT_NE(output, nullptr) << error;
    // 1.5 and -2.0 lie outside [-1, 1]. In a 16-bit file they must come back near +1 and -1 rather
    // than with a wrapped sign.
    const std::vector<float> samples = {0.5f, 1.5f, -2.0f, 0.0f};
    ASSERT_TRUE(output->write(samples.data(), 4));
    ASSERT_TRUE(output->close());

    auto input = AudioFile::openForReading(path, error);
    ASSERT_NE(input, nullptr) << error;
    EXPECT_EQ(input->frames(), 4);
    EXPECT_EQ(input->sampleRate(), 48000);
    std::vector<float> back(8, -9.0f);
    // The file is mono, so four samples make four frames. Asking for 8 returns only those 4.
    EXPECT_EQ(input->read(back.data(), 8), 4);
    // 0.5 survives 16-bit quantisation within float tolerance.
    EXPECT_FLOAT_EQ(back[0], 0.5f);
    EXPECT_GT(back[1], 0.99f);
    EXPECT_LT(back[2], -0.99f);
    EXPECT_FALSE(input->failed());
    std::filesystem::remove_all(pattern);

    // The file was deleted with its folder, so opening it fails, returns null and fills in error.
    EXPECT_EQ(AudioFile::openForReading(path, error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace qel
