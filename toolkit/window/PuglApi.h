// pugl's C headers for the window layer's sources. They declare no C
// linkage of their own, so C++ takes them inside extern "C"; the standard
// headers they include come first so their guards keep them out of it.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

extern "C" {
#include <pugl/cairo.h>
#include <pugl/pugl.h>
}
