// Keeps a structural change (a new sample rate, suspend, resume) and the
// audio thread's processing apart, for hosts that call the dispatcher while
// their audio thread runs. The audio thread never waits: when a change is
// under way or waiting, its block is skipped and the host hears silence for
// it. The control thread waits for the block in progress to end, then has
// the engine to itself until it leaves.
//
// One atomic word: bit 0 is set while the audio thread is inside a block;
// every control thread that wants in adds kChangeStep first. The audio
// thread enters only when the word is 0, so once a change has announced
// itself no new block starts, and the change waits only for the one block
// already running. Acquire on entering and release on leaving make
// everything one side wrote visible to the other's next turn.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace qel {

class StructuralChangeGate {
public:
    // Audio thread, at the start of a block: true when the block may run;
    // then leaveProcessing must follow at its end. False while a change is
    // under way or waiting: output silence for the block instead.
    bool tryEnterProcessing() noexcept
    {
        uint32_t expected = 0;
        return state.compare_exchange_strong(expected, kProcessing, std::memory_order_acquire,
                                             std::memory_order_relaxed);
    }
    void leaveProcessing() noexcept { state.fetch_sub(kProcessing, std::memory_order_release); }

    // Control thread: announces the change, then waits for the audio
    // thread's current block to end. Changes from several control threads
    // take turns.
    void enterChange()
    {
        changeTurn.lock();
        state.fetch_add(kChangeStep, std::memory_order_relaxed);
        while ((state.load(std::memory_order_acquire) & kProcessing) != 0)
            std::this_thread::yield();
    }
    void leaveChange()
    {
        state.fetch_sub(kChangeStep, std::memory_order_release);
        changeTurn.unlock();
    }

    // Scope of one change on the control thread.
    class Change {
    public:
        explicit Change(StructuralChangeGate& changed) : gate(changed) { gate.enterChange(); }
        ~Change() { gate.leaveChange(); }
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

    private:
        StructuralChangeGate& gate;
    };

private:
    static constexpr uint32_t kProcessing = 1;
    static constexpr uint32_t kChangeStep = 2;

    std::atomic<uint32_t> state{0};
    std::mutex changeTurn;
};

}  // namespace qel
