#include "core/dsp/SoftBypass.h"
#include <algorithm>

void SoftBypass::prepare (int latencySamples)
{
    for (auto& line : dry)
    {
        line.prepare (latencySamples + 1);
        line.setDelay (latencySamples);
    }
}

void SoftBypass::process (const float* dryL, const float* dryR, float* left, float* right,
                          int numSamples, bool bypassed, float sampleRate) noexcept
{
    if (numSamples < 1)
        return;

    const float target = bypassed ? 1.0f : 0.0f;
    const float step = 1.0f / (sampleRate * 0.02f);

    for (int i = 0; i < numSamples; ++i)
    {
        // The delay lines run on every sample so they always hold the recent
        // dry signal, whatever the mix.
        const float dL = dry[0].process (dryL[i]);
        const float dR = dry[1].process (dryR[i]);

        if (target > mix)
            mix = std::min (mix + step, target);
        else
            mix = std::max (mix - step, target);

        // At full mix the dry sample is taken as it is: (d - x) * 1 + x can
        // miss d by one rounding step, and a bypass must null exactly.
        if (mix >= 1.0f)
        {
            left[i] = dL;
            right[i] = dR;
        }
        else if (mix > 0.0f)
        {
            left[i] = (dL - left[i]) * mix + left[i];
            right[i] = (dR - right[i]) * mix + right[i];
        }
    }
}
