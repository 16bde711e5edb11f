// A shared library that is not a plug-in: it exports a function, but neither
// VSTPluginMain nor main.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t qelTestModuleVersion() { return 1; }
