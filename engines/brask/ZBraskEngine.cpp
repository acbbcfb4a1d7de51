#include "engines/brask/ZBraskEngine.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace
{
constexpr float kIdleAmount = 1.0e-4f;      // a shifter runs when its amount is above this
constexpr float kIdleDecay = 0.2f;          // an idle shifter's value loses this share per chunk
constexpr float kMoveThreshold = 1.0e-5f;   // a shifter moves bands while its value is above this
constexpr float kOctavesPerUnit = 3.0f;
constexpr float kDbPerUnit = 18.0f;
constexpr float kCurveSpanDb = 24.0f;
constexpr float kLowsBelowHz = 250.0f;
constexpr float kHighsFromHz = 4000.0f;
constexpr float kSmoothingSeconds = 0.006f;
constexpr double kStateFloor = 1.0e-25;
constexpr int kGroupChunks = zbrask::BandBank::kMaxChunks;

/** 0 for a value that is not finite, of magnitude 1e6 or more, or below 1e-20;
    everything else unchanged. */
inline float guard (float v) noexcept
{
    const float a = std::fabs (v);
    return (a >= 1.0e-20f && a < 1.0e6f) ? v : 0.0f;  // NaN fails both comparisons
}

#if defined(__SSE2__)
/** guard() on four values. */
inline __m128 guard4 (__m128 v) noexcept
{
    const __m128 a = _mm_and_ps (v, _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff)));
    const __m128 keep = _mm_and_ps (_mm_cmpge_ps (a, _mm_set1_ps (1.0e-20f)), _mm_cmplt_ps (a, _mm_set1_ps (1.0e6f)));
    return _mm_and_ps (v, keep);  // NaN fails both comparisons
}
#endif

/** guard() over x[0..n) in place. */
inline void guardAll (float* x, int n) noexcept
{
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps (x + i, guard4 (_mm_loadu_ps (x + i)));
#endif
    for (; i < n; ++i)
        x[i] = guard (x[i]);
}

/** Largest absolute sample of x[0..n), the value EngineBase::blockPeak
    gives (a NaN is passed over), four samples at a time. */
inline float peakOf (const float* x, int n) noexcept
{
    float p = 0.0f;
    int i = 0;
#if defined(__SSE2__)
    if (n >= 4)
    {
        const __m128 absMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
        __m128 p4 = _mm_setzero_ps();
        for (; i + 4 <= n; i += 4)
            p4 = _mm_max_ps (_mm_and_ps (_mm_loadu_ps (x + i), absMask), p4);  // a NaN yields p4
        p4 = _mm_max_ps (p4, _mm_movehl_ps (p4, p4));
        p4 = _mm_max_ps (p4, _mm_shuffle_ps (p4, p4, 1));
        p = _mm_cvtss_f32 (p4);
    }
#endif
    for (; i < n; ++i)
    {
        const float a = x[i] < 0.0f ? -x[i] : x[i];
        if (a > p)
            p = a;
    }
    return p;
}

/** EngineBase::pushMono in one run: the same values in the same slots and
    the same write position at the end, which is published once. */
void pushMonoRun (SampleTap<EngineBase::kTapSize>& tap, const float* l, const float* r, int n) noexcept
{
    constexpr int size = EngineBase::kTapSize;
    int pos = tap.writePos.load (std::memory_order_relaxed);
    for (int done = 0; done < n;)
    {
        const int run = std::min (n - done, size - pos);
        auto* to = tap.data.data() + pos;
        const float* a = l + done;
        const float* b = r + done;
        int i = 0;
#if defined(__SSE2__)
        // The sums four at a time, each stored on its own.
        for (; i + 4 <= run; i += 4)
        {
            const __m128 m = _mm_mul_ps (_mm_set1_ps (0.5f), _mm_add_ps (_mm_loadu_ps (a + i), _mm_loadu_ps (b + i)));
            to[i].store (_mm_cvtss_f32 (m), std::memory_order_relaxed);
            to[i + 1].store (_mm_cvtss_f32 (_mm_shuffle_ps (m, m, 1)), std::memory_order_relaxed);
            to[i + 2].store (_mm_cvtss_f32 (_mm_movehl_ps (m, m)), std::memory_order_relaxed);
            to[i + 3].store (_mm_cvtss_f32 (_mm_shuffle_ps (m, m, 3)), std::memory_order_relaxed);
        }
#endif
        for (; i < run; ++i)
            to[i].store (0.5f * (a[i] + b[i]), std::memory_order_relaxed);
        done += run;
        pos = pos + run == size ? 0 : pos + run;
    }
    tap.writePos.store (pos, std::memory_order_relaxed);
}

