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
    // First the recursive part in order (the envelopes and both channels'
    // band filters side by side), then the gains, which wait for nothing
    // but their own sample, over the whole run. Runs of up to 32.
    constexpr int maxRun = 32;
    const PairCoefs lowPass (transientLowPass), highPass (transientHighPass);
    PairState lowStates (transientState[0][0], transientState[1][0]);
    PairState highStates (transientState[0][1], transientState[1][1]);
    for (int start = 0; start < n; start += maxRun)
    {
        const int len = std::min (maxRun, n - start);
        float* const l = left + start;
        float* const r = right + start;
        float lowL[maxRun], lowR[maxRun], highL[maxRun], highR[maxRun];
        float envFast[maxRun], envSlow[maxRun], lowFast[maxRun], lowSlow[maxRun], highFast[maxRun], highSlow[maxRun];
        for (int i = 0; i < len; ++i)
        {
            follow (transientEnv, 0.5f * (std::fabs (l[i]) + std::fabs (r[i])));
            envFast[i] = transientEnv.fast;
            envSlow[i] = transientEnv.slow;

            lowL[i] = highL[i] = l[i];
            lowR[i] = highR[i] = r[i];
            tick (lowPass, lowStates, lowL[i], lowR[i]);
            tick (highPass, highStates, highL[i], highR[i]);

            follow (lowEnv, 0.5f * (std::fabs (lowL[i]) + std::fabs (lowR[i])));
            follow (highEnv, 0.5f * (std::fabs (highL[i]) + std::fabs (highR[i])));
            lowFast[i] = lowEnv.fast;
            lowSlow[i] = lowEnv.slow;
            highFast[i] = highEnv.fast;
            highSlow[i] = highEnv.slow;
        }

        for (int i = 0; i < len; ++i)
        {
            const float g = gainOf (attackDb * up (envFast[i], envSlow[i]) + sustainDb * down (envFast[i], envSlow[i]));
            const float gp = gainOf (punchDb * up (lowFast[i], lowSlow[i]));
            const float gs = gainOf (sharpDb * up (highFast[i], highSlow[i]));

            // Unity gains leave the pair exactly as it came (the band sum
            // below would only restore it up to rounding).
            if (g == 1.0f && gp == 1.0f && gs == 1.0f)
                continue;
            const float xl = l[i], xr = r[i];
            l[i] = g * ((xl - lowL[i] - highL[i]) + gp * lowL[i] + gs * highL[i]);
            r[i] = g * ((xr - lowR[i] - highR[i]) + gp * lowR[i] + gs * highR[i]);
        }
    }
    lowStates.storeTo (transientState[0][0], transientState[1][0]);
    highStates.storeTo (transientState[0][1], transientState[1][1]);
}
} // namespace zorbel
