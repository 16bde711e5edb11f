/*
 * Falls back to the window-less preset editor whenever the factory is absent or answers null, so a
 * product always gets an editor.
 */
#include "presets/EditorFactory.h"

#include "presets/HeadlessPresetEditor.h"

namespace qel {

AEffEditor* createEditor(EditorFactory factory, CPresetSystemEffect& effect, EditorEngine& engine,
                                  const char* presetStateSubKey)
{
    if (factory != nullptr) {
        if (AEffEditor* editor = factory(effect, engine, presetStateSubKey))
            return editor;
    }
    return new HeadlessPresetEditor(&effect, presetStateSubKey);
}

}  // namespace qel
