// A library with both entry points of a plug-in that refuses to create an
// instance: a host must report it and go on.
#include <cstdint>

extern "C" {

__attribute__((visibility("default"))) void* VSTPluginMain(void*) { return nullptr; }

__attribute__((visibility("default"))) void* legacyMainEntry(void*) __asm__("main");
void* legacyMainEntry(void*) { return nullptr; }
}