/** Bit for bit: a NaN equals itself, -0 differs from +0. */
inline bool sameBits (float a, float b) noexcept
{
    std::uint32_t x, y;
    std::memcpy (&x, &a, sizeof x);
    std::memcpy (&y, &b, sizeof y);
    return x == y;
}

/** std::lround for the finite, clamped values of parameter rows (|v| well
    below 2^31): halves away from zero. v - trunc (v) is exact in float. */
inline int roundToInt (float v) noexcept
{
    int t = (int) v;
    const float rest = v - (float) t;
    if (rest >= 0.5f)
        ++t;
    else if (rest <= -0.5f)
        --t;
    return t;
}

inline double flush (double s) noexcept
{
    return std::fabs (s) < kStateFloor ? 0.0 : s;
}

/** RBJ detector filters: LOW 150 Hz low-pass, MID 1 kHz band-pass (0 dB peak),
    HIGH 4 kHz high-pass; anything else is the identity. */
zdsp::BiquadCoefs detectorCoefs (int det, double sampleRate) noexcept
{
    zdsp::BiquadCoefs c {};
    c.b0 = 1.0;
    c.b1 = c.b2 = c.a1 = c.a2 = 0.0;
    if (det < 1 || det > 3)
        return c;

    const double f = std::min (0.49 * sampleRate, det == 1 ? 150.0 : (det == 2 ? 1000.0 : 4000.0));
    const double w = 2.0 * M_PI * f / sampleRate;
    const double cw = std::cos (w);
    const double alpha = std::sin (w) / (det == 2 ? 1.4 : 1.414);
    const double a0 = 1.0 + alpha;
    double b0, b1, b2;
    if (det == 1)
    {
        b0 = (1.0 - cw) / 2.0; b1 = 1.0 - cw; b2 = b0;
    }
    else if (det == 2)
    {
        b0 = alpha; b1 = 0.0; b2 = -alpha;
    }
    else
    {
        b0 = (1.0 + cw) / 2.0; b1 = -(1.0 + cw); b2 = b0;
    }
    c.b0 = b0 / a0;
    c.b1 = b1 / a0;
    c.b2 = b2 / a0;
    c.a1 = -2.0 * cw / a0;
    c.a2 = (1.0 - alpha) / a0;
    return c;
}

/** Antiderivative of tanh; its log branch would overflow beyond |u| = 18. */
inline double tanhIntegral (double u) noexcept
{
    const double a = std::fabs (u);
    return a > 18.0 ? a - M_LN2 : std::log (std::cosh (u));
}

inline bool shifterTakesBand (int tgt, int band, int bandClass) noexcept
{
    if (tgt <= 2)
        return tgt == bandClass;
    if (tgt == 3)
        return true;
    return band == tgt - 4;
}
} // namespace

ZBraskEngine::ZBraskEngine()
    : defs (&paramDefs())
{
    for (int i = 0; i < kNumParams; ++i)
    {
        const auto& d = (*defs)[(size_t) i];
        rowDefault[i] = d.def;
        rowLow[i] = d.min < d.max ? d.min : d.max;
        rowHigh[i] = d.min < d.max ? d.max : d.min;
    }
    // Identity coefficients until the first design.
    for (auto& s : shifters)
    {
        s.detCoefs.b0 = 1.0;
        s.detCoefs.b1 = s.detCoefs.b2 = s.detCoefs.a1 = s.detCoefs.a2 = 0.0;
    }
    for (auto& b : bandStates)
    {
        for (auto* c : { &b.c1, &b.c2 })
        {
            c->b0 = 1.0;
            c->b1 = c->b2 = c->a1 = c->a2 = 0.0;
        }
    }
}

