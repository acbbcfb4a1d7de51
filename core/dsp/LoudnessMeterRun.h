#pragma once
#include "core/dsp/LoudnessMeter.h"

namespace zdsp
{
/** Feeds a run of sample pairs to a LoudnessMeter with exactly the values of
    n calls of m.process (l[i], r[i]): both channels' K-weighting side by side
    in one register (the same operations in the same order, in double), the
    last sample of every 100 ms block through process() itself so the block
    closes as it always does. Audio thread; no allocation. */
void loudnessRun (LoudnessMeter& m, const float* l, const float* r, int n) noexcept;
} // namespace zdsp
