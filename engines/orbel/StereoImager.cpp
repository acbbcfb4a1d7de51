#include "engines/orbel/StereoImager.h"
#include "engines/orbel/BiquadPair.h"
#include <algorithm>
#include <cmath>

namespace zorbel
{
void StereoImager::prepare (float sampleRate) noexcept
{
    sideLow = lowPass (120.0, 0.7071, sampleRate);
    sideMid = lowPass (2000.0, 0.7071, sampleRate);
    glowHighPass = highPass (6000.0, 0.7071, sampleRate);
}

void StereoImager::reset() noexcept
{
    sideLowState.clear();
    sideMidState.clear();
    glowState.clear();
    glowAllpass = 0.0f;
}

void StereoImager::setUp (const BlockParams& p, float glowMacro) noexcept
{
    glow = std::min (p[kImGlow] + 0.3f * glowMacro, 1.0f);
    highFactor = p[kImHigh] * (1.0f + 0.6f * glow);
    lowWidth = p[kImLow];
    subFactor = 1.0f - p[kImSub];
}

void StereoImager::process (float* left, float* right, int n) noexcept
{
    const bool glowing = glow > 0.001f;
    // The two side splits filter the side signal side by side. The factors,
    // the glow's filter and the all-pass memory in locals: the stores to the
    // pair cannot alias them.
    const PairCoefs sideSplits (sideLow, sideMid);
    PairState splitStates (sideLowState, sideMidState);
    const float sub = subFactor, low = lowWidth, high = highFactor, glowShare = 0.18f * glow;
    float allpass = glowAllpass;
    const zdsp::BiquadCoefs glowCoefs = glowHighPass;
    BiquadState glowFilter = glowState;
    for (int i = 0; i < n; ++i)
    {
        const float side = 0.5f * (left[i] - right[i]);
        const float mid = 0.5f * (left[i] + right[i]);

        float s1 = side, s2 = side;
        tick (sideSplits, splitStates, s1, s2);
        float s = s1 * sub + (s2 - s1) * low + (side - s2) * high;

        if (glowing)
        {
            const float h = tick (glowCoefs, glowFilter, mid);
            const float v = allpass - 0.6f * h;
            allpass = 0.6f * v + h;
            // The all-pass memory decays by 0.6 per sample in silence and
            // would stick at the smallest subnormal; it is inaudible long
            // before.
            if (std::fabs (allpass) < 1.0e-20f)
                allpass = 0.0f;
            s += glowShare * v;
        }

        left[i] = mid + s;
        right[i] = mid - s;
    }
    glowAllpass = allpass;
    glowState = glowFilter;
    splitStates.storeTo (sideLowState, sideMidState);
}
} // namespace zorbel
