// One audio file opened through libsndfile: WAV, AIFF, FLAC and whatever
// else the library reads. Samples cross this class as interleaved 32-bit
// floats with 1.0 as full scale, whatever the file stores.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace qel {

// The samples an output file holds: 32-bit float unless the container has
// none (then 24-bit), floats because the user asked (then a container
// without them is an error), or the input's own sample format.
enum class SampleFormatChoice { floatDefault, floatExplicit, input };

class AudioFile {
public:
    // Opens path for reading. On failure answers null and sets error to the
    // library's reason.
    static std::unique_ptr<AudioFile> openForReading(const std::string& path, std::string& error);
    // Writes a new file into descriptor, which this object then owns and
    // closes. format is a libsndfile format (container and sample type).
    // Integer formats clip samples beyond full scale instead of wrapping.
    static std::unique_ptr<AudioFile> createForWriting(int descriptor, int format, int32_t sampleRate,
                                                       int32_t channels, std::string& error);

    // Closes without finishing anything more.
    ~AudioFile();

    AudioFile(const AudioFile&) = delete;
    AudioFile& operator=(const AudioFile&) = delete;

    int64_t frames() const { return frameCount; }
    int32_t channels() const { return channelCount; }
    int32_t sampleRate() const { return rate; }
    int format() const { return fileFormat; }

    // Reads up to frames frames into interleaved; answers the frames read,
    // fewer only at the end of the file or on a read error (see error()).
    int64_t read(float* interleaved, int64_t frames);
    // Answers whether every frame was written.
    bool write(const float* interleaved, int64_t frames);
    // Finishes the file (headers, FLAC frames) and closes it; answers
    // whether that worked. Later calls do nothing and answer true.
    bool close();
    // Whether a read or write of this file has failed.
    bool failed() const;
    // The library's reason for the last failure of this file.
    std::string error() const;

    // The container a file name asks for by its extension (".wav", ".aif",
    // ".aiff", ".flac", and the others libsndfile names), or 0 when the
    // extension names none.
    static int containerForPath(const std::string& path);
    // "WAV", "AIFF", "FLAC", ...
    static std::string containerName(int format);
    // "16-bit", "24-bit", "32-bit float", ...
    static std::string sampleTypeName(int format);
    static bool isWritable(int format, int32_t channels);

    // The libsndfile format of an output written at path from an input of
    // inputFormat: the container from path's extension (else the input's),
    // the sample type by choice. False, with error set, for an extension of
    // a type libsndfile cannot write (WAV data under .mp3 would mislead the
    // next program) and for samples the container cannot hold.
    static bool chooseOutputFormat(const std::string& path, int inputFormat, int32_t channels,
                                   SampleFormatChoice choice, int& format, std::string& error);

private:
    AudioFile() = default;

    void* handle = nullptr;  // SNDFILE*, kept out of this header
    int ownedDescriptor = -1;
    int64_t frameCount = 0;
    int32_t channelCount = 0;
    int32_t rate = 0;
    int fileFormat = 0;
    std::string closeError;
};

}  // namespace qel
