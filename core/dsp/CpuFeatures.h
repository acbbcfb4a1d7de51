#pragma once

namespace zdsp
{
/** Whether this processor runs AVX, for the run-time choice between the wide
    and the narrow form of a loop (both give the same values). Ask once, off
    the audio thread. False where the compiler cannot build AVX paths. */
inline bool cpuHasAvx() noexcept
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx") != 0;
#else
    return false;
#endif
}
} // namespace zdsp
