#pragma once
#include "core/dsp/DelayLine.h"
#include "core/dsp/LookaheadLimiter.h"
#include "core/dsp/LoudnessMeter.h"
#include "core/dsp/TPDetector.h"
#include "core/dsp/TPDetectorRun.h"
#include "engines/orbel/AdaaPair.h"
#include "engines/orbel/OrbelParams.h"

namespace zorbel
{
/** The end of the ORBEL path: optional soft clip, the limiter's peak detector
    (true peak or the aligned sample peak), the 6-sample alignment delay, the
    lookahead limiter (run on every sample, also while switched off, so the
    latency never changes) with its final clamp to the ceiling, the output gain
    and sanitising; then the output measurements (loudness, true-peak hold,
    correlation and balance sums). Audio thread, except prepare and reset. */
class OutputStage
{
public:
    /** Samples the audio waits in front of the limiter for the detector. */
    static constexpr int kAlignDelay = 6;

    void prepare (float sampleRate);
    void reset() noexcept;

    /** Limiter lookahead L of the last prepare (64 before the first). */
    int lookahead() const noexcept { return limiter.lookahead; }

    /** Block start: switches, ceiling, release and output gain (linear). */
    void setUp (const BlockParams& p, float outGain) noexcept;

    /** Soft clip through write-back value (stages 9 to 12), in place. Every
        sample leaving is finite and below 1e6 in magnitude; with the limiter
        on, within +-ceiling * output gain. */
    void process (float* left, float* right, int n) noexcept;

    /** Output loudness, true-peak hold and correlation sums of final samples. */
    void measure (const float* left, const float* right, int n) noexcept;

    /** Meter reset request: loudness readings, output true-peak detectors and
        hold; the limiter and the correlation sums are left alone. */
    void resetMeters() noexcept;

    /** Smallest limiter gain since the last call; starts every block at 1. */
    float takeBlockMinGain() noexcept
    {
        const float g = blockMinGain;
        blockMinGain = 1.0f;
        return g;
    }

    const zdsp::LoudnessMeter& meter() const noexcept { return outMeter; }
    float truePeakHold() const noexcept { return outTruePeakHold; }
    double correlationValue() const noexcept;
    double balanceValue() const noexcept;

private:
    bool clipActive = false;
    bool limiterOn = true;
    bool truePeakOn = true;
    float ceiling = 1.0f;
    float clipScale = 1.12f;
    float threshold = 1.0f;
    float releaseMs = 120.0f;
    float outGain = 1.0f;
    float blockMinGain = 1.0f;

    AdaaPair clipAdaa;  // soft clip memories, left and right side by side
    bool wideLogCosh = logCoshRunCanGoWide();
    bool wideTruePeak = zdsp::truePeakRunCanGoWide();

    /** Samples the detectors work out ahead of the limiter at a time. */
    static constexpr int kChunk = 64;

    /** Detector, alignment, limiter, clamp and output gain of up to kChunk pairs. */
    void limitChunk (float* left, float* right, int n) noexcept;
    zdsp::DelayLine peakAlignDelay[2];
    zdsp::DelayLine audioAlignDelay[2];
    zdsp::LookaheadLimiter limiter;
    zdsp::TPDetector limiterTp[2];
    zdsp::TPDetector outputTp[2];
    float outTruePeakHold = 0.0f;
    zdsp::LoudnessMeter outMeter;
    double sumLR = 0.0;
    double sumLL = 1.0e-9;
    double sumRR = 1.0e-9;
    double correlationDecay = 0.0;
};
} // namespace zorbel
