// The base of every product's editor: the preset strip, and typed value
// entry for the product's knobs, which the product implements (its knobs and
// the value-entry field find it as their listener). Editor thread.
#pragma once

#include "controls/ValueEntryEditor.h"
#include "presets/CPresetSystemEditor.h"

namespace qel {

class CMyPresetSystemEditor : public CPresetSystemEditor, public ValueEntryEditor {
public:
    using CPresetSystemEditor::CPresetSystemEditor;
};

}  // namespace qel
