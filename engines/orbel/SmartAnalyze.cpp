/*
 * Accumulates band energies and loudness between start and finish, then hands them to
 * computeLearnResult. The filters hear the mono sum while the meter takes the stereo pair, but
 * both see only the frames that count. prepare has to run first, because it designs the filters
 * that measure uses.
 */
#include "engines/orbel/SmartAnalyze.h"
#include <algorithm>
#include <cmath>

namespace zorbel
{
void SmartAnalyze::prepare (float sampleRate)
{
    learnMeter.prepare ((double) sampleRate);
    const double sr = sampleRate;
    analysisFilters[0] = lowPass (90.0, 0.7, sr);
    analysisFilters[1] = bandPass (180.0, 1.1, sr);
    analysisFilters[2] = bandPass (600.0, 1.1, sr);
    analysisFilters[3] = bandPass (2000.0, 1.1, sr);
    analysisFilters[4] = bandPass (6000.0, 1.1, sr);
    analysisFilters[5] = highPass (10000.0, 0.7, sr);
}

void SmartAnalyze::start() noexcept
{
    learnMeter.reset();
    for (int i = 0; i < kNumMatchBands; ++i)
    {
        analysisState[i].clear();
        analysisEnergy[i] = 0.0;
    }
    analysisCount = 0;
    learnActive = true;
}

void SmartAnalyze::measure (const float* left, const float* right, int n) noexcept
{
    if (! learnActive)
        return;

    for (int k = 0; k < n; ++k)
    {
        const float m = 0.5f * (left[k] + right[k]);
        // The negated test also skips a NaN sum, which would otherwise stay in the filter states
        // and energies. Opposite channels cancel: 0.5 and -0.5 give m = 0, so the meter misses
        // that frame too.
        if (! (std::fabs (m) >= 1.0e-5f))
            continue;

        for (int i = 0; i < kNumMatchBands; ++i)
        {
            const float y = tick (analysisFilters[i], analysisState[i], m);
            analysisEnergy[i] += (double) y * (double) y;
        }
        learnMeter.process (left[k], right[k]);
        ++analysisCount;
    }
}

LearnResult SmartAnalyze::finish (float sampleRate) noexcept
{
    learnActive = false;
    return computeLearnResult (analysisEnergy, analysisCount, sampleRate, learnStyle, learnTarget,
                               learnMeter.integrated, learnMeter.shortTerm);
}
} // namespace zorbel
