#pragma once
#include <string>

/** Catches the audio thread allocating, freeing or waiting.

    The test program replaces malloc, calloc, realloc, free and the aligned
    allocators (operator new and delete end there), and the lock and sleep
    calls of the C library (pthread mutex and rwlock locks, semaphore waits,
    sleeps). Each replacement forwards to the C library and, while a Probe is
    armed on the calling thread, counts the call there. Other threads are
    never counted, so a test can storm parameters from one thread while the
    audio thread is watched.

    Sanitizer runtimes own these functions themselves, so in sanitizer builds
    nothing is replaced and available() is false. */
namespace zstress::rt
{
struct Counts
{
    long allocations = 0;  ///< malloc, calloc, realloc, aligned allocations
    long frees = 0;        ///< free of a non-null pointer (realloc counts as allocation only)
    long waits = 0;        ///< mutex and rwlock locks, semaphore waits, sleeps

    long total() const { return allocations + frees + waits; }
};

/** True when the replacements are in place. */
bool available();

/** Counts the calling thread's calls for its lifetime (one per thread at a
    time). The first counted call's stack is kept for the report. */
class Probe
{
public:
    Probe();
    ~Probe();
    Probe (const Probe&) = delete;
    Probe& operator= (const Probe&) = delete;

    Counts counts() const;

    /** Symbolised stack of the first counted call, empty when none. Call it
        after the probe has done its watching (it allocates). */
    std::string firstOffender() const;
};
} // namespace zstress::rt
