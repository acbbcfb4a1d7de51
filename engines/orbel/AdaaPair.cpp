#include "engines/orbel/AdaaPair.h"
#include <cstring>

namespace zorbel
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
 #define Z_ORBEL_WIDE_LOG_COSH 1
namespace
{
typedef double DoubleQuad __attribute__ ((vector_size (4 * sizeof (double))));
typedef long long MaskQuad __attribute__ ((vector_size (4 * sizeof (long long))));

__attribute__ ((target ("avx"))) void logCoshRunWide (const DoublePair* u, DoublePair* f, int n) noexcept
{
    int i = 0;
    for (; i + 1 < n; i += 2)
    {
        DoubleQuad x, y;
        std::memcpy (&x, u + i, sizeof x);
        Z_ORBEL_LOG_COSH (DoubleQuad, MaskQuad, x, y)
        std::memcpy (f + i, &y, sizeof y);
    }
    if (i < n)
        f[i] = logCosh (u[i]);
}
} // namespace
#endif

bool logCoshRunCanGoWide() noexcept
{
#if Z_ORBEL_WIDE_LOG_COSH
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx") != 0;
#else
    return false;
#endif
}

void logCoshRun (const DoublePair* u, DoublePair* f, int n, bool wide) noexcept
{
#if Z_ORBEL_WIDE_LOG_COSH
    if (wide)
    {
        logCoshRunWide (u, f, n);
        return;
    }
#endif
    (void) wide;
    for (int i = 0; i < n; ++i)
        f[i] = logCosh (u[i]);
}
} // namespace zorbel
