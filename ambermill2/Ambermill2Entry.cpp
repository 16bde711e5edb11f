// The Ambermill2 plug-in library's effect: the engine with the Ambermill2
// edition and its drawn editor.
#include "ambermill2/Ambermill.h"
#include "ambermill2/Ambermill2Edition.h"
#include "ambermill2/editor/Ambermill2EditorEdition.h"
#include "host/PluginEntry.h"

namespace qel {

AudioEffect* createEffectInstance(vst::HostCallback hostCallback)
{
    return createEffectFor<Ambermill>(hostCallback, ambermill2Edition(), &createAmbermill2Editor);
}

}  // namespace qel
