/*
 * Counts allocations, frees and waits on a watched thread by replacing the C library's functions
 * and forwarding each call to the real one. Allocators forward to the __libc_ entry points, locks
 * and sleeps to pointers fetched with dlsym. A Probe clears and arms its thread's record, the
 * replacements add to it through note, and the Probe reads it back, so it must be created, read
 * and destroyed on the watched thread. In sanitizer builds only empty Probe methods remain.
 */
#include "tests/stress/RtProbe.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define Z_RT_PROBE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define Z_RT_PROBE 0
#endif
#endif
#ifndef Z_RT_PROBE
#define Z_RT_PROBE 1
#endif

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <sstream>

#if Z_RT_PROBE
#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <semaphore.h>
#include <time.h>
#include <unistd.h>

extern "C"
{
// These glibc entry points need no lookup. Finding the allocators with dlsym instead could
// recurse, since dlsym may itself allocate.
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);
}

namespace
{
constexpr int kTraceDepth = 24;

// Plain data only, in the initial-exec model: reading it never allocates.
struct ThreadRecord
{
    int armed;
    int busy;
    long allocations, frees, waits;
    void* trace[kTraceDepth];
    int traceDepth;
};

__thread ThreadRecord record __attribute__ ((tls_model ("initial-exec")));

enum class Kind { allocation, free, wait };

// Adds one call to the thread's record if it is armed. The busy flag is up while backtrace runs,
// so an allocation or lock made inside backtrace returns early instead of recursing or being
// counted.
inline void note (Kind kind) noexcept
{
    auto& r = record;
    if (r.armed == 0 || r.busy != 0)
        return;
    r.busy = 1;
    if (kind == Kind::allocation)
        ++r.allocations;
    else if (kind == Kind::free)
        ++r.frees;
    else
        ++r.waits;
    // Only the first counted call stores a stack; a depth above zero makes later calls skip the
    // costly walk.
    if (r.traceDepth == 0)
        r.traceDepth = backtrace (r.trace, kTraceDepth);
    r.busy = 0;
}

// The C library's own lock and sleep functions, looked up once before main
// (no function-local statics: their guards may lock).
struct Real
{
    int (*mutexLock) (pthread_mutex_t*);
    int (*mutexTimedLock) (pthread_mutex_t*, const struct timespec*);
    int (*rdLock) (pthread_rwlock_t*);
    int (*wrLock) (pthread_rwlock_t*);
    int (*semWait) (sem_t*);
    int (*semTimedWait) (sem_t*, const struct timespec*);
    int (*nanoSleep) (const struct timespec*, struct timespec*);
    int (*clockNanoSleep) (clockid_t, int, const struct timespec*, struct timespec*);
    int (*uSleep) (useconds_t);
};

// Zeroed before any code runs, so a null pointer reliably means "not looked up yet".
Real real {};

template <typename Fn>
void lookUp (Fn& fn, const char* name) noexcept
{
    // RTLD_NEXT searches the objects after this one and so finds the library's function. A plain
    // lookup could return the replacement itself, which would then call itself forever.
    if (fn == nullptr)
        fn = reinterpret_cast<Fn> (dlsym (RTLD_NEXT, name));
}

void lookUpAll() noexcept
{
    lookUp (real.mutexLock, "pthread_mutex_lock");
    lookUp (real.mutexTimedLock, "pthread_mutex_timedlock");
    lookUp (real.rdLock, "pthread_rwlock_rdlock");
    lookUp (real.wrLock, "pthread_rwlock_wrlock");
    lookUp (real.semWait, "sem_wait");
    lookUp (real.semTimedWait, "sem_timedwait");
    lookUp (real.nanoSleep, "nanosleep");
    lookUp (real.clockNanoSleep, "clock_nanosleep");
    lookUp (real.uSleep, "usleep");
}

// Priority 101 is the earliest that GCC leaves to programs, ahead of ordinary static constructors.
// A lock can still be taken sooner, which is why each replacement also checks its pointer for
// null.
__attribute__ ((constructor (101))) void lookUpEarly()
{
    lookUpAll();
}

} // namespace

