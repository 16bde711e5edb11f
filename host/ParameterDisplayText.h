// The display text of one parameter from its row's display rule and mapping:
// the text the host shows next to the name (effGetParamDisplay). Any thread.
#pragma once

#include <cstddef>

#include "host/ParameterTableRow.h"

namespace qel {

// x is the parameter's normalised value (it picks the switch texts), shown
// its display value (the numbers). A channel-pair rule needs a second value
// and is the product's to write; here it gives the empty text.
void writeDisplayText(const DisplayRule& rule, const ValueMapping& mapping, float x, double shown, char* text,
                      std::size_t capacity);

}  // namespace qel