void ZBraskEngine::prepare (double newSampleRate, int /*maxBlock*/)
{
    sampleRate = (float) newSampleRate;

    for (auto& s : satState)
        s = {};
    for (auto& d : dcBlock)
        d.coef = 1.0f - 43.9823f / sampleRate;  // one pole at 7 Hz

    // Every coefficient belongs to the previous rate: designing bands only when
    // their values move would leave a static setting at the old rate. Marking
    // the bands uninitialised and the detectors undesigned makes the first
    // chunk redesign all of them (and jump the bands straight to their targets).
    for (auto& b : bandStates)
        b.initialised = false;
    for (auto& s : shifters)
        s.det = -1;

    reset();
    smoothingPrimed = false;
    allSettled = false;
}

void ZBraskEngine::reset()
{
    for (auto& s : shifters)
    {
        s.value = 0.0f;
        s.detS1 = s.detS2 = 0.0;
        s.env = 0.0f;
    }
    bank.reset();
    for (auto& s : satState)
        s = {};
    for (auto& d : dcBlock)
        d.prevIn = d.prevOut = 0.0f;
    historyCounter = 0;
}

//==============================================================================
void ZBraskEngine::process (float* left, float* right,
                            const float* scL, const float* scR, int n)
{
    // readParam over every row, with the rows' limits and defaults gathered
    // once: the raw values first, then the checks four rows at a time (the
    // same choices as its comparisons).
    alignas (16) float p[kNumParams];
    const auto* const* bound = cache.data();
    const int numBound = (int) std::min (cache.size(), (size_t) kNumParams);
    for (int i = 0; i < kNumParams; ++i)
        p[i] = i < numBound && bound[i] != nullptr ? bound[i]->load (std::memory_order_relaxed) : rowDefault[i];
    int row = 0;
#if defined(__SSE2__)
    static_assert (kNumParams % 4 == 0);
    const __m128 absMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    const __m128 infinity = _mm_set1_ps (std::numeric_limits<float>::infinity());
    for (; row < kNumParams; row += 4)
    {
        __m128 v = _mm_load_ps (p + row);
        const __m128 finite = _mm_cmplt_ps (_mm_and_ps (v, absMask), infinity);  // false for NaN and infinities
        v = _mm_or_ps (_mm_and_ps (finite, v), _mm_andnot_ps (finite, _mm_load_ps (rowDefault + row)));
        const __m128 lo = _mm_load_ps (rowLow + row), hi = _mm_load_ps (rowHigh + row);
        const __m128 below = _mm_cmplt_ps (v, lo), above = _mm_cmpgt_ps (v, hi);
        v = _mm_or_ps (_mm_and_ps (above, hi), _mm_andnot_ps (above, v));
        v = _mm_or_ps (_mm_and_ps (below, lo), _mm_andnot_ps (below, v));
        _mm_store_ps (p + row, v);
    }
#endif
    for (; row < kNumParams; ++row)
    {
        float v = p[row];
        if (! std::isfinite (v))
            v = rowDefault[row];
        p[row] = v < rowLow[row] ? rowLow[row] : (v > rowHigh[row] ? rowHigh[row] : v);
    }

    updateShifterRecords (p);

    BlockConstants k;
    k.numBands = std::clamp (roundToInt (p[kRowBands]), kMinBands, kMaxBands);
    const float masterDb = p[kRowMaster];
    k.master = masterDb <= -120.0f ? 0.0f : std::pow (10.0f, masterDb / 20.0f);
    const float S = p[kRowBrask];
    k.satOn = S > 0.0005f;
    k.drive = 1.0f + 9.0f * S * S;
    k.comp = 1.0f / std::pow (k.drive, 0.72f);
    k.bias = 0.12f * S;
    k.satMix = std::min (3.0f * S, 1.0f);
    k.width = p[kRowStereo];
    k.widthOn = std::fabs (k.width - 1.0f) > 0.001f;
    k.dryWet = p[kRowDryWet];
    k.fullyWet = k.dryWet >= 1.0f;

    const bool sidechainUsable = scL != nullptr && scR != nullptr;
    if (k.numBands != settledBands)
        allSettled = false;
    for (int i = 0; i < k.numBands; ++i)
    {
        auto& bp = blockBands[(size_t) i];
        const BandParams before = bp;
        bp.f = p[bandRow (i, bandFreq)];
        bp.g = p[bandRow (i, bandGain)];
        bp.q = p[bandRow (i, bandQ)];
        bp.on = p[bandRow (i, bandOn)] > 0.5f;
        bp.type = roundToInt (p[bandRow (i, bandType)]);
        // The class follows the parameter, never the shifted frequency.
        bp.bandClass = bp.f < kLowsBelowHz ? 0 : (bp.f < kHighsFromHz ? 1 : 2);
        bp.fHeld = std::clamp (bp.f, 15.0f, 21000.0f);
        bp.gHeld = std::clamp (bp.g, -30.0f, 30.0f);
        if (! sameBits (before.f, bp.f) || ! sameBits (before.g, bp.g) || ! sameBits (before.q, bp.q)
            || before.on != bp.on || before.type != bp.type)
            allSettled = false;
    }

    if (n >= 1)
    {
        // One bad sample must reach neither the detectors nor the filter
        // states; the dry part of the mix uses the cleaned input as well.
        guardAll (left, n);
        guardAll (right, n);

        const float inL = peakOf (left, n);
        const float inR = peakOf (right, n);
        pushMonoRun (inputTap, left, right, n);

        // The control work of each chunk reads only the input, the sidechain
        // and the control state, so it may run ahead of the audio path: a
        // group of chunks shares one pass of the band bank. A group ends
        // early where the sections change (a band switched, a cut becoming
        // a bell, the states of a band cleared), as the bank keeps one
        // layout per pass.
        int groupStart = 0;
        int chunks = 0;
        int records = 0;  // coefficient records in the group; unchanged chunks share the last
        std::uint32_t layout = 0;
        for (int off = 0; off < n; off += kChunk)
        {
            const int len = std::min (kChunk, n - off);
            runShifters (left + off, right + off,
                         sidechainUsable ? scL + off : nullptr,
                         sidechainUsable ? scR + off : nullptr, len);
            const ChunkPlan plan = updateBands (p, k.numBands, len);
            advanceHistory (len);

            if (chunks > 0 && (chunks == kGroupChunks || plan.layout != layout || plan.clears != 0))
            {
                renderGroup (left + groupStart, right + groupStart, off - groupStart, layout, k);
                groupStart = off;
                chunks = 0;
                records = 0;
            }
            if (chunks == 0)
            {
                layout = plan.layout;
                for (int b = 0; b < kMaxBands; ++b)
                    if ((plan.clears >> b) & 1u)
                        bank.clearBand (b);
            }
            if (plan.redesigned || layout != recordLayout)
                currentRecord = -1;
            if (records == 0 && currentRecord == 0)
            {
                // Record 0 still holds every band's coefficients as they are.
                ++records;
            }
            else if (records == 0 || plan.redesigned)
            {
                currentRecord = records;
                recordLayout = layout;
                int position = 0;
                for (int b = 0; b < k.numBands; ++b)
                {
                    const auto& st = bandStates[(size_t) b];
                    if (st.stages >= 1)
                        bank.setSection (records, position++, st.c1);
                    if (st.stages == 2)
                        bank.setSection (records, position++, st.c2);
                }
                ++records;
            }
            bank.useRecord (chunks, records - 1);
            ++chunks;
        }
        renderGroup (left + groupStart, right + groupStart, n - groupStart, layout, k);

        pushMonoRun (outputTap, left, right, n);
        raisePeak (inPeakL, inL);
        raisePeak (inPeakR, inR);
        raisePeak (outPeakL, peakOf (left, n));
        raisePeak (outPeakR, peakOf (right, n));
    }

    for (int s = 0; s < kNumShifters; ++s)
        shifterValue[(size_t) s].store (shifters[(size_t) s].on ? shifters[(size_t) s].value : 0.0f,
                                        std::memory_order_relaxed);
}

