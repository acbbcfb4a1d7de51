#pragma once
#include <array>
#include <atomic>
#include <cstdint>

/** Lock-free single-writer ring of the most recent N mono samples. The audio
    thread pushes; editors copy the latest samples on the message thread. All
    accesses are relaxed: a sample overwritten while it is copied only disturbs
    one display frame. */
template <int N>
class SampleTap
{
public:
    static constexpr int size = N;

    std::array<std::atomic<float>, N> data {};
    std::atomic<std::int32_t> writePos { 0 };

    SampleTap() noexcept
    {
        for (auto& d : data)
            d.store (0.0f, std::memory_order_relaxed);
    }

    /** Audio thread: append one sample. */
    void push (float x) noexcept
    {
        const auto pos = writePos.load (std::memory_order_relaxed);
        data[(size_t) pos].store (x, std::memory_order_relaxed);
        writePos.store (pos + 1 == N ? 0 : pos + 1, std::memory_order_relaxed);
    }

    /** Any thread: copy the latest m (<= N) samples into dest, oldest first. */
    void copyLatest (float* dest, int m) const noexcept
    {
        const int start = ((writePos.load (std::memory_order_relaxed) - m) % N + N) % N;
        for (int i = 0; i < m; ++i)
            dest[i] = data[(size_t) ((start + i) % N)].load (std::memory_order_relaxed);
    }
};
