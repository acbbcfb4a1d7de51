#pragma once
#include "core/dsp/LookaheadLimiter.h"

namespace zdsp
{
/** n calls of lim.process (left[i], right[i], peaks[i], ceiling, releaseMs)
    in one loop, with the limiter's fields held in locals meanwhile: the same
    samples, gains (gains[i] is what the i-th call returns) and state. Audio
    thread; requires a prior prepare; no allocation. */
void limiterRun (LookaheadLimiter& lim, float* left, float* right, const float* peaks, int n, float ceiling,
                 float releaseMs, float* gains) noexcept;
} // namespace zdsp
