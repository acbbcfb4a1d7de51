#include "engines/orbel/TransientEdge.h"
#include "engines/orbel/BiquadPair.h"
#include "engines/orbel/DecibelGain.h"
#include "engines/orbel/OrbelMath.h"
#include <algorithm>
#include <cmath>

namespace zorbel
{
namespace
{
float up (float fast, float slow) noexcept
{
    return std::min (std::max (fast / std::max (slow, 1.0e-6f) - 1.0f, 0.0f), 2.0f);
}

float down (float fast, float slow) noexcept
{
    return std::min (std::max (slow / std::max (fast, 1.0e-6f) - 1.0f, 0.0f), 2.0f);
}

/** The per-sample gain of a dB value (see decibelGain). */
float gainOf (float db) noexcept
{
    return decibelGain (db);
}

/** Envelopes decay towards 0 in silence; below 1e-20 they would end on a
    subnormal value for good, and every ratio treats them as 1e-6 anyway. */
float flushed (float e) noexcept
{
    return e < 1.0e-20f ? 0.0f : e;
}
} // namespace

void TransientEdge::prepare (float sampleRate) noexcept
{
    transientLowPass = lowPass (250.0, 0.7071, sampleRate);
    transientHighPass = highPass (5000.0, 0.7071, sampleRate);
    const float times[4] = { 0.0005f, 0.040f, 0.020f, 0.250f };
    for (int i = 0; i < 4; ++i)
        transientCoef[i] = onePoleCoef (times[i], sampleRate);
}

void TransientEdge::reset() noexcept
{
    for (auto& channel : transientState)
        for (auto& s : channel)
            s.clear();
    transientEnv = lowEnv = highEnv = EnvelopePair {};
}

void TransientEdge::setUp (const BlockParams& p) noexcept
{
    attackDb = 9.0f * p[kTeAttack];
    sustainDb = 8.0f * p[kTeSustain];
    punchDb = 9.0f * p[kTePunch];
    sharpDb = 9.0f * p[kTeSharp];
}

void TransientEdge::follow (EnvelopePair& e, float v) const noexcept
{
    e.fast = flushed (e.fast + (v - e.fast) * (v > e.fast ? transientCoef[0] : transientCoef[1]));
    e.slow = flushed (e.slow + (v - e.slow) * (v > e.slow ? transientCoef[2] : transientCoef[3]));
}

void TransientEdge::process (float* left, float* right, int n) noexcept
{
    // The low and the high band each filter both channels side by side.
    const PairCoefs lowPass (transientLowPass), highPass (transientHighPass);
    PairState lowStates (transientState[0][0], transientState[1][0]);
    PairState highStates (transientState[0][1], transientState[1][1]);
    for (int i = 0; i < n; ++i)
    {
        const float xl = left[i], xr = right[i];

        follow (transientEnv, 0.5f * (std::fabs (xl) + std::fabs (xr)));
        const float g = gainOf (attackDb * up (transientEnv.fast, transientEnv.slow)
                                  + sustainDb * down (transientEnv.fast, transientEnv.slow));

        float lowL = xl, lowR = xr, highL = xl, highR = xr;
        tick (lowPass, lowStates, lowL, lowR);
        tick (highPass, highStates, highL, highR);

        follow (lowEnv, 0.5f * (std::fabs (lowL) + std::fabs (lowR)));
        follow (highEnv, 0.5f * (std::fabs (highL) + std::fabs (highR)));
        const float gp = gainOf (punchDb * up (lowEnv.fast, lowEnv.slow));
        const float gs = gainOf (sharpDb * up (highEnv.fast, highEnv.slow));

        // Unity gains leave the pair exactly as it came (the band sum below
        // would only restore it up to rounding).
        if (g == 1.0f && gp == 1.0f && gs == 1.0f)
            continue;
        left[i] = g * ((xl - lowL - highL) + gp * lowL + gs * highL);
        right[i] = g * ((xr - lowR - highR) + gp * lowR + gs * highR);
    }
    lowStates.storeTo (transientState[0][0], transientState[1][0]);
    highStates.storeTo (transientState[0][1], transientState[1][1]);
}
} // namespace zorbel
