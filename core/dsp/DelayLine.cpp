/*
 * Sizes and clears the ring that process walks; setDelay clamps to the current ring, so prepare
 * has to come before it.
 */
#include "core/dsp/DelayLine.h"
#include <algorithm>

namespace zdsp
{
void DelayLine::prepare (int maxDelay)
{
    // The extra slot lets a delay of maxDelay work although process writes before it reads.
    const int size = std::max (maxDelay, 1) + 1;
    buf.assign ((size_t) size, 0.0f);
    pos = 0;
    delay = std::clamp (delay, 0, size - 1);
}

void DelayLine::setDelay (int samples) noexcept
{
    const int maxDelay = buf.empty() ? 0 : (int) buf.size() - 1;
    delay = std::clamp (samples, 0, maxDelay);
}

void DelayLine::clear() noexcept
{
    std::fill (buf.begin(), buf.end(), 0.0f);
}
} // namespace zdsp
