/*
 * Raises and lowers the sample rate of a run by 2 or 4 with symmetric FIR kernels; factor 1 is a
 * plain copy. Each kernel is split into its even and odd taps, so products with stuffed zeros and
 * outputs that would be dropped are never computed. A Stream keeps the newest samples of earlier
 * runs in front of the new ones, which lets a filter reach back across the run boundary, and
 * advance prepares it for the next run. Factor 4 chains two stages, and the histories stay
 * continuous only while runs follow each other at the same factor.
 */
#include "engines/orbel/RunOversampler.h"
#include "core/dsp/CpuFeatures.h"
#include "core/dsp/Oversampler.h"
#include <cstring>

namespace zorbel
{
namespace
{
// These two types expect alignment to their full size, so they serve for local sums, while memory
// is read through the forms with float alignment below.
typedef float Lanes __attribute__ ((vector_size (4 * sizeof (float))));
typedef float WideLanes __attribute__ ((vector_size (8 * sizeof (float))));
// The same lanes read from any float address.
typedef float LanesAt __attribute__ ((vector_size (4 * sizeof (float)), aligned (alignof (float)), may_alias));
typedef float WideLanesAt __attribute__ ((vector_size (8 * sizeof (float)), aligned (alignof (float)), may_alias));
// Because U is aligned like a float and may alias, this is a legal load from any position in a
// float array.
#define Z_ORBEL_LOAD(U, q) (*(const U*) (q))

/** Branch b of the kernel at `count` consecutive outputs (rounded up to a
    multiple of the lanes V): out[i] (+)= sum over j of tap j times
    x[base + i - j], the equal taps j and size - 1 - j folded onto the sum of
    their samples. Four registers of outputs are summed at a time, so that
    four independent sums keep the adders busy instead of each waiting for
    its own last addition; every lane still adds its terms in tap order. A
    macro, not a template, so that the wide form is compiled whole inside its
    AVX function. */
#define Z_ORBEL_APPLY_BRANCH(V, U)                                                                        \
    {                                                                                                     \
        constexpr int width = (int) (sizeof (V) / sizeof (float));                                        \
        const int half = b.size / 2;                                                                      \
        const bool odd = (b.size & 1) != 0;                                                               \
        const float centreTap = b.taps[half];                                                             \
        int i = 0;                                                                                        \
        for (; i + 3 * width < count; i += 4 * width)                                                     \
        {                                                                                                 \
            V acc0 {}, acc1 {}, acc2 {}, acc3 {};                                                         \
            if (accumulate)                                                                               \
            {                                                                                             \
                acc0 = Z_ORBEL_LOAD (U, out + i);                                                         \
                acc1 = Z_ORBEL_LOAD (U, out + i + width);                                                 \
                acc2 = Z_ORBEL_LOAD (U, out + i + 2 * width);                                             \
                acc3 = Z_ORBEL_LOAD (U, out + i + 3 * width);                                             \
            }                                                                                             \
            const float* p = x + base + i;                                                                \
            for (int j = 0; j < half; ++j)                                                                \
            {                                                                                             \
                const float* near = p - j;                                                                \
                const float* far = p - (b.size - 1 - j);                                                  \
                const float tap = b.taps[j];                                                              \
                acc0 += tap * (Z_ORBEL_LOAD (U, near) + Z_ORBEL_LOAD (U, far));                           \
                acc1 += tap * (Z_ORBEL_LOAD (U, near + width) + Z_ORBEL_LOAD (U, far + width));           \
                acc2 += tap * (Z_ORBEL_LOAD (U, near + 2 * width) + Z_ORBEL_LOAD (U, far + 2 * width));   \
                acc3 += tap * (Z_ORBEL_LOAD (U, near + 3 * width) + Z_ORBEL_LOAD (U, far + 3 * width));   \
            }                                                                                             \
            if (odd)                                                                                      \
            {                                                                                             \
                acc0 += centreTap * Z_ORBEL_LOAD (U, p - half);                                           \
                acc1 += centreTap * Z_ORBEL_LOAD (U, p - half + width);                                   \
                acc2 += centreTap * Z_ORBEL_LOAD (U, p - half + 2 * width);                               \
                acc3 += centreTap * Z_ORBEL_LOAD (U, p - half + 3 * width);                               \
            }                                                                                             \
            std::memcpy (out + i, &acc0, sizeof acc0);                                                    \
            std::memcpy (out + i + width, &acc1, sizeof acc1);                                            \
            std::memcpy (out + i + 2 * width, &acc2, sizeof acc2);                                        \
            std::memcpy (out + i + 3 * width, &acc3, sizeof acc3);                                        \
        }                                                                                                 \
        for (; i < count; i += width)                                                                     \
        {                                                                                                 \
            V acc {};                                                                                     \
            if (accumulate)                                                                               \
                acc = Z_ORBEL_LOAD (U, out + i);                                                          \
            const float* p = x + base + i;                                                                \
            for (int j = 0; j < half; ++j)                                                                \
                acc += b.taps[j] * (Z_ORBEL_LOAD (U, p - j) + Z_ORBEL_LOAD (U, p - (b.size - 1 - j)));    \
            if (odd)                                                                                      \
                acc += centreTap * Z_ORBEL_LOAD (U, p - half);                                            \
            std::memcpy (out + i, &acc, sizeof acc);                                                      \
        }                                                                                                 \
    }

// The folding needs symmetric taps: a size of 31 gives 15 pairs (0 with 30 up to 14 with 16) plus
// the centre tap 15, a size of 32 gives 16 pairs and no centre. base must be at least size - 1, or
// the oldest sample would lie before x. Rounding up means that a count of 5 writes 8 outputs and
// reads 3 samples beyond the run, so both buffers need spare room. The four-register loop is
// entered while its last register still holds a wanted output: with four lanes at a count of 13,
// but not at 12.
void applyBranchNarrow (const RunOversampler::Branch& b, const float* x, int base, int count, float* out,
                        bool accumulate) noexcept
Z_ORBEL_APPLY_BRANCH (Lanes, LanesAt)

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
 #define Z_ORBEL_WIDE_OVERSAMPLER 1
__attribute__ ((target ("avx"))) void applyBranchWide (const RunOversampler::Branch& b, const float* x, int base,
                                                        int count, float* out, bool accumulate) noexcept
Z_ORBEL_APPLY_BRANCH (WideLanes, WideLanesAt)
#endif

inline void applyBranch (bool wide, const RunOversampler::Branch& b, const float* x, int base, int count, float* out,
                         bool accumulate) noexcept
{
#if Z_ORBEL_WIDE_OVERSAMPLER
    // The wide function contains AVX instructions whatever the build targets, and they fault on a
    // processor without them, so `wide` may be true only where AVX was detected.
    if (wide)
    {
        applyBranchWide (b, x, base, count, out, accumulate);
        return;
    }
#endif
    (void) wide;
    applyBranchNarrow (b, x, base, count, out, accumulate);
}

/** Every second tap of h from `first` on, times `scale`. */
RunOversampler::Branch branchOf (const std::vector<float>& h, int first, float scale)
{
    RunOversampler::Branch b;
    // A branch inherits the symmetry that applyBranch relies on only if h has an odd number of
    // taps: with 63, tap 0 mirrors tap 62 and both are even. In a kernel of even length each even
    // tap would mirror an odd one.
    for (int k = first; k < (int) h.size(); k += 2)
        b.taps[b.size++] = scale * h[(size_t) k];
    return b;
}
} // namespace

RunOversampler::RunOversampler()
{
#if Z_ORBEL_WIDE_OVERSAMPLER
    haveAvx = zdsp::cpuHasAvx();
#endif
    wide = haveAvx;
    // A local is enough, since branchOf copies the scaled taps. kernel1 has 63 taps and delays by
    // 31 samples at twice the rate in each direction, 31 base samples for the round trip. kernel2
    // has 33 taps and delays by 16 at four times the rate in each direction, 8 base samples more,
    // which makes 39 at factor 4.
    const zdsp::Oversampler kernels;
    // Zero-stuffing loses a factor 2, which the interpolator taps put back
    // (an exact power-of-two scaling).
    up1Even = branchOf (kernels.kernel1, 0, 2.0f);
    up1Odd = branchOf (kernels.kernel1, 1, 2.0f);
    up2Even = branchOf (kernels.kernel2, 0, 2.0f);
    up2Odd = branchOf (kernels.kernel2, 1, 2.0f);
    // Dropping samples does not change the level, so the decimator taps stay unscaled.
    down1Even = branchOf (kernels.kernel1, 0, 1.0f);
    down1Odd = branchOf (kernels.kernel1, 1, 1.0f);
    down2Even = branchOf (kernels.kernel2, 0, 1.0f);
    down2Odd = branchOf (kernels.kernel2, 1, 1.0f);

    // Both interpolator branches read the same stream, so the longer even one sets the history: 32
    // taps reach 31 samples back.
    up1In.history = up1Even.size - 1;          // 31
    up2In.history = up2Even.size - 1;          // 16
    down1InEven.history = down1Even.size - 1;  // 31
    // The odd branch starts one sample earlier in decimate, so it needs one sample of history more
    // than its size - 1.
    down1InOdd.history = down1Odd.size;        // 31
    down2InEven.history = down2Even.size - 1;  // 16
    down2InOdd.history = down2Odd.size;        // 16
}

void RunOversampler::Stream::advance (int length) noexcept
{
    // The newest `history` samples move to the front, ahead of where the next run goes. Source and
    // target overlap when the run is shorter than the history (31 kept after a run of 8 moves
    // x[8..38] to x[0..30]), which rules out memcpy.
    std::memmove (x, x + length, sizeof (float) * (size_t) history);
}

void RunOversampler::clear() noexcept
{
    // Histories of both stages and both directions go together, so the next run at either factor
    // starts from silence.
    for (Stream* s : { &up1In, &up2In, &down1InEven, &down1InOdd, &down2InEven, &down2InOdd })
        std::memset (s->x, 0, sizeof (s->x));
}

// Expects the n new samples already in place behind the history of `in`, and writes exactly 2 * n
// outputs. Even outputs see the input through the even taps, odd outputs through the odd taps,
// because the other taps would meet stuffed zeros.
void RunOversampler::interpolate (const Branch& even, const Branch& odd, Stream& in, int n, float* out) noexcept
{
    // The second stage of factor 4 passes up to 2 * kMaxRun samples, and the eight spare places
    // take the up to seven outputs that rounding to eight lanes adds.
    float e[2 * kMaxRun + 8], o[2 * kMaxRun + 8];
    applyBranch (wide, even, in.x, in.history, n, e, false);
    applyBranch (wide, odd, in.x, in.history, n, o, false);
    for (int i = 0; i < n; ++i)
    {
        out[2 * i] = e[i];
        out[2 * i + 1] = o[i];
    }
    // Only after both branches have read the stream may it move on.
    in.advance (n);
}

// Takes 2 * n samples and gives n, computing just the outputs that are kept. Both streams advance
// together, so their histories stay in step.
void RunOversampler::decimate (const Branch& even, const Branch& odd, Stream& inEven, Stream& inOdd, const float* in,
                               int n, float* out) noexcept
{
    // Output m filters at in[2m]: the even taps meet the even samples up to
    // it, the odd taps the odd samples before it.
    float* e = inEven.run();
    float* o = inOdd.run();
    for (int m = 0; m < n; ++m)
    {
        e[m] = in[2 * m];
        o[m] = in[2 * m + 1];
    }
    // The branches may write past n, which `out` need not have room for: `mid` in downsample has
    // no spare places. Hence the scratch buffer and the copy of exactly n values.
    float y[2 * kMaxRun + 8];
    applyBranch (wide, even, inEven.x, inEven.history, n, y, false);
    // The odd sample before in[2m] is in[2m - 1], which is o[m - 1], hence the base one lower. For
    // m = 0 it is the last odd sample of the previous run. The last argument adds this sum to the
    // even branch's result already in y.
    applyBranch (wide, odd, inOdd.x, inOdd.history - 1, n, y, true);
    std::memcpy (out, y, sizeof (float) * (size_t) n);
    inEven.advance (n);
    inOdd.advance (n);
}

// n may be at most kMaxRun, and `out` receives n * factor samples: 64 at factor 4 become 128 in
// the middle stream and 256 at the end.
void RunOversampler::upsample (const float* in, int n, int factor, float* out) noexcept
{
    if (factor == 1)
    {
        std::memcpy (out, in, sizeof (float) * (size_t) n);
        return;
    }
    // Any other factor leaves `out` and the streams untouched.
    if (factor != 2 && factor != 4)
        return;

    std::memcpy (up1In.run(), in, sizeof (float) * (size_t) n);
    if (factor == 2)
    {
        // The second stage's stream stands still at factor 2 and keeps what it held, so a later
        // switch to 4 needs clear() first if those samples are not to sound again.
        interpolate (up1Even, up1Odd, up1In, n, out);
        return;
    }
    // The first stage writes straight into the second stage's stream as its new samples, which
    // saves a buffer and a copy.
    interpolate (up1Even, up1Odd, up1In, n, up2In.run());
    interpolate (up2Even, up2Odd, up2In, 2 * n, out);
}

void RunOversampler::downsample (const float* in, int n, int factor, float* out) noexcept
{
    if (factor == 1)
    {
        std::memcpy (out, in, sizeof (float) * (size_t) n);
        return;
    }
    if (factor == 2)
    {
        decimate (down1Even, down1Odd, down1InEven, down1InOdd, in, n, out);
    }
    else if (factor == 4)
    {
        float mid[2 * kMaxRun];
        // The stages run in the reverse order of upsample: 4 * n samples become 2 * n with
        // kernel2, then n with kernel1. As there, an unsupported factor leaves `out` unwritten.
        decimate (down2Even, down2Odd, down2InEven, down2InOdd, in, 2 * n, mid);
        decimate (down1Even, down1Odd, down1InEven, down1InOdd, mid, n, out);
    }
}
} // namespace zorbel
