#pragma once
#include "core/dsp/BiquadCoefs.h"
#include "engines/dunvel/DunvelAdaa.h"
#include "core/dsp/BiquadState.h"
#include "engines/dunvel/DunvelFloatMath.h"
#include "engines/dunvel/DunvelMath.h"
#include "engines/dunvel/DunvelSnapshot.h"
#include "engines/dunvel/StereoCrossover.h"
#include <algorithm>
#include <cmath>

namespace zdunvel
{
/** The drive compressor: anti-aliased tanh drive, a 120 Hz Linkwitz-Riley
    split whose low band gets the sub slam (level-dependent parallel
    compression), an optional 55 Hz shelf and low-end saturation, then a
    stereo-linked peak compressor with soft or hard knee and output gain.
    Audio thread only, except design() (preparing thread). */
class Pumper2
{
public:

    /** One channel's sub-boost shelf. */
    struct Shelf
    {
        zdsp::BiquadCoefs coefs;
        zdsp::BiquadState section;
    };

    /** Designs the crossover and the shelf for the rate (no allocation). */
    void design (float sampleRate) noexcept;

    /** Computes the block constants and clears the block accumulators. */
    void beginBlock (const DunvelSnapshot& p, float sampleRate) noexcept;

    /** Processes n <= kChunk pairs in place; M is the math form
        (DunvelFastMath.h). Each stage runs over the whole chunk before the
        next, so the conversions between levels, dB and gains (which no
        recursion waits for) run back to back without a call between them;
        every value is computed as by a pair-by-pair pass. */
    template <typename M>
    void process (float* l, float* r, int n) noexcept
    {
        // The loops without a recursion run four lanes at a time
        // (floatmath::forLanes), each lane as the plain loop would.
        using floatmath::forLanes;
        const float drive = driveGain;
        bool over = false;
        forLanes (n, [&] (auto v, int i)
        {
            using V = decltype (v);
            const V aL = abs (V::all (drive) * V::load (l + i)), aR = abs (V::all (drive) * V::load (r + i));
            over = over || aL.largest() > 1.0f || aR.largest() > 1.0f;
        });
        clipped = clipped || over;

        if (driveOn)
        {
            driveAdaa[0].template process<M> (l, n, (double) driveGain, driveComp, 1.0);
            driveAdaa[1].template process<M> (r, n, (double) driveGain, driveComp, 1.0);
        }

        float lowL[kChunk], lowR[kChunk], highL[kChunk], highR[kChunk], env[kChunk];
        crossover.process (l, r, lowL, lowR, highL, highR, n);
        // The followers run on locals: a member could alias l and r, which
        // would put a store and a load on every step of the recursion.
        float slam = slamEnv;
        for (int i = 0; i < n; ++i)
        {
            followAr (slam, 0.5f * (std::fabs (lowL[i]) + std::fabs (lowR[i])), slamAttack, slamRelease);
            env[i] = slam;
        }
        slamEnv = slam;

        float e[kChunk], g[kChunk];
        levelToDb<M> (env, e, n);
        const float slamFrom = slamThreshold;
        forLanes (n, [&] (auto v, int i)
        {
            using V = decltype (v);
            const V x = V::load (e + i);
            const V above = select (x > V::all (slamFrom), V::all (0.9f) * (x - V::all (slamFrom)), V::all (0.0f));
            const V cut = V::all (0.9f) * above;
            (select (cut < V::all (18.0f), cut, V::all (18.0f)) - above).store (e + i);
        });
        dbToGain<M> (e, g, n);
        for (int i = 0; i < n; ++i)
        {
            lowL[i] = lowL[i] + slamAmount * (g[i] * lowL[i] - 0.3f * lowL[i]);
            lowR[i] = lowR[i] + slamAmount * (g[i] * lowR[i] - 0.3f * lowR[i]);
        }
        if (subBoostOn)
            for (int i = 0; i < n; ++i)
            {
                lowL[i] = zdsp::tick (subBoost[0].coefs, subBoost[0].section, lowL[i]);
                lowR[i] = zdsp::tick (subBoost[1].coefs, subBoost[1].section, lowR[i]);
            }
        if (lowSatOn)
        {
            lowSatAdaa[0].template process<M> (lowL, n, 2.2, 1.0, 0.6);
            lowSatAdaa[1].template process<M> (lowR, n, 2.2, 1.0, 0.6);
        }

        float comp = compEnv;
        for (int i = 0; i < n; ++i)
        {
            l[i] = lowL[i] + highL[i];
            r[i] = lowR[i] + highR[i];
            const float aL = std::fabs (l[i]), aR = std::fabs (r[i]);
            const float peak = aL > aR ? aL : aR;
            const float c = peak > comp ? compAttack : (comp > 0.25f ? compReleaseFast : compReleaseSlow);
            follow (comp, peak, c);
            env[i] = comp;
        }
        compEnv = comp;

        float reduction[kChunk];
        levelToDb<M> (env, e, n);
        const float thr = threshold, k = slope, knee = kneeWidth;
        forLanes (n, [&] (auto v, int i)
        {
            using V = decltype (v);
            gainReduction (V::load (e + i) - V::all (thr), V::all (k), V::all (knee)).store (reduction + i);
        });
        reductionToGain<M> (reduction, g, n);
        const float gainOut = outputGain;
        float most = blockReduction, peakL = blockPeakL, peakR = blockPeakR;
        forLanes (n, [&] (auto v, int i)
        {
            using V = decltype (v);
            const V gain = V::load (g + i) * V::all (gainOut);
            const V yL = V::load (l + i) * gain, yR = V::load (r + i) * gain;
            yL.store (l + i);
            yR.store (r + i);
            const V red = V::load (reduction + i);
            most = std::max (most, red.largest());
            peakL = std::max (peakL, abs (yL).largest());
            peakR = std::max (peakR, abs (yR).largest());
        });
        blockReduction = most;
        blockPeakL = peakL;
        blockPeakR = peakR;
    }

