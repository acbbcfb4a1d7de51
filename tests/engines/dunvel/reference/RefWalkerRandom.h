#pragma once
#include <cstdint>

namespace dunvelref
{
/** xorshift32 (shifts 13, 17, 5) shared by the Walker's spasms, its stutter
    depth and the history jitter. Seeded once at construction; engine resets
    leave the sequence running. */
class WalkerRandom
{
public:
    static constexpr std::uint32_t kSeed = 0x9E3779B9u;

    /** Advances the state and returns u in [0, 1) from its low 24 bits. */
    float next() noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float> (state & 0xFFFFFFu) * (1.0f / 16777216.0f);
    }

    std::uint32_t state = kSeed;
};

/** 16-bit hash of a Walker step number (low 32 bits of the step), so a grid
    position always yields the same random accent part. */
constexpr std::uint32_t stepHash16 (std::int64_t step) noexcept
{
    std::uint32_t h = static_cast<std::uint32_t> (static_cast<std::uint64_t> (step) & 0xFFFFFFFFu);
    h *= 0x9E3779B1u;
    h ^= 0x5BD1E995u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h & 0xFFFFu;
}

/** The step hash as a value 0..1. */
inline float stepHashValue (std::int64_t step) noexcept
{
    return static_cast<float> (stepHash16 (step)) / 65535.0f;
}
} // namespace dunvelref
