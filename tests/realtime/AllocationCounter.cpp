// The counting side of the allocation test: replacements of the global
// operator new and delete, and the --wrap entry points of the malloc family
// and of a few system calls. Each counts when the calling thread is armed and
// then does the real work, so nothing changes for the rest of the program.
#include "AllocationCounter.h"

#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <new>

namespace qel::test {
namespace {

// Each thread has its own flag, which starts false, so arming one thread never makes another
// thread's calls count.
thread_local bool armedHere = false;
// Shared by all threads and bumped with relaxed atomics, which keep every increment but order
// nothing else, so read them after the armed work has finished.
std::atomic<int64_t> allocationCount{0};
std::atomic<int64_t> releaseCount{0};
std::atomic<int64_t> systemCallCount{0};
// The names stored here are string literals from the wrappers below, so the pointer stays valid
// for the life of the program.
std::atomic<const char*> firstCounted{nullptr};

void noteFirst(const char* name)
{
    const char* expected = nullptr;
    // Only the first name sticks: the exchange writes only while the slot is null, and on every
    // later call it fails and leaves the stored name, even when two threads race.
    firstCounted.compare_exchange_strong(expected, name, std::memory_order_relaxed);
}

}  // namespace

// Arming and disarming touch only the calling thread's flag; counts already taken stay until
// reset().
void AllocationCounter::arm() { armedHere = true; }
void AllocationCounter::disarm() { armedHere = false; }
bool AllocationCounter::armed() { return armedHere; }
int64_t AllocationCounter::allocations() { return allocationCount.load(std::memory_order_relaxed); }
int64_t AllocationCounter::releases() { return releaseCount.load(std::memory_order_relaxed); }
int64_t AllocationCounter::systemCalls() { return systemCallCount.load(std::memory_order_relaxed); }

const char* AllocationCounter::firstCall()
{
    const char* name = firstCounted.load(std::memory_order_relaxed);
    return name != nullptr ? name : "";
}

void AllocationCounter::reset()
{
    allocationCount.store(0, std::memory_order_relaxed);
    releaseCount.store(0, std::memory_order_relaxed);
    systemCallCount.store(0, std::memory_order_relaxed);
    firstCounted.store(nullptr, std::memory_order_relaxed);
}

// Each count helper returns at once on an unarmed thread, so there the wrappers cost one
// thread-local read before the real call.
void AllocationCounter::countAllocation(const char* name)
{
    if (!armedHere)
        return;
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    noteFirst(name);
}

void AllocationCounter::countRelease(const char* name)
{
    if (!armedHere)
        return;
    releaseCount.fetch_add(1, std::memory_order_relaxed);
    noteFirst(name);
}

void AllocationCounter::countSystemCall(const char* name)
{
    if (!armedHere)
        return;
    systemCallCount.fetch_add(1, std::memory_order_relaxed);
    noteFirst(name);
}

}  // namespace qel::test

using qel::test::AllocationCounter;

extern "C" {

// With --wrap=NAME the linker sends calls to NAME to __wrap_NAME and binds __real_NAME to the
// original, which is how each wrapper reaches the real function without calling itself.
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* pointer, size_t size);
void __real_free(void* pointer);
void* __real_aligned_alloc(size_t alignment, size_t size);
int __real_posix_memalign(void** pointer, size_t alignment, size_t size);
void* __real_memalign(size_t alignment, size_t size);

void* __wrap_malloc(size_t size)
{
    AllocationCounter::countAllocation("malloc");
    return __real_malloc(size);
}

void* __wrap_calloc(size_t count, size_t size)
{
    AllocationCounter::countAllocation("calloc");
    return __real_calloc(count, size);
}

void* __wrap_realloc(void* pointer, size_t size)
{
    // Every realloc counts as one allocation, whether it grows, shrinks or moves the block.
    AllocationCounter::countAllocation("realloc");
    return __real_realloc(pointer, size);
}

void __wrap_free(void* pointer)
{
    // free(nullptr) does nothing, so it is not counted, the same rule release() keeps below.
    if (pointer != nullptr)
        AllocationCounter::countRelease("free");
    __real_free(pointer);
}