//==============================================================================
void ZBraskEngine::updateShifterRecords (const float* p) noexcept
{
    for (int i = 0; i < kNumShifters; ++i)
    {
        auto& s = shifters[(size_t) i];
        s.on = p[shifterRow (i, scOn)] > 0.5f;
        s.src = roundToInt (p[shifterRow (i, scSrc)]);
        s.tgt = roundToInt (p[shifterRow (i, scTgt)]);
        s.amt = p[shifterRow (i, scAmt)];
        s.shift = p[shifterRow (i, scShift)];
        s.depth = p[shifterRow (i, scDepth)];
        s.thr = p[shifterRow (i, scThr)];
        // The envelope coefficients change only with their times and the rate.
        const float atk = p[shifterRow (i, scAtk)], rel = p[shifterRow (i, scRel)];
        if (! sameBits (atk, s.atkFor) || ! sameBits (rel, s.relFor) || sampleRate != s.coefRate)
        {
            s.atkFor = atk;
            s.relFor = rel;
            s.coefRate = sampleRate;
            s.atkCoef = 1.0f - std::exp (-1.0f / (std::max (atk, 0.01f) * 0.001f * sampleRate));
            s.relCoef = 1.0f - std::exp (-1.0f / (std::max (rel, 0.01f) * 0.001f * sampleRate));
        }

        const int d = roundToInt (p[shifterRow (i, scDet)]);
        if (d != s.det)
        {
            s.det = d;
            s.detS1 = s.detS2 = 0.0;
            s.detCoefs = detectorCoefs (d, (double) sampleRate);
        }
    }
}

