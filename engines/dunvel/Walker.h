#pragma once
#include "engines/dunvel/DunvelAdaa.h"
#include "engines/dunvel/DunvelFloatMath.h"
#include "engines/dunvel/DunvelMath.h"
#include "engines/dunvel/DunvelSnapshot.h"
#include "engines/dunvel/WalkerRandom.h"
#include <cmath>
#include <cstdint>

namespace zdunvel
{
/** The Walker: a gain stage driven by a modulation envelope. SYNC re-triggers
    the envelope on a 1/8, 1/16 or 1/32 grid from a 16-step accent pattern
    blended with a per-step hash, with swing on odd steps; OUT OF CONTROL
    follows a Lorenz attractor with random spasms. Cross-pump from Pumper 1,
    feedback from its own output, automatic make-up, and the Chaos Trigger's
    stutter gate and saturation. Audio thread only. */
class Walker
{
public:
    /** Beats per step for the rate choices 1/8, 1/16, 1/32. */
    static constexpr double wkDiv[3] = { 0.5, 0.25, 0.125 };

    /** Accent pattern, indexed by the step number modulo 16. */
    static constexpr float accent[16] = { 1.0f, 0.25f, 0.55f, 0.3f, 0.85f, 0.25f, 0.6f, 0.35f,
                                          1.0f, 0.3f, 0.5f, 0.25f, 0.8f, 0.4f, 0.65f, 0.3f };

    /** Computes the block constants and clears the block's reduction maximum.
        beatsPerSecond is the host tempo / 60, not limited. */
    void beginBlock (const DunvelSnapshot& p, float sampleRate, float secondsPerBeat, double beatsPerSecond) noexcept;

    /** Processes one pair in place. cross is the cross-pump amount 0..1 from
        Pumper 1, beat the sample's beat position, rng the engine's shared
        random generator, M the math form (DunvelFastMath.h). */
    template <typename M>
    void process (float& l, float& r, float cross, double beat, WalkerRandom& rng) noexcept
    {
        if (chaoticMode)
            advanceChaos (rng);
        else
            advanceSteps (beat);

        const float a = clampf (walkerEnvelope + cross * crossAmount, 0.0f, 1.4f);
        const float f = clampf ((levelToDb<M> (feedbackEnv) + 30.0f) / 30.0f, 0.0f, 1.0f);
        float reduction = a * depth + feedbackDepth * f * f;

        if (chaosOn)
        {
            stutterPhase += stutterStep;
            if (stutterPhase >= 1.0)
            {
                stutterPhase -= 1.0;
                stutterDepth = 12.0f + 30.0f * rng.next();
            }
            if (stutterPhase < 0.5)
                reduction += stutterDepth;
        }

        const float target = reductionToGain<M> (reduction);
        walkerGain = walkerGain + (walkerGain > target ? 0.25f : 0.02f) * (target - walkerGain);

        follow (walkerGrAverage, reduction, averageCoef);
        const float makeupDb = 0.7f * walkerGrAverage;
        const float g = walkerGain * dbToGain<M> (makeupDb < 15.0f ? makeupDb : 15.0f);

        float yL = l * g;
        float yR = r * g;
        if (chaosOn)
        {
            yL = static_cast<float> (0.55 * chaosAdaa[0].template process<M> (2.5 * (double) yL));
            yR = static_cast<float> (0.55 * chaosAdaa[1].template process<M> (2.5 * (double) yR));
        }

        followAr (feedbackEnv, 0.5f * (std::fabs (yL) + std::fabs (yR)), feedbackAttack, feedbackRelease);

        l = yL;
        r = yR;
        if (reduction > blockReduction)
            blockReduction = reduction;
    }

    /** SYNC without the Chaos Trigger (no random draws), first half: the
        step envelope, which does not listen to the signal, over n <= kChunk
        samples. Leaves the envelope after each sample (for the history), and
        the reduction it asks for (cross-pump included) in dB and as a gain
        to finishStep. */
    template <typename M>
    void advanceStepsOver (const float* cross, const double* beat, int n, float* envelope, float* reduction,
                           float* gain) noexcept
    {
        float x[kChunk];
        for (int i = 0; i < n; ++i)
        {
            advanceSteps (beat[i]);
            envelope[i] = walkerEnvelope;
            reduction[i] = clampf (walkerEnvelope + cross[i] * crossAmount, 0.0f, 1.4f) * depth;
            x[i] = -0.11512925464970229f * reduction[i];
        }
        M::exp (x, gain, n);
    }

