// The Pebblemill editor: its edition of the shared editor, and the factory
// the plug-in library hands the engine.
#pragma once

#include "editor/EditorEdition.h"

namespace qel {

class AEffEditor;
class CPresetSystemEffect;
class EditorEngine;

const EditorEdition& pebblemillEditorEdition();

// Builds the Pebblemill editor for effect, which it registers with.
AEffEditor* createPebblemillEditor(CPresetSystemEffect& effect, EditorEngine& engine,
                                   const char* presetStateSubKey);

}  // namespace qel