void* __wrap_aligned_alloc(size_t alignment, size_t size)
{
    AllocationCounter::countAllocation("aligned_alloc");
    return __real_aligned_alloc(alignment, size);
}

int __wrap_posix_memalign(void** pointer, size_t alignment, size_t size)
{
    // The count is taken before the call, so an allocation that fails still counts.
    AllocationCounter::countAllocation("posix_memalign");
    return __real_posix_memalign(pointer, alignment, size);
}

void* __wrap_memalign(size_t alignment, size_t size)
{
    AllocationCounter::countAllocation("memalign");
    return __real_memalign(alignment, size);
}

// The open family is declared variadic like the real functions so that the mode can be passed on.
ssize_t __real_read(int descriptor, void* buffer, size_t count);
ssize_t __real_write(int descriptor, const void* buffer, size_t count);
int __real_open(const char* path, int flags, ...);
int __real_open64(const char* path, int flags, ...);
int __real_openat(int folder, const char* path, int flags, ...);
int __real_close(int descriptor);
FILE* __real_fopen(const char* path, const char* mode);
size_t __real_fwrite(const void* data, size_t size, size_t count, FILE* stream);
int __real_nanosleep(const struct timespec* request, struct timespec* remaining);
int __real_usleep(useconds_t microseconds);
int __real_sched_yield(void);
int __real_pthread_mutex_lock(pthread_mutex_t* mutex);
int __real_pthread_mutex_trylock(pthread_mutex_t* mutex);
int __real_pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex);
int __real_sem_wait(sem_t* semaphore);

ssize_t __wrap_read(int descriptor, void* buffer, size_t count)
{
    AllocationCounter::countSystemCall("read");
    return __real_read(descriptor, buffer, count);
}

ssize_t __wrap_write(int descriptor, const void* buffer, size_t count)
{
    AllocationCounter::countSystemCall("write");
    return __real_write(descriptor, buffer, count);
}

// The mode argument exists only when the flags create a file.
static mode_t modeArgument(int flags, va_list arguments)
{
    // Reading va_arg when the caller passed nothing is undefined, so the mode is read only for
    // O_CREAT or O_TMPFILE and is otherwise 0, which the real call does not look at.
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, unsigned int)) : 0;
}

int __wrap_open(const char* path, int flags, ...)
{
    AllocationCounter::countSystemCall("open");
    va_list arguments;
    va_start(arguments, flags);
    // A va_list cannot be forwarded to a variadic function, so the mode is pulled out between
    // va_start and va_end and passed on as a plain argument.
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return __real_open(path, flags, mode);
}

int __wrap_open64(const char* path, int flags, ...)
{
    AllocationCounter::countSystemCall("open64");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return __real_open64(path, flags, mode);
}

int __wrap_openat(int folder, const char* path, int flags, ...)
{
    AllocationCounter::countSystemCall("openat");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return __real_openat(folder, path, flags, mode);
}

int __wrap_close(int descriptor)
{
    AllocationCounter::countSystemCall("close");
    return __real_close(descriptor);
}

FILE* __wrap_fopen(const char* path, const char* mode)
{
    AllocationCounter::countSystemCall("fopen");
    return __real_fopen(path, mode);
}

size_t __wrap_fwrite(const void* data, size_t size, size_t count, FILE* stream)
{
    AllocationCounter::countSystemCall("fwrite");
    return __real_fwrite(data, size, count, stream);
}

int __wrap_nanosleep(const struct timespec* request, struct timespec* remaining)
{
    // Sleeps, yields, lock and wait calls count once per call, whether or not they block.
    AllocationCounter::countSystemCall("nanosleep");
    return __real_nanosleep(request, remaining);
}

int __wrap_usleep(useconds_t microseconds)
{
    AllocationCounter::countSystemCall("usleep");
    return __real_usleep(microseconds);
}

int __wrap_sched_yield(void)
{
    AllocationCounter::countSystemCall("sched_yield");
    return __real_sched_yield();
}

int __wrap_pthread_mutex_lock(pthread_mutex_t* mutex)
{
    AllocationCounter::countSystemCall("pthread_mutex_lock");
    return __real_pthread_mutex_lock(mutex);
}

