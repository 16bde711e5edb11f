// The one Pebblemill object each host instance gets, with this library's
// drawn editor.
#include "host/PluginEntry.h"
#include "pebblemill/Pebblemill.h"
#include "pebblemill/editor/PebblemillEditorEdition.h"

namespace qel {

AudioEffect* createEffectInstance(vst::HostCallback hostCallback)
{
    return createEffectFor<Pebblemill>(hostCallback, &createPebblemillEditor);
}

}  // namespace qel
