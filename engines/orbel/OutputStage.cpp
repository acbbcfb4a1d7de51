/*
 * Finishes the signal in place and then measures it. setUp turns a block's parameters into plain
 * fields, process runs the optional clip over the whole run and passes it on to limitChunk in
 * pieces, and measure reads the finished samples without changing them. Detectors, delays and
 * limiter carry their history from call to call, so runs must arrive in order and without gaps.
 * prepare has to come first because it sizes the delays and sets the rates.
 */
#include "engines/orbel/OutputStage.h"
#include "engines/orbel/OrbelMath.h"
#include "core/dsp/LookaheadLimiterRun.h"
#include "core/dsp/LoudnessMeterRun.h"
#include "core/dsp/TPDetectorRun.h"
#include <algorithm>
#include <cmath>

namespace zorbel
{
void OutputStage::prepare (float sampleRate)
{
    outMeter.prepare ((double) sampleRate);
    limiter.prepare (sampleRate, 1.5f);
    for (int ch = 0; ch < 2; ++ch)
    {
        peakAlignDelay[ch].prepare (kAlignDelay);
        peakAlignDelay[ch].setDelay (kAlignDelay);
        audioAlignDelay[ch].prepare (kAlignDelay);
        audioAlignDelay[ch].setDelay (kAlignDelay);
    }
    // The correlation sums fade with a 0.3 s time constant: at 48 kHz a past sample's share drops
    // to about 37 % after 14400 samples.
    correlationDecay = std::exp (-1.0 / (0.3 * (double) sampleRate));
    reset();
}

void OutputStage::reset() noexcept
{
    for (int ch = 0; ch < 2; ++ch)
    {
        peakAlignDelay[ch].clear();
        audioAlignDelay[ch].clear();
        limiterTp[ch].clear();
        outputTp[ch].clear();
    }
    clipAdaa.reset();
    limiter.reset();
    outTruePeakHold = 0.0f;
    outMeter.reset();
    sumLR = 0.0;
    // Starting at 1e-9 rather than 0 puts the root in correlationValue exactly on its guard, so a
    // fresh stage reads 1.
    sumLL = sumRR = 1.0e-9;
    blockMinGain = 1.0f;
}

void OutputStage::setUp (const BlockParams& p, float newOutGain) noexcept
{
    limiterOn = p.on (kLmOn);
    truePeakOn = p.on (kLmTp);
    clipActive = limiterOn && p.on (kLmClip);
    ceiling = dbToGain (p[kLmCeiling]);
    // The soft clip saturates at 1.12 times the ceiling, about 1 dB above it, so the limiter still
    // has the last peaks to catch. A ceiling of -1 dB is 0.891 linear and gives a scale of 0.998.
    clipScale = 1.12f * ceiling;
    // Switched off, the limiter still runs, but a threshold this high together with the zero peaks
    // from limitChunk gives it no reason to reduce the gain.
    threshold = limiterOn ? ceiling : 1.0e9f;
    releaseMs = p[kLmRelease];
    outGain = newOutGain;
}

void OutputStage::process (float* left, float* right, int n) noexcept
{
    if (clipActive)
    {
        // The antiderivatives of a run first (they do not wait for each
        // other), then the anti-aliasing in order; runs of up to 64. The
        // scale in a local: the stores cannot alias it.
        constexpr int run = 64;
        DoublePair u[run], f[run];
        const float scale = clipScale;
        for (int start = 0; start < n; start += run)
        {
            const int len = std::min (run, n - start);
            float* const l = left + start;
            float* const r = right + start;
            // The scale cannot be zero here: the lowest ceiling, -6 dB, still gives about 0.56.
            for (int k = 0; k < len; ++k)
                u[k] = pairOf (l[k] / scale, r[k] / scale);
            logCoshRun (u, f, len, wideLogCosh);
            for (int k = 0; k < len; ++k)
            {
                const DoublePair t = clipAdaa.next (u[k], f[k]);
                l[k] = scale * (float) t[0];
                r[k] = scale * (float) t[1];
            }
        }
    }

    for (int start = 0; start < n; start += kChunk)
        limitChunk (left + start, right + start, std::min (kChunk, n - start));
}

void OutputStage::limitChunk (float* left, float* right, int n) noexcept
{
    // The detectors' estimates of the chunk first; they wait for nothing.
    float tpL[kChunk], tpR[kChunk];
    // With true peak off, tpL and tpR stay unset; the peak selection below reads them only when it
    // is on.
    if (truePeakOn)
    {
        zdsp::truePeakRun (limiterTp[0], left, n, tpL, wideTruePeak);
        zdsp::truePeakRun (limiterTp[1], right, n, tpR, wideTruePeak);
    }

    // The sample peak comes from the aligned pair; with the true peak on,
    // the alignment still runs so a switch finds it filled.
    float alignedL[kChunk], alignedR[kChunk], peaks[kChunk];
    // This has to precede the audio delay, which overwrites left and right in place.
    peakAlignDelay[0].processRun (left, alignedL, n);
    peakAlignDelay[1].processRun (right, alignedR, n);
    for (int k = 0; k < n; ++k)
    {
        const float peak = truePeakOn ? std::max (tpL[k], tpR[k])
                                      : std::max (std::fabs (alignedL[k]), std::fabs (alignedR[k]));
        peaks[k] = limiterOn ? peak : 0.0f;
    }
    audioAlignDelay[0].processRun (left, left, n);
    audioAlignDelay[1].processRun (right, right, n);

    float gains[kChunk];
    zdsp::limiterRun (limiter, left, right, peaks, n, threshold, releaseMs, gains);

    // The settings and the smallest gain in locals: the stores cannot alias them.
    const bool clamping = limiterOn;
    const float top = ceiling, gainOut = outGain;
    float minGain = blockMinGain;
    for (int k = 0; k < n; ++k)
    {
        float l = left[k], r = right[k];
        minGain = std::min (minGain, gains[k]);

        if (clamping)
        {
            // Clamping comes before the output gain, so the final bound scales with it: a ceiling
            // of 0.891 and a gain of 0.5 limit the output to about 0.446.
            l = std::clamp (l, -top, top);
            r = std::clamp (r, -top, top);
        }

        // std::clamp lets a NaN through, so sanitize comes last and turns it into 0.
        left[k] = sanitize (l * gainOut);
        right[k] = sanitize (r * gainOut);
    }
    blockMinGain = minGain;
}

void OutputStage::measure (const float* left, const float* right, int n) noexcept
{
    for (int start = 0; start < n; start += kChunk)
    {
        const int len = std::min (kChunk, n - start);
        float tpL[kChunk], tpR[kChunk];
        zdsp::truePeakRun (outputTp[0], left + start, len, tpL, wideTruePeak);
        zdsp::truePeakRun (outputTp[1], right + start, len, tpR, wideTruePeak);
        float hold = outTruePeakHold;
        for (int k = 0; k < len; ++k)
            hold = std::max (hold, std::max (tpL[k], tpR[k]));
        // The hold only rises here; reset and resetMeters take it back to 0.
        outTruePeakHold = hold;
    }
    zdsp::loudnessRun (outMeter, left, right, n);

    const double d = correlationDecay;
    double lr = sumLR, ll = sumLL, rr = sumRR;
    for (int k = 0; k < n; ++k)
    {
        const float l = left[k], r = right[k];
        lr = d * lr + (double) l * r;
        ll = d * ll + (double) l * l;
        rr = d * rr + (double) r * r;
        // In long silence the sums would decay into subnormals and stay
        // there; this far below the 1e-9 guard they cannot change a reading.
        if (std::fabs (lr) < 1.0e-30)
            lr = 0.0;
        if (ll < 1.0e-30)
            ll = 0.0;
        if (rr < 1.0e-30)
            rr = 0.0;
    }
    sumLR = lr;
    sumLL = ll;
    sumRR = rr;
}

void OutputStage::resetMeters() noexcept
{
    outMeter.reset();
    outputTp[0].clear();
    outputTp[1].clear();
    outTruePeakHold = 0.0f;
}

double OutputStage::correlationValue() const noexcept
{
    const double root = std::sqrt (sumLL * sumRR);
    // Equal channels read 1, inverted ones -1. With a silent or nearly silent channel the quotient
    // would mean nothing, so it reads 1.
    return root > 1.0e-9 ? sumLR / root : 1.0;
}

double OutputStage::balanceValue() const noexcept
{
    // The reading runs from -1 (left only) to 1 (right only): sums of 1 and 3 give 0.5. The floor
    // avoids dividing by zero once both sums have been flushed.
    return (sumRR - sumLL) / std::max (sumLL + sumRR, 1.0e-9);
}
} // namespace zorbel