int __wrap_pthread_mutex_trylock(pthread_mutex_t* mutex)
{
    AllocationCounter::countSystemCall("pthread_mutex_trylock");
    return __real_pthread_mutex_trylock(mutex);
}

int __wrap_pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex)
{
    AllocationCounter::countSystemCall("pthread_cond_wait");
    return __real_pthread_cond_wait(condition, mutex);
}

int __wrap_sem_wait(sem_t* semaphore)
{
    AllocationCounter::countSystemCall("sem_wait");
    return __real_sem_wait(semaphore);
}

}  // extern "C"

// The global allocation functions, all forms, counted the same way.
namespace {

// This goes to __real_malloc rather than malloc, so one operator new counts once under its own
// name and not a second time as malloc. A size of 0 asks for 1 byte because malloc(0) may return
// null, which the throwing operator new would turn into bad_alloc.
void* allocate(std::size_t size, const char* name)
{
    AllocationCounter::countAllocation(name);
    return __real_malloc(size == 0 ? 1 : size);
}

void* allocateAligned(std::size_t size, std::align_val_t alignment, const char* name)
{
    AllocationCounter::countAllocation(name);
    const std::size_t align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up:
    // 10 bytes at 16 become (10 + 15) / 16 * 16 = 16, 40 at 32 become 64, and 0 becomes 1 and then
    // 16.
    const std::size_t rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
    return __real_aligned_alloc(align, rounded);
}

// Null is neither counted nor freed, as deleting a null pointer does nothing. Any other block goes
// to __real_free, so it is not counted again as free.
void release(void* pointer, const char* name)
{
    if (pointer == nullptr)
        return;
    AllocationCounter::countRelease(name);
    __real_free(pointer);
}

}  // namespace

void* operator new(std::size_t size)
{
    void* pointer = allocate(size, "operator new");
    // The throwing forms may never return null, so a failed malloc becomes std::bad_alloc; the
    // nothrow forms return the null instead.
    if (pointer == nullptr)
        throw std::bad_alloc();
    return pointer;
}

void* operator new[](std::size_t size)
{
    void* pointer = allocate(size, "operator new[]");
    if (pointer == nullptr)
        throw std::bad_alloc();
    return pointer;
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size, "operator new");
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size, "operator new[]");
}

// Types with extended alignment reach these forms; they allocate through allocateAligned and throw
// on null like the plain forms.
void* operator new(std::size_t size, std::align_val_t alignment)
{
    void* pointer = allocateAligned(size, alignment, "operator new (aligned)");
    if (pointer == nullptr)
        throw std::bad_alloc();
    return pointer;
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    void* pointer = allocateAligned(size, alignment, "operator new[] (aligned)");
    if (pointer == nullptr)
        throw std::bad_alloc();
    return pointer;
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAligned(size, alignment, "operator new (aligned)");
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAligned(size, alignment, "operator new[] (aligned)");
}

// Every delete form ends in release(). The size and alignment arguments go unused because blocks
// from malloc and from aligned_alloc are both returned through free.
void operator delete(void* pointer) noexcept { release(pointer, "operator delete"); }
void operator delete[](void* pointer) noexcept { release(pointer, "operator delete[]"); }
void operator delete(void* pointer, std::size_t) noexcept { release(pointer, "operator delete"); }
void operator delete[](void* pointer, std::size_t) noexcept { release(pointer, "operator delete[]"); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { release(pointer, "operator delete"); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept
{
    release(pointer, "operator delete[]");
}
// Aligned deletes carry their own name so that firstCall() shows which form was counted first.
void operator delete(void* pointer, std::align_val_t) noexcept
{
    release(pointer, "operator delete (aligned)");
}
void operator delete[](void* pointer, std::align_val_t) noexcept
{
    release(pointer, "operator delete[] (aligned)");
}
void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept
{
    release(pointer, "operator delete (aligned)");
}
void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept
{
    release(pointer, "operator delete[] (aligned)");
}
void operator delete(void* pointer, std::align_val_t, const std::nothrow_t&) noexcept
{
    release(pointer, "operator delete (aligned)");
}
void operator delete[](void* pointer, std::align_val_t, const std::nothrow_t&) noexcept
{
    release(pointer, "operator delete[] (aligned)");
}
