#pragma once
#include "engines/orbel/OrbelParams.h"

namespace zorbel
{
/** Transient Edge (stage 7): envelope-driven transient shaper on the linked
    pair. Adds no delay. Until built it passes the pair through. */
class TransientEdge
{
public:
    void prepare (float sampleRate) noexcept { (void) sampleRate; }
    void reset() noexcept {}
    void setUp (const BlockParams& p) noexcept { (void) p; }
    void process (float* left, float* right, int n) noexcept { (void) left; (void) right; (void) n; }
};
} // namespace zorbel
