// The one effect each host instance of the first edition gets: the Ambermill
// engine built with this edition's description and this library's editor.
#include "ambermill/FirstEdition.h"
#include "ambermill/editor/FirstEditionEditorEdition.h"
#include "ambermill2/Ambermill.h"
#include "host/PluginEntry.h"

namespace qel {

AudioEffect* createEffectInstance(vst::HostCallback hostCallback)
{
    return createEffectFor<Ambermill>(hostCallback, firstEdition(), &createFirstEditionEditor);
}

}  // namespace qel
