#include "core/dsp/SoftBypass.h"
#include <algorithm>

void SoftBypass::prepare (int latencySamples)
{
    for (auto& line : dry)
    {
        line.prepare (latencySamples + 1);
        line.setDelay (latencySamples);
    }
}

namespace
{
/** The ring after n DelayLine::process calls on `in`, their outputs unused:
    the last inputs copied in at most two pieces. */
void feed (zdsp::DelayLine& line, const float* in, int n) noexcept
{
    if (line.delay == 0)
        return;
    const int size = (int) line.buf.size();
    const int skip = n > size ? n - size : 0;
    int pos = (int) (((long long) line.pos + skip) % size);
    for (int i = skip; i < n;)
    {
        const int run = std::min (n - i, size - pos);
        std::copy (in + i, in + i + run, line.buf.begin() + pos);
        i += run;
        pos = pos + run == size ? 0 : pos + run;
    }
    line.pos = pos;
}

/** n DelayLine::process calls with their outputs in out (out may be in),
    on locals instead of the vector's fields. */
void delayInto (zdsp::DelayLine& line, const float* in, float* out, int n) noexcept
{
    if (line.delay == 0)
    {
        if (out != in)
            std::copy (in, in + n, out);
        return;
    }
    float* buf = line.buf.data();
    const int size = (int) line.buf.size();
    const int delay = line.delay;
    int pos = line.pos;
    for (int i = 0; i < n; ++i)
    {
        buf[pos] = in[i];
        const int readPos = pos - delay < 0 ? pos - delay + size : pos - delay;
        out[i] = buf[readPos];
        pos = pos + 1 == size ? 0 : pos + 1;
    }
    line.pos = pos;
}
} // namespace

void SoftBypass::process (const float* dryL, const float* dryR, float* left, float* right,
                          int numSamples, bool bypassed, float sampleRate) noexcept
{
    if (numSamples < 1)
        return;

    const float target = bypassed ? 1.0f : 0.0f;
    const float step = 1.0f / (sampleRate * 0.02f);

    // At rest the loop below only feeds the delay lines (fully processed)
    // or copies the delayed dry signal (fully dry): the same, block-wise.
    if (mix == target)
    {
        if (target == 0.0f)
        {
            feed (dry[0], dryL, numSamples);
            feed (dry[1], dryR, numSamples);
        }
        else
        {
            delayInto (dry[0], dryL, left, numSamples);
            delayInto (dry[1], dryR, right, numSamples);
        }
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        // The delay lines run on every sample so they always hold the recent
        // dry signal, whatever the mix.
        const float dL = dry[0].process (dryL[i]);
        const float dR = dry[1].process (dryR[i]);

        if (target > mix)
            mix = std::min (mix + step, target);
        else
            mix = std::max (mix - step, target);

        // At full mix the dry sample is taken as it is: (d - x) * 1 + x can
        // miss d by one rounding step, and a bypass must null exactly.
        if (mix >= 1.0f)
        {
            left[i] = dL;
            right[i] = dR;
        }
        else if (mix > 0.0f)
        {
            left[i] = (dL - left[i]) * mix + left[i];
            right[i] = (dR - right[i]) * mix + right[i];
        }
    }
}
