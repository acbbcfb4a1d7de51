#pragma once
#include "core/dsp/BiquadCoefs.h"
#include "core/dsp/BiquadState.h"

namespace zorbel
{
/** Up to kMaxStages biquads in series on both channels of a run, processed
    in place: stage s takes its single-precision input times its input gain,
    filters it with zdsp::tick and rounds the output to single precision for
    the next stage; the last output is multiplied by the output gain. The
    same samples and states as running each stage over the whole run after
    the one before.

    Computed as a wavefront (step t takes stage s at sample t - s, or t - 2s
    in long runs), so the stages' recursions overlap: with AVX (asked of the processor at
    construction), two stages and both channels in the four lanes of one
    register, registers holding stages m and m + half so that each feeds the
    next without crossing lanes; two lanes (both channels of a stage)
    otherwise. Every lane does the same IEEE operations as zdsp::tick, so both
    forms give the same values.

    Stages are set up with clear() and add() before each run (the states stay
    with their owners and are read and written back by run()). No
    allocation; audio thread. */
class BiquadChain
{
public:
    static constexpr int kMaxStages = 8;

    BiquadChain() noexcept;

    /** For tests: false keeps the two-lane form where AVX is available. */
    void allowWide (bool allow) noexcept { wide = allow && haveAvx; }

    /** Forgets the stages. */
    void clear() noexcept { count = 0; }

    /** Appends a stage (at most kMaxStages): its coefficients, both channels'
        states (read by run() at its start and written back at its end) and
        the gain its input is multiplied by first. */
    void add (const zdsp::BiquadCoefs& coefs, zdsp::BiquadState& left, zdsp::BiquadState& right,
              float inputGain = 1.0f) noexcept;

    /** The stages over n samples of both channels in place; with no stage,
        only the output gain. */
    void run (float* left, float* right, int n, float outputGain = 1.0f) noexcept;

    struct Stage
    {
        zdsp::BiquadCoefs coefs;
        zdsp::BiquadState* left = nullptr;
        zdsp::BiquadState* right = nullptr;
        float gain = 1.0f;
    };

private:
    void runNarrow (float* left, float* right, int n, float outputGain) noexcept;

    Stage stages[kMaxStages];
    int count = 0;
    bool haveAvx = false;
    bool wide = false;
};
} // namespace zorbel
