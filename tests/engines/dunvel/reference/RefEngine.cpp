/*
 * Runs a stereo signal in place through input gain, two pumper stages and a walker stage, then a
 * dry/wet mix, output gain and a limiter whose delay sets the latency. prepare() must come first,
 * since it fixes the sample rate and designs the filters before the states are cleared. Each
 * process() call reads the parameters once, sets up the stages, loops over the samples and then
 * publishes the meters through relaxed atomics. A beat clock carried from block to block feeds the
 * tempo-based stages.
 */
#include "tests/engines/dunvel/reference/RefEngine.h"
#include "tests/engines/dunvel/reference/RefMath.h"

using namespace dunvelref;

RefDunvelEngine::RefDunvelEngine()
{
    for (auto& h : walkerHistory)
        h.store (0.0f, std::memory_order_relaxed);
}

RefDunvelEngine::~RefDunvelEngine() = default;

void RefDunvelEngine::prepare (double newSampleRate, int /*maxBlock*/)
{
    sampleRate = static_cast<float> (newSampleRate);
    outputLimiter.prepare (sampleRate, kLookaheadMs);
    pumper2.design (sampleRate);
    reset();
}

// The beat clock, the random sequence, the meters and the stored history values are kept; the
// stages, the limiter and the history countdown start over.
void RefDunvelEngine::reset()
{
    outputLimiter.reset();
    pumper1.reset();
    pumper2.reset();
    walker.reset();
    historyCounter = 0;
}

int RefDunvelEngine::latency() const
{
    return outputLimiter.latency();
}

