#pragma once
#include "core/dsp/BiquadCoefs.h"
#include "engines/orbel/OrbelBiquad.h"
#include "engines/orbel/OrbelParams.h"

namespace zorbel
{
/** Transient Edge (stage 7): a fast and a slow envelope of the linked pair;
    while the fast one leads (an attack) the attack gain applies, while the
    slow one leads (a tail) the sustain gain. Two more envelope pairs on a low
    band (below 250 Hz) and a high band (above 5 kHz) raise or lower just those
    bands on their own attacks (punch, sharp). With all four amounts at 0 the
    output is the input exactly. Adds no delay. Audio thread, except prepare
    and reset. */
class TransientEdge
{
public:
    TransientEdge() noexcept;

    /** For tests: false keeps the four-lane gains where AVX is available
        (the same samples either way). */
    void allowWide (bool allow) noexcept { wide = allow && haveAvx; }

    void prepare (float sampleRate) noexcept;
    void reset() noexcept;

    /** Block start: the four amounts in dB per unit of envelope ratio. */
    void setUp (const BlockParams& p) noexcept;

    /** The run in place while "teon" is on. */
    void process (float* left, float* right, int n) noexcept;

private:
    struct EnvelopePair
    {
        float fast = 0.0f;
        float slow = 0.0f;
    };

    zdsp::BiquadCoefs transientLowPass;
    zdsp::BiquadCoefs transientHighPass;
    BiquadState transientState[2][2];  // [channel][low-pass, high-pass]
    EnvelopePair transientEnv;
    EnvelopePair lowEnv;
    EnvelopePair highEnv;
    float transientCoef[4] { 1.0f, 1.0f, 1.0f, 1.0f };  // fast attack, fast release, slow attack, slow release
    float attackDb = 0.0f, sustainDb = 0.0f, punchDb = 0.0f, sharpDb = 0.0f;
    bool haveAvx = false;
    bool wide = false;
};
} // namespace zorbel
