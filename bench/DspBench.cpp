// Speed of the shared DSP blocks on 60 s of stereo white noise at 48 kHz in
// blocks of 512, and of the loudness meter with true-peak detection next to
// libebur128 (same audio, same run). Prints figures; checks nothing.
#include "core/dsp/BiquadCoefs.h"
#include "core/dsp/DelayLine.h"
#include "core/dsp/LookaheadLimiter.h"
#include "core/dsp/LoudnessMeter.h"
#include "core/dsp/Oversampler.h"
#include "core/dsp/SoftBypass.h"
#include "core/dsp/TPDetector.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#if Z_HAVE_EBUR128
 #include <ebur128.h>
#endif

namespace
{
// Every block in this program is prepared at this rate, and makeNoise() turns seconds into frames
// with it, so one constant keeps audio length, filter design and meter settings in step.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int repeats = 5;

// A volatile write has to be carried out, so whatever is summed in here must really be computed.
// The total is meaningless and is never printed.
volatile double sink = 0.0; // keeps results alive

// Planar stereo. Both channels must have the same length, because frames() looks at the left one
// only and the loops index both with it.
struct Audio
{
    std::vector<float> left, right;
    size_t frames() const { return left.size(); }
};

// The seed is fixed, so each start of the program measures the same samples. At 60 s and 48 kHz
// this gives 2,880,000 frames per channel, which is exactly 5625 blocks of 512.
Audio makeNoise (double seconds, float amplitude)
{
    Audio a;
    const auto n = (size_t) (seconds * sampleRate);
    a.left.resize (n);
    a.right.resize (n);
    // The state must not start at zero: xorshift would then return zero for ever.
    std::uint32_t s = 0x2545f491u;
    auto next = [&s, amplitude]
    {
        // Dividing by 2^31 and subtracting 1 maps the 32-bit state to about -1..1. A state of
        // 0x80000000 gives 0, and 0xC0000000 gives half the amplitude.
        s ^= s << 13; s ^= s >> 17; s ^= s << 5;
        return amplitude * (float) ((double) s / 2147483648.0 - 1.0);
    };
    for (size_t i = 0; i < n; ++i)
    {
        // One generator serves both channels in turn, so left and right get different samples and
        // a block cannot profit from identical channels.
        a.left[i] = next();
        a.right[i] = next();
    }
    return a;
}

/** Best of `repeats` runs of setup() then run(), in ns per stereo frame;
    only run() is timed. */
template <typename Setup, typename Run>
double bestNsPerFrame (size_t frames, Setup&& setup, Run&& run)
{
    // Starts above any real duration, so the first run replaces it. The minimum is kept because
    // interruptions by other work can only lengthen a run.
    double best = 1e300;
    for (int r = 0; r < repeats; ++r)
    {
        // Runs before the clock starts, and before every repeat, so each run begins from the same
        // state. What the last run leaves behind stays in the caller's objects and can be read
        // afterwards.
        setup();
        const auto t0 = std::chrono::steady_clock::now();
        run();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min (best, std::chrono::duration<double, std::nano> (t1 - t0).count());
    }
    // Total time over frames: 28.8 ms for 2,880,000 frames is 10 ns per frame.
    return best / (double) frames;
}

/** Feeds the audio in blocks of 512, copied into in-place work buffers. */
template <typename Block>
void blockwise (const Audio& a, Block&& block)
{
    // The callbacks overwrite these buffers, so the source audio stays unchanged for the next
    // repeat. Being static, they are shared by all calls of one instantiation, which therefore
    // must not be nested or run from two threads.
    static float l[blockSize], r[blockSize];
    for (size_t start = 0; start < a.frames(); start += blockSize)
    {
        // The last block may be shorter than 512, so callbacks must loop to n and not to
        // blockSize. The two copies below fall inside the timed part and are included in the
        // figures.
        const int n = (int) std::min<size_t> (blockSize, a.frames() - start);
        std::memcpy (l, a.left.data() + start, sizeof (float) * (size_t) n);
        std::memcpy (r, a.right.data() + start, sizeof (float) * (size_t) n);
        // Passes the start frame too, for callbacks that need the untouched source at the same
        // position.
        block (l, r, n, start);
    }
}

void report (const char* name, double nsPerFrame)
{
    // A stereo frame holds two samples, hence the half in the second column.
    std::printf ("  %-44s %8.2f ns/frame  %8.2f ns/sample\n", name, nsPerFrame, nsPerFrame / 2.0);
}

/** One TDF-II section with double states, as the engines run it. */
struct Tdf2
{
    double s1 = 0.0, s2 = 0.0;
    float process (const zdsp::BiquadCoefs& c, float x) noexcept
    {
        // The feedback below uses y in double; only the returned value is rounded to float, so
        // that rounding never enters the filter state.
        const double y = c.b0 * x + s1;
        // s1 takes the old s2, so it has to be updated before s2 is overwritten.
        s1 = c.b1 * x - c.a1 * y + s2;
        s2 = c.b2 * x - c.a2 * y;
        // Without input the states decay towards zero. Cutting them off at 1e-25 stops them long
        // before the subnormal range of a double, where arithmetic can become very slow.
        if (std::fabs (s1) < 1e-25) s1 = 0.0;
        if (std::fabs (s2) < 1e-25) s2 = 0.0;
        return (float) y;
    }
};

zdsp::BiquadCoefs peakingEq (double f0, double q, double gainDb)
{
    // The divisor is 40, not 20, because the gain is split between numerator and denominator: at
    // f0 the response is a squared. For 6 dB, a is about 1.413 and its square about 1.995, which
    // is 6 dB again.
    const double a = std::pow (10.0, gainDb / 40.0);
    const double w0 = 2.0 * M_PI * f0 / sampleRate;
    const double alpha = std::sin (w0) / (2.0 * q);
    // Everything is divided by a0, since Tdf2 assumes a leading denominator coefficient of 1. For
    // 1000 Hz, q 0.7 and 6 dB, alpha is about 0.0932, a0 about 1.066 and b0 about 1.062.
    const double a0 = 1.0 + alpha / a;
    zdsp::BiquadCoefs c;
    c.b0 = (1.0 + alpha * a) / a0;
    c.b1 = -2.0 * std::cos (w0) / a0;
    c.b2 = (1.0 - alpha * a) / a0;
    // In a peaking filter the middle coefficients of numerator and denominator are equal.
    c.a1 = c.b1;
    c.a2 = (1.0 - alpha / a) / a0;
    return c;
}

// Each scope below builds its objects once, resets them in the setup callback and times only the
// second callback. Every timed part ends in a write to sink.
void benchBlocks (const Audio& a)
{
    const size_t frames = a.frames();
    std::printf ("DSP blocks, stereo (each mono block runs twice):\n");

    {
        auto m = std::make_unique<zdsp::LoudnessMeter>();
        report ("LoudnessMeter::process", bestNsPerFrame (frames, [&] { m->prepare (sampleRate); }, [&]
        {
            for (size_t i = 0; i < frames; ++i)
                m->process (a.left[i], a.right[i]);
            sink = sink + m->integrated;
        }));
    }
    {
        zdsp::TPDetector tl, tr;
        report ("TPDetector::process x2", bestNsPerFrame (frames, [&] { tl.clear(); tr.clear(); }, [&]
        {
            float p = 0.0f;
            // The per-sample blocks read the source directly, without blockwise(), so these rows
            // contain no copying.
            for (size_t i = 0; i < frames; ++i)
                p = std::max ({ p, tl.process (a.left[i]), tr.process (a.right[i]) });
            sink = sink + p;
        }));
    }
    for (const int factor : { 2, 4 })
    {
        // Each channel needs its own instance, because filter history carries over from one sample
        // to the next.
        auto ol = std::make_unique<zdsp::Oversampler>();
        auto orr = std::make_unique<zdsp::Oversampler>();
        char name[64];
        std::snprintf (name, sizeof (name), "Oversampler round trip %dx, x2", factor);
        report (name, bestNsPerFrame (frames, [&] { ol->clear(); orr->clear(); }, [&]
        {
            blockwise (a, [&] (float* l, float* r, int n, size_t)
            {
                // Sized for the larger factor, 4. One input sample goes up into this array and
                // straight back down before the next one is handled.
                float hi[4];
                for (int i = 0; i < n; ++i)
                {
                    ol->upsample (l[i], factor, hi);
                    l[i] = ol->downsample (hi, factor);
                    orr->upsample (r[i], factor, hi);
                    r[i] = orr->downsample (hi, factor);
                }
                sink = sink + l[0] + r[0];
            });
        }));
    }
    {
        zdsp::DelayLine dl, dr;
        report ("DelayLine 116 samples, x2", bestNsPerFrame (frames, [&]
        {
            // The delay is set again after every prepare(), so each repeat starts with the same
            // length of 116 samples.
            dl.prepare (116); dl.setDelay (116);
            dr.prepare (116); dr.setDelay (116);
        }, [&]
        {
            blockwise (a, [&] (float* l, float* r, int n, size_t)
            {
                for (int i = 0; i < n; ++i)
                {
                    l[i] = dl.process (l[i]);
                    r[i] = dr.process (r[i]);
                }
                sink = sink + l[0] + r[0];
            });
        }));
    }
    // Measures both steady states. The flag passed to process() and the starting mix always agree.
    for (const bool bypassed : { false, true })
    {
        SoftBypass sb;
        std::vector<float> dryL (blockSize), dryR (blockSize);
        report (bypassed ? "SoftBypass, bypassed (dry mixed in)" : "SoftBypass, active (delay only)",
                bestNsPerFrame (frames, [&] { sb.prepare (116); sb.mix = bypassed ? 1.0f : 0.0f; }, [&]
        {
            blockwise (a, [&] (float* l, float* r, int n, size_t start)
            {
                // l and r are processed in place, so the dry signal is copied from the source at
                // the same offset. These two extra copies per block are timed as well.
                std::memcpy (dryL.data(), a.left.data() + start, sizeof (float) * (size_t) n);
                std::memcpy (dryR.data(), a.right.data() + start, sizeof (float) * (size_t) n);
                sb.process (dryL.data(), dryR.data(), l, r, n, bypassed, (float) sampleRate);
                sink = sink + l[0] + r[0];
            });
        }));
    }
    {
        zdsp::LookaheadLimiter lim;
        report ("LookaheadLimiter 1.5 ms, ceiling -10 dB", bestNsPerFrame (frames, [&] { lim.prepare ((float) sampleRate, 1.5f); }, [&]
        {
            // 0.316 is about -10 dB, while the noise peaks at 0.5, about -6 dB. Roughly 60 % of
            // the frames have a channel above the ceiling, so the limiter is kept busy.
            const float ceiling = 0.316f;
            blockwise (a, [&] (float* l, float* r, int n, size_t)
            {
                for (int i = 0; i < n; ++i)
                    lim.process (l[i], r[i], std::max (std::fabs (l[i]), std::fabs (r[i])), ceiling, 50.0f);
                sink = sink + l[0] + r[0];
            });
        }));
    }
    {
        const auto c = peakingEq (1000.0, 0.7, 6.0);
        // The coefficients are shared and read only; the states are separate per channel and
        // return to zero before each run.
        Tdf2 fl, fr;
        report ("Biquad (BiquadCoefs, TDF-II double), x2", bestNsPerFrame (frames, [&] { fl = {}; fr = {}; }, [&]
        {
            blockwise (a, [&] (float* l, float* r, int n, size_t)
            {
                for (int i = 0; i < n; ++i)
                {
                    l[i] = fl.process (c, l[i]);
                    r[i] = fr.process (c, r[i]);
                }
                sink = sink + l[0] + r[0];
            });
        }));

        // magnitude() is a per-call cost (response curves), not per sample.
        const int calls = 1 << 20;
        // Timed by its own loop, because the result is per call and bestNsPerFrame() divides by
        // frames.
        double best = 1e300;
        for (int rep = 0; rep < repeats; ++rep)
        {
            double acc = 0.0;
            const auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < calls; ++i)
                acc += c.magnitude (20.0 + (double) (i & 1023) * 19.5, sampleRate);
            const auto t1 = std::chrono::steady_clock::now();
            sink = sink + acc;
            best = std::min (best, std::chrono::duration<double, std::nano> (t1 - t0).count());
        }
        std::printf ("  %-44s %8.2f ns/call\n", "BiquadCoefs::magnitude", best / calls);
    }
}