extern "C"
{
void* malloc (size_t n)
{
    note (Kind::allocation);
    return __libc_malloc (n);
}

void* calloc (size_t count, size_t n)
{
    note (Kind::allocation);
    return __libc_calloc (count, n);
}

void* realloc (void* p, size_t n)
{
    note (Kind::allocation);
    return __libc_realloc (p, n);
}

void free (void* p)
{
    if (p != nullptr)
        note (Kind::free);
    __libc_free (p);
}

void* memalign (size_t alignment, size_t n)
{
    note (Kind::allocation);
    return __libc_memalign (alignment, n);
}

void* aligned_alloc (size_t alignment, size_t n)
{
    note (Kind::allocation);
    return __libc_memalign (alignment, n);
}

int posix_memalign (void** out, size_t alignment, size_t n)
{
    note (Kind::allocation);
    // A power of two shares no bit with the number below it: 32 & 31 is 0 and passes, 24 & 23 is
    // 16 and is refused. Errors are returned, not put in errno, and *out stays untouched.
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* p = __libc_memalign (alignment, n);
    if (p == nullptr)
        return ENOMEM;
    *out = p;
    return 0;
}

void* valloc (size_t n)
{
    note (Kind::allocation);
    return __libc_memalign ((size_t) sysconf (_SC_PAGESIZE), n);
}

int pthread_mutex_lock (pthread_mutex_t* m)
{
    // Noted before the lock is tried, so an uncontended lock counts as a wait too.
    note (Kind::wait);
    if (real.mutexLock == nullptr)
        lookUpAll();
    return real.mutexLock (m);
}

int pthread_mutex_timedlock (pthread_mutex_t* m, const struct timespec* t)
{
    note (Kind::wait);
    if (real.mutexTimedLock == nullptr)
        lookUpAll();
    return real.mutexTimedLock (m, t);
}

int pthread_rwlock_rdlock (pthread_rwlock_t* l)
{
    note (Kind::wait);
    if (real.rdLock == nullptr)
        lookUpAll();
    return real.rdLock (l);
}

int pthread_rwlock_wrlock (pthread_rwlock_t* l)
{
    note (Kind::wait);
    if (real.wrLock == nullptr)
        lookUpAll();
    return real.wrLock (l);
}

int sem_wait (sem_t* s)
{
    note (Kind::wait);
    if (real.semWait == nullptr)
        lookUpAll();
    return real.semWait (s);
}

int sem_timedwait (sem_t* s, const struct timespec* t)
{
    note (Kind::wait);
    if (real.semTimedWait == nullptr)
        lookUpAll();
    return real.semTimedWait (s, t);
}

int nanosleep (const struct timespec* t, struct timespec* rest)
{
    note (Kind::wait);
    if (real.nanoSleep == nullptr)
        lookUpAll();
    return real.nanoSleep (t, rest);
}

int clock_nanosleep (clockid_t clock, int flags, const struct timespec* t, struct timespec* rest)
{
    note (Kind::wait);
    if (real.clockNanoSleep == nullptr)
        lookUpAll();
    return real.clockNanoSleep (clock, flags, t, rest);
}

int usleep (useconds_t us)
{
    note (Kind::wait);
    if (real.uSleep == nullptr)
        lookUpAll();
    return real.uSleep (us);
}
} // extern "C"
#endif

namespace zstress::rt
{
bool available()
{
    return Z_RT_PROBE != 0;
}

#if Z_RT_PROBE
Probe::Probe()
{
    // The first backtrace loads the unwinder; do it before watching.
    void* warm[2];
    backtrace (warm, 2);
    record.allocations = record.frees = record.waits = 0;
    record.traceDepth = 0;
    record.busy = 0;
    // Armed last, so that neither the warm-up backtrace nor the clearing of the record is counted.
    record.armed = 1;
}

Probe::~Probe()
{
    record.armed = 0;
}

Counts Probe::counts() const
{
    return { record.allocations, record.frees, record.waits };
}

std::string Probe::firstOffender() const
{
    // Building the text allocates, so the record is disarmed meanwhile and then put back as it
    // was, leaving the counts unchanged.
    const int armed = record.armed;
    record.armed = 0;
    std::ostringstream s;
    if (record.traceDepth > 0)
    {
        // The names come in one malloc block, so a single free releases them all. A null result
        // leaves the report empty.
        if (char** names = backtrace_symbols (record.trace, record.traceDepth))
        {
            for (int i = 0; i < record.traceDepth; ++i)
                s << "    " << names[i] << "\n";
            free (names);
        }
    }
    record.armed = armed;
    return s.str();
}
#else
Probe::Probe() {}
Probe::~Probe() {}
Counts Probe::counts() const { return {}; }
std::string Probe::firstOffender() const { return {}; }
#endif
} // namespace zstress::rt
