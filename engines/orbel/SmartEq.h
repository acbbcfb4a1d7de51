#pragma once
#include "core/dsp/BiquadCoefs.h"
#include "engines/orbel/BiquadChain.h"
#include "engines/orbel/OrbelBiquad.h"
#include "engines/orbel/OrbelParams.h"
#include "engines/orbel/TargetCurves.h"

namespace zorbel
{
/** Coefficients of match band `band` (0..5: low shelf 60 Hz Q 0.7, peaks Q 0.9
    at 180, 600, 2000 and 6000 Hz, high shelf 14 kHz Q 0.7) for a gain in dB.
    The editor's Smart Analyze screen draws the same curves. Any thread. */
zdsp::BiquadCoefs matchBandCoefs (int band, double gainDb, double sampleRate) noexcept;

/** Smart EQ: six correction bands from "amg1".."amg6" scaled by "ammatch", the
    loudness-match gain, and the air shelf driven by the Smart glow macro.
    Coefficients change only at block starts and only past small thresholds.
    Audio thread, except prepare and reset. */
class SmartEq
{
public:
    /** Rate-dependent set-up: marks every coefficient set stale. */
    void prepare (float sampleRate) noexcept;

    /** Clears the filter states; coefficients and their caches stay. */
    void reset() noexcept;

    /** Block start: match bands, activity flags and the match gain. */
    void setUpBands (const BlockParams& p) noexcept;

    /** Block start: the air shelf for the glow amount g (0 while "amon" is
        off). `shelvesStale` forces a redesign (first block after prepare). */
    void setUpAirShelf (float glow, bool shelvesStale) noexcept;

    /** The stage in place; only called while "amon" is on. */
    void process (float* left, float* right, int n) noexcept;

    float matchGainLinear() const noexcept { return matchGain; }
    bool bandActive (int band) const noexcept { return matchBandActive[band]; }

private:
    float sampleRate = 48000.0f;
    zdsp::BiquadCoefs matchBands[kNumMatchBands];
    float matchBandGainDb[kNumMatchBands] { 99.0f, 99.0f, 99.0f, 99.0f, 99.0f, 99.0f };
    bool matchBandActive[kNumMatchBands] {};
    bool bandsStale = true;
    BiquadState matchBandState[2][kNumMatchBands];
    float matchGain = 1.0f;

    zdsp::BiquadCoefs airShelf;
    BiquadState airState[2];
    float airGainDb = 99.0f;  // the gain airShelf was designed for
    float airGainNow = 0.0f;  // this block's gain

    BiquadChain chain;  // the active bands, then the air shelf, set up for each run
};
} // namespace zorbel
