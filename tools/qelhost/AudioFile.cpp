/*
 * Wraps libsndfile for the host: it opens files for reading, creates files on a caller's
 * descriptor for writing, moves interleaved float frames through them and finishes them on close.
 * A reading object takes its frame count, channels, rate and format from the file's header, while
 * a writing object starts at zero frames and counts what write() hands to the library. close() is
 * where a written file is completed: the library's final header, then fsync and close of the owned
 * descriptor. The destructor also calls close() but discards its answer. The static helpers map
 * extensions and format codes to containers and short names, and chooseOutputFormat combines them
 * to pick an output's format.
 */
#include "tools/qelhost/AudioFile.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace qel {

namespace {

// The handle is stored as void* and is cast back here for each library call.
SNDFILE* fileOf(void* handle) { return static_cast<SNDFILE*>(handle); }

// Each byte goes through unsigned char so that tolower gets a defined argument even for bytes
// above 127.
std::string lowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
    return text;
}

struct NamedFormat {
    int format;
    const char* name;
};

// Names a user reads in a summary; libsndfile's own names are longer
// ("WAV (Microsoft)", "Signed 24 bit PCM").
constexpr NamedFormat kContainerNames[] = {
    {SF_FORMAT_WAV, "WAV"},   {SF_FORMAT_AIFF, "AIFF"}, {SF_FORMAT_FLAC, "FLAC"}, {SF_FORMAT_W64, "W64"},
    {SF_FORMAT_RF64, "RF64"}, {SF_FORMAT_WAVEX, "WAV"}, {SF_FORMAT_CAF, "CAF"},   {SF_FORMAT_OGG, "Ogg"},
};

// Keyed by the sample-type bits (SF_FORMAT_SUBMASK); sampleTypeName searches it before asking the
// library.
constexpr NamedFormat kSampleTypeNames[] = {
    {SF_FORMAT_PCM_S8, "8-bit"},
    {SF_FORMAT_PCM_U8, "8-bit unsigned"},
    {SF_FORMAT_PCM_16, "16-bit"},
    {SF_FORMAT_PCM_24, "24-bit"},
    {SF_FORMAT_PCM_32, "32-bit integer"},
    {SF_FORMAT_FLOAT, "32-bit float"},
    {SF_FORMAT_DOUBLE, "64-bit float"},
    {SF_FORMAT_VORBIS, "Vorbis"},
    {SF_FORMAT_OPUS, "Opus"},
};

// Extensions libsndfile does not list under their usual spelling.
constexpr NamedFormat kExtraExtensions[] = {
    {SF_FORMAT_AIFF, "aif"},
    {SF_FORMAT_AIFF, "aifc"},
    {SF_FORMAT_WAV, "wave"},
};

}  // namespace

std::unique_ptr<AudioFile> AudioFile::openForReading(const std::string& path, std::string& error)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        // With no file to ask, sf_strerror(nullptr) reports why the last open failed.
        error = sf_strerror(nullptr);
        return nullptr;
    }
    std::unique_ptr<AudioFile> audio(new AudioFile());
    audio->handle = file;
    audio->frameCount = info.frames;
    audio->channelCount = info.channels;
    audio->rate = info.samplerate;
    audio->fileFormat = info.format;
    return audio;
}

std::unique_ptr<AudioFile> AudioFile::createForWriting(int descriptor, int format, int32_t sampleRate,
                                                       int32_t channels, std::string& error)
{
    SF_INFO info{};
    info.format = format;
    info.samplerate = sampleRate;
    info.channels = channels;
    // The library does not close the descriptor; close() does, after it has
    // flushed the finished file to the disk.
    SNDFILE* file = sf_open_fd(descriptor, SFM_WRITE, &info, SF_FALSE);
    // Ownership of the descriptor passed in with the call, so it is closed here when no object is
    // made to close it later.
    if (file == nullptr) {
        error = sf_strerror(nullptr);
        ::close(descriptor);
        return nullptr;
    }
    // Samples above full scale saturate in integer files instead of
    // wrapping round to the other sign.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    std::unique_ptr<AudioFile> audio(new AudioFile());
    audio->handle = file;
    // A descriptor of -1 (reading objects) tells close() there is nothing to fsync or close.
    audio->ownedDescriptor = descriptor;
    audio->channelCount = channels;
    audio->rate = sampleRate;
    audio->fileFormat = format;
    return audio;
}

AudioFile::~AudioFile() { close(); }

int64_t AudioFile::read(float* interleaved, int64_t frames)
{
    // After close() the handle is null, so a read answers 0 frames, just as at the end of the
    // file.
    if (handle == nullptr || frames <= 0)
        return 0;
    return sf_readf_float(fileOf(handle), interleaved, frames);
}

bool AudioFile::write(const float* interleaved, int64_t frames)
{
    if (handle == nullptr)
        return false;
    // An empty write succeeds without calling the library.
    if (frames <= 0)
        return true;
    const sf_count_t written = sf_writef_float(fileOf(handle), interleaved, frames);
    // Partial writes are counted too, so frames() shows what the library accepted even when this
    // call answers false.
    frameCount += written;
    return written == frames;
}

