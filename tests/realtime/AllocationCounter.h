// Counts heap allocations and a few system calls made by the calling thread
// while it is armed. The test program replaces the global operator new and
// delete, and its link wraps the malloc family and the listed system calls
// (-Wl,--wrap=NAME), so every call from our own code, the plug-in libraries
// linked in statically, reaches the counter first.
//
// Threads: arming is per thread; the counts are shared and atomic.
#pragma once

#include <cstdint>

namespace qel::test {

class AllocationCounter {
public:
    // Calling thread only.
    static void arm();
    static void disarm();
    static bool armed();

    // Since the last reset, any thread that was armed.
    static int64_t allocations();  // new, new[], malloc, calloc, realloc, aligned forms
    static int64_t releases();     // delete, delete[], free
    static int64_t systemCalls();  // read, write, open, nanosleep, mutex locks ...
    // The name of the first call counted since the last reset, or "".
    static const char* firstCall();
    static void reset();

    // Wrapped entry points report here.
    static void countAllocation(const char* name);
    static void countRelease(const char* name);
    static void countSystemCall(const char* name);
};

// Arms the counter for one scope on the calling thread.
class ArmedAllocationCounter {
public:
    ArmedAllocationCounter() { AllocationCounter::arm(); }
    ~ArmedAllocationCounter() { AllocationCounter::disarm(); }
    ArmedAllocationCounter(const ArmedAllocationCounter&) = delete;
    ArmedAllocationCounter& operator=(const ArmedAllocationCounter&) = delete;
};

}  // namespace qel::test
