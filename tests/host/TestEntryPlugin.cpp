// The product half of a plug-in library, for testing the shared entry point
// through a real dlopen: the creation function every product supplies.
#include "host/PluginEntry.h"
#include "tests/host/TestEffect.h"

namespace qel {

AudioEffect* createEffectInstance(vst::HostCallback hostCallback)
{
    return createEffectFor<test::TestEffect>(hostCallback);
}

}  // namespace qel