void ZBraskEngine::runShifters (const float* l, const float* r,
                                const float* scL, const float* scR, int len) noexcept
{
    for (auto& s : shifters)
    {
        if (! s.on || s.amt <= kIdleAmount)
        {
            s.value = s.value - kIdleDecay * s.value;
            continue;
        }

        const auto& c = s.detCoefs;
        const bool filtered = s.det != 0;
        double s1 = s.detS1, s2 = s.detS2;
        float env = s.env;

        for (int i = 0; i < len; ++i)
        {
            float x;
            switch (s.src)
            {
                case 1:  x = scL != nullptr ? 0.5f * (guard (scL[i]) + guard (scR[i])) : 0.0f; break;
                case 2:  x = 0.5f * (l[i] + r[i]); break;
                case 3:  x = l[i] - r[i]; break;
                default: x = std::fabs (r[i]) < std::fabs (l[i]) ? l[i] : r[i]; break;
            }

            float level;
            if (filtered)
            {
                const double xd = x;
                const double y = c.b0 * xd + s1;
                s1 = flush (c.b1 * xd - c.a1 * y + s2);
                s2 = flush (c.b2 * xd - c.a2 * y);
                level = (float) std::fabs (y);
            }
            else
            {
                level = std::fabs (x);
            }

            env += (env < level ? s.atkCoef : s.relCoef) * (level - env);
        }

        s.detS1 = s1;
        s.detS2 = s2;
        s.env = env;

        const float levelDb = env <= 1.0e-9f ? -120.0f : std::max (20.0f * std::log10 (env), -120.0f);
        const float v = std::clamp ((levelDb - s.thr) / kCurveSpanDb, 0.0f, 1.0f);
        s.value = s.amt * v * (2.0f - v);
    }
}

