// The Ambermill2 plug-in library's effect: the engine with the Ambermill2
// edition.
#include "ambermill2/Ambermill.h"
#include "host/PluginEntry.h"

namespace qel {

AudioEffect* createEffectInstance(vst::HostCallback hostCallback)
{
    return createEffectFor<Ambermill>(hostCallback);
}

}  // namespace qel
