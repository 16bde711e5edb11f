/*
 * Registers the editor with its effect on construction and unregisters it on destruction; open
 * keeps the parent window but answers false, and every optional host request is declined by
 * default.
 */
#include "host/AEffEditor.h"

#include "host/AudioEffect.h"

namespace qel {

AEffEditor::AEffEditor(AudioEffect* owner) : effect(owner)
{
    if (effect != nullptr)
        effect->setEditor(this);
}

AEffEditor::~AEffEditor()
{
    // Checking for this editor keeps one that is no longer registered from clearing the
    // registration of the editor that replaced it.
    if (effect != nullptr && effect->getEditor() == this)
        effect->setEditor(nullptr);
}

bool AEffEditor::getRect(vst::ERect** rect)
{
    if (rect != nullptr)
        *rect = nullptr;
    return false;
}

bool AEffEditor::open(void* parentWindow)
{
    systemWindow = parentWindow;
    return false;
}

bool AEffEditor::onKeyDown(vst::VstKeyCode&) { return false; }
bool AEffEditor::onKeyUp(vst::VstKeyCode&) { return false; }
bool AEffEditor::onWheel(float) { return false; }
bool AEffEditor::setKnobMode(int32_t) { return false; }
bool AEffEditor::deferHostCall(int32_t, int32_t, intptr_t, float) { return false; }
bool AEffEditor::setScaleFactor(float) { return false; }

}  // namespace qel
