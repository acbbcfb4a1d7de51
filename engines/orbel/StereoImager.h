#pragma once
#include "engines/orbel/OrbelParams.h"

namespace zorbel
{
/** Stereo Imager (stage 8): mid/side width in three side bands plus the glow.
    Adds no delay. Until built it passes the pair through. */
class StereoImager
{
public:
    void prepare (float sampleRate) noexcept { (void) sampleRate; }
    void reset() noexcept {}
    void setUp (const BlockParams& p, float glowMacro) noexcept { (void) p; (void) glowMacro; }
    void process (float* left, float* right, int n) noexcept { (void) left; (void) right; (void) n; }
};
} // namespace zorbel
