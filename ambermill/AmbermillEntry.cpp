// The one effect each host instance of the first edition gets: the Ambermill
// engine built with this edition's description and this library's editor.
#include "ambermill/FirstEdition.h"
#include "ambermill2/Ambermill.h"
#include "host/PluginEntry.h"

namespace qel {

namespace {

// The editor this library shows. None is built into it yet: hosts get the
// window-less preset-system editor.
constexpr EditorFactory kEditorFactory = nullptr;

}  // namespace

AudioEffect* createEffectInstance(vst::HostCallback hostCallback)
{
    return createEffectFor<Ambermill>(hostCallback, firstEdition(), kEditorFactory);
}

}  // namespace qel
