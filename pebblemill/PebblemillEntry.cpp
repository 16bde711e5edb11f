// The one Pebblemill object each host instance gets.
#include "host/PluginEntry.h"
#include "pebblemill/Pebblemill.h"

namespace qel {

AudioEffect* createEffectInstance(vst::HostCallback hostCallback)
{
    return createEffectFor<Pebblemill>(hostCallback);
}

}  // namespace qel