ZBraskEngine::ChunkPlan ZBraskEngine::updateBands (const float* p, int numBands, int len) noexcept
{
    // The smoothing step depends only on the chunk length and the rate.
    if ((float) len != smoothingLen || sampleRate != smoothingRate)
    {
        smoothingLen = (float) len;
        smoothingRate = sampleRate;
        smoothingCoef = 1.0f - std::exp (-(float) len / (kSmoothingSeconds * sampleRate));
    }
    const float a = smoothingPrimed ? smoothingCoef : 1.0f;
    ChunkPlan plan;
    bool anyMoving = false;
    for (const auto& s : shifters)
        anyMoving = anyMoving || s.value > kMoveThreshold;

    // Nothing moves and nothing has changed since every band arrived: this
    // update would change nothing either.
    if (allSettled && ! anyMoving && a == settledStep && numBands == settledBands)
    {
        plan.layout = settledLayout;
        return plan;
    }
    bool everySettled = ! anyMoving;

    for (int i = 0; i < numBands; ++i)
    {
        auto& b = bandStates[(size_t) i];
        const auto& bp = blockBands[(size_t) i];
        const float f = bp.f;
        const float q = bp.q;
        const bool on = bp.on;
        const int type = bp.type;

        float oct = 0.0f;
        float gT = bp.g;
        if (anyMoving)
        {
            for (const auto& s : shifters)
            {
                // A switched-off shifter keeps moving its bands while its value decays.
                if (s.value > kMoveThreshold && shifterTakesBand (s.tgt, i, bp.bandClass))
                {
                    oct += s.value * kOctavesPerUnit * s.shift;
                    gT += s.value * kDbPerUnit * s.depth;
                }
            }
        }

        // exp2 (0) is exactly 1, and an unchanged target keeps its logarithm.
        const float fT = oct == 0.0f ? bp.fHeld : std::clamp (f * std::exp2 (oct), 15.0f, 21000.0f);
        if (fT != b.freqParam)
        {
            b.freqParam = fT;
            b.logFreqParam = std::log2 (fT);
        }
        const float logT = b.logFreqParam;
        gT = anyMoving ? std::clamp (gT, -30.0f, 30.0f) : bp.gHeld;

        // A band whose last update changed nothing, given the same targets
        // and step again, changes nothing again: its glide has arrived.
        const bool sameInputs = fT == b.lastTarget.freq && gT == b.lastTarget.gain && q == b.lastTarget.q
                             && a == b.lastTarget.step && on == b.lastTarget.on && type == b.lastTarget.type;
        if (! (b.initialised && b.settled && sameInputs))
        {
            const bool wasInitialised = b.initialised;
            const float oldLogFreq = b.logFreq, oldGain = b.gain, oldQ = b.q;
            bool redesign = false;
            if (b.initialised)
            {
                b.logFreq += a * (logT - b.logFreq);
                b.gain += a * (gT - b.gain);
                b.q += a * (q - b.q);

                if (type != b.type)
                {
                    plan.clears |= 1u << i;
                    redesign = true;
                }
                redesign = redesign || on != b.on
                        || std::fabs (b.logFreq - b.lastLogFreq) > 1.0e-4f
                        || std::fabs (b.gain - b.lastGain) > 0.001f
                        || std::fabs (b.q - b.lastQ) > 1.0e-4f;
            }
            else
            {
                // A band that (re)enters starts at its target with fresh
                // coefficients and continues from the states it had.
                b.logFreq = logT;
                b.gain = gT;
                b.q = q;
                redesign = true;
            }

            plan.redesigned = plan.redesigned || redesign;
            if (redesign)
            {
                b.type = type;
                b.on = on;
                b.lastLogFreq = b.logFreq;
                b.lastGain = b.gain;
                b.lastQ = b.q;
                if (on)
                {
                    zbrask::Band band;
                    band.on = true;
                    band.type = type;
                    band.freq = b.logFreq == b.freqNowLog ? b.freqNow : std::exp2 (b.logFreq);
                    band.gain = b.gain;
                    band.q = b.q;
                    b.stages = zbrask::design (band, (double) sampleRate, b.c1, b.c2);
                }
                else
                {
                    b.stages = 0;
                }
            }

            b.settled = wasInitialised && ! redesign && b.logFreq == oldLogFreq && b.gain == oldGain && b.q == oldQ;
            b.lastTarget = { fT, gT, q, a, on, type };
        }

        b.initialised = true;
        if (b.stages >= 1)
            plan.layout |= zbrask::BandBank::sectionBit (i, 0);
        if (b.stages == 2)
            plan.layout |= zbrask::BandBank::sectionBit (i, 1);
        if (b.logFreq != b.freqNowLog)
        {
            b.freqNowLog = b.logFreq;
            b.freqNow = std::exp2 (b.logFreq);
        }
        everySettled = everySettled && b.settled;
        bandFreqNow[(size_t) i].store (b.freqNow, std::memory_order_relaxed);
        bandGainNow[(size_t) i].store (b.gain, std::memory_order_relaxed);
    }

    for (int i = numBands; i < kMaxBands; ++i)
        bandStates[(size_t) i].initialised = false;

    smoothingPrimed = true;
    allSettled = everySettled;
    settledStep = a;
    settledLayout = plan.layout;
    settledBands = numBands;
    return plan;
}

