/*
 * Applies band corrections, a match gain and a high shelf to a stereo pair as one biquad chain. At
 * each block start the two set-up methods turn parameters into coefficients and flags, from which
 * process assembles the chain. prepare designs nothing itself, so a new rate takes effect only
 * once setUpBands has run and setUpAirShelf was told its shelf is stale.
 */
#include "engines/orbel/SmartEq.h"
#include "engines/orbel/OrbelMath.h"
#include <cmath>

namespace zorbel
{
zdsp::BiquadCoefs matchBandCoefs (int band, double gainDb, double sampleRate) noexcept
{
    if (band <= 0)
        return lowShelf (kMatchFreq[0], 0.7, gainDb, sampleRate);
    if (band >= kNumMatchBands - 1)
        return highShelf (kMatchFreq[kNumMatchBands - 1], 0.7, gainDb, sampleRate);
    return peaking (kMatchFreq[band], 0.9, gainDb, sampleRate);
}

void SmartEq::prepare (float newRate) noexcept
{
    sampleRate = newRate;
    bandsStale = true;
}

void SmartEq::reset() noexcept
{
    for (auto& channel : matchBandState)
        for (auto& s : channel)
            s.clear();
    airState[0].clear();
    airState[1].clear();
}

void SmartEq::setUpBands (const BlockParams& p) noexcept
{
    const bool on = p.on (kAmOn);
    for (int i = 0; i < kNumMatchBands; ++i)
    {
        // Relies on the six gain rows being consecutive in ParamRow; a gain of 4 dB at a match of
        // 0.5 gives 2 dB.
        const float g = on ? p[(ParamRow) (kAmG1 + i)] * p[kAmMatch] : 0.0f;
        matchBandActive[i] = on && std::fabs (g) > 0.01f;
        // Compares with the gain last designed for, not the last block's, so slow drift adds up:
        // steps of 0.002 dB trigger a redesign on the third.
        if (bandsStale || std::fabs (g - matchBandGainDb[i]) > 0.005f)
        {
            matchBandGainDb[i] = g;
            matchBands[i] = matchBandCoefs (i, g, sampleRate);
        }
    }
    bandsStale = false;
    matchGain = on ? dbToGain (p[kAmGain] * p[kAmMatch]) : 1.0f;
}

void SmartEq::setUpAirShelf (float glow, bool shelvesStale) noexcept
{
    const float gain = 2.5f * glow;
    airGainNow = gain;
    if (shelvesStale || std::fabs (gain - airGainDb) > 0.01f)
    {
        airGainDb = gain;
        airShelf = highShelf (11000.0, 0.7, gain, sampleRate);
    }
}

void SmartEq::process (float* left, float* right, int n) noexcept
{
    // The active bands, then the match gain with the air shelf (the match
    // gain last when the shelf is flat), as one chain.
    chain.clear();
    for (int i = 0; i < kNumMatchBands; ++i)
        if (matchBandActive[i])
            chain.add (matchBands[i], matchBandState[0][i], matchBandState[1][i]);
    if (airGainNow > 0.01f)
    {
        chain.add (airShelf, airState[0], airState[1], matchGain);
        chain.run (left, right, n);
    }
    else
    {
        chain.run (left, right, n, matchGain);
    }
}
} // namespace zorbel
