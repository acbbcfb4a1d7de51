/*
 * Runs the block through input gain, Pumper 1, Pumper 2, the Walker, the dry/wet mix, output gain
 * and the limiter, and publishes meters and an envelope history through relaxed atomics. process
 * takes one parameter snapshot, sets up all three stages and picks the math form; run then works
 * in chunks of at most kChunk samples on stack buffers. A beat clock carried from block to block
 * drives the tempo-locked stages. prepare must come first, since it designs the filters and sizes
 * the limiter's delay.
 */
#include "engines/dunvel/ZDunvelEngine.h"
#include "engines/dunvel/DunvelFloatMath.h"
#include "engines/dunvel/DunvelMath.h"

using namespace zdunvel;

ZDunvelEngine::ZDunvelEngine()
{
    // An entry not yet written thus reads the same as one taken while the Walker is off.
    for (auto& h : walkerHistory)
        h.store (0.0f, std::memory_order_relaxed);
}

ZDunvelEngine::~ZDunvelEngine() = default;

// The block size is not needed because run cuts any length into chunks. The rate is stored first
// as the later calls use it, and reset comes last so no filter state from the old coefficients
// survives.
void ZDunvelEngine::prepare (double newSampleRate, int /*maxBlock*/)
{
    sampleRate = static_cast<float> (newSampleRate);
    outputLimiter.prepare (sampleRate, kLookaheadMs);
    pumper2.design (sampleRate);
    reset();
}

// Clears signal state only: coefficients, the beat clock and the history already recorded stay as
// they are.
void ZDunvelEngine::reset()
{
    outputLimiter.reset();
    pumper1.reset();
    pumper2.reset();
    walker.reset();
    historyCounter = 0;
}

int ZDunvelEngine::latency() const
{
    return outputLimiter.latency();
}

void ZDunvelEngine::process (float* left, float* right,
                             const float* sidechainLeft, const float* sidechainRight,
                             int numSamples)
{
    params.read (cache, paramDefs());
    const DunvelSnapshot& p = params;

    // While the host plays, its position replaces the clock at every block. Otherwise the clock
    // runs on from the advance at the end of process, so the step grid keeps moving with the
    // transport stopped.
    if (positionValid && isPlaying)
        beatClock = ppqPosition;

    // The floor of 20 bpm bounds the beat length at 3 s and avoids a division by zero.
    // beatsPerSecond keeps the raw tempo, so at 0 bpm the clock stands still.
    const float secondsPerBeat = 60.0f / static_cast<float> (bpm > 20.0 ? bpm : 20.0);
    const double beatsPerSecond = bpm / 60.0;
    const bool sidechain = sidechainLeft != nullptr && sidechainRight != nullptr;

    // All three are set up even when switched off, and before walker.chaotic() below, which reads
    // the mode that beginBlock sets.
    pumper1.beginBlock (p, sampleRate, secondsPerBeat, sidechain);
    pumper2.beginBlock (p, sampleRate);
    walker.beginBlock (p, sampleRate, secondsPerBeat, beatsPerSecond);

    // OUT OF CONTROL steps its attractor by the output level, which makes the
    // trajectory hang on the last bit of every stage: there the C library's
    // functions stay. Everywhere else the inline forms differ from them by
    // a few float ulps at most.
    if (walker.chaotic())
        run<LibmMath> (left, right, sidechainLeft, sidechainRight, numSamples);
    else
        run<FloatMath> (left, right, sidechainLeft, sidechainRight, numSamples);

    // Must follow run, which takes beatClock as the position of the block's first sample. 480
    // samples at 48 kHz and 120 bpm advance it by 0.02 beats.
    beatClock = beatClock + beatsPerSecond * static_cast<double> (numSamples) / static_cast<double> (sampleRate);
}

