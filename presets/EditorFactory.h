// The seam between an engine and its editor. The library's entry point hands
// the product a factory for its editor; the engine calls it once while it is
// constructed and never includes an editor or toolkit header itself, so the
// engines and their tests build and run without a display.
#pragma once

namespace qel {

class AEffEditor;
class CPresetSystemEffect;
class EditorEngine;

// Builds the product's editor for effect, which it registers with (as every
// preset-system editor does) and reads through engine; presetStateSubKey is
// the settings-store key of the preset strip's stored defaults, memories and
// folders. Answers null when no editor could be built.
using EditorFactory = AEffEditor* (*)(CPresetSystemEffect& effect, EditorEngine& engine,
                                               const char* presetStateSubKey);

// Control thread, inside the product's constructor: the editor from factory
// or, without a factory or when it builds nothing, the window-less
// preset-system editor, so the stored defaults, memories and folders work
// either way.
AEffEditor* createEditor(EditorFactory factory, CPresetSystemEffect& effect, EditorEngine& engine,
                                  const char* presetStateSubKey);

}  // namespace qel