/** Our meter with a true-peak detector per channel, reading all figures
    after every block as an engine publishing them would. */
double benchOurMeter (const Audio& a, float& integrated, float& range, float& truePeak)
{
    // Declared outside the callbacks, so the readings of the last run are still there once the
    // timing is over.
    auto m = std::make_unique<zdsp::LoudnessMeter>();
    zdsp::TPDetector tl, tr;
    float peak = 0.0f;
    const double ns = bestNsPerFrame (a.frames(), [&] { m->prepare (sampleRate); tl.clear(); tr.clear(); peak = 0.0f; }, [&]
    {
        for (size_t start = 0; start < a.frames(); start += blockSize)
        {
            const size_t end = std::min (a.frames(), start + blockSize);
            for (size_t i = start; i < end; ++i)
            {
                const float l = a.left[i], r = a.right[i];
                m->process (l, r);
                const float pl = tl.process (l);
                const float pr = tr.process (r);
                peak = std::max (peak, std::max (pl, pr));
            }
            // Reads the meter's fields once per block, inside the timed part.
            sink = sink + m->momentary + m->shortTerm + m->integrated + m->range + peak;
        }
    });
    // These come from the last run, not the fastest. Every run starts from a reset and gets the
    // same audio, so it makes no difference.
    integrated = m->integrated;
    range = m->range;
    // Still a linear amplitude; benchMeters() converts it to decibels.
    truePeak = peak;
    return ns;
}

