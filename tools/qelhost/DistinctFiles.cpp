/*
 * Checks, before a command touches any file, that its inputs and outputs are usable and kept
 * apart. Each path is looked up once as a FilePlace, read files first and then written ones. The
 * checks run in a fixed order: a read file that must be regular, then a written path holding
 * something other than a regular file, then an output that is also an input, and last two outputs
 * that coincide. Only the first failure's message is returned.
 */
#include "tools/qelhost/DistinctFiles.h"

#include "tools/qelhost/FilePlace.h"

namespace qel {

std::string refusalForFiles(const std::vector<RoleFile>& read, const std::vector<RoleFile>& written)
{
    std::vector<FilePlace> readPlaces;
    for (const RoleFile& file : read) {
        readPlaces.push_back(FilePlace::of(file.path));
        const FilePlace& place = readPlaces.back();
        if (file.mustBeRegular && place.exists() && !place.isRegularFile())
            return "cannot read " + file.path + ": it is " + place.kindName() + ", not a regular file";
    }
    std::vector<FilePlace> writtenPlaces;
    for (const RoleFile& file : written) {
        writtenPlaces.push_back(FilePlace::of(file.path));
        const FilePlace& place = writtenPlaces.back();
        if (place.exists() && !place.isRegularFile())
            return "refusing to replace " + file.path + ": it is " + place.kindName() +
                   ", not a regular file";
    }
    for (std::size_t index = 0; index < written.size(); ++index) {
        for (std::size_t other = 0; other < read.size(); ++other) {
            if (writtenPlaces[index].sameAs(readPlaces[other]))
                return "refusing to overwrite the " + read[other].role + " " + read[other].path +
                       " with the " + written[index].role;
        }
        // Comparing only with earlier outputs reports each clashing pair once, naming the earlier
        // role first.
        for (std::size_t other = 0; other < index; ++other) {
            if (writtenPlaces[index].sameAs(writtenPlaces[other]))
                return "the " + written[other].role + " and the " + written[index].role +
                       " must not name the same file (" + written[index].path + ")";
        }
    }
    return {};
}

}  // namespace qel
