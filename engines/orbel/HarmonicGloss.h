#pragma once
#include "core/dsp/BiquadCoefs.h"
#include "core/dsp/DelayLine.h"
#include "engines/orbel/AdaaPair.h"
#include "engines/orbel/OrbelBiquad.h"
#include "engines/orbel/OrbelParams.h"
#include "engines/orbel/RunOversampler.h"

namespace zorbel
{
/** Whether the Gloss shaper and filters may take their AVX paths: asks the
    processor. */
bool glossShaperCanGoWide() noexcept;

/** Harmonic Gloss (stage 6): per channel an oversampled waveshaper (1x, 2x
    or 4x; characters "TUBE", "TAPE", "TRANSFORMER", "QUANTUM") inside a colour
    tilt that is undone after it, plus a high-frequency exciter (anti-aliased
    tanh of the top octaves) mixed in by the Gloss glow amount.

    The stage always delays the pair by exactly kPathDelay samples, on or off
    and at every factor, so the engine's latency never changes: the
    oversampler round trip (0, 31 or 39 samples) is topped up by glossDelay,
    and the exciter waits the round trip in exciterDelay so both paths meet
    aligned. Off, the pair takes glossBypassDelay. A ring that was idle is
    cleared when its path comes back into use, so no stale audio is replayed.

    Audio thread, except construction (the oversampler kernels), prepare and
    reset. */
class HarmonicGloss
{
public:
    static constexpr int kPathDelay = 39;

    void prepare (float sampleRate);
    void reset() noexcept;

    /** For tests: false keeps the four-lane shaper and the paired exciter
        and tilt filters where AVX is available (the same samples either
        way). */
    void allowWideShaper (bool allow) noexcept;

    /** Oversampling factor in use: 1, 2 or 4; -1 before the first block. */
    int factor() const noexcept { return oversamplingFactor; }

    /** Block start: oversampling factor, tilt shelves (redesigned when
        `shelvesStale`), shaper constants and the glow amount from "hgglow"
        and the Smart glow macro g. */
    void setUp (const BlockParams& p, float glowMacro, bool shelvesStale) noexcept;

    /** The run in place, through the shaper while "hgon" is on, else through
        the bypass delay. */
    void process (float* left, float* right, int n) noexcept;

private:
    enum Character { tube = 0, tape, transformer, quantum };

    struct Channel
    {
        RunOversampler oversampler;
        zdsp::DelayLine glossDelay;
        zdsp::DelayLine glossBypassDelay;
        zdsp::DelayLine exciterDelay;
        BiquadState tiltState[2];     // tiltPre, tiltPost
        BiquadState exciterState[2];  // first and second exciter high-pass
        float tapeLowPass = 0.0f;
        float transformerLow = 0.0f;
        float dcX1 = 0.0f;
        float dcY1 = 0.0f;
    };

    /** Both channels of a run through the shaped path: the filters and the
        exciter's anti-aliasing side by side, the oversampled shaper channel
        by channel. */
    void processPair (float* left, float* right, int n) noexcept;
    /** The character, dry/wet and DC blocker over `count` high-rate samples
        of both channels in place. */
    void shapePair (float* sL, float* sR, int count) noexcept;
    void clearShapedPath() noexcept;

    float sampleRate = 48000.0f;
    Channel channels[2];
    AdaaPair exciterAdaa;  // the exciter's anti-aliasing memories, left and right
    bool wideLogCosh = logCoshRunCanGoWide();
    bool wideShaper = glossShaperCanGoWide();
    int oversamplingFactor = -1;
    bool on = true;
    int pathState = -1;  // 1 shaper, 0 bypass, -1 not yet chosen since reset

    zdsp::BiquadCoefs tiltPre;
    zdsp::BiquadCoefs tiltPost;
    float tiltGainDb = 99.0f;
    zdsp::BiquadCoefs exciterHighPass;
    float dcCoef = 1.0f;

    Character character = tube;
    float drive = 1.0f;        // D
    float makeup = 1.0f;       // M
    float wet = 0.25f;         // m
    float tapeCoef = 0.0f;     // a
    float lowCoef = 0.0f;      // b
    float bias = 0.15f;        // beta
    float tapeGain = 0.6f;     // tau
    float lowDrive = 1.5f;     // kappa
    float highGain = 1.0f;     // eta
    float postDrive = 1.0f;    // rho
    float sineFactor = 0.5f;   // phi
    float texture = 0.0f;      // t
    float glow = 0.0f;         // gG
};
} // namespace zorbel