    /** Static gain computer: reduction in dB for a level `over` dB above the
        threshold, with slope k (1 - 1/ratio) and knee width in dB (0 = hard),
        for one lane or four (floatmath::F1, F4): both forms computed, one
        chosen. */
    template <typename V>
    static V gainReduction (V over, V k, V kneeWidth) noexcept
    {
        const V half = V::all (0.5f) * kneeWidth;
        const V a = over + half;
        const V inKnee = k * a * a / (V::all (2.0f) * kneeWidth);
        const V outside = select (over > V::all (0.0f), k * over, V::all (0.0f));
        return select (floatmath::both (kneeWidth > V::all (0.0f), abs (over) < half), inKnee, outside);
    }

    float blockMaxReduction() const noexcept { return blockReduction; }
    bool blockClipped() const noexcept { return clipped; }
    float blockPeakLeft() const noexcept { return blockPeakL; }
    float blockPeakRight() const noexcept { return blockPeakR; }

    void reset() noexcept;

    StereoCrossover crossover;
    Shelf subBoost[2];
    DunvelAdaa driveAdaa[2];
    DunvelAdaa lowSatAdaa[2];
    float slamEnv = 0.0f;
    float compEnv = 0.0f;

private:
    float driveGain = 1.0f;
    double driveComp = 1.0;
    bool driveOn = false, subBoostOn = false, lowSatOn = false;
    float slope = 0.75f, kneeWidth = 12.0f, threshold = -18.0f;
    float slamThreshold = -26.0f, slamAmount = 0.0f, outputGain = 1.0f;
    float slamAttack = 0.0f, slamRelease = 0.0f;
    float compAttack = 0.0f, compReleaseFast = 0.0f, compReleaseSlow = 0.0f;
    float blockReduction = 0.0f, blockPeakL = 0.0f, blockPeakR = 0.0f;
    bool clipped = false;
};
} // namespace zdunvel