bool AudioFile::close()
{
    if (handle == nullptr)
        return true;
    SNDFILE* file = fileOf(handle);
    // The handle is cleared before sf_close so that any later call, including the destructor's,
    // answers true at once instead of closing twice.
    handle = nullptr;
    // sf_close writes the final header (and the last FLAC frame); its
    // answer is the only sign that the end of the file reached the disk.
    const int result = sf_close(file);
    if (result != 0)
        closeError = sf_error_number(result);
    // fsync and close still run when sf_close failed, but closeError keeps the first failure's
    // text, because later steps set it only while closed is still true.
    bool closed = result == 0;
    if (ownedDescriptor >= 0) {
        // A file renamed into place must be complete even after a crash.
        if (::fsync(ownedDescriptor) != 0 && closed) {
            closeError = std::strerror(errno);
            closed = false;
        }
        if (::close(ownedDescriptor) != 0 && closed) {
            closeError = std::strerror(errno);
            closed = false;
        }
        ownedDescriptor = -1;
    }
    return closed;
}

// A closed file never reports failure here; error() then gives closeError instead.
bool AudioFile::failed() const { return handle != nullptr && sf_error(fileOf(handle)) != SF_ERR_NO_ERROR; }

std::string AudioFile::error() const
{
    if (handle == nullptr)
        return closeError.empty() ? "the file is closed" : closeError;
    return sf_strerror(fileOf(handle));
}

int AudioFile::containerForPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a directory, so "takes.d/mix" names no container and
    // answers 0.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return 0;
    const std::string extension = lowercase(path.substr(dot + 1));
    // A name ending in a dot, such as "mix.", has no extension.
    if (extension.empty())
        return 0;
    // These spellings are checked first because the library's table lists the same containers
    // under other extensions.
    for (const NamedFormat& entry : kExtraExtensions) {
        if (extension == entry.name)
            return entry.format;
    }
    int count = 0;
    // The loop index is a position in the library's list of major formats, not a format code. A
    // match answers that entry's format masked to its container bits.
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof(count));
    for (int index = 0; index < count; ++index) {
        SF_FORMAT_INFO info{};
        info.format = index;
        if (sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof(info)) != 0 || info.extension == nullptr)
            continue;
        if (extension == lowercase(info.extension))
            return info.format & SF_FORMAT_TYPEMASK;
    }
    return 0;
}

std::string AudioFile::containerName(int format)
{
    // Masking off the sample type lets a full format code, such as the one a file reports, be
    // named by its container alone.
    const int container = format & SF_FORMAT_TYPEMASK;
    for (const NamedFormat& entry : kContainerNames) {
        if (entry.format == container)
            return entry.name;
    }
    SF_FORMAT_INFO info{};
    info.format = container;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof(info)) == 0 && info.name != nullptr)
        return info.name;
    // "audio" is the answer when neither the table nor the library names the container.
    return "audio";
}

std::string AudioFile::sampleTypeName(int format)
{
    const int sampleType = format & SF_FORMAT_SUBMASK;
    for (const NamedFormat& entry : kSampleTypeNames) {
        if (entry.format == sampleType)
            return entry.name;
    }
    SF_FORMAT_INFO info{};
    info.format = sampleType;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof(info)) == 0 && info.name != nullptr)
        return info.name;
    return "encoded";
}

bool AudioFile::isWritable(int format, int32_t channels)
{
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    // sf_format_check needs a rate, but any ordinary rate serves because the question is whether
    // the container, sample type and channel count fit together.
    info.samplerate = 44100;
    return sf_format_check(&info) == SF_TRUE;
}

bool AudioFile::chooseOutputFormat(const std::string& path, int inputFormat, int32_t channels,
                                   SampleFormatChoice choice, int& format, std::string& error)
{
    int container = containerForPath(path);
    if (container == 0) {
        const std::size_t slash = path.rfind('/');
        const std::size_t dot = path.rfind('.');
        // The path has a real extension (a dot after the last slash, not the first character of
        // the name, not the last character) that names nothing writable. For example, "take.mp3"
        // is refused, while "take" or "take." keep the input's container.
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1) &&
            dot + 1 < path.size()) {
            error = "cannot write a " + path.substr(dot) +
                    " file; name OUT .wav, .aiff, .flac, or another type libsndfile writes";
            return false;
        }
        container = inputFormat & SF_FORMAT_TYPEMASK;
    }
    int sampleType = SF_FORMAT_FLOAT;
    if (choice == SampleFormatChoice::input) {
        // The input's own sample type is still checked below, since it may not fit a different
        // container.
        sampleType = inputFormat & SF_FORMAT_SUBMASK;
    } else if (!isWritable(container | SF_FORMAT_FLOAT, channels)) {
        if (choice == SampleFormatChoice::floatExplicit) {
            error = containerName(container) +
                    " files cannot hold 32-bit float samples; use --format input or a .wav or .aiff output";
            return false;
        }
        sampleType = SF_FORMAT_PCM_24;
    }
    format = container | sampleType;
    // This last check catches an input sample type or a 24-bit fallback that the chosen container
    // or channel count does not accept.
    if (!isWritable(format, channels)) {
        error = "cannot write " + sampleTypeName(format) + " samples into a " + containerName(container) +
                " file";
        return false;
    }
    return true;
}

}  // namespace qel
