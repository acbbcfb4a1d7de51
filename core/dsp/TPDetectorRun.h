#pragma once
#include "core/dsp/TPDetector.h"

namespace zdsp
{
/** A TPDetector over a run of samples: estimates[i] is exactly what the i-th
    of n calls of tp.process (x[i]) would return, and tp is left as those
    calls would leave it. Several consecutive samples are worked out at once
    (4, or 8 with `wide`), each lane summing its phase's taps in the same order
    as process(), so the values are the same either way. Audio thread; no
    allocation. */
void truePeakRun (TPDetector& tp, const float* x, int n, float* estimates, bool wide) noexcept;

/** Whether this processor can take the wide form (AVX); asked once, off the
    audio thread. */
bool truePeakRunCanGoWide() noexcept;
} // namespace zdsp
