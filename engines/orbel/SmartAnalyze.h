#pragma once
#include "core/dsp/BiquadCoefs.h"
#include "core/dsp/LoudnessMeter.h"
#include "engines/orbel/OrbelBiquad.h"
#include "engines/orbel/LearnResult.h"
#include "engines/orbel/TargetCurves.h"
#include <cstdint>

namespace zorbel
{
/** The measuring side of Smart Analyze: six band filters and a loudness meter
    on the input while an analysis runs. Audio thread only, except prepare. */
class SmartAnalyze
{
public:
    /** Designs the band filters for the rate and restarts the loudness meter.
        A running analysis keeps its band sums and count. */
    void prepare (float sampleRate);

    /** Starts a fresh analysis: meter, filter states, sums and count to zero. */
    void start() noexcept;

    /** Counts every frame whose mono sum reaches 1e-5 in magnitude; quieter
        frames neither lower the levels nor advance the analysis. Only while
        active. */
    void measure (const float* left, const float* right, int n) noexcept;

    /** Block end: records the style and target the result will use. */
    void capture (int style, float targetLufs) noexcept
    {
        learnStyle = style;
        learnTarget = targetLufs;
    }

    /** Counted samples over twelve seconds' worth (not limited to 1). */
    float progress (float sampleRate) const noexcept
    {
        return (float) analysisCount / (12.0f * sampleRate);
    }

    /** Ends the analysis and computes its result from the captured settings. */
    LearnResult finish (float sampleRate) noexcept;

    bool active() const noexcept { return learnActive; }
    std::int64_t count() const noexcept { return analysisCount; }

private:
    zdsp::LoudnessMeter learnMeter;
    zdsp::BiquadCoefs analysisFilters[kNumMatchBands];
    BiquadState analysisState[kNumMatchBands];
    double analysisEnergy[kNumMatchBands] {};
    std::int64_t analysisCount = 0;
    bool learnActive = false;
    int learnStyle = 0;
    float learnTarget = -11.0f;
};
} // namespace zorbel
