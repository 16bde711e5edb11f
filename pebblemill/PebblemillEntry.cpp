// The one Pebblemill object each host instance gets, with this library's
// editor.
#include "host/PluginEntry.h"
#include "pebblemill/Pebblemill.h"

namespace qel {

namespace {

// The editor this library shows. None is built into it yet: hosts get the
// window-less preset-system editor.
constexpr EditorFactory kEditorFactory = nullptr;

}  // namespace

AudioEffect* createEffectInstance(vst::HostCallback hostCallback)
{
    return createEffectFor<Pebblemill>(hostCallback, kEditorFactory);
}

}  // namespace qel
