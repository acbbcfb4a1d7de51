#include "core/dsp/TPDetectorRun.h"
#include "core/dsp/CpuFeatures.h"
#include <cstring>

namespace zdsp
{
namespace
{
typedef float Lanes __attribute__ ((vector_size (4 * sizeof (float))));
typedef float WideLanes __attribute__ ((vector_size (8 * sizeof (float))));

constexpr int kChunk = 64;
constexpr int kOld = TPDetector::taps - 1;

/** The estimates of `count` consecutive samples (a multiple of the lanes V)
    whose newest input is at x[base + i] and the older ones before it: per
    phase, sum over k = 0..11 of tap k times the input k samples older, from
    0, then the largest magnitude of the four phases. A macro, not a template,
    so that the wide form is compiled whole inside its AVX function. */
#define Z_TP_RUN(V)                                                                               \
    {                                                                                            \
        constexpr int width = (int) (sizeof (V) / sizeof (float));                               \
        typedef int Mask __attribute__ ((vector_size (sizeof (V))));                             \
        for (int i = 0; i < count; i += width)                                                   \
        {                                                                                        \
            V y[TPDetector::phases] {};                                                          \
            const float* p = x + base + i;                                                       \
            for (int k = 0; k < TPDetector::taps; ++k)                                           \
            {                                                                                    \
                V s;                                                                             \
                std::memcpy (&s, p - k, sizeof s);                                               \
                for (int ph = 0; ph < TPDetector::phases; ++ph)                                  \
                    y[ph] += tp.coefs[ph][k] * s;                                                \
            }                                                                                    \
            V a[TPDetector::phases];                                                             \
            for (int ph = 0; ph < TPDetector::phases; ++ph)                                      \
            {                                                                                    \
                Mask bits;                                                                       \
                std::memcpy (&bits, &y[ph], sizeof bits);                                        \
                bits &= 0x7fffffff;                                                              \
                std::memcpy (&a[ph], &bits, sizeof bits);                                        \
            }                                                                                    \
            /* std::max (a, b) is a < b ? b : a */                                               \
            const V m01 = a[0] < a[1] ? a[1] : a[0];                                             \
            const V m23 = a[2] < a[3] ? a[3] : a[2];                                             \
            const V m = m01 < m23 ? m23 : m01;                                                   \
            std::memcpy (out + i, &m, sizeof m);                                                 \
        }                                                                                        \
    }

void runNarrow (const TPDetector& tp, const float* x, int base, int count, float* out) noexcept
Z_TP_RUN (Lanes)

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
 #define Z_TP_RUN_WIDE 1
__attribute__ ((target ("avx"))) void runWide (const TPDetector& tp, const float* x, int base, int count,
                                                float* out) noexcept
Z_TP_RUN (WideLanes)
#endif
} // namespace

bool truePeakRunCanGoWide() noexcept
{
#if Z_TP_RUN_WIDE
    return zdsp::cpuHasAvx();
#else
    return false;
#endif
}

void truePeakRun (TPDetector& tp, const float* x, int n, float* estimates, bool wide) noexcept
{
    constexpr int taps = TPDetector::taps;
    // The 11 inputs before the run (oldest first), the run, zeros up to a
    // whole number of lanes.
    float buf[kOld + kChunk + 8];
    float out[kChunk + 8];
    for (int m = 1; m <= kOld; ++m)
        buf[kOld - m] = tp.history[(tp.historyPos + m - 1) % taps];

    for (int start = 0; start < n; start += kChunk)
    {
        const int len = n - start < kChunk ? n - start : kChunk;
        std::memcpy (buf + kOld, x + start, sizeof (float) * (size_t) len);
        const int count = (len + 7) & ~7;
        for (int i = len; i < count; ++i)
            buf[kOld + i] = 0.0f;

#if Z_TP_RUN_WIDE
        if (wide)
            runWide (tp, buf, kOld, count, out);
        else
#endif
            runNarrow (tp, buf, kOld, count, out);
        std::memcpy (estimates + start, out, sizeof (float) * (size_t) len);

        // The run's last 11 inputs become the history of the next chunk.
        std::memmove (buf, buf + len, sizeof (float) * (size_t) kOld);
    }
#if ! Z_TP_RUN_WIDE
    (void) wide;
#endif

    // The ring as n calls of process() leave it: the position moves back one
    // per sample, the newest input at it and the older ones after it.
    if (n > 0)
    {
        int pos = (tp.historyPos - n) % taps;
        if (pos < 0)
            pos += taps;
        // buf[kOld - 1 - m] is now the input m samples older than the newest
        // (m < 11); the twelfth comes from the run or, for a short run, from
        // the ring before it.
        float last[taps];
        for (int m = 0; m < kOld; ++m)
            last[m] = buf[kOld - 1 - m];
        last[kOld] = n >= taps ? x[n - taps] : tp.history[(pos + kOld) % taps];
        for (int m = 0; m < taps; ++m)
            tp.history[(pos + m) % taps] = last[m];
        tp.historyPos = pos;
    }
}
} // namespace zdsp
