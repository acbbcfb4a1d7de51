#pragma once
#include "core/dsp/BiquadCoefs.h"
#include "tests/engines/dunvel/reference/RefAdaaTanh.h"
#include "tests/engines/dunvel/reference/RefBiquadState.h"
#include "tests/engines/dunvel/reference/RefMath.h"
#include "engines/dunvel/DunvelSnapshot.h"
#include <cmath>

namespace dunvelref
{
/** The drive compressor: anti-aliased tanh drive, a 120 Hz Linkwitz-Riley
    split whose low band gets the sub slam (level-dependent parallel
    compression), an optional 55 Hz shelf and low-end saturation, then a
    stereo-linked peak compressor with soft or hard knee and output gain.
    Audio thread only, except design() (preparing thread). */
class Pumper2
{
public:
    /** One channel's crossover: low-pass and high-pass, two sections each. */
    struct Crossover
    {
        zdsp::BiquadCoefs lowPass, highPass;
        BiquadState low1, low2, high1, high2;
    };

    /** One channel's sub-boost shelf. */
    struct Shelf
    {
        zdsp::BiquadCoefs coefs;
        BiquadState section;
    };

    /** Designs the crossover and the shelf for the rate (no allocation). */
    void design (float sampleRate) noexcept;

    /** Computes the block constants and clears the block accumulators. */
    void beginBlock (const DunvelSnapshot& p, float sampleRate) noexcept;

    /** Processes one pair in place. */
    void process (float& l, float& r) noexcept
    {
        if (std::fabs (driveGain * l) > 1.0f || std::fabs (driveGain * r) > 1.0f)
            clipped = true;

        if (driveOn)
        {
            l = static_cast<float> (driveAdaa[0].process ((double) driveGain * l) * driveComp);
            r = static_cast<float> (driveAdaa[1].process ((double) driveGain * r) * driveComp);
        }

        float lowL = tick (crossoverL.lowPass, crossoverL.low2, tick (crossoverL.lowPass, crossoverL.low1, l));
        float lowR = tick (crossoverR.lowPass, crossoverR.low2, tick (crossoverR.lowPass, crossoverR.low1, r));
        const float highL = tick (crossoverL.highPass, crossoverL.high2, tick (crossoverL.highPass, crossoverL.high1, l));
        const float highR = tick (crossoverR.highPass, crossoverR.high2, tick (crossoverR.highPass, crossoverR.high1, r));

        followAr (slamEnv, 0.5f * (std::fabs (lowL) + std::fabs (lowR)), slamAttack, slamRelease);
        const float e = levelToDb (slamEnv);
        const float over = e > slamThreshold ? 0.9f * (e - slamThreshold) : 0.0f;
        const float slamCut = 0.9f * over < 18.0f ? 0.9f * over : 18.0f;
        const float g = dbToGain (slamCut - over);

        lowL = processLow (lowL, g, 0);
        lowR = processLow (lowR, g, 1);

        const float sL = lowL + highL;
        const float sR = lowR + highR;

        const float aL = std::fabs (sL), aR = std::fabs (sR);
        const float peak = aL > aR ? aL : aR;
        const float c = peak > compEnv ? compAttack : (compEnv > 0.25f ? compReleaseFast : compReleaseSlow);
        follow (compEnv, peak, c);

        const float reduction = gainReduction (levelToDb (compEnv) - threshold, slope, kneeWidth);
        const float gain = reductionToGain (reduction) * outputGain;

        l = sL * gain;
        r = sR * gain;

        if (reduction > blockReduction)
            blockReduction = reduction;
        if (std::fabs (l) > blockPeakL)
            blockPeakL = std::fabs (l);
        if (std::fabs (r) > blockPeakR)
            blockPeakR = std::fabs (r);
    }

    /** Static gain computer: reduction in dB for a level `over` dB above the
        threshold, with slope k (1 - 1/ratio) and knee width in dB (0 = hard). */
    static float gainReduction (float over, float k, float kneeWidth) noexcept
    {
        if (kneeWidth > 0.0f && std::fabs (over) < 0.5f * kneeWidth)
        {
            const float a = over + 0.5f * kneeWidth;
            return k * a * a / (2.0f * kneeWidth);
        }
        return over > 0.0f ? k * over : 0.0f;
    }

    float blockMaxReduction() const noexcept { return blockReduction; }
    bool blockClipped() const noexcept { return clipped; }
    float blockPeakLeft() const noexcept { return blockPeakL; }
    float blockPeakRight() const noexcept { return blockPeakR; }

    void reset() noexcept;

    Crossover crossoverL, crossoverR;
    Shelf subBoost[2];
    AdaaTanh driveAdaa[2];
    AdaaTanh lowSatAdaa[2];
    float slamEnv = 0.0f;
    float compEnv = 0.0f;

private:
    float processLow (float low, float slamGain, int ch) noexcept
    {
        low = low + slamAmount * (slamGain * low - 0.3f * low);
        if (subBoostOn)
            low = tick (subBoost[ch].coefs, subBoost[ch].section, low);
        if (lowSatOn)
            low = static_cast<float> (0.6 * lowSatAdaa[ch].process (2.2 * (double) low));
        return low;
    }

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
} // namespace dunvelref
