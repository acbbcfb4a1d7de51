// The band bank against the plain cascade it replaces: every section over a
// chunk in turn, sample by sample, states flushed below 1e-25. The bank must
// give the same bits on every path (two lanes, and four where the processor
// has AVX), for any layout, run length and chunk-to-chunk coefficient change,
// down to the floor at the end of a tail.
#include "engines/brask/BandBank.h"
#include "engines/brask/BandDesign.h"
#include "tests/support/common/TestSignals.h"
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
using zbrask::BandBank;

/** The cascade as the engine ran it before the bank: per chunk, each
    section in turn over the whole chunk. */
struct PlainCascade
{
    double st[BandBank::kMaxSections][2][2] {};  // [section][channel][s1, s2]

    static double flush (double s) { return std::fabs (s) < 1.0e-25 ? 0.0 : s; }

    void section (const zdsp::BiquadCoefs& c, int s, float* l, float* r, int n)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            float* x = ch == 0 ? l : r;
            double s1 = st[s][ch][0], s2 = st[s][ch][1];
            for (int i = 0; i < n; ++i)
            {
                const double in = x[i];
                const double y = c.b0 * in + s1;
                s1 = flush (c.b1 * in - c.a1 * y + s2);
                s2 = flush (c.b2 * in - c.a2 * y);
                x[i] = (float) y;
            }
            st[s][ch][0] = s1;
            st[s][ch][1] = s2;
        }
    }
};

/** Section coefficients that move from chunk to chunk: each section a band
    of its own type, its frequency and gain stepping with the chunk. */
zdsp::BiquadCoefs coefsFor (int section, int chunk, double fs)
{
    zbrask::Band b;
    b.type = section % 7;
    b.freq = (float) (30.0 * std::pow (1.6, section % 12) * (1.0 + 0.03 * (chunk % 5)));
    b.gain = (float) ((section % 3) * 4 - 4 + chunk % 3);
    b.q = 0.5f + 0.3f * (float) (section % 4);
    zdsp::BiquadCoefs c1, c2;
    zbrask::design (b, fs, c1, c2);
    return section % 2 == 0 ? c1 : c2;
}

struct Case
{
    std::uint32_t layout;
    int length;
};

const Case cases[] = {
    { 0x000001, 1 },   { 0x000001, 512 }, { 0x000003, 33 },  { 0x000007, 31 },
    { 0x000555, 32 },  { 0x003fff, 100 }, { 0x003fff, 512 }, { 0x00aaaa, 511 },
    { 0xffffff, 512 }, { 0xffffff, 7 },   { 0x800001, 257 }, { 0x5a5a5a, 64 },
    { 0x00001f, 96 },  { 0x001fff, 512 }, { 0x001fff, 12 },  { 0x7fffff, 45 },
    { 0x00003f, 5 },   { 0x00000f, 3 },
};

/** Runs `calls` calls of c.length samples (a burst, then silence) through
    the bank and the plain cascade, comparing every output bit. */
void expectSameBits (BandBank& bank, const Case& c, int calls)
{
    PlainCascade plain;
    const double fs = 48000.0;
    const int n = c.length;
    int sections[BandBank::kMaxSections];
    int count = 0;
    for (int s = 0; s < BandBank::kMaxSections; ++s)
        if ((c.layout >> s) & 1u)
            sections[count++] = s;

    bank.reset();
    for (int call = 0; call < calls; ++call)
    {
        std::vector<float> l ((size_t) n, 0.0f), r ((size_t) n, 0.0f);
        if (call < 2)
        {
            l = ztest::whiteNoise (n, 0.5f, (std::uint32_t) (11 + call));
            r = ztest::whiteNoise (n, 0.3f, (std::uint32_t) (21 + call));
        }
        auto pl = l, pr = r;

        const int chunks = (n + BandBank::kChunk - 1) / BandBank::kChunk;
        for (int ch = 0; ch < chunks; ++ch)
        {
            const int off = ch * BandBank::kChunk;
            const int len = std::min (BandBank::kChunk, n - off);
            for (int k = 0; k < count; ++k)
            {
                const auto coefs = coefsFor (sections[k], call * 16 + ch, fs);
                bank.setSection (ch, k, coefs);
                plain.section (coefs, sections[k], pl.data() + off, pr.data() + off, len);
            }
        }
        bank.process (c.layout, l.data(), r.data(), n);

        ASSERT_EQ (std::memcmp (l.data(), pl.data(), sizeof (float) * (size_t) n), 0) << "left, call " << call;
        ASSERT_EQ (std::memcmp (r.data(), pr.data(), sizeof (float) * (size_t) n), 0) << "right, call " << call;
    }
}
} // namespace

