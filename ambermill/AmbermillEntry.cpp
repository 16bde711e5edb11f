// The one first-edition object each host instance gets.
#include "ambermill/AmbermillFirstEdition.h"
#include "host/PluginEntry.h"

namespace qel {

AudioEffect* createEffectInstance(vst::HostCallback hostCallback)
{
    return createEffectFor<AmbermillFirstEdition>(hostCallback);
}

}  // namespace qel
