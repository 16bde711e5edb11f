// The Ambermill2 editor: its edition of the shared editor, and the factory
// the plug-in library hands the engine.
#pragma once

#include "editor/EditorEdition.h"

namespace qel {

class Ambermill;

const EditorEdition& ambermill2EditorEdition();

// The library's editor factory: builds the Ambermill2 editor for effect.
void createAmbermill2Editor(Ambermill& effect);

}  // namespace qel
