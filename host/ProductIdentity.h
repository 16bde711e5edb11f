// Who a plug-in says it is: the texts and numbers a host reads to list it.
// Each product keeps one constexpr ProductIdentity; the maker's part is the
// same for the whole family.
#pragma once

#include <cstdint>

namespace qel {

struct ProductIdentity {
    int32_t uniqueId;           // four characters, first in the top byte
    const char* effectName;     // fits kVstMaxEffectNameLen
    const char* productString;  // fits kVstMaxProductStrLen
};

inline constexpr const char* kVendorString = "qel-sonics.com";
// 2.5.10, the family's release, as hosts read vendor versions.
inline constexpr int32_t kVendorVersion = 2510;

}  // namespace qel
