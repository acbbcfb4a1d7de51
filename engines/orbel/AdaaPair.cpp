/*
 * Evaluates ln(cosh u) over an array of stereo pairs, with AVX where the build and the processor
 * allow it and pair by pair otherwise. A caller asks once whether the wide path may be taken and
 * passes the answer with each run; the run is then cut into ever smaller groups until a single
 * pair is left. No state is kept between calls.
 */
#include "engines/orbel/AdaaPair.h"
#include "core/dsp/CpuFeatures.h"
#include <cstring>

namespace zorbel
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
 #define Z_ORBEL_WIDE_LOG_COSH 1
namespace
{
typedef double DoubleQuad __attribute__ ((vector_size (4 * sizeof (double))));
typedef long long MaskQuad __attribute__ ((vector_size (4 * sizeof (long long))));

/** Z_ORBEL_LOG_COSH on K registers at once, step by step: every step is
    taken on all K before the next, so that K chains of dependent steps
    wait side by side in the processor's queues instead of one after the
    other. Each lane does the same operations as in Z_ORBEL_LOG_COSH. */
template <int K>
__attribute__ ((target ("avx"), always_inline)) inline void logCoshGroup (const DoublePair* u, DoublePair* f) noexcept
{
    // These constants and the steps below have to match the macro in the header, or results would
    // depend on which path ran.
    constexpr double ln2High = 6.93147180369123816490e-01;
    constexpr double ln2Low = 1.90821492927058770002e-10;
    constexpr double ln2 = 0.69314718055994530942;
    constexpr double invLn2 = 1.44269504088896338700;
    constexpr double roundMagic = 6755399441055744.0;  // 1.5 * 2^52
    constexpr double sqrt2 = 1.41421356237309504880;
    typedef DoubleQuad V;
    typedef MaskQuad M;
    V a[K], r[K], e[K], t[K];
    M exponent[K];
    for (int k = 0; k < K; ++k)
    {
        V x;
        // One register takes two neighbouring pairs; memcpy asks for no 32-byte alignment.
        std::memcpy (&x, u + 2 * k, sizeof x);
        a[k] = (V) ((M) x & (M {} + 0x7fffffffffffffffLL));
        const V limit = V {} + 40.0;
        const V y = -2.0 * (a[k] < limit ? a[k] : limit);
        // Adding and subtracting the magic number rounds to the nearest integer, which fast-math
        // reordering would cancel out. With a capped at 40, y is at least -80 and n at least -115.
        const V n = (y * invLn2 + roundMagic) - roundMagic;
        r[k] = (y - n * ln2High) - n * ln2Low;
        // The shift drops all but the low bits, leaving n + 1023 as the exponent field of 2^n; for
        // n = -115 that is 908, still a normal number.
        exponent[k] = (M) (n + (1023.0 + 4503599627370496.0)) << 52;
        e[k] = V {} + 1.0 / 6227020800.0;
    }
    const double inverseFactorials[] = { 1.0 / 479001600.0, 1.0 / 39916800.0, 1.0 / 3628800.0,
                                         1.0 / 362880.0, 1.0 / 40320.0, 1.0 / 5040.0, 1.0 / 720.0,
                                         1.0 / 120.0, 1.0 / 24.0, 1.0 / 6.0, 0.5, 1.0, 1.0 };
    // Horner's scheme from 1/13! down to the constant term.
    for (double c : inverseFactorials)
        for (int k = 0; k < K; ++k)
            e[k] = e[k] * r[k] + c;
    V s[K], z[K], correction[K], kk[K];
    for (int k = 0; k < K; ++k)
    {
        t[k] = e[k] * (V) exponent[k];
        const V w = 1.0 + t[k];
        // Restores what rounding 1 + t lost: at a = 40, w is exactly 1 and the correction is t
        // itself.
        correction[k] = (t[k] - (w - 1.0)) / w;
        // Halving w above sqrt 2 keeps the series argument small. For u = 0, w = 2 gives m = 1 and
        // kk = 1, so log1p is ln 2 and the result 0.
        const M high = (M) (w > V {} + sqrt2);
        const V m = (V) (((M) (0.5 * w) & high) | ((M) w & ~high));
        kk[k] = (V) ((M) (V {} + 1.0) & high);
        const V fm = m - 1.0;
        s[k] = fm / (2.0 + fm);
        z[k] = s[k] * s[k];
    }
    V series[K];
    for (int k = 0; k < K; ++k)
        series[k] = V {} + 1.0 / 21.0;
    const double odd[] = { 1.0 / 19.0, 1.0 / 17.0, 1.0 / 15.0, 1.0 / 13.0, 1.0 / 11.0,
                           1.0 / 9.0, 1.0 / 7.0, 1.0 / 5.0, 1.0 / 3.0 };
    for (double c : odd)
        for (int k = 0; k < K; ++k)
            series[k] = series[k] * z[k] + c;
    for (int k = 0; k < K; ++k)
    {
        const V logM = 2.0 * s[k] + 2.0 * s[k] * z[k] * series[k];
        // The small terms are summed first so that they aren't rounded away against ln2High.
        const V log1p = kk[k] * ln2High + (logM + (kk[k] * ln2Low + correction[k]));
        const V result = (a[k] + log1p) - ln2;
        std::memcpy (f + 2 * k, &result, sizeof result);
    }
}

// Must only run on a processor with AVX. For n = 29 the groups take 16, 8, 2 and 2 pairs, and the
// scalar call the last one.
__attribute__ ((target ("avx"))) void logCoshRunWide (const DoublePair* u, DoublePair* f, int n) noexcept
{
    int i = 0;
    for (; i + 15 < n; i += 16)
        logCoshGroup<8> (u + i, f + i);
    for (; i + 7 < n; i += 8)
        logCoshGroup<4> (u + i, f + i);
    for (; i + 1 < n; i += 2)
        logCoshGroup<1> (u + i, f + i);
    if (i < n)
        f[i] = logCosh (u[i]);
}
} // namespace
#endif

bool logCoshRunCanGoWide() noexcept
{
#if Z_ORBEL_WIDE_LOG_COSH
    return zdsp::cpuHasAvx();
#else
    return false;
#endif
}

void logCoshRun (const DoublePair* u, DoublePair* f, int n, bool wide) noexcept
{
#if Z_ORBEL_WIDE_LOG_COSH
    // The flag is trusted as given, so it has to come from logCoshRunCanGoWide().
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
