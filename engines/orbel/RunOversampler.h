#pragma once

namespace zorbel
{
/** The kernels of zdsp::Oversampler (63 taps between the base rate and 2x,
    33 between 2x and 4x), applied to a whole run of samples at once in
    polyphase form: the zero-stuffed inputs of the interpolators are never
    multiplied, the decimators filter only at the samples they keep, and each
    pair of equal taps of the symmetric kernels multiplies the sum of its two
    samples. Four neighbouring outputs are worked out side by side (SIMD
    lanes where the compiler has them, plain code otherwise, the same sums in
    the same order either way; eight at a time where the processor has AVX,
    with the same results). Same delays and DC gain as zdsp::Oversampler:
    a round trip is 31 base-rate samples at factor 2 and 39 at factor 4; the
    results differ from it only by the rounding of the regrouped sums.

    Construction designs the kernels (allocates once); every other call is
    allocation-free and meant for the audio thread. One channel. */
class RunOversampler
{
public:
    /** Longest run a call takes, in base-rate samples. */
    static constexpr int kMaxRun = 64;

    RunOversampler();

    /** For tests: false keeps the four-lane path where AVX is available. */
    void allowWide (bool allow) noexcept { wide = allow && haveAvx; }

    /** Silences every filter history. */
    void clear() noexcept;

    /** Raises n (1..kMaxRun) base-rate samples to factor * n samples in time
        order; factor 1 copies. Any other factor writes nothing. */
    void upsample (const float* in, int n, int factor, float* out) noexcept;

    /** Brings factor * n high-rate samples (in time order) back to n base-rate
        samples; factor 1 copies. Any other factor writes nothing. */
    void downsample (const float* in, int n, int factor, float* out) noexcept;

    /** One signal stream with the history a kernel needs in front of the run;
        kHistory is the longest history of any stage. */
    static constexpr int kHistory = 31;
    static constexpr int kStreamSize = kHistory + 2 * kMaxRun + 8;

    /** Taps of one polyphase branch, symmetric: tap j equals tap size - 1 - j. */
    struct Branch
    {
        float taps[32] {};
        int size = 0;
    };

private:
    /** Samples of one stream: `history` samples of earlier runs, then the
        current run. */
    struct Stream
    {
        float x[kStreamSize] {};
        int history = 0;

        float* run() noexcept { return x + history; }
        /** Keeps the last `history` samples of a run of `length` for the next. */
        void advance (int length) noexcept;
    };

    void interpolate (const Branch& even, const Branch& odd, Stream& in, int n, float* out) noexcept;
    void decimate (const Branch& even, const Branch& odd, Stream& inEven, Stream& inOdd, const float* in, int n,
                   float* out) noexcept;

    bool haveAvx = false;
    bool wide = false;  // eight lanes at a time

    Branch up1Even, up1Odd, up2Even, up2Odd;      // interpolators, taps doubled
    Branch down1Even, down1Odd, down2Even, down2Odd;

    Stream up1In;                // base-rate input of the first interpolator
    Stream up2In;                // 2x input of the second interpolator
    Stream down2InEven, down2InOdd;  // 4x input of the first decimator, split by parity
    Stream down1InEven, down1InOdd;  // 2x input of the second decimator, split by parity
};
} // namespace zorbel
