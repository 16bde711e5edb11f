// The first edition's editor: Ambermill2's panel and pages with this
// edition's parameter indices and editor tags, without the " FAT " button,
// over this library's own panel and Process button.
#pragma once

#include "editor/EditorEdition.h"

namespace qel {

class AEffEditor;
class CPresetSystemEffect;
class EditorEngine;

const EditorEdition& firstEditionEditorEdition();

// The library's EditorFactory: the shared editor in the first edition.
AEffEditor* createFirstEditionEditor(CPresetSystemEffect& effect, EditorEngine& engine,
                                     const char* presetStateSubKey);

}  // namespace qel
