#pragma once
#include <cstddef>
#include <vector>

namespace zdsp
{
/** A ring delay of whole samples for one channel.

    The fields are public on purpose: an owner that sizes the ring itself may
    set them directly (ring of delay + 2 zeros, position 0, delay within
    0..buf.size() - 1). Not thread-safe; used by one thread at a time. */
class DelayLine
{
public:
    /** Host thread, audio stopped (allocates). The ring becomes maxDelay + 1
        zeros, at least 2 (a maxDelay below 1 counts as 1); the write position
        goes back to 0 and the delay is kept. */
    void prepare (int maxDelay);

    /** Sets the delay in samples, clamped to 0..buf.size() - 1. */
    void setDelay (int samples) noexcept;

    /** Zeroes the ring; position and delay stay. */
    void clear() noexcept;

    /** Audio thread. Returns the input of exactly `delay` calls earlier (0
        while the ring still holds its initial zeros). A delay of 0 returns x
        and touches nothing. */
    float process (float x) noexcept
    {
        if (delay == 0)
            return x;

        const int size = (int) buf.size();
        buf[(std::size_t) pos] = x;
        int readPos = pos - delay;
        if (readPos < 0)
            readPos += size;
        const float y = buf[(std::size_t) readPos];
        if (++pos >= size)
            pos = 0;
        return y;
    }

    /** Audio thread. out[i] = process (in[i]) for i < n, the ring walked in
        pieces that need no wrap test per sample; out may be in. */
    void processRun (const float* in, float* out, int n) noexcept
    {
        if (delay == 0)
        {
            for (int i = 0; i < n; ++i)
                out[i] = in[i];
            return;
        }
        float* const ring = buf.data();
        const int size = (int) buf.size();
        int w = pos;
        int r = pos - delay < 0 ? pos - delay + size : pos - delay;
        for (int i = 0; i < n;)
        {
            int piece = n - i;
            piece = size - w < piece ? size - w : piece;
            piece = size - r < piece ? size - r : piece;
            for (int j = 0; j < piece; ++j)
            {
                ring[w + j] = in[i + j];
                out[i + j] = ring[r + j];
            }
            i += piece;
            w = w + piece == size ? 0 : w + piece;
            r = r + piece == size ? 0 : r + piece;
        }
        pos = w;
    }

    std::vector<float> buf;   // ring storage
    int pos = 0;              // index the next input is written to
    int delay = 0;            // samples, 0..buf.size() - 1; 0 passes through
};
} // namespace zdsp