TEST (BandBank, EveryPathGivesThePlainCascadesBits)
{
    auto bank = std::make_unique<BandBank>();
    for (bool wide : { false, true })
    {
        bank->allowWide (wide);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (::testing::Message() << "layout " << std::hex << c.layout << std::dec
                                               << ", " << c.length << " samples" << (wide ? ", wide" : ""));
            expectSameBits (*bank, c, 6);
        }
    }
}

TEST (BandBank, TailsMatchThePlainCascadeDownToTheStateFloor)
{
    // Three resonant bells ring out over four seconds, down to where the
    // 1e-25 floor on the states acts (a low resonant section then hovers
    // near 1e-23 instead of falling silent: the floor zeroes one state while
    // the other survives). Every bit must match the plain cascade all along.
    auto bank = std::make_unique<BandBank>();
    for (bool wide : { false, true })
    {
        bank->allowWide (wide);
        bank->reset();
        PlainCascade plain;
        zbrask::Band b;
        b.type = zbrask::bell;
        b.freq = 200.0f;
        b.gain = 12.0f;
        b.q = 2.0f;
        zdsp::BiquadCoefs c1, c2;
        zbrask::design (b, 48000.0, c1, c2);

        float tailPeak = 0.0f;
        for (int call = 0; call < 400; ++call)
        {
            std::vector<float> l (BandBank::kMaxSamples, 0.0f);
            if (call == 0)
                l[0] = 1.0f;
            auto r = l, pl = l, pr = l;
            for (int ch = 0; ch < BandBank::kMaxChunks; ++ch)
            {
                for (int k = 0; k < 3; ++k)
                {
                    bank->setSection (ch, k, c1);
                    plain.section (c1, k, pl.data() + ch * BandBank::kChunk, pr.data() + ch * BandBank::kChunk,
                                   BandBank::kChunk);
                }
            }
            bank->process (0x7, l.data(), r.data(), BandBank::kMaxSamples);
            ASSERT_EQ (std::memcmp (l.data(), pl.data(), sizeof (float) * l.size()), 0) << "call " << call;
            ASSERT_EQ (std::memcmp (r.data(), pr.data(), sizeof (float) * r.size()), 0) << "call " << call;
            if (call >= 300)
                for (float v : l)
                    tailPeak = std::max (tailPeak, std::fabs (v));
        }
        EXPECT_LT (tailPeak, 1.0e-20f) << "the tail never came down to the floor";
    }
}

TEST (BandBank, SectionsOutsideTheLayoutKeepTheirStates)
{
    // Band 1 rings, is left out of one call (passing the signal untouched),
    // and on its return continues from where it was, as the plain cascade's
    // skipped band does.
    auto bank = std::make_unique<BandBank>();
    PlainCascade plain;
    const auto c = coefsFor (2, 0, 48000.0);
    for (int call = 0; call < 3; ++call)
    {
        const std::uint32_t layout = call == 1 ? 0x1u : 0x5u;
        auto l = ztest::whiteNoise (96, 0.5f, (std::uint32_t) (call + 3));
        auto r = l, pl = l, pr = l;
        for (int ch = 0; ch < 3; ++ch)
        {
            bank->setSection (ch, 0, c);
            plain.section (c, 0, pl.data() + 32 * ch, pr.data() + 32 * ch, 32);
            if (layout & 0x4u)
            {
                bank->setSection (ch, 1, c);
                plain.section (c, 2, pl.data() + 32 * ch, pr.data() + 32 * ch, 32);
            }
        }
        bank->process (layout, l.data(), r.data(), 96);
        EXPECT_EQ (std::memcmp (l.data(), pl.data(), sizeof (float) * 96), 0) << "call " << call;
    }
}