float ZBraskEngine::saturate (float x, int ch, const BlockConstants& k) noexcept
{
    auto& st = satState[ch];
    const double u = (double) (x * k.drive + k.bias);
    const double F = tanhIntegral (u);
    const double y = std::fabs (u - st.prevIn) < 1.0e-5
                         ? std::tanh ((u + st.prevIn) / 2.0)
                         : (F - st.prevF) / (u - st.prevIn);
    st.prevIn = u;
    st.prevF = F;

    float s = (float) y * k.comp;
    s = x + (s - x) * k.satMix;

    auto& dc = dcBlock[ch];
    float o = s - dc.prevIn + dc.coef * dc.prevOut;
    dc.prevIn = s;
    o = guard (o);
    dc.prevOut = o;
    return o;
}

void ZBraskEngine::renderGroup (float* l, float* r, int len, std::uint32_t layout, const BlockConstants& k) noexcept
{
    float dryL[zbrask::BandBank::kMaxSamples], dryR[zbrask::BandBank::kMaxSamples];
    if (! k.fullyWet)
    {
        std::copy (l, l + len, dryL);
        std::copy (r, r + len, dryR);
    }

    bank.process (layout, l, r, len);

    if (k.satOn)
    {
        for (int j = 0; j < len; ++j)
        {
            l[j] = saturate (l[j], 0, k);
            r[j] = saturate (r[j], 1, k);
        }
    }

    // Width, master, guard and mix work sample by sample, four at a time.
    int j = 0;
#if defined(__SSE2__)
    const __m128 half = _mm_set1_ps (0.5f);
    const __m128 width = _mm_set1_ps (k.width);
    const __m128 master = _mm_set1_ps (k.master);
    const __m128 dryWet = _mm_set1_ps (k.dryWet);
    for (; j + 4 <= len; j += 4)
    {
        __m128 L = _mm_loadu_ps (l + j), R = _mm_loadu_ps (r + j);
        if (k.widthOn)
        {
            const __m128 m = _mm_mul_ps (half, _mm_add_ps (L, R));
            const __m128 d = _mm_mul_ps (_mm_mul_ps (half, _mm_sub_ps (L, R)), width);
            L = _mm_add_ps (m, d);
            R = _mm_sub_ps (m, d);
        }
        L = guard4 (_mm_mul_ps (L, master));
        R = guard4 (_mm_mul_ps (R, master));
        if (! k.fullyWet)
        {
            const __m128 dl = _mm_loadu_ps (dryL + j), dr = _mm_loadu_ps (dryR + j);
            L = _mm_add_ps (dl, _mm_mul_ps (_mm_sub_ps (L, dl), dryWet));
            R = _mm_add_ps (dr, _mm_mul_ps (_mm_sub_ps (R, dr), dryWet));
        }
        _mm_storeu_ps (l + j, L);
        _mm_storeu_ps (r + j, R);
    }
#endif
    for (; j < len; ++j)
    {
        float L = l[j], R = r[j];
        if (k.widthOn)
        {
            const float m = 0.5f * (L + R);
            const float d = 0.5f * (L - R) * k.width;
            L = m + d;
            R = m - d;
        }
        L = guard (L * k.master);
        R = guard (R * k.master);
        if (k.fullyWet)
        {
            // dry + (wet - dry) rounds away from wet by an ulp or so, which
            // would, for one, leave a residue between the channels at width 0.
            l[j] = L;
            r[j] = R;
        }
        else
        {
            l[j] = dryL[j] + (L - dryL[j]) * k.dryWet;
            r[j] = dryR[j] + (R - dryR[j]) * k.dryWet;
        }
    }
}

void ZBraskEngine::advanceHistory (int len) noexcept
{
    historyCounter += len;
    const std::int32_t step = std::max ((std::int32_t) (sampleRate / 128.0f), (std::int32_t) 1);
    if (historyCounter < step)
        return;

    historyCounter -= step;
    for (int s = 0; s < kNumShifters; ++s)
    {
        auto& ring = shifterHistory[(size_t) s];
        const auto pos = ring.writePos.load (std::memory_order_relaxed);
        ring.data[(size_t) pos].store (shifters[(size_t) s].on ? shifters[(size_t) s].value : 0.0f,
                                       std::memory_order_relaxed);
        ring.writePos.store ((pos + 1) % kHistorySize, std::memory_order_relaxed);
    }
}
