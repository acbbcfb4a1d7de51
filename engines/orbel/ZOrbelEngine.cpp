/*
 * Runs the mastering chain over each block in place and trades values with the editor through
 * atomics. A block first serves pending requests and turns one parameter snapshot into stage
 * settings, then passes through input, equaliser, sculpt, gloss, transient, imager and output in
 * that order. The input and output steps also fill the taps and gather block maxima, which the
 * block end publishes with the meter readings. The block end also feeds a running analysis its
 * settings and finishes it once its progress reaches 1.
 */
#include "engines/orbel/ZOrbelEngine.h"
#include "engines/orbel/OrbelMath.h"
#include "core/dsp/LoudnessMeterRun.h"
#include <algorithm>
#include <cmath>

using namespace zorbel;

ZOrbelEngine::ZOrbelEngine()
{
    // Build the static table here, never on the audio thread.
    (void) paramTable();
}

const ParamTable& ZOrbelEngine::paramDefs()
{
    return paramTable();
}

void ZOrbelEngine::prepare (double newSampleRate, int maxBlock)
{
    (void) maxBlock;
    sampleRate = (float) newSampleRate;

    inMeter.prepare ((double) sampleRate);
    analyze.prepare (sampleRate);
    output.prepare (sampleRate);
    gloss.prepare (sampleRate);
    smartEq.prepare (sampleRate);
    sculpt.prepare (sampleRate);
    transient.prepare (sampleRate);
    imager.prepare (sampleRate);
    // The shelves depend on the rate as well as on parameters, so the next block must rebuild them
    // even if no parameter moved; process hands this on as shelvesStale.
    shelvesValid = false;

    reset();
}

void ZOrbelEngine::reset()
{
    smartEq.reset();
    sculpt.reset();
    gloss.reset();
    transient.reset();
    imager.reset();
    output.reset();
    inMeter.reset();
    grHistoryCounter = 0;
}

int ZOrbelEngine::latency() const
{
    // With the fixed part at 39 + 6 - 1 = 44, a lookahead of 72 samples reports 116. Bypassed
    // stages don't change the sum, so switching them leaves the host's delay compensation valid.
    return output.lookahead() + kFixedLatency;
}

void ZOrbelEngine::process (float* left, float* right, const float*, const float*, int n)
{
    const BlockParams p = BlockParams::read (cache);

    // The exchange reads and clears the flag in one step, so a request set meanwhile is kept for
    // the next block instead of being lost.
    if (resetMetersRequest.exchange (false))
    {
        output.resetMeters();
        inMeter.reset();
    }

    if (startLearnRequest.exchange (false))
    {
        analyze.start();
        learnProgress.exchange (0.0f);
    }

    // Tested after the start request: if both are pending, the analysis starts and ends within
    // this block.
    if (stopLearnRequest.exchange (false) && analyze.active())
        finishLearning();

    inGain = dbToGain (p[kInGain]);
    const float outGain = dbToGain (p[kOutGain]);

    smartEq.setUpBands (p);

    // With kAmOn off the macro is 0, yet the gloss, air shelf and imager are still set up, so no
    // earlier glow lingers in them.
    const float glowMacro = p.on (kAmOn) ? p[kAmGlow] : 0.0f;
    const bool shelvesStale = ! shelvesValid;
    gloss.setUp (p, glowMacro, shelvesStale);
    smartEq.setUpAirShelf (glowMacro, shelvesStale);
    shelvesValid = true;

    transient.setUp (p);
    imager.setUp (p, glowMacro);
    output.setUp (p, outGain);

    // Cleared before the buffer check, so a block without audio publishes maxima of 0 rather than
    // the previous block's.
    inMaxL = inMaxR = outMaxL = outMaxR = 0.0f;

    if (left != nullptr && right != nullptr && n > 0)
    {
        for (int start = 0; start < n; start += kRunLength)
            takeInput (left + start, right + start, std::min (kRunLength, n - start));
        // The Smart EQ's long chain of bands fills and drains its wavefront
        // once per block instead of once per run.
        if (p.on (kAmOn))
            smartEq.process (left, right, n);
        // Runs count from the block start: n = 100 gives 32, 32, 32 and 4, hence four control
        // steps, the last covering a short run.
        for (int start = 0; start < n; start += kRunLength)
            processRun (left + start, right + start, std::min (kRunLength, n - start), p);
        // Harmonic Gloss, Transient Edge, the imager, the output stage and
        // the taps take the whole block too: fewer, longer chunks.
        gloss.process (left, right, n);
        if (p.on (kTeOn))
            transient.process (left, right, n);
        if (p.on (kImOn))
            imager.process (left, right, n);
        takeOutput (left, right, n);
    }

    publishBlockEnd (p);
}

void ZOrbelEngine::takeInput (float* left, float* right, int n) noexcept
{
    // A broken host sample must not reach (and stick in) any filter. The
    // tap's position is read once and written back once.
    // The gain and the maxima in locals: the stores cannot alias them.
    auto tapPos = inputTap.writePos.load (std::memory_order_relaxed);
    const float gain = inGain;
    float maxL = inMaxL, maxR = inMaxR;
    for (int k = 0; k < n; ++k)
    {
        // Sanitised before the gain, so the tap, the meter and the analysis below get the cleaned
        // sample too.
        const float l = sanitize (left[k]) * gain;
        const float r = sanitize (right[k]) * gain;
        left[k] = l;
        right[k] = r;
        inputTap.data[(size_t) tapPos].store (0.5f * (l + r), std::memory_order_relaxed);
        tapPos = tapPos + 1 == inputTap.size ? 0 : tapPos + 1;
        maxL = std::max (maxL, std::fabs (l));
        maxR = std::max (maxR, std::fabs (r));
    }
    inputTap.writePos.store (tapPos, std::memory_order_relaxed);
    inMaxL = maxL;
    inMaxR = maxR;

    zdsp::loudnessRun (inMeter, left, right, n);

    analyze.measure (left, right, n);
}

