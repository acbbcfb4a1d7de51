#pragma once
#include "core/dsp/BiquadCoefs.h"
#include <cstdint>

namespace zbrask
{
/** The equaliser's cascade of up to 24 second-order sections (two per band)
    over left and right, in double, run over up to 16 chunks of 32 samples at
    a time with coefficients of their own per chunk.

    Each section computes exactly what a transposed-direct-form-II section
    run sample by sample does, states flushed to 0 below 1e-25 on every
    sample, its output rounded to float before the next section: the result
    is bit for bit that of running each section over a chunk in turn. The
    cascade is run as a wavefront (section k works on sample t - k while
    section k + 1 works on t - k - 1), so the sections' recursions overlap
    instead of waiting on each other, with both channels in one SSE2
    register, and two neighbouring sections in one AVX register where the
    processor has AVX (plain code on other processors); while every section
    is at work, the samples passed between sections and the states stay in
    registers. All paths give the same bits.

    No allocation, no lock; one thread at a time. */
class BandBank
{
public:
    static constexpr int kMaxBands = 12;
    static constexpr int kMaxSections = 2 * kMaxBands;
    static constexpr int kChunk = 32;
    static constexpr int kMaxChunks = 16;
    static constexpr int kMaxSamples = kChunk * kMaxChunks;

    /** Bit of stage (0, 1) of band (0..11) in a section layout. */
    static constexpr std::uint32_t sectionBit (int band, int stage) noexcept
    {
        return 1u << (2 * band + stage);
    }

    BandBank() noexcept;

    /** For tests: false keeps the two-lane path where AVX is available. */
    void allowWide (bool allow) noexcept { wide = allow && haveAvx; }

    /** Every state to 0. */
    void reset() noexcept;

    /** Both stages of one band, both channels, to 0. */
    void clearBand (int band) noexcept;

    /** Coefficients in record (0..15) of the section at `position` (0..23)
        in the next process() call's layout: 0 for the section of its lowest
        set bit, 1 for the next, and so on. */
    void setSection (int record, int position, const zdsp::BiquadCoefs& c) noexcept
    {
        auto& d = coefs[record];
        d.b0[position][0] = d.b0[position][1] = c.b0;
        d.b1[position][0] = d.b1[position][1] = c.b1;
        d.b2[position][0] = d.b2[position][1] = c.b2;
        d.a1[position][0] = d.a1[position][1] = c.a1;
        d.a2[position][0] = d.a2[position][1] = c.a2;
    }

    /** Chunk (0..15) of the next process() call takes its coefficients from
        record (0..15); chunks whose coefficients do not change share one. */
    void useRecord (int chunk, int record) noexcept { chunkRecord[chunk] = (std::uint8_t) record; }

    /** Runs the sections whose bits are set in layout, in band then stage
        order, over len samples (1..kMaxSamples) of l and r in place; sample i
        uses the record given for chunk i / 32. Sections not in the layout
        keep their states. */
    void process (std::uint32_t layout, float* l, float* r, int len) noexcept;

    /** One chunk's coefficients by section position, each twice (left,
        right), so that neighbouring sections lie side by side. */
    struct alignas (32) ChunkCoefs
    {
        double b0[kMaxSections][2], b1[kMaxSections][2], b2[kMaxSections][2];
        double a1[kMaxSections][2], a2[kMaxSections][2];
    };

    /** States by section, [left, right]. */
    struct alignas (32) States
    {
        double s1[kMaxSections][2], s2[kMaxSections][2];
    };

private:
    ChunkCoefs coefs[kMaxChunks] {};
    std::uint8_t chunkRecord[kMaxChunks] {};  // chunk i uses record i until told otherwise
    States states {};
    alignas (32) float buffer[2 * kMaxSamples + 4] {};  // left, right interleaved, latest sample first
    bool haveAvx = false;
    bool wide = false;
};
} // namespace zbrask
