#pragma once
#include <cmath>
#include "core/dsp/DelayLine.h"
#include <cstdint>
#include <vector>

namespace zdsp
{
/** Stereo-linked brickwall gain stage with lookahead.

    For every sample pair the caller hands over the pair (changed in place), a
    detector peak for it, the ceiling and the release time. The audio leaves
    lookahead - 1 samples late, multiplied by a gain that has fully reached
    ceiling / peak by the time the pair that caused it leaves the delay, so
    |output| <= ceiling whenever the peak bounds the pair's magnitude.

    The gain is the minimum target of the last L samples (a monotonic queue),
    released exponentially and then smoothed by an L-sample moving average,
    which makes it fall linearly over the L samples before a peak.

    One thread at a time: prepare and reset while no process runs. The fields
    are public for the owner to read (lookahead, gain); only the operations
    change them. */
class LookaheadLimiter
{
public:
    /** Host thread, allocates. L = max (4, round (sampleRate * lookaheadMs / 1000));
        sizes the delays and queues for it, then resets. */
    void prepare (float sampleRate, float lookaheadMs);

    /** Clears the audio delay and the gain history (gain back to 1); the
        prepared lookahead stays. */
    void reset() noexcept;

    /** Audio thread, requires a prior prepare. Processes one sample pair in
        place and returns the gain applied to it.
        @param peak       detector level of this pair (linear); a value not
                          above the ceiling, or not a number, asks for no
                          reduction
        @param ceiling    linear amplitude the output must not exceed
        @param releaseMs  release time in ms, from 0.01 up; takes effect at
                          once */
    float process (float& left, float& right, float peak, float ceiling, float releaseMs) noexcept;

    /** Samples the audio is delayed by: lookahead - 1. */
    int latency() const noexcept { return lookahead - 1; }

    /** The held gain after one sample: down to the window's minimum at once,
        else released toward it (the run form calls this with its locals).
        The coefficient is worked out again only when the release changes.
        Near the target a release step falls below the resolution of the gain
        and the recovery would stall for good (at 120 ms about 0.0015 dB short
        of unity): the last step lands on the target. */
    static float heldAfter (float held, float windowMin, float releaseMs, float rate, float& releaseFor,
                            float& releaseCoef) noexcept
    {
        if (held > windowMin)
            return windowMin;
        const float release = releaseMs > 0.01f ? releaseMs : 0.01f;
        if (release != releaseFor)
        {
            releaseFor = release;
            releaseCoef = std::exp (-1.0f / (release * 0.001f * rate));
        }
        const float c = releaseCoef;
        const float released = (1.0f - c) * (windowMin - held) + held;
        return released == held ? windowMin : released;
    }

    float sampleRate = 48000.0f;   // Hz, of the last prepare
    float heldGain = 1.0f;         // after instant attack and release, before smoothing
    float gain = 1.0f;             // smoothed gain applied to the last pair
    int lookahead = 64;            // L, window length in samples
    int queueHead = 0;             // ring index of the oldest queue entry
    int queueTail = 0;             // ring index of the next queue entry
    int smoothPos = 0;             // write index into smoothRing
    std::int64_t sampleCount = 0;  // samples since prepare or reset
    double smoothSum = 64.0;       // running sum of smoothRing
    float releaseFor = -1.0f;      // release (ms) releaseCoef was computed for; -1: none
    float releaseCoef = 0.0f;      // per-sample release coefficient at sampleRate
    DelayLine delayL, delayR;      // audio delay, L - 1 samples
    std::vector<float> queueGain;          // L + 2 target gains (minimum queue)
    std::vector<float> smoothRing;         // last L values of heldGain
    std::vector<std::int64_t> queueTime;   // L + 2 entry times (sampleCount)
};
} // namespace zdsp
