#pragma once
#include "core/dsp/BiquadCoefs.h"
#include "engines/orbel/BiquadChain.h"
#include "engines/orbel/OrbelBiquad.h"
#include "engines/orbel/OrbelParams.h"

namespace zorbel
{
/** Coefficients of Tonal Sculpt band `band` (0: low shelf Q 0.75, 1 and 2:
    peaks Q 0.8, 3: high shelf Q 0.75) at a frequency (at least 5 Hz, at most
    0.49 * sampleRate) and gain in dB; the editor's Sculpt display draws the
    same curves. Any thread. */
zdsp::BiquadCoefs sculptBandCoefs (int band, double freq, double gainDb, double sampleRate) noexcept;

/** Tonal Sculpt (stage 5): four EQ bands whose boosts back off, and whose cuts
    deepen, while the material in the band is more dynamic than its recent
    average ("tsdyn"). Four fixed band-pass detectors (60, 320, 3000, 12000 Hz)
    on the mono sum feed a fast and a slow envelope each; once per run of up
    to 32 samples the control step eases each band a quarter of the way to its
    target. Audio thread, except prepare and reset. */
class TonalSculpt
{
public:
    static constexpr int kNumBands = 4;

    TonalSculpt() noexcept;

    /** For tests: false keeps the paired detectors where AVX is available
        (the same envelopes either way). */
    void allowWide (bool allow) noexcept { wide = allow && haveAvx; }

    /** Detectors and envelope coefficients for the rate; the bands are
        redesigned at the next control step. */
    void prepare (float sampleRate) noexcept;

    /** Clears band and detector states and the envelopes; gains,
        frequencies and coefficients stay. */
    void reset() noexcept;

    /** Start of a run while "tson" is on, with the envelopes as the previous
        run left them. */
    void controlStep (const BlockParams& p) noexcept;

    /** A band's current (eased) gain in dB: the one its coefficients have. */
    float gainDb (int band) const noexcept { return sculptGainDb[band]; }

    /** The run in place while "tson" is on. */
    void process (float* left, float* right, int n) noexcept;

private:
    float sampleRate = 48000.0f;
    zdsp::BiquadCoefs sculptBands[kNumBands];
    zdsp::BiquadCoefs sculptDetectors[kNumBands];
    BiquadState sculptBandState[2][kNumBands];
    BiquadState sculptDetectorState[kNumBands];
    float sculptFastEnv[kNumBands] {};
    float sculptSlowEnv[kNumBands] {};
    float sculptGainDb[kNumBands] {};
    float sculptFreq[kNumBands] {};
    BiquadAngle sculptAngle[kNumBands];  // of sculptFreq at the rate, for the redesigns
    bool sculptCoefsValid = false;
    float sculptAttackCoef = 0.01f;
    float sculptReleaseCoef = 0.001f;
    float sculptSlowCoef = 0.0001f;
    BiquadChain chain;  // the four bands, set up for each run
    bool haveAvx = false;
    bool wide = false;

    /** The four bands' envelopes in one register. */
    typedef float EnvelopeLanes __attribute__ ((vector_size (kNumBands * sizeof (float))));
    /** The detectors and their followers over a run. */
    void detect (const float* left, const float* right, int n) noexcept;
    void detectWide (const float* left, const float* right, int n) noexcept;
};
} // namespace zorbel
