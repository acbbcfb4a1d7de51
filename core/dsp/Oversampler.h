#pragma once
#include <vector>

namespace zdsp
{
/** Raises one channel to 2 or 4 times its sample rate and brings it back,
    through cascaded factor-2 stages with fixed windowed-sinc low-pass kernels
    (63 taps between the base rate and 2x, 33 taps between 2x and 4x).

    A round trip (upsample, then downsample of the same samples) delays the
    signal by exactly 31 base-rate samples at factor 2 and 39 at factor 4, with
    unity DC gain; factor 1 passes samples through undelayed. Owners that
    switch factors keep their total latency constant with a delay line.

    The kernels do not depend on the sample rate, so there is no prepare: the
    constructor designs them (and allocates); every other call is
    allocation-free and meant for the audio thread. */
class Oversampler
{
public:
    static constexpr int ringSize = 128;
    static constexpr int kernel1Size = 63;
    static constexpr int kernel2Size = 33;

    /** Designs both kernels; all histories start silent. Allocates. */
    Oversampler();

    /** Silences every filter history; the kernels stay. */
    void clear() noexcept;

    /** Turns one base-rate sample x into `factor` samples in time order:
        out[0] for factor 1, out[0..1] for 2, out[0..3] for 4. Any other factor
        writes nothing. */
    void upsample (float x, int factor, float out[4]) noexcept;

    /** Takes the `factor` high-rate samples that belong to one base-rate
        sample (in[0] for factor 1, in[0..1] for 2, in[0..3] for 4) and returns
        the base-rate sample. Any other factor returns 0. */
    float downsample (const float in[4], int factor) noexcept;

    std::vector<float> kernel1; ///< base rate <-> 2x, cut-off 0.23 of the 2x rate
    std::vector<float> kernel2; ///< 2x <-> 4x, cut-off 0.2 of the 4x rate

    float upRing1[ringSize] {};
    int upPos1 = 0;
    float downRing1[ringSize] {};
    int downPos1 = 0;
    float upRing2[ringSize] {};
    int upPos2 = 0;
    float downRing2[ringSize] {};
    int downPos2 = 0;
};
} // namespace zdsp
