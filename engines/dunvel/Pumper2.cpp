/*
 * Turns the sample rate into filter coefficients and the parameter snapshot into block constants,
 * which the sample loops of process then only read. design has to run before audio and again when
 * the rate changes, beginBlock before the first process call of a block.
 */
#include "engines/dunvel/Pumper2.h"

namespace zdunvel
{
void Pumper2::design (float sampleRate) noexcept
{
    const double sr = sampleRate;
    constexpr double twoPi = 6.283185307179586476925;

    // Butterworth sections (Q = 1/sqrt 2); two of each in cascade make the
    // fourth-order Linkwitz-Riley split whose bands sum to an all-pass.
    {
        // The cap at 0.49 of the rate keeps w below pi, where sin (w), and with it alpha, stays
        // positive and the poles stable.
        const double fc = 120.0 < 0.49 * sr ? 120.0 : 0.49 * sr;
        const double w = twoPi * fc / sr;
        const double c = std::cos (w);
        const double alpha = std::sin (w) / 1.41421356;
        const double a0 = 1.0 + alpha;

        zdsp::BiquadCoefs lp, hp;
        lp.b0 = (1.0 - c) / 2.0 / a0;
        lp.b1 = (1.0 - c) / a0;
        lp.b2 = lp.b0;
        hp.b0 = (1.0 + c) / 2.0 / a0;
        hp.b1 = -(1.0 + c) / a0;
        hp.b2 = hp.b0;
        lp.a1 = hp.a1 = -2.0 * c / a0;
        lp.a2 = hp.a2 = (1.0 - alpha) / a0;

        crossover.setCoefs (lp, hp);
    }

    // RBJ low shelf, +5 dB, Q 0.7.
    {
        const double f = 55.0 < 0.49 * sr ? 55.0 : 0.49 * sr;
        const double w = twoPi * f / sr;
        const double c = std::cos (w);
        // A is 10^(5/40), so the gain at DC, A squared, is 1.778 or +5 dB. The 2.3095... below is
        // 2 sqrt (A), and 1.4 is 2 Q.
        const double A = 1.333521432163324;
        const double twoSqrtAAlpha = 2.3095639693789165 * std::sin (w) / 1.4;
        const double a0 = (A + 1.0) + (A - 1.0) * c + twoSqrtAAlpha;

        zdsp::BiquadCoefs s;
        s.b0 = A * ((A + 1.0) - (A - 1.0) * c + twoSqrtAAlpha) / a0;
        s.b1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * c) / a0;
        s.b2 = A * ((A + 1.0) - (A - 1.0) * c - twoSqrtAAlpha) / a0;
        s.a1 = -2.0 * ((A - 1.0) + (A + 1.0) * c) / a0;
        s.a2 = ((A + 1.0) + (A - 1.0) * c - twoSqrtAAlpha) / a0;

        subBoost[0].coefs = s;
        subBoost[1].coefs = s;
    }
}

void Pumper2::beginBlock (const DunvelSnapshot& p, float sampleRate) noexcept
{
    const float drive = p[p2drive];
    driveGain = dbToGain (24.0f * drive);
    // At drive 1 the gain is 24 dB (15.85) and this factor is 15.85^-0.75 = 0.126, which takes
    // back 18 dB.
    driveComp = 1.0 / std::pow ((double) driveGain, 0.75);
    driveOn = drive > 0.001f;

    const float ratio = p[p2ratio];
    // Ratio 4 gives 0.75 dB of reduction per dB over the threshold; from 19.95 up the slope is
    // pinned at 0.999, close to a limiter.
    slope = ratio >= 19.95f ? 0.999f : 1.0f - 1.0f / ratio;
    kneeWidth = p.on (p2knee) ? 0.0f : 12.0f;
    threshold = p[p2thr];

    slamThreshold = threshold - 8.0f;
    slamAmount = 1.4f * p[p2slam];
    outputGain = dbToGain (p[p2gain]);
    subBoostOn = p.on (p2subboost);
    lowSatOn = p.on (p2lowsat);

    slamAttack = followerCoef (0.003f, sampleRate);
    slamRelease = followerCoef (0.090f, sampleRate);
    compAttack = followerCoef (0.006f, sampleRate);
    compReleaseFast = followerCoef (0.060f, sampleRate);
    compReleaseSlow = followerCoef (0.450f, sampleRate);

    // process raises these maxima chunk by chunk, so they are cleared once per block here and not
    // there.
    blockReduction = 0.0f;
    blockPeakL = 0.0f;
    blockPeakR = 0.0f;
    clipped = false;
}

void Pumper2::reset() noexcept
{
    crossover.clear();
    for (int ch = 0; ch < 2; ++ch)
    {
        subBoost[ch].section.clear();
        driveAdaa[ch].reset();
        lowSatAdaa[ch].reset();
    }
    slamEnv = 0.0f;
    compEnv = 0.0f;
}
} // namespace zdunvel
