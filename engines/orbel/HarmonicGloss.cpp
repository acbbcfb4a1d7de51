#include "engines/orbel/HarmonicGloss.h"

namespace zorbel
{
void HarmonicGloss::prepare (float sampleRate)
{
    (void) sampleRate;
    for (auto& d : glossBypassDelay)
    {
        d.prepare (kPathDelay);
        d.setDelay (kPathDelay);
    }
}

void HarmonicGloss::reset() noexcept
{
    for (auto& d : glossBypassDelay)
        d.clear();
}

void HarmonicGloss::setUp (const BlockParams& p, float glowMacro, bool shelvesStale) noexcept
{
    (void) glowMacro;
    (void) shelvesStale;
    on = p.on (kHgOn);
}

void HarmonicGloss::process (float* left, float* right, int n) noexcept
{
    for (int k = 0; k < n; ++k)
    {
        left[k] = glossBypassDelay[0].process (left[k]);
        right[k] = glossBypassDelay[1].process (right[k]);
    }
}
} // namespace zorbel
