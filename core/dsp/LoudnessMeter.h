#pragma once
#include "core/dsp/BiquadCoefs.h"
#include <cmath>
#include <cstdint>

namespace zdsp
{
/** Loudness of a stereo signal after ITU-R BS.1770 (K-weighting, 400 ms
    momentary and 3 s short-term windows, gated integrated loudness) with the
    loudness range of EBU Tech 3342 (10th to 95th percentile of the gated
    short-term loudness).

    Fed one sample pair at a time; the readings update whenever a 100 ms block
    completes and are plain fields the owner reads after process(). The gated
    measurements keep 0.1 LU histograms (bins -70.0 .. +5.9 LUFS) instead of
    block lists, so the memory is fixed and a meter can run for any time.

    A plain value type: prepare() on the host's thread while no block runs,
    everything else on the audio thread. Nothing allocates. */
class LoudnessMeter
{
public:
    static constexpr int ringBlocks = 30;  ///< 100 ms blocks of the short-term window
    static constexpr int histBins = 760;   ///< bin i stands for i / 10 - 70 LUFS

    /** Designs the K-weighting for the rate (Hz), sets the block length to
        lround (0.1 * sampleRate) samples (at least 1) and resets. */
    void prepare (double newSampleRate) noexcept;

    /** Back to the state after prepare(): readings -70 / -70 / -70 LUFS and a
        range of 0 LU, filters, blocks and histograms cleared. The rate, the
        coefficients and the block length stay. */
    void reset() noexcept;

    /** Feeds one sample pair (left, right); a mono owner passes 0 for r. */
    void process (float l, float r) noexcept
    {
        const float yl = weigh (l, stateL);
        const float yr = weigh (r, stateR);
        blockSum += (double) yl * yl + (double) yr * yr;
        if (++blockFill >= blockSize)
            completeBlock();
    }

    // Readings; below -70 only while a measurable but very quiet signal runs.
    float momentary = -70.0f;  ///< LUFS, the last 400 ms
    float shortTerm = -70.0f;  ///< LUFS, the last 3 s
    float integrated = -70.0f; ///< LUFS, gated, since the last reset
    float range = 0.0f;        ///< LU, since the last reset

    double sampleRate = 48000.0;
    BiquadCoefs shelf;    ///< K-weighting stage 1 (high shelf)
    BiquadCoefs highPass; ///< K-weighting stage 2
    double stateL[4] {};  ///< shelf s1, s2, then high-pass s1, s2
    double stateR[4] {};
    double blockSum = 0.0;       ///< squared K-weighted samples of the current block, both channels
    double gatedSum = 0.0;       ///< mean powers of the 400 ms windows above -70 LUFS
    std::int64_t gatedCount = 0; ///< number of those windows
    std::int32_t blockFill = 0;
    std::int32_t blockSize = 4800;
    std::int32_t ringPos = 0;    ///< next slot of blockPower
    std::int64_t blockCount = 0; ///< blocks completed since the last reset
    double blockPower[ringBlocks] {};      ///< mean power of the last 30 blocks (ring)
    std::int32_t momentaryHist[histBins] {}; ///< gated 400 ms loudness values
    std::int32_t shortTermHist[histBins] {}; ///< gated 3 s loudness values

private:
    /** Both K-weighting stages in transposed direct form II, double states,
        single-precision samples between and after them. */
    float weigh (float x, double* s) const noexcept
    {
        const double y1 = shelf.b0 * x + s[0];
        s[0] = flush (shelf.b1 * x - shelf.a1 * y1 + s[1]);
        s[1] = flush (shelf.b2 * x - shelf.a2 * y1);
        const float x2 = (float) y1;

        const double y2 = highPass.b0 * x2 + s[2];
        s[2] = flush (highPass.b1 * x2 - highPass.a1 * y2 + s[3]);
        s[3] = flush (highPass.b2 * x2 - highPass.a2 * y2);
        return (float) y2;
    }

    static double flush (double v) noexcept
    {
        return std::fabs (v) < 1e-25 ? 0.0 : v;
    }

    /** Closes a 100 ms block and updates the readings. */
    void completeBlock() noexcept;
};
} // namespace zdsp