    /** Second half, one pair at a time: the feedback, gain, make-up and
        output of process for the reduction advanceStepsOver left;
        inputLevel is 0.5 (|l| + |r|) of the pair coming in. Kept a
        single step so the caller can interleave it with work that does not
        wait for it (this loop waits for its own output level every sample).
        Skips the level's logarithm where the feedback amount is pinned at 0
        or 1. Together the two halves give process's results to a few float
        ulps (the math form's exp and log, and the products taken as noted
        below); OUT OF CONTROL and the Chaos Trigger keep process. */
    template <typename M>
    void finishStep (float& l, float& r, float stepReduction, float stepGain, float inputLevel) noexcept
    {
        // Below 0.0316 (-30 dBFS) the amount is 0 and above 1.0001 it is 1,
        // whatever the last bits of the logarithm. In between (dB + 30) / 30
        // as 1 + ln * 20 / (30 ln 10): a multiply instead of a division on
        // the loop's path, a float ulp apart.
        float f = feedbackEnv > 1.0001f ? 1.0f : 0.0f;
        if (feedbackEnv > 0.0316f && feedbackEnv <= 1.0001f)
            f = clampf (1.0f + 0.28952965460216789f * chainLog<M> (feedbackEnv), 0.0f, 1.0f);
        const float feedback = feedbackDepth * f * f;
        const float reduction = stepReduction + feedback;

        // The gain of the reduction (below 48 dB here, never the 120 that
        // gives 0) as the step's gain times the feedback's: the loop waits
        // only for the second.
        constexpr float perDb = 0.11512925464970229f;
        const float target = stepGain * chainExp<M> (-perDb * feedback);
        walkerGain = walkerGain + (walkerGain > target ? 0.25f : 0.02f) * (target - walkerGain);

        // Make-up of 0.7 of the average reduction, at most 15 dB. The new
        // average is the old one times (1 - k) plus the reduction times k
        // (k = 1 - averageCoef, tiny), so its gain is that of the old part,
        // which nothing waits for, times e^e of the new part: e below 1e-3
        // from 8 kHz up (48 dB at most here), e^e to e^2 / 2 (truncation
        // below 2e-10).
        const float keep = chainExp<M> (makeupKeep * walkerGrAverage);
        follow (walkerGrAverage, reduction, averageCoef);
        float makeup = makeupLimit;
        if (walkerGrAverage * (0.7f * perDb) < 15.0f * perDb)
        {
            const float e = makeupTake * reduction;
            makeup = keep * ((1.0f + e) + 0.5f * e * e);
        }
        const float g = walkerGain * makeup;

        l *= g;
        r *= g;
        // The output level as the input's times the gain (an ulp from the
        // mean of the two products), so the loop need not wait for them.
        followAr (feedbackEnv, inputLevel * g, feedbackAttack, feedbackRelease);
        if (reduction > blockReduction)
            blockReduction = reduction;
    }

    /** True when the two halves may stand for process: SYNC, no Chaos Trigger. */
    bool stepsOnly() const noexcept { return ! chaoticMode && ! chaosOn; }

    /** OUT OF CONTROL: the attractor's step follows the output level. */
    bool chaotic() const noexcept { return chaoticMode; }

    /** Largest reduction of the block in dB, stutter depth included. */
    float blockMaxReduction() const noexcept { return blockReduction; }

    void reset() noexcept;

    float walkerEnvelope = 0.0f;
    float walkerGain = 1.0f;
    float walkerGrAverage = 0.0f;
    float feedbackEnv = 0.0f;
    float chaosHold = 0.0f;
    float stutterDepth = 20.0f;
    double lorenzX = 0.1, lorenzY = 0.0, lorenzZ = 0.0;
    double stutterPhase = 0.0;
    std::int64_t lastStep = -1;
    DunvelAdaa chaosAdaa[2];

private:
    void advanceSteps (double beat) noexcept
    {
        const double phase = beat / stepBeats;
        const std::int64_t step = floorToStep (phase);
        const double frac = phase - static_cast<double> (step);
        // Odd steps by their lowest bit, so negative step numbers swing too.
        const double fireAt = (step & 1) != 0 ? swingOffset : 0.0;
        if (frac >= fireAt && step != lastStep)
        {
            lastStep = step;
            const float value = accent[step & 15] * (1.0f - drift) + stepHashValue (step) * drift;
            if (value > walkerEnvelope)
                walkerEnvelope = value;
        }
        walkerEnvelope *= stepDecay;
    }

    void advanceChaos (WalkerRandom& rng) noexcept
    {
        const float q = (feedbackSpeed * feedbackEnv + baseSpeed) / sampleRateF;
        double h = q;
        h = h < 1.0e-6 ? 1.0e-6 : (h > 0.02 ? 0.02 : h);

        constexpr double beta = 8.0 / 3.0;
        const double nx = lorenzX + h * 10.0 * (lorenzY - lorenzX);
        const double ny = lorenzY + h * (lorenzX * (28.0 - lorenzZ) - lorenzY);
        const double nz = lorenzZ + h * (lorenzX * lorenzY - beta * lorenzZ);
        double value;
        if (std::isfinite (nx) && std::isfinite (ny) && std::isfinite (nz))
        {
            lorenzX = nx;
            lorenzY = ny;
            lorenzZ = nz;
            value = nx;
        }
        else
        {
            lorenzX = 0.1;
            lorenzY = 0.0;
            lorenzZ = 0.0;
            value = 0.1;
        }
        const float m = clampf (static_cast<float> (value / 20.0), -1.0f, 1.0f);

        if (rng.next() < spasmProbability)
            chaosHold = 0.6f + 0.4f * rng.next();
        chaosHold *= spasmDecay;

        const float target = clampf (clampf (0.6f * m + 0.5f, 0.0f, 1.0f) * attractorWeight + chaosHold, 0.0f, 1.2f);
        follow (walkerEnvelope, target, envelopeCoef);
    }

    bool chaoticMode = false, chaosOn = false;
    float sampleRateF = 48000.0f;
    double stepBeats = 0.25, swingOffset = 0.0, stutterStep = 0.0;
    float stepDecay = 0.0f, drift = 0.0f, depth = 4.0f, feedbackDepth = 0.0f, crossAmount = 0.0f;
    float baseSpeed = 0.6f, feedbackSpeed = 0.0f, spasmProbability = 0.0f, spasmDecay = 0.0f;
    float attractorWeight = 0.4f, envelopeCoef = 0.0f, averageCoef = 0.0f;
    float feedbackAttack = 0.0f, feedbackRelease = 0.0f;
    float makeupKeep = 0.0f, makeupTake = 0.0f, makeupLimit = 1.0f;  ///< finishStep's make-up constants
    float blockReduction = 0.0f;
};
} // namespace zdunvel