#if Z_HAVE_EBUR128
/** libebur128 on the same audio (interleaved beforehand, outside the
    timing), asked for momentary, short-term, integrated and true peak every
    100 ms and for the range every second: the update rate of our meter. */
double benchLibebur128 (const Audio& a, int extraMode, double& integrated, double& range, double& truePeak)
{
    // The library takes frames as L R L R, so frame i sits at 2i and 2i + 1.
    std::vector<float> interleaved (a.frames() * 2);
    for (size_t i = 0; i < a.frames(); ++i)
    {
        interleaved[2 * i] = a.left[i];
        interleaved[2 * i + 1] = a.right[i];
    }

    const int mode = EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_LRA
                   | EBUR128_MODE_TRUE_PEAK | extraMode;
    // Owned here across all repeats: setup destroys the state of the previous run before creating
    // a new one, and the last state lives on for the final readings below.
    ebur128_state* st = nullptr;
    const double ns = bestNsPerFrame (a.frames(), [&]
    {
        if (st != nullptr)
            ebur128_destroy (&st);
        st = ebur128_init (2, (unsigned long) sampleRate, mode);
    }, [&]
    {
        const size_t tenth = (size_t) (sampleRate / 10.0);
        size_t nextReading = tenth;
        size_t readings = 0;
        for (size_t start = 0; start < a.frames(); start += blockSize)
        {
            const size_t n = std::min<size_t> (blockSize, a.frames() - start);
            ebur128_add_frames_float (st, interleaved.data() + 2 * start, n);
            // Blocks do not line up with 4800 frames, so a reading falls on the first block that
            // reaches the mark: after 5120 frames, then after 9728. The mark moves in fixed steps,
            // so the delay does not add up. One test per block is enough, since 512 is less than
            // 4800.
            if (start + n >= nextReading)
            {
                nextReading += tenth;
                double m = 0, s = 0, i = 0, p0 = 0, p1 = 0, lra = 0;
                ebur128_loudness_momentary (st, &m);
                ebur128_loudness_shortterm (st, &s);
                ebur128_loudness_global (st, &i);
                ebur128_true_peak (st, 0, &p0);
                ebur128_true_peak (st, 1, &p1);
                // Counts first, so the range is read at the 10th, 20th, 30th reading and so on;
                // otherwise lra stays 0. In 60 s that makes 600 readings and 60 ranges.
                if (++readings % 10 == 0)
                    ebur128_loudness_range (st, &lra);
                sink = sink + m + s + i + p0 + p1 + lra;
            }
        }
    });
    double p0 = 0, p1 = 0;
    ebur128_loudness_global (st, &integrated);
    ebur128_loudness_range (st, &range);
    ebur128_true_peak (st, 0, &p0);
    ebur128_true_peak (st, 1, &p1);
    // The library reports a linear peak per channel; the larger one matches the single peak kept
    // by benchOurMeter().
    truePeak = std::max (p0, p1);
    ebur128_destroy (&st);
    return ns;
}
#endif

