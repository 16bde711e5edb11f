// The length an audio file's header promises. libsndfile quietly shortens a
// cut-off WAV or AIFF file to the frames present, so a render would never
// know that the end of the recording is missing; the header itself still
// says how long the file was meant to be.
#pragma once

#include <cstdint>
#include <string>

namespace qel {

// The frames the header of the WAV or AIFF file at path announces; -1 when
// the file is of another type, not a regular file (a pipe must not be read
// twice), or the header leaves the length open (streamed files write 0 or
// the largest size there).
int64_t declaredFrames(const std::string& path);

}  // namespace qel
