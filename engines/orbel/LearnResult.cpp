/*
 * Derives tone and gain corrections from accumulated band energies and loudness readings. The
 * energies become dB levels, the levels and the target curve are each centred on their own mean,
 * and the limited difference gives the band gains. No state is kept between calls, and the result
 * is marked valid only at the very end.
 */
#include "engines/orbel/LearnResult.h"
#include <algorithm>
#include <cmath>

namespace zorbel
{
LearnResult computeLearnResult (const double energy[kNumMatchBands], std::int64_t count, float sampleRate,
                                int style, float targetLufs, float integratedLufs, float shortTermLufs) noexcept
{
    LearnResult result;
    // The second test matters for a sample rate below 1, which truncates to 0 and would let a zero
    // count reach the division.
    if (count < (std::int64_t) sampleRate || count <= 0)
        return result;

    float level[kNumMatchBands];
    for (int i = 0; i < kNumMatchBands; ++i)
    {
        const float r = (float) std::sqrt (energy[i] / (double) count);
        level[i] = r <= 1.0e-9f ? -90.0f : std::max (20.0f * std::log10 (r), -90.0f);
    }

    const float* t = targetCurve (style);
    float meanT = 0.0f, meanL = 0.0f;
    for (int i = 0; i < kNumMatchBands; ++i)
    {
        meanT += t[i];
        meanL += level[i];
    }
    meanT /= (float) kNumMatchBands;
    meanL /= (float) kNumMatchBands;

    for (int i = 0; i < kNumMatchBands; ++i)
    {
        result.bandLevels[i] = level[i] - meanL;
        // Centring both curves keeps overall level out of the gains: a band 4 dB above its mean
        // where the target sits 2 dB below gives 0.75 * (-2 - 4) = -4.5 dB.
        result.bandGains[i] = std::clamp (0.75f * ((t[i] - meanT) - result.bandLevels[i]), -6.0f, 6.0f);
    }

    const float loudness = integratedLufs > -69.0f ? integratedLufs : shortTermLufs;
    const float offset = style == 1 ? 0.5f : (style == 3 ? 1.5f : 0.0f);
    result.gain = std::clamp (targetLufs + offset - loudness, -12.0f, 18.0f);

    // A NaN would pass the clamps above; nothing of it may reach the parameters.
    bool finite = std::isfinite (result.gain);
    for (int i = 0; i < kNumMatchBands; ++i)
        finite = finite && std::isfinite (result.bandGains[i]) && std::isfinite (result.bandLevels[i]);
    result.valid = finite;
    return result;
}
} // namespace zorbel
