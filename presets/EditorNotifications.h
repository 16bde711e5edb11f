// What an engine tells its editor. The editor implements this; the engine
// holds a pointer that stays null while there is no editor, so every engine
// test runs without a display.
//
// Threads: each notification runs on the thread that changed the state.
// parameterChanged comes from whichever thread set the parameter: the
// host's automation, often the audio thread itself, the editor's own
// thread, or the control thread while a preset or chunk is applied.
// engineReset comes from the thread that suspends or resumes. So an editor
// only records what changed there (relaxed atomics, a dirty mark per control
// or a pending-index set) and never draws, locks, allocates or calls the
// toolkit or the host; its idle, on the user-interface thread, applies the
// marks and reads the engine through EditorEngine. presetNameChanged and
// loadStoredDefaults come from the control thread (a chunk, the
// constructor) or the user-interface thread.
#pragma once

#include <cstdint>

namespace qel {

class EditorNotifications {
public:
    virtual ~EditorNotifications() = default;

    // A parameter (host or internal index) has a new value; mark what shows
    // it for the next idle. The value is the one set; controls refresh from
    // the engine instead.
    virtual void parameterChanged(int32_t index, float value) = 0;
    // The current preset got a new name.
    virtual void presetNameChanged() = 0;
    // Load the stored default bank, default preset and folders.
    virtual void loadStoredDefaults() = 0;
    // The engine was reset or resumed: meters and lamps start again from
    // rest, and the latency may have changed.
    virtual void engineReset() = 0;
};

}  // namespace qel
