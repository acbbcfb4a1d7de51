#include "core/dsp/LookaheadLimiter.h"
#include <algorithm>
#include <cmath>

namespace zdsp
{
void LookaheadLimiter::prepare (float rate, float lookaheadMs)
{
    sampleRate = rate;
    const long rounded = std::lroundf (rate * (lookaheadMs * 0.001f));
    lookahead = rounded < 5 ? 4 : (int) rounded;

    delayL.prepare (lookahead);
    delayR.prepare (lookahead);
    delayL.setDelay (lookahead - 1);
    delayR.setDelay (lookahead - 1);

    queueTime.assign ((std::size_t) lookahead + 2, 0);
    queueGain.assign ((std::size_t) lookahead + 2, 1.0f);
    smoothRing.assign ((std::size_t) lookahead, 1.0f);

    reset();
}

void LookaheadLimiter::reset() noexcept
{
    delayL.clear();
    delayR.clear();
    queueHead = 0;
    queueTail = 0;
    sampleCount = 0;
    heldGain = 1.0f;
    std::fill (smoothRing.begin(), smoothRing.end(), 1.0f);
    smoothPos = 0;
    smoothSum = (double) lookahead;
    gain = 1.0f;
    releaseFor = -1.0f;
}

float LookaheadLimiter::process (float& left, float& right, float peak, float ceiling, float releaseMs) noexcept
{
    const int L = lookahead;
    const int capacity = L + 2;

    // NaN and levels at or below the ceiling fail the comparison: no reduction.
    const float target = peak > ceiling ? ceiling / peak : 1.0f;

    // Window minimum over the last L targets: newer, smaller targets make
    // older, larger ones irrelevant, so the queue stays increasing.
    while (queueHead != queueTail)
    {
        const int newest = queueTail == 0 ? capacity - 1 : queueTail - 1;
        if (queueGain[(std::size_t) newest] < target)
            break;
        queueTail = newest;
    }
    queueGain[(std::size_t) queueTail] = target;
    queueTime[(std::size_t) queueTail] = sampleCount;
    queueTail = queueTail + 1 == capacity ? 0 : queueTail + 1;

    // The entry just appended is never this old, so the queue never empties.
    while (queueTime[(std::size_t) queueHead] <= sampleCount - L)
        queueHead = queueHead + 1 == capacity ? 0 : queueHead + 1;

    const float windowMin = queueGain[(std::size_t) queueHead];
    ++sampleCount;

    heldGain = heldAfter (heldGain, windowMin, releaseMs, sampleRate, releaseFor, releaseCoef);

    // Moving average over L samples; re-summed exactly once per lap so the
    // running sum cannot drift.
    smoothSum += (double) heldGain - (double) smoothRing[(std::size_t) smoothPos];
    smoothRing[(std::size_t) smoothPos] = heldGain;
    if (++smoothPos == L)
    {
        smoothPos = 0;
        double sum = 0.0;
        for (float g : smoothRing)
            sum += (double) g;
        smoothSum = sum;
    }
    gain = (float) (smoothSum / L);

    left = delayL.process (left) * gain;
    right = delayR.process (right) * gain;
    return gain;
}
} // namespace zdsp