template <typename M>
void ZDunvelEngine::run (float* left, float* right,
                         const float* sidechainLeft, const float* sidechainRight,
                         int numSamples) noexcept
{
    const DunvelSnapshot& p = params;
    const float inputGain = dbToGain (p[input]);
    const float outputGain = dbToGain (p[output]);
    const double beatsPerSecond = bpm / 60.0;
    const double rate = sampleRate;

    const bool sidechain = sidechainLeft != nullptr && sidechainRight != nullptr;
    const bool p1On = p.on (p1on), p2On = p.on (p2on), wkOn = p.on (wkon);
    const bool chaosOn = p.on (wkchaos), limiterOn = p.on (limiter);
    const float mixAmount = p[mix];

    // Pumper 1's ducking in dB feeds the Walker's cross-pump; while Pumper 1
    // is off its gain stands still.
    const float duckDb = -levelToDb<M> (pumper1.p1Gain);

    float inMaxL = 0.0f, inMaxR = 0.0f, outMaxL = 0.0f, outMaxR = 0.0f;
    bool limited = false;

    for (int start = 0; start < numSamples; start += kChunk)
    {
        const int n = numSamples - start < kChunk ? numSamples - start : kChunk;
        float dryL[kChunk], dryR[kChunk], l[kChunk], r[kChunk], duck[kChunk];

        // The dry copy already carries the input gain, so the mix control does not change the
        // level by that gain.
        for (int j = 0; j < n; ++j)
        {
            // One bad input sample must not poison the filter and envelope states.
            dryL[j] = sanitise (left[start + j]) * inputGain;
            dryR[j] = sanitise (right[start + j]) * inputGain;
            inputTap.push (0.5f * (dryL[j] + dryR[j]));
            inMaxL = std::fabs (dryL[j]) > inMaxL ? std::fabs (dryL[j]) : inMaxL;
            inMaxR = std::fabs (dryR[j]) > inMaxR ? std::fabs (dryR[j]) : inMaxR;
            l[j] = dryL[j];
            r[j] = dryR[j];
        }

        // Each beat is computed from the block's start instead of being summed up, so rounding
        // errors do not build up across samples or chunks.
        double beat[kChunk];
        for (int j = 0; j < n; ++j)
            beat[j] = beatClock + static_cast<double> (start + j) * beatsPerSecond / rate;

        if (p1On)
            pumper1.process<M> (l, r, sidechain ? sidechainLeft + start : nullptr,
                                sidechain ? sidechainRight + start : nullptr, beat, n, duck);
        else
            for (int j = 0; j < n; ++j)
                duck[j] = duckDb;

        if (p2On)
            pumper2.process<M> (l, r, n);

        float cross[kChunk], envelope[kChunk], stepReduction[kChunk], stepGain[kChunk], level[kChunk];
        // Only SYNC without the Chaos Trigger may take the split path, since its envelope depends
        // on neither the signal nor random draws and can be computed ahead for the whole chunk.
        const bool steps = wkOn && walker.stepsOnly();
        if (steps)
        {
            for (int j = 0; j < n; ++j)
            {
                // 24 dB of ducking is full cross-pump, 12 dB gives 0.5. The levels have to be
                // taken now, because finishStep overwrites l and r.
                cross[j] = clampf (duck[j] / 24.0f, 0.0f, 1.0f);
                level[j] = 0.5f * (std::fabs (l[j]) + std::fabs (r[j]));
            }
            walker.advanceStepsOver<M> (cross, beat, n, envelope, stepReduction, stepGain);
        }

        for (int j = 0; j < n; ++j)
        {
            const int i = start + j;
            if (steps)
                walker.finishStep<M> (l[j], r[j], stepReduction[j], stepGain[j], level[j]);
            else if (wkOn)
                walker.process<M> (l[j], r[j], clampf (duck[j] / 24.0f, 0.0f, 1.0f), beat[j], rng);

            // Dry and wet are mixed ahead of the limiter, so its delay falls on both alike and
            // they stay aligned.
            float outL = sanitise ((dryL[j] + mixAmount * (l[j] - dryL[j])) * outputGain);
            float outR = sanitise ((dryR[j] + mixAmount * (r[j] - dryR[j])) * outputGain);

            if (limiterOn)
            {
                // One peak for both channels gives them the same gain and keeps the stereo image
                // in place.
                const float peak = std::fabs (outL) > std::fabs (outR) ? std::fabs (outL) : std::fabs (outR);
                if (outputLimiter.process (outL, outR, peak, kCeiling, kLimiterRelease) < 0.98f)
                    limited = true;
                // The clamp holds the ceiling on every sample, whatever gain the limiter has
                // reached.
                outL = clampf (outL, -kCeiling, kCeiling);
                outR = clampf (outR, -kCeiling, kCeiling);
            }
            else
            {
                // Kept running so the delay, and thus the latency, never changes.
                outputLimiter.process (outL, outR, 0.0f, 1.0e9f, kLimiterRelease);
            }

            // Writing in place is fine here: the chunk's input was copied to dryL and dryR before
            // this loop.
            left[i] = outL;
            right[i] = outR;
            outputTap.push (0.5f * (outL + outR));
            outMaxL = std::fabs (outL) > outMaxL ? std::fabs (outL) : outMaxL;
            outMaxR = std::fabs (outR) > outMaxR ? std::fabs (outR) : outMaxR;

            // On the split path walkerEnvelope already stands at the chunk's end, so the value
            // saved for this sample is used instead.
            pushHistory (wkOn, chaosOn, steps ? envelope[j] : walker.walkerEnvelope);
        }
    }

    constexpr auto relaxed = std::memory_order_relaxed;
    // A stage that is off reports 0. The values are independent of each other, so relaxed order is
    // enough.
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

void ZDunvelEngine::pushHistory (bool walkerOn, bool chaosOn, float envelope) noexcept
{
    // About 160 points per second: every 300 samples at 48 kHz, every 275 at 44.1 kHz.
    const int period = static_cast<int> (sampleRate / 160.0f);
    if (++historyCounter < period)
        return;
    historyCounter = 0;

    float value = 0.0f;
    if (walkerOn)
    {
        value = envelope;
        // Adds noise of up to 0.6 either way to the recorded value only. The draw comes from the
        // generator the Walker also uses, so adding or removing one shifts its later random
        // values.
        if (chaosOn)
            value += (2.0f * rng.next() - 1.0f) * 0.6f;
        value = clampf (value, -1.0f, 1.4f);
    }

    // The position names the next slot to write, which is the oldest entry once the ring has
    // filled. Separate load and store suffice as long as a single thread writes.
    const int pos = walkerHistoryPos.load (std::memory_order_relaxed);
    walkerHistory[(size_t) pos].store (value, std::memory_order_relaxed);
    walkerHistoryPos.store (pos + 1 == kHistorySize ? 0 : pos + 1, std::memory_order_relaxed);
}
