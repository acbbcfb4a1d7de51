/*
 * Runs the limiter over a block of samples: copies its fields into locals, takes each pair through
 * the minimum queue, the release, the moving average and the audio delay, then stores the changed
 * fields back. Since the whole state returns at the end, calls of this and of
 * LookaheadLimiter::process can follow one another on the same limiter. During the loop the fields
 * are stale, and whatever is written to them is overwritten.
 */
#include "core/dsp/LookaheadLimiterRun.h"
#include <cmath>

namespace zdsp
{
namespace
{
/** DelayLine::process for a delay of at least 1. */
inline float delayed (float x, float* buf, int size, int delay, int& pos) noexcept
{
    buf[pos] = x;
    // With size 5, delay 3 and pos 1 this gives -2, which wraps to slot 3.
    int readPos = pos - delay;
    if (readPos < 0)
        readPos += size;
    const float y = buf[readPos];
    if (++pos >= size)
        pos = 0;
    return y;
}
} // namespace

void limiterRun (LookaheadLimiter& lim, float* left, float* right, const float* peaks, int n, float ceiling,
                 float releaseMs, float* gains) noexcept
{
    const int L = lim.lookahead;
    const int capacity = L + 2;
    float* const queueGain = lim.queueGain.data();
    std::int64_t* const queueTime = lim.queueTime.data();
    float* const smoothRing = lim.smoothRing.data();
    int queueHead = lim.queueHead;
    int queueTail = lim.queueTail;
    std::int64_t sampleCount = lim.sampleCount;
    float heldGain = lim.heldGain;
    float gain = lim.gain;
    int smoothPos = lim.smoothPos;
    double smoothSum = lim.smoothSum;
    float releaseFor = lim.releaseFor;
    float releaseCoef = lim.releaseCoef;
    const float rate = lim.sampleRate;

    float* const bufL = lim.delayL.buf.data();
    float* const bufR = lim.delayR.buf.data();
    const int sizeL = (int) lim.delayL.buf.size();
    const int sizeR = (int) lim.delayR.buf.size();
    const int delayL = lim.delayL.delay;
    const int delayR = lim.delayR.delay;
    int posL = lim.delayL.pos;
    int posR = lim.delayR.pos;

    for (int i = 0; i < n; ++i)
    {
        // The steps and their comments as in LookaheadLimiter::process.
        const float peak = peaks[i];
        const float target = peak > ceiling ? ceiling / peak : 1.0f;

        while (queueHead != queueTail)
        {
            const int newest = queueTail == 0 ? capacity - 1 : queueTail - 1;
            if (queueGain[newest] < target)
                break;
            // An equal target is dropped too: the new one stays in the window longer, so nothing
            // is lost.
            queueTail = newest;
        }
        queueGain[queueTail] = target;
        queueTime[queueTail] = sampleCount;
        queueTail = queueTail + 1 == capacity ? 0 : queueTail + 1;

        // With L = 4 and sampleCount 10, an entry of time 6 leaves and times 7 to 10 stay.
        while (queueTime[queueHead] <= sampleCount - L)
            queueHead = queueHead + 1 == capacity ? 0 : queueHead + 1;

        const float windowMin = queueGain[queueHead];
        ++sampleCount;

        heldGain = LookaheadLimiter::heldAfter (heldGain, windowMin, releaseMs, rate, releaseFor, releaseCoef);

        // The slot at smoothPos still holds the value from L samples ago, so it must be subtracted
        // before it is overwritten.
        smoothSum += (double) heldGain - (double) smoothRing[smoothPos];
        smoothRing[smoothPos] = heldGain;
        if (++smoothPos == L)
        {
            smoothPos = 0;
            double sum = 0.0;
            for (int j = 0; j < L; ++j)
                sum += (double) smoothRing[j];
            smoothSum = sum;
        }
        gain = (float) (smoothSum / L);

        // The pair that comes out entered L - 1 samples ago, so the average now covers just the L
        // held gains since its own target joined the window.
        const float l = delayL == 0 ? left[i] : delayed (left[i], bufL, sizeL, delayL, posL);
        const float r = delayR == 0 ? right[i] : delayed (right[i], bufR, sizeR, delayR, posR);
        left[i] = l * gain;
        right[i] = r * gain;
        gains[i] = gain;
    }

    lim.queueHead = queueHead;
    lim.queueTail = queueTail;
    lim.sampleCount = sampleCount;
    lim.heldGain = heldGain;
    lim.gain = gain;
    lim.smoothPos = smoothPos;
    lim.smoothSum = smoothSum;
    // releaseFor and releaseCoef go back as a pair, because heldAfter trusts the coefficient
    // whenever the release time matches.
    lim.releaseFor = releaseFor;
    lim.releaseCoef = releaseCoef;
    lim.delayL.pos = posL;
    lim.delayR.pos = posR;
}
} // namespace zdsp
