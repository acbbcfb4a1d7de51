#pragma once
#include <ctime>

namespace peerbench
{
/** CPU seconds the calling thread has used so far. */
inline double threadCpuSeconds() noexcept
{
    timespec ts {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double) ts.tv_sec + 1.0e-9 * (double) ts.tv_nsec;
}

/** CPU seconds all threads of this process have used so far; set against
    threadCpuSeconds() it shows work a plug-in hands to threads of its own. */
inline double processCpuSeconds() noexcept
{
    timespec ts {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &ts);
    return (double) ts.tv_sec + 1.0e-9 * (double) ts.tv_nsec;
}
} // namespace peerbench
