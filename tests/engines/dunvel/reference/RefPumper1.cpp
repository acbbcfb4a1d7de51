/*
 * Turns the parameters into per-block constants for the ducking stage (depth, times, follower
 * coefficients, mode) and clears its states on reset. beginBlock() leaves the envelopes alone, so
 * they carry on across blocks.
 */
#include "tests/engines/dunvel/reference/RefPumper1.h"

namespace dunvelref
{
void Pumper1::beginBlock (const DunvelSnapshot& p, float sampleRate, float secondsPerBeat, bool sidechain) noexcept
{
    const float duck = p[p1duck];
    const float atkMs = p[p1atk];
    const float relMs = p[p1rel];

    maxDuck = 30.0f * duck;
    preDelay = 0.012f * p[p1punch];
    attack = 0.001f * atkMs;
    shapeAttack = attack > 0.0001f ? attack : 0.0001f;

    const int rate = p.choice (p1rate);
    cycleBeats = divBeats[rate];
    cycleSeconds = static_cast<float> (divBeats[rate]) * secondsPerBeat;

    // The synced shape decays over a share of the cycle, or over a third of
    // the release time when it is not tied to the tempo.
    const float rs = p.on (p1relsync) ? (0.25f * duck + 0.12f) * cycleSeconds : relMs / 3000.0f;
    // With duck at 0.5 and a 0.5 s cycle the synced release is (0.125 + 0.12) * 0.5 = 0.1225 s;
    // the floor is 2 ms.
    shapeRelease = rs > 0.002f ? rs : 0.002f;

    // The 0.01 ms floor keeps the divisor above zero when a time is set to 0.
    detAttack = std::exp (-1.0f / ((atkMs > 0.01f ? atkMs : 0.01f) * 0.001f * sampleRate));
    detRelease = std::exp (-1.0f / ((relMs > 0.01f ? relMs : 0.01f) * 0.001f * sampleRate));
    slowCoef = std::exp (-1.0f / (0.9f * sampleRate));

    punchFastAttack = followerCoef (0.0008f, sampleRate);
    punchFastRelease = followerCoef (0.040f, sampleRate);
    punchSlowAttack = followerCoef (0.018f, sampleRate);
    punchSlowRelease = followerCoef (0.160f, sampleRate);
    punchAmount = p[p1punch];
    makeup = dbToGain (p[p1makeup]);

    // A requested sidechain wins over sync, but without sidechain input the choice falls through
    // to synced or transient.
    if (sidechain && p.on (p1sc))
        mode = Mode::sidechain;
    else if (p.on (p1sync))
        mode = Mode::synced;
    else
        mode = Mode::transient;

    blockReduction = 0.0f;
}

void Pumper1::reset() noexcept
{
    p1DetEnv = 0.0f;
    p1SlowEnv = 0.0f;
    punchFastEnv = 0.0f;
    punchSlowEnv = 0.0f;
    p1Gain = 1.0f;
}
} // namespace dunvelref