void RefDunvelEngine::process (float* left, float* right,
                             const float* sidechainLeft, const float* sidechainRight,
                             int numSamples)
{
    params.read (cache, paramDefs());
    const DunvelSnapshot& p = params;

    // The host position is taken only while playing; otherwise the clock runs on from where the
    // last block left it, so the beat keeps moving.
    if (positionValid && isPlaying)
        beatClock = ppqPosition;

    const float inputGain = dbToGain (p[input]);
    const float outputGain = dbToGain (p[output]);
    // The floor of 20 bpm caps a beat at 3 s and keeps a zero tempo from dividing by zero.
    const float secondsPerBeat = 60.0f / static_cast<float> (bpm > 20.0 ? bpm : 20.0);
    const double beatsPerSecond = bpm / 60.0;
    const double rate = sampleRate;

    const bool sidechain = sidechainLeft != nullptr && sidechainRight != nullptr;
    const bool p1On = p.on (p1on), p2On = p.on (p2on), wkOn = p.on (wkon);
    const bool chaosOn = p.on (wkchaos), limiterOn = p.on (limiter);
    const float mixAmount = p[mix];

    pumper1.beginBlock (p, sampleRate, secondsPerBeat, sidechain);
    pumper2.beginBlock (p, sampleRate);
    walker.beginBlock (p, sampleRate, secondsPerBeat, beatsPerSecond);

    float inMaxL = 0.0f, inMaxR = 0.0f, outMaxL = 0.0f, outMaxR = 0.0f;
    bool limited = false;

    for (int i = 0; i < numSamples; ++i)
    {
        // One bad input sample must not poison the filter and envelope states.
        const float dryL = sanitise (left[i]) * inputGain;
        const float dryR = sanitise (right[i]) * inputGain;
        inputTap.push (0.5f * (dryL + dryR));
        inMaxL = std::fabs (dryL) > inMaxL ? std::fabs (dryL) : inMaxL;
        inMaxR = std::fabs (dryR) > inMaxR ? std::fabs (dryR) : inMaxR;

        // Counting from the block start avoids piling up rounding errors: at 120 bpm and 48 kHz,
        // sample 24000 lies 24000 * 2 / 48000 = 1 beat on.
        const double beat = beatClock + static_cast<double> (i) * beatsPerSecond / rate;

        float l = dryL, r = dryR;
        if (p1On)
        {
            const float scL = sidechain ? sidechainLeft[i] : 0.0f;
            const float scR = sidechain ? sidechainRight[i] : 0.0f;
            pumper1.process (l, r, scL, scR, beat);
        }

        // Pumper 1's gain steers the walker, from 0 at unity to 1 at 24 dB of reduction or more: a
        // gain of 0.5 is -6.02 dB and gives about 0.25.
        const float cross = clampf (-levelToDb (pumper1.p1Gain) / 24.0f, 0.0f, 1.0f);

        if (p2On)
            pumper2.process (l, r);
        if (wkOn)
            walker.process (l, r, cross, beat, rng);

        float outL = sanitise ((dryL + mixAmount * (l - dryL)) * outputGain);
        float outR = sanitise ((dryR + mixAmount * (r - dryR)) * outputGain);

        if (limiterOn)
        {
            const float peak = std::fabs (outL) > std::fabs (outR) ? std::fabs (outL) : std::fabs (outR);
            if (outputLimiter.process (outL, outR, peak, kCeiling, kLimiterRelease) < 0.98f)
                limited = true;
            // Makes the ceiling a hard bound for whatever the limiter lets through.
            outL = clampf (outL, -kCeiling, kCeiling);
            outR = clampf (outR, -kCeiling, kCeiling);
        }
        else
        {
            // Kept running so the delay, and thus the latency, never changes.
            outputLimiter.process (outL, outR, 0.0f, 1.0e9f, kLimiterRelease);
        }

        left[i] = outL;
        right[i] = outR;
        outputTap.push (0.5f * (outL + outR));
        outMaxL = std::fabs (outL) > outMaxL ? std::fabs (outL) : outMaxL;
        outMaxR = std::fabs (outR) > outMaxR ? std::fabs (outR) : outMaxR;

        pushHistory (wkOn, chaosOn);
    }

    beatClock = beatClock + beatsPerSecond * static_cast<double> (numSamples) / rate;

    constexpr auto relaxed = std::memory_order_relaxed;
    pump1Gr.store (p1On ? pumper1.blockMaxReduction() : 0.0f, relaxed);
    pump2Gr.store (p2On ? pumper2.blockMaxReduction() : 0.0f, relaxed);
    walkerGr.store (wkOn ? walker.blockMaxReduction() : 0.0f, relaxed);
    driveClip.store (p2On && pumper2.blockClipped(), relaxed);
    limiterActive.store (limited, relaxed);
    chaosHeld.store (chaosOn, relaxed);

    raisePeak (inPeakL, inMaxL);
    raisePeak (inPeakR, inMaxR);
    raisePeak (outPeakL, outMaxL);
    raisePeak (outPeakR, outMaxR);
    if (p2On)
    {
        raisePeak (pump2PeakL, pumper2.blockPeakLeft());
        raisePeak (pump2PeakR, pumper2.blockPeakRight());
    }
}

void RefDunvelEngine::pushHistory (bool walkerOn, bool chaosOn) noexcept
{
    // At 48 kHz this is 300 samples, so about 160 values per second are stored whatever the block
    // size.
    const int period = static_cast<int> (sampleRate / 160.0f);
    if (++historyCounter < period)
        return;
    historyCounter = 0;

    float value = 0.0f;
    if (walkerOn)
    {
        value = walker.walkerEnvelope;
        if (chaosOn)
            value += (2.0f * rng.next() - 1.0f) * 0.6f;
        value = clampf (value, -1.0f, 1.4f);
    }

    // The position names the next slot to write, which is the oldest entry once the ring has
    // filled. Load and store are separate steps, so this relies on a single writing thread.
    const int pos = walkerHistoryPos.load (std::memory_order_relaxed);
    walkerHistory[(size_t) pos].store (value, std::memory_order_relaxed);
    walkerHistoryPos.store (pos + 1 == kHistorySize ? 0 : pos + 1, std::memory_order_relaxed);
}
