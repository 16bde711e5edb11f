// The Ambermill2 editor: its edition of the shared editor, and the factory
// the plug-in library hands the engine.
#pragma once

#include "editor/EditorEdition.h"

namespace qel {

class AEffEditor;
class CPresetSystemEffect;
class EditorEngine;

const EditorEdition& ambermill2EditorEdition();

// The library's EditorFactory: the shared editor in the Ambermill2 edition.
AEffEditor* createAmbermill2Editor(CPresetSystemEffect& effect, EditorEngine& engine,
                                   const char* presetStateSubKey);

}  // namespace qel
