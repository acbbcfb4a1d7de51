/*
 * Derives the Walker's per-sample coefficients from the parameters and the tempo, and puts its
 * running state back to the start. beginBlock also picks the mode that the engine queries, so it
 * must come before stepsOnly or chaotic is asked.
 */
#include "engines/dunvel/Walker.h"

namespace zdunvel
{
void Walker::beginBlock (const DunvelSnapshot& p, float sampleRate, float secondsPerBeat, double beatsPerSecond) noexcept
{
    const float swing = p[wkswing];
    drift = p[wkdrift];
    const float fb = p[wkfb];

    chaoticMode = p.on (wkmode);
    chaosOn = p.on (wkchaos);
    sampleRateF = sampleRate;

    stepBeats = wkDiv[p.choice (wkrate)];
    // The time constant is 55 % of a step: 1/16 at 120 bpm lasts 125 ms and gives 68.75 ms, so the
    // envelope falls to about 0.16 by the next step.
    const float decayMs0 = secondsPerBeat * static_cast<float> (stepBeats) * 1000.0f * 0.55f;
    const float decayMs = decayMs0 > 0.01f ? decayMs0 : 0.01f;
    stepDecay = std::exp (-1.0f / (decayMs * 0.001f * sampleRate));
    swingOffset = 0.5 * (double) swing;

    depth = 20.0f * drift + 4.0f;
    feedbackDepth = 14.0f * fb;
    crossAmount = p[wkcross];

    baseSpeed = 9.0f * drift + 0.6f;
    feedbackSpeed = 4.0f * fb;
    spasmProbability = 4.0f * (6.0f * swing + 0.5f) * drift / sampleRate;
    const float spasmMs0 = (1.0f - swing) * 300.0f + 60.0f;
    const float spasmMs = spasmMs0 > 0.01f ? spasmMs0 : 0.01f;
    spasmDecay = std::exp (-1.0f / (spasmMs * 0.001f * sampleRate));
    attractorWeight = 0.6f * drift + 0.4f;
    envelopeCoef = followerCoef (0.006f, sampleRate);
    averageCoef = followerCoef (0.7f, sampleRate);
    constexpr float perDb = 0.11512925464970229f;
    // finishStep weighs the new reduction by makeupTake and the old average by makeupKeep; 0.7 *
    // perDb turns 70 % of a dB value into an exponent of e.
    makeupTake = 0.7f * perDb * (1.0f - averageCoef);
    makeupKeep = 0.7f * perDb * (1.0f - (1.0f - averageCoef));
    makeupLimit = dbToGain (15.0f);
    feedbackAttack = followerCoef (0.002f, sampleRate);
    feedbackRelease = followerCoef (0.120f, sampleRate);

    stutterStep = beatsPerSecond * 8.0 / (double) sampleRate;

    blockReduction = 0.0f;
}

void Walker::reset() noexcept
{
    walkerEnvelope = 0.0f;
    walkerGain = 1.0f;
    walkerGrAverage = 0.0f;
    feedbackEnv = 0.0f;
    chaosHold = 0.0f;
    // The attractor must not start at the origin, a fixed point it would never leave.
    lorenzX = 0.1;
    lorenzY = 0.0;
    lorenzZ = 0.0;
    stutterPhase = 0.0;
    lastStep = -1;
    chaosAdaa[0].reset();
    chaosAdaa[1].reset();
}
} // namespace zdunvel