// Prints the measured loudness figures beside the times, so a reader can see whether both meters
// agree on the audio before comparing their speed.
void benchMeters (const Audio& a)
{
    std::printf ("\nLoudness meter with true peak (stereo), against libebur128:\n");
    float oi = 0, orange = 0, otp = 0;
    const double ours = benchOurMeter (a, oi, orange, otp);
    report ("ours: LoudnessMeter + 2 TPDetector", ours);
    // A linear peak of 0.5 prints as -6.02 dBTP.
    std::printf ("    integrated %.2f LUFS, range %.2f LU, true peak %.2f dBTP\n", oi, orange, 20.0 * std::log10 (otp));

#if Z_HAVE_EBUR128
    // Runs the library twice, without and with its histogram mode, each against the same time of
    // our meter.
    for (const int histogram : { 0, 1 })
    {
        double li = 0, lr = 0, ltp = 0;
        const double lib = benchLibebur128 (a, histogram ? EBUR128_MODE_HISTOGRAM : 0, li, lr, ltp);
        report (histogram ? "libebur128 M|S|I|LRA|TRUE_PEAK|HISTOGRAM" : "libebur128 M|S|I|LRA|TRUE_PEAK", lib);
        std::printf ("    integrated %.2f LUFS, range %.2f LU, true peak %.2f dBTP\n", li, lr, 20.0 * std::log10 (ltp));
        std::printf ("    ratio libebur128 / ours: %.2f (above 1: ours is faster)\n", lib / ours);
    }
#else
    std::printf ("  libebur128 was not found when this program was built: no comparison\n");
#endif
}
} // namespace

int main()
{
    // Generated once and passed by const reference, so all rows of both tables measure identical
    // samples.
    const Audio noise = makeNoise (60.0, 0.5f);
    std::printf ("60 s of stereo white noise at %.0f Hz in blocks of %d, best of %d runs\n\n",
                 sampleRate, blockSize, repeats);
    benchBlocks (noise);
    benchMeters (noise);
    return 0;
}
