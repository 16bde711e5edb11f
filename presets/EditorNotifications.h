// What an engine tells its editor. The editor implements this; the engine
// holds a pointer that stays null while there is no editor, so every engine
// test runs without a display. Called on the thread that changed the state.
#pragma once

#include <cstdint>

namespace qel {

class EditorNotifications {
public:
    virtual ~EditorNotifications() = default;

    // A parameter (host or internal index) has a new value; refresh what shows it.
    virtual void parameterChanged(int32_t index, float value) = 0;
    // The current preset got a new name.
    virtual void presetNameChanged() = 0;
    // Load the stored default bank, default preset and folders.
    virtual void loadStoredDefaults() = 0;
    // The engine was reset or resumed: meters and lamps start again from rest.
    virtual void engineReset() = 0;
};

}  // namespace qel
