#pragma once
#include "engines/orbel/OrbelParams.h"

namespace zorbel
{
/** Tonal Sculpt: four dynamic EQ bands (stage 5). Audio thread, except
    prepare and reset. Until its bands are built it passes the pair through. */
class TonalSculpt
{
public:
    static constexpr int kNumBands = 4;

    void prepare (float sampleRate) noexcept { (void) sampleRate; }
    void reset() noexcept {}

    /** Start of a run of up to 32 samples while "tson" is on. */
    void controlStep (const BlockParams& p) noexcept { (void) p; }

    /** The band gains in dB the last control step designed. */
    float gainDb (int band) const noexcept { return gains[band]; }

    void process (float* left, float* right, int n) noexcept { (void) left; (void) right; (void) n; }

private:
    float gains[kNumBands] {};
};
} // namespace zorbel
