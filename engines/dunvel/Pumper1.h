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

    /** Processes n <= kChunk input-gained pairs in place. scL/scR are the
        sidechain (ignored unless in sidechain mode; may be null then), beat
        the beat position of each sample, M the math form (DunvelFastMath.h).
        Writes the ducking of the smoothed gain in dB, -levelToDb (p1Gain),
        to duckDb. The recursive followers run sample by sample; the
        conversions between dB and gains, which nothing waits for, run over
        the chunk; every value comes out as from a pair-by-pair pass. */
    template <typename M>
    void process (float* l, float* r, const float* scL, const float* scR, const double* beat, int n,
                  float* duckDb) noexcept
    {
        float duck[kChunk], a[kChunk], b[kChunk];
        if (mode == Mode::synced)
        {
            bool decaying[kChunk];
            for (int i = 0; i < n; ++i)
            {
                const double phase = beat[i] / cycleBeats;
                const float t = static_cast<float> (phase - floorExact (phase)) * cycleSeconds;
                decaying[i] = false;
                a[i] = 0.0f;
                if (t < preDelay)
                    duck[i] = 0.0f;
                else if (t < preDelay + attack)
                    duck[i] = (t - preDelay) / shapeAttack;
                else
                {
                    decaying[i] = true;
                    a[i] = -(t - preDelay - attack) / shapeRelease;
                }
            }
            M::exp (a, b, n);
            for (int i = 0; i < n; ++i)
                duck[i] = maxDuck * (decaying[i] ? b[i] : duck[i]);
        }
        else
        {
            const bool side = mode == Mode::sidechain;
            // On locals, as every follower here: members could alias l and r.
            float det = p1DetEnv, slow = p1SlowEnv;
            for (int i = 0; i < n; ++i)
            {
                if (side)
                {
                    const float level = 0.5f * (std::fabs (sanitise (scL[i])) + std::fabs (sanitise (scR[i])));
                    followAr (det, level, detAttack, detRelease);
                }
                else
                {
                    const float level = 0.5f * (std::fabs (l[i]) + std::fabs (r[i]));
                    followAr (det, level, detAttack, detRelease);
                    follow (slow, level, slowCoef);
                }
                a[i] = det;
                b[i] = slow;
            }
            p1DetEnv = det;
            p1SlowEnv = slow;
            levelToDb<M> (a, a, n);
            if (! side)
                levelToDb<M> (b, b, n);
            for (int i = 0; i < n; ++i)
            {
                float m = side ? (a[i] + 42.0f) / 34.0f : (a[i] - b[i] - 1.0f) / 10.0f;
                m = clampf (m, 0.0f, 1.0f);
                duck[i] = maxDuck * m * m * (3.0f - 2.0f * m);
            }
        }

        // The punch followers and the gain smoothing in one loop: three
        // recursions side by side instead of one after the other.
        reductionToGain<M> (duck, a, n);
        float fast = punchFastEnv, slow = punchSlowEnv, gain = p1Gain;
        for (int i = 0; i < n; ++i)
        {
            const float p = 0.5f * (std::fabs (l[i]) + std::fabs (r[i]));
            followAr (fast, p, punchFastAttack, punchFastRelease);
            followAr (slow, p, punchSlowAttack, punchSlowRelease);
            const float ratio = fast / (slow > 1.0e-5f ? slow : 1.0e-5f);
            const float punch = clampf (ratio - 1.0f, 0.0f, 3.0f) * punchAmount;

            gain = gain + 0.35f * (a[i] - gain);
            const float g = gain * (1.0f + 0.9f * punch) * makeup;
            l[i] *= g;
            r[i] *= g;
            b[i] = gain;
        }
        punchFastEnv = fast;
        punchSlowEnv = slow;
        p1Gain = gain;

        levelToDb<M> (b, duckDb, n);
        for (int i = 0; i < n; ++i)
        {
            duckDb[i] = -duckDb[i];
            if (duckDb[i] > blockReduction)
                blockReduction = duckDb[i];
        }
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
