#pragma once
#include "engines/dunvel/DunvelMath.h"
#include "engines/dunvel/DunvelSnapshot.h"
#include <cmath>

namespace zdunvel
{
/** The ducking pumper: a tempo-synced pump shape, or ducking triggered by an
    external sidechain or by the transients of its own input, plus a punch
    boost for attacks and make-up gain. Its smoothed ducking gain `p1Gain`
    also drives the Walker's cross-pump. Audio thread only. */
class Pumper1
{
public:
    /** Beats per pump cycle for the rate choices 1/4, 1/8, 1/16. */
    static constexpr double divBeats[3] = { 1.0, 0.5, 0.25 };

    /** Computes the block constants; sidechain is true when both sidechain
        channels are present. Also clears the block's reduction maximum. */
    void beginBlock (const DunvelSnapshot& p, float sampleRate, float secondsPerBeat, bool sidechain) noexcept;

    /** Processes one input-gained pair in place. scL/scR are this sample's
        sidechain values (ignored unless in sidechain mode); beat is the
        sample's beat position. M is the math form (DunvelFastMath.h).
        Returns the ducking of the smoothed gain in dB, -levelToDb (p1Gain). */
    template <typename M>
    float process (float& l, float& r, float scL, float scR, double beat) noexcept
    {
        float duckDb;
        if (mode == Mode::synced)
        {
            const double phase = beat / cycleBeats;
            const float t = static_cast<float> (phase - std::floor (phase)) * cycleSeconds;
            float s;
            if (t < preDelay)
                s = 0.0f;
            else if (t < preDelay + attack)
                s = (t - preDelay) / shapeAttack;
            else
                s = M::exp (-(t - preDelay - attack) / shapeRelease);
            duckDb = maxDuck * s;
        }
        else
        {
            float m;
            if (mode == Mode::sidechain)
            {
                const float level = 0.5f * (std::fabs (sanitise (scL)) + std::fabs (sanitise (scR)));
                followAr (p1DetEnv, level, detAttack, detRelease);
                m = (levelToDb<M> (p1DetEnv) + 42.0f) / 34.0f;
            }
            else
            {
                const float level = 0.5f * (std::fabs (l) + std::fabs (r));
                followAr (p1DetEnv, level, detAttack, detRelease);
                follow (p1SlowEnv, level, slowCoef);
                m = (levelToDb<M> (p1DetEnv) - levelToDb<M> (p1SlowEnv) - 1.0f) / 10.0f;
            }
            m = clampf (m, 0.0f, 1.0f);
            duckDb = maxDuck * m * m * (3.0f - 2.0f * m);
        }

        const float target = reductionToGain<M> (duckDb);

        const float p = 0.5f * (std::fabs (l) + std::fabs (r));
        followAr (punchFastEnv, p, punchFastAttack, punchFastRelease);
        followAr (punchSlowEnv, p, punchSlowAttack, punchSlowRelease);
        const float ratio = punchFastEnv / (punchSlowEnv > 1.0e-5f ? punchSlowEnv : 1.0e-5f);
        const float punch = clampf (ratio - 1.0f, 0.0f, 3.0f) * punchAmount;

        p1Gain = p1Gain + 0.35f * (target - p1Gain);

        const float g = p1Gain * (1.0f + 0.9f * punch) * makeup;
        l *= g;
        r *= g;

        const float reduction = -levelToDb<M> (p1Gain);
        if (reduction > blockReduction)
            blockReduction = reduction;
        return reduction;
    }

    /** Largest ducking of the samples processed since beginBlock, dB (0..120). */
    float blockMaxReduction() const noexcept { return blockReduction; }

    void reset() noexcept;

    float p1DetEnv = 0.0f;
    float p1SlowEnv = 0.0f;
    float punchFastEnv = 0.0f;
    float punchSlowEnv = 0.0f;
    float p1Gain = 1.0f;

private:
    enum class Mode { sidechain, synced, transient };

    Mode mode = Mode::synced;
    float maxDuck = 0.0f, preDelay = 0.0f, attack = 0.0f, shapeAttack = 1.0e-4f, shapeRelease = 0.002f;
    float cycleSeconds = 0.5f;
    double cycleBeats = 1.0;
    float detAttack = 0.0f, detRelease = 0.0f, slowCoef = 0.0f;
    float punchFastAttack = 0.0f, punchFastRelease = 0.0f, punchSlowAttack = 0.0f, punchSlowRelease = 0.0f;
    float punchAmount = 0.0f, makeup = 1.0f;
    float blockReduction = 0.0f;
};
} // namespace zdunvel
