// How much of a preset name the bank's name field keeps and the strip
// shows. The field holds a fixed number of bytes, NUL-padded, and a name
// cut at that number may end inside a UTF-8 character: the character is
// left out whole, so a name never ends in a broken one. Names of another
// 8-bit encoding are cut at the field's size as they always were.
// Any thread; no allocation.
#pragma once

#include <cstddef>

namespace qel {

// The number of leading bytes of `name` (terminated) that a field of
// `fieldSize` bytes keeps: all of them up to the field's size, less a UTF-8
// character that the cut would split. What a field already holds passes
// unchanged, so names read from files and chunks stay as they were.
std::size_t keptNameLength(const char* name, std::size_t fieldSize);

// As keptNameLength, and a name that fills the field (cut by whoever wrote
// it, a host say) also loses a UTF-8 character cut short at its end, when
// the rest of it is UTF-8: what the strip shows and a host's rename stores.
std::size_t shownNameLength(const char* name, std::size_t fieldSize);

}  // namespace qel
