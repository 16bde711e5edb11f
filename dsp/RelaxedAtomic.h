// A scalar that one thread writes and another reads without a lock: the
// engine's switches and coefficients (written by set-parameter on any thread,
// read by the kernels on the audio thread) and the meter values (written by
// the kernels, read and cleared by the editor). Relaxed order is enough:
// each value stands alone, and on x86 the loads and stores are plain moves.
#pragma once

#include <atomic>

namespace qel {

template <typename Value> class RelaxedAtomic {
public:
    static_assert(std::atomic<Value>::is_always_lock_free, "the audio thread must never wait");

    constexpr RelaxedAtomic() noexcept : value(Value{}) {}
    constexpr RelaxedAtomic(Value initial) noexcept : value(initial) {}

    RelaxedAtomic(const RelaxedAtomic&) = delete;
    RelaxedAtomic& operator=(const RelaxedAtomic&) = delete;

    Value load() const noexcept { return value.load(std::memory_order_relaxed); }
    void store(Value newValue) noexcept { value.store(newValue, std::memory_order_relaxed); }
    Value exchange(Value newValue) noexcept { return value.exchange(newValue, std::memory_order_relaxed); }

    operator Value() const noexcept { return load(); }
    RelaxedAtomic& operator=(Value newValue) noexcept
    {
        store(newValue);
        return *this;
    }

private:
    std::atomic<Value> value;
};

}  // namespace qel