void ZOrbelEngine::processRun (float* left, float* right, int n, const BlockParams& p) noexcept
{
    if (p.on (kTsOn))
    {
        sculpt.controlStep (p);
        for (int b = 0; b < TonalSculpt::kNumBands; ++b)
            sculptGainNow[b].store (sculpt.gainDb (b), std::memory_order_relaxed);
        sculpt.process (left, right, n);
    }
}

void ZOrbelEngine::takeOutput (float* left, float* right, int n) noexcept
{
    output.process (left, right, n);

    auto posL = outRingPosL.load (std::memory_order_relaxed);
    auto posR = outRingPosR.load (std::memory_order_relaxed);
    auto tapPos = outputTap.writePos.load (std::memory_order_relaxed);
    float maxL = outMaxL, maxR = outMaxR;
    for (int k = 0; k < n; ++k)
    {
        const float l = left[k], r = right[k];
        outputTap.data[(size_t) tapPos].store (0.5f * (l + r), std::memory_order_relaxed);
        tapPos = tapPos + 1 == outputTap.size ? 0 : tapPos + 1;
        outRingL[(size_t) posL].store (l, std::memory_order_relaxed);
        outRingR[(size_t) posR].store (r, std::memory_order_relaxed);
        posL = posL + 1 == kOutRingSize ? 0 : posL + 1;
        posR = posR + 1 == kOutRingSize ? 0 : posR + 1;
        maxL = std::max (maxL, std::fabs (l));
        maxR = std::max (maxR, std::fabs (r));
    }
    outMaxL = maxL;
    outMaxR = maxR;
    outRingPosL.store (posL, std::memory_order_relaxed);
    outRingPosR.store (posR, std::memory_order_relaxed);
    outputTap.writePos.store (tapPos, std::memory_order_relaxed);

    output.measure (left, right, n);
}

void ZOrbelEngine::publishBlockEnd (const BlockParams& p) noexcept
{
    const float gmin = output.takeBlockMinGain();
    // A gain of 0.5 gives about 6.02 dB. The first test keeps log10 away from zero, and both
    // branches stop at 120 dB. Unity gain yields -0.0, which adding 0.0f turns into plain 0.
    const float reduction = (gmin <= 1.0e-9f ? 120.0f : std::min (-20.0f * std::log10 (gmin), 120.0f)) + 0.0f;

    // The counter alternates 0, 1: the first block after a reset only advances it, the second
    // stores its own reduction and sets it back to 0.
    const auto c0 = grHistoryCounter++;
    if (c0 > 0)
    {
        grHistoryCounter = 0;
        const auto pos = grHistoryPos.load (std::memory_order_relaxed);
        grHistory[(size_t) pos].store (reduction, std::memory_order_relaxed);
        grHistoryPos.store (pos + 1 == kGrHistorySize ? 0 : pos + 1, std::memory_order_relaxed);
    }

    const auto& m = output.meter();
    gainReduction.exchange (reduction);
    outMomentary.exchange (m.momentary);
    outShortTerm.exchange (m.shortTerm);
    outIntegrated.exchange (m.integrated);
    outRange.exchange (m.range);
    inMomentary.exchange (inMeter.momentary);
    const float hold = output.truePeakHold();
    // A hold of 1.0 reads 0 dB and 0.5 about -6.02; silence takes the -70 floor without reaching
    // log10.
    outTruePeak.exchange (hold <= 1.0e-9f ? -70.0f : std::max (20.0f * std::log10 (hold), -70.0f));
    correlation.exchange ((float) output.correlationValue());
    balance.exchange ((float) output.balanceValue());

    raisePeak (inPeakL, inMaxL);
    raisePeak (inPeakR, inMaxR);
    raisePeak (outPeakL, outMaxL);
    raisePeak (outPeakR, outMaxR);

    if (analyze.active())
    {
        const float progress = analyze.progress (sampleRate);
        learnProgress.exchange (std::min (progress, 1.0f));
        // Captured before the finish below, so the closing block's style and target are in place
        // when the result is computed. The style is a float parameter, rounded to the nearest
        // index.
        analyze.capture ((int) std::lround (p[kAmStyle]), p[kAmTarget]);
        if (progress >= 1.0f)
            finishLearning();
    }
}

void ZOrbelEngine::finishLearning() noexcept
{
    if (! analyze.active())
        return;

    const LearnResult result = analyze.finish (sampleRate);
    learning.exchange (false);
    learnProgress.exchange (1.0f);

    // Without a valid result the earlier bands, gain and ready flag stay as they were, though
    // learning has ended and progress reads 1.
    if (! result.valid)
        return;

    for (int i = 0; i < kNumMatchBands; ++i)
    {
        measuredBandLevels[i].exchange (result.bandLevels[i]);
        learnedBandGains[i].exchange (result.bandGains[i]);
    }
    learnedGain.exchange (result.gain);
    // Raised last: the exchanges are sequentially consistent, so a reader that sees true also sees
    // the bands and gain written above.
    learnResultReady.exchange (true);
}
