#include "engines/orbel/HarmonicGloss.h"
#include "core/dsp/CpuFeatures.h"
#include "engines/orbel/GlossSine.h"
#include "engines/orbel/OrbelMath.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
 #include <immintrin.h>
 #include "engines/orbel/WideBiquadStep.h"
#endif

namespace zorbel
{
namespace
{
/** sanitize's rule (finite, at least 1e-20 and below 1e6 in magnitude)
    as one unsigned range test on the magnitude's bits, which order like
    their values (NaN above infinity). */
inline bool isSane (float x) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    constexpr std::uint32_t low = 0x1e3ce508u;   // 1e-20f
    constexpr std::uint32_t high = 0x49742400u;  // 1e6f
    return (bits & 0x7fffffffu) - low < high - low;
}

/** Oversampler round trip in base-rate samples. */
int roundTrip (int factor) noexcept
{
    return factor == 4 ? 39 : (factor == 2 ? 31 : 0);
}

/** P: the rational tanh approximation v (27 + v^2) / (27 + 9 v^2), exact at
    0 and reaching 1 at 3, of v clamped to -4.5..4.5 (as std::clamp, NaN
    stays NaN) by two unconditional selections; for one value or any lanes.
    A macro so that wider lanes can be compiled whole inside an AVX
    function. */
#define Z_ORBEL_GLOSS_P(T, v, result)                                                                   \
    {                                                                                                   \
        const T lowest = T {} - 4.5f, highest = T {} + 4.5f;                                            \
        const T low = (v) < lowest ? lowest : (v);                                                      \
        const T c = highest < low ? highest : low;                                                      \
        result = c * (27.0f + c * c) / (27.0f + 9.0f * c * c);                                          \
    }

template <typename T>
T P (T v) noexcept
{
    T result;
    Z_ORBEL_GLOSS_P (T, v, result)
    return result;
}

/** One memoryless step of the shaper on `lanes` samples of both channels
    (x the shaper's input, z its work in place), V wide at a time. */
#define Z_ORBEL_GLOSS_SHAPE_STEP(V, step, constants, xl, xr, zl, zr, lanes)                             \
    {                                                                                                   \
        constexpr int width = (int) (sizeof (V) / sizeof (float));                                      \
        /* A copy in locals: the stores below cannot alias it, so it stays in registers. */             \
        const ShapeConstants shape = (constants);                                                       \
        for (int i = 0; i < (lanes); i += width)                                                        \
            for (int ch = 0; ch < 2; ++ch)                                                              \
            {                                                                                           \
                const float* in = (ch == 0 ? (xl) : (xr)) + i;                                          \
                float* out = (ch == 0 ? (zl) : (zr)) + i;                                               \
                V x, z;                                                                                 \
                std::memcpy (&x, in, sizeof x);                                                         \
                std::memcpy (&z, out, sizeof z);                                                        \
                switch (step)                                                                           \
                {                                                                                       \
                    case ShapeStep::tape:                                                               \
                        Z_ORBEL_GLOSS_P (V, shape.drive * x * shape.tapeGain, z)                        \
                        z = z / shape.tapeGain;                                                         \
                        break;                                                                          \
                    case ShapeStep::transformer:                                                        \
                    {                                                                                   \
                        const V lowBand = z;                                                            \
                        V q;                                                                            \
                        Z_ORBEL_GLOSS_P (V, shape.drive * lowBand * shape.lowDrive, q)                  \
                        q = q / shape.lowDrive;                                                         \
                        Z_ORBEL_GLOSS_P (V, ((x - lowBand) * shape.highGain + q) * shape.postDrive, z)  \
                        break;                                                                          \
                    }                                                                                   \
                    case ShapeStep::quantum:                                                            \
                    {                                                                                   \
                        const V ds = shape.drive * x;                                                   \
                        const V lowest = V {} - 3.0f, highest = V {} + 3.0f;                            \
                        const V low = ds < lowest ? lowest : ds;                                        \
                        const V limited = highest < low ? highest : low;                                \
                        V tanhPart, sinePart;                                                           \
                        Z_ORBEL_GLOSS_P (V, ds, tanhPart)                                               \
                        Z_ORBEL_GLOSS_SINE (V, shape.sineScale * limited, sinePart)                     \
                        z = tanhPart * (1.0f - 0.6f * shape.texture) + 0.6f * shape.texture * sinePart; \
                        break;                                                                          \
                    }                                                                                   \
                    case ShapeStep::tube:                                                               \
                        Z_ORBEL_GLOSS_P (V, shape.drive * x + shape.bias, z)                            \
                        z = z - shape.atRest;                                                           \
                        break;                                                                          \
                    case ShapeStep::wetMix:                                                             \
                        z = x + (z * shape.makeup - x) * shape.wet;                                     \
                        break;                                                                          \
                }                                                                                       \
                std::memcpy (out, &z, sizeof z);                                                        \
            }                                                                                           \
    }

/** The memoryless steps of the characters, and the dry/wet mix. */
enum class ShapeStep
{
    tape,
    transformer,
    quantum,
    tube,
    wetMix
};

/** The shaper's constants of a block. */
struct ShapeConstants
{
    float drive, tapeGain, lowDrive, highGain, postDrive, sineScale, texture, bias, atRest, makeup, wet;
};

void shapeStepNarrow (ShapeStep step, const ShapeConstants& constants, const float* xl, const float* xr, float* zl,
                      float* zr, int lanes) noexcept
Z_ORBEL_GLOSS_SHAPE_STEP (GlossLanes, step, constants, xl, xr, zl, zr, lanes)

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
 #define Z_ORBEL_WIDE_SHAPER 1
typedef float GlossWideLanes __attribute__ ((vector_size (8 * sizeof (float))));

__attribute__ ((target ("avx"))) void shapeStepWide (ShapeStep step, const ShapeConstants& constants, const float* xl,
                                                     const float* xr, float* zl, float* zr, int lanes) noexcept
Z_ORBEL_GLOSS_SHAPE_STEP (GlossWideLanes, step, constants, xl, xr, zl, zr, lanes)

#endif

/** The colour tilt: a high shelf of Q 0.5 around 900 Hz whose feed-forward
    part is scaled by 1/A, so it lowers the lows by half the gain and raises the
    highs by the other half. */
zdsp::BiquadCoefs tilt (double gainDb, double sampleRate) noexcept
{
    const double f = std::min (0.49 * sampleRate, 900.0);
    const double w = 2.0 * M_PI * f / sampleRate;
    const double c = std::cos (w), alpha = std::sin (w);
    const double A = std::pow (10.0, gainDb / 40.0);
    const double k = 2.0 * std::sqrt (A) * alpha;
    const double a0 = (A + 1.0) - (A - 1.0) * c + k;
    zdsp::BiquadCoefs r;
    r.b0 = A * ((A + 1.0) + (A - 1.0) * c + k) / a0 / A;
    r.b1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * c) / a0 / A;
    r.b2 = A * ((A + 1.0) + (A - 1.0) * c - k) / a0 / A;
    r.a1 = 2.0 * ((A - 1.0) - (A + 1.0) * c) / a0;
    r.a2 = ((A + 1.0) - (A - 1.0) * c - k) / a0;
    return r;
}
} // namespace

#if Z_ORBEL_WIDE_SHAPER
namespace
{
/** Two paired biquads on the same input pair over a run, both in one AVX
    register: each lane the same operations as its pair's tick (the flush of
    decayed states a branch on the rare event), outputs rounded to single
    precision as the float tick rounds them. */
__attribute__ ((target ("avx"))) void twoPairsWide (const PairCoefs& a, PairState& sa, const PairCoefs& b,
                                                    PairState& sb, const float* l, const float* r, float* aL,
                                                    float* aR, float* bL, float* bR, int n) noexcept
{
    const __m256d b0 = _mm256_setr_pd (a.b0[0], a.b0[1], b.b0[0], b.b0[1]);
    const __m256d b1 = _mm256_setr_pd (a.b1[0], a.b1[1], b.b1[0], b.b1[1]);
    const __m256d b2 = _mm256_setr_pd (a.b2[0], a.b2[1], b.b2[0], b.b2[1]);
    const __m256d a1 = _mm256_setr_pd (a.a1[0], a.a1[1], b.a1[0], b.a1[1]);
    const __m256d a2 = _mm256_setr_pd (a.a2[0], a.a2[1], b.a2[0], b.a2[1]);
    __m256d s1 = _mm256_setr_pd (sa.s1[0], sa.s1[1], sb.s1[0], sb.s1[1]);
    __m256d s2 = _mm256_setr_pd (sa.s2[0], sa.s2[1], sb.s2[0], sb.s2[1]);
    for (int i = 0; i < n; ++i)
    {
        const __m256d x = _mm256_cvtps_pd (_mm_setr_ps (l[i], r[i], l[i], r[i]));
        const WideBiquadStep step = wideBiquadStep (b0, b1, b2, a1, a2, x, s1, s2);
        const __m256d y = step.y;
        s1 = step.s1;
        s2 = step.s2;
        alignas (16) float out[4];
        _mm_store_ps (out, _mm256_cvtpd_ps (y));
        aL[i] = out[0];
        aR[i] = out[1];
        bL[i] = out[2];
        bR[i] = out[3];
    }
    alignas (32) double v1[4], v2[4];
    _mm256_store_pd (v1, s1);
    _mm256_store_pd (v2, s2);
    sa.s1 = DoublePair { v1[0], v1[1] };
    sb.s1 = DoublePair { v1[2], v1[3] };
    sa.s2 = DoublePair { v2[0], v2[1] };
    sb.s2 = DoublePair { v2[2], v2[3] };
}
} // namespace
#endif

bool glossShaperCanGoWide() noexcept
{
#if Z_ORBEL_WIDE_SHAPER
    return zdsp::cpuHasAvx();
#else
    return false;
#endif
}

void HarmonicGloss::allowWideShaper (bool allow) noexcept
{
    wideShaper = allow && glossShaperCanGoWide();
}

void HarmonicGloss::prepare (float newRate)
{
    sampleRate = newRate;
    exciterHighPass = highPass (3200.0, 0.7071, sampleRate);
    dcCoef = 1.0f - 43.9823f / sampleRate;
    for (auto& c : channels)
    {
        c.glossBypassDelay.prepare (kPathDelay);
        c.glossBypassDelay.setDelay (kPathDelay);
        c.glossDelay.prepare (kPathDelay);
        c.glossDelay.setDelay (0);
        c.exciterDelay.prepare (kPathDelay);
        c.exciterDelay.setDelay (0);
    }
}

void HarmonicGloss::reset() noexcept
{
    for (auto& c : channels)
    {
        c.oversampler.clear();
        c.glossDelay.clear();
        c.glossBypassDelay.clear();
        c.exciterDelay.clear();
        for (auto& s : c.tiltState)
            s.clear();
        for (auto& s : c.exciterState)
            s.clear();
        c.tapeLowPass = c.transformerLow = 0.0f;
        c.dcX1 = c.dcY1 = 0.0f;
    }
    exciterAdaa.reset();
    pathState = -1;
}

void HarmonicGloss::clearShapedPath() noexcept
{
    for (auto& c : channels)
    {
        c.glossDelay.clear();
        c.exciterDelay.clear();
    }
}

void HarmonicGloss::setUp (const BlockParams& p, float glowMacro, bool shelvesStale) noexcept
{
    const float ovs = p[kOvs];
    const int f = ovs < 0.5f ? 1 : (ovs < 1.5f ? 2 : 4);
    if (f != oversamplingFactor)
    {
        for (auto& c : channels)
            c.oversampler.clear();
        // The top-up rings were written (or left idle) at the old delays.
        if (oversamplingFactor != -1)
            clearShapedPath();
        oversamplingFactor = f;
    }
    for (auto& c : channels)
    {
        c.glossDelay.setDelay (kPathDelay - roundTrip (f));
        c.exciterDelay.setDelay (roundTrip (f));
    }

    on = p.on (kHgOn);
    const int path = on ? 1 : 0;
    if (pathState != -1 && path != pathState)
    {
        // The path taken now sat idle: its rings hold audio from its last use.
        if (on)
        {
            clearShapedPath();
            for (auto& c : channels)
                c.oversampler.clear();
        }
        else
        {
            for (auto& c : channels)
                c.glossBypassDelay.clear();
        }
    }
    pathState = path;

    const float colour = 6.0f * p[kHgColor];
    if (shelvesStale || std::fabs (colour - tiltGainDb) > 0.01f)
    {
        tiltGainDb = colour;
        tiltPre = tilt (colour, sampleRate);
        tiltPost = tilt (-colour, sampleRate);
    }

    const long type = std::lround (p[kHgType]);
    character = type == 1 ? tape : (type == 2 ? transformer : (type == 3 ? quantum : tube));

    const float d = p[kHgDrive];
    const float t = p[kHgTexture];
    drive = 1.0f + 7.0f * d * d;
    makeup = 1.0f / std::pow (drive, 0.62f) * (character == transformer ? 1.1f : 1.0f);
    wet = 0.25f + 0.75f * std::min (1.6f * d, 1.0f);
    const float highRate = sampleRate * (float) f;
    tapeCoef = std::exp (-2.0f * (float) M_PI * std::max (19000.0f - 9000.0f * d, 0.01f) / highRate);
    lowCoef = std::exp (-2.0f * (float) M_PI * 180.0f / highRate);
    bias = 0.35f * t + 0.15f;
    tapeGain = 1.4f * t + 0.6f;
    lowDrive = 3.0f * t + 1.5f;
    highGain = 1.0f + 0.15f * t;
    postDrive = 1.0f + 3.5f * d * d;
    sineFactor = 0.7f * t + 0.5f;
    texture = t;

    glow = std::min (p[kHgGlow] + 0.35f * glowMacro, 1.0f);
}

void HarmonicGloss::shapePair (float* sL, float* sR, int count) noexcept
{
    // The memoryless parts of each character run over the whole run, eight
    // lanes at a time in AVX where the processor has it, four otherwise (the
    // arrays have room up to the next multiple of eight; the same operations
    // on every lane either way); the one-pole and DC memories go in order,
    // both channels in one loop so that their recursions overlap.
    Channel& cl = channels[0];
    Channel& cr = channels[1];
    float zL[4 * RunOversampler::kMaxRun], zR[4 * RunOversampler::kMaxRun];
    const int lanes = (count + 3) & ~3;
    const int wideLanes = (count + 7) & ~7;
    for (int k = count; k < wideLanes; ++k)
        sL[k] = sR[k] = 0.0f;
    const ShapeConstants constants { drive, tapeGain, lowDrive, highGain, postDrive,
                                     (float) M_PI / 2.0f * sineFactor, texture, bias, P (bias), makeup, wet };
    auto shapeStep = [&] (ShapeStep step) {
#if Z_ORBEL_WIDE_SHAPER
        if (wideShaper)
        {
            shapeStepWide (step, constants, sL, sR, zL, zR, wideLanes);
            return;
        }
#endif
        shapeStepNarrow (step, constants, sL, sR, zL, zR, lanes);
    };

    switch (character)
    {
        case tape:
        {
            shapeStep (ShapeStep::tape);
            float lpL = cl.tapeLowPass, lpR = cr.tapeLowPass;
            const float a = 1.0f - tapeCoef;
            for (int k = 0; k < count; ++k)
            {
                const float pl = zL[k], pr = zR[k];
                lpL += (pl - lpL) * a;
                lpR += (pr - lpR) * a;
                if (std::fabs (lpL) < 1.0e-20f)
                    lpL = 0.0f;
                if (std::fabs (lpR) < 1.0e-20f)
                    lpR = 0.0f;
                zL[k] = 0.85f * lpL + 0.15f * pl;
                zR[k] = 0.85f * lpR + 0.15f * pr;
            }
            cl.tapeLowPass = lpL;
            cr.tapeLowPass = lpR;
            break;
        }
        case transformer:
        {
            float lowL = cl.transformerLow, lowR = cr.transformerLow;
            const float b = 1.0f - lowCoef;
            for (int k = 0; k < count; ++k)
            {
                lowL += (sL[k] - lowL) * b;
                lowR += (sR[k] - lowR) * b;
                if (std::fabs (lowL) < 1.0e-20f)
                    lowL = 0.0f;
                if (std::fabs (lowR) < 1.0e-20f)
                    lowR = 0.0f;
                zL[k] = lowL;
                zR[k] = lowR;
            }
            for (int k = count; k < wideLanes; ++k)
                zL[k] = zR[k] = 0.0f;
            cl.transformerLow = lowL;
            cr.transformerLow = lowR;
            shapeStep (ShapeStep::transformer);
            break;
        }
        case quantum:
            shapeStep (ShapeStep::quantum);
            break;
        case tube:
        default:
            shapeStep (ShapeStep::tube);
            break;
    }
    shapeStep (ShapeStep::wetMix);

    // DC blocker at the base rate's coefficient, once per oversampled sample.
    // A runaway shaper value is dropped here; the memory keeps it only when it
    // is sane, so the following sample is whole again. The differences come
    // first, four lanes at a time; the recursion then waits for one multiply
    // and one add per sample, with sanitize's rule as a branch on the
    // (rare) value it drops.
    float x1L = cl.dcX1, y1L = cl.dcY1, x1R = cr.dcX1, y1R = cr.dcY1;
    float dL[4 * RunOversampler::kMaxRun], dR[4 * RunOversampler::kMaxRun];
    for (int k = 0; k < lanes; k += 4)
    {
        const GlossLanes zl = loadLanes (zL + k), zr = loadLanes (zR + k);
        // The memory of each lane: the sane input before it.
        const GlossLanes saneL = lessSelect (magnitude (zl), splat (1.0e6f), zl, splat (0.0f));
        const GlossLanes saneR = lessSelect (magnitude (zr), splat (1.0e6f), zr, splat (0.0f));
        const GlossLanes prevL = { x1L, saneL[0], saneL[1], saneL[2] };
        const GlossLanes prevR = { x1R, saneR[0], saneR[1], saneR[2] };
        storeLanes (dL + k, zl - prevL);
        storeLanes (dR + k, zr - prevR);
        x1L = saneL[3];
        x1R = saneR[3];
    }
    if (count < lanes)
    {
        // The padding lanes are not samples: the memory is the last sample's.
        x1L = std::fabs (zL[count - 1]) < 1.0e6f ? zL[count - 1] : 0.0f;
        x1R = std::fabs (zR[count - 1]) < 1.0e6f ? zR[count - 1] : 0.0f;
    }
    const float c = dcCoef;
    for (int k = 0; k < count; ++k)
    {
        float ol = dL[k] + c * y1L;
        float orr = dR[k] + c * y1R;
        if (__builtin_expect (! isSane (ol), 0))
            ol = 0.0f;
        if (__builtin_expect (! isSane (orr), 0))
            orr = 0.0f;
        y1L = ol;
        y1R = orr;
        sL[k] = ol;
        sR[k] = orr;
    }
    cl.dcX1 = x1L;
    cl.dcY1 = y1L;
    cr.dcX1 = x1R;
    cr.dcY1 = y1R;
}

void HarmonicGloss::processPair (float* left, float* right, int n) noexcept
{
    constexpr int maxRun = RunOversampler::kMaxRun;
    const int f = oversamplingFactor;
    Channel& cl = channels[0];
    Channel& cr = channels[1];
    const PairCoefs exciter (exciterHighPass), pre (tiltPre), post (tiltPost);
    PairState exciterIn (cl.exciterState[0], cr.exciterState[0]);
    PairState exciterOut (cl.exciterState[1], cr.exciterState[1]);
    PairState tiltIn (cl.tiltState[0], cr.tiltState[0]);
    PairState tiltOut (cl.tiltState[1], cr.tiltState[1]);
    const float glowGain = 1.6f * glow;

    for (int start = 0; start < n; start += maxRun)
    {
        const int len = std::min (maxRun, n - start);
        float* const l = left + start;
        float* const r = right + start;
        float excL[maxRun], excR[maxRun], yL[maxRun], yR[maxRun], sL[4 * maxRun], sR[4 * maxRun];
        float hL[maxRun], hR[maxRun];
        DoublePair u[maxRun], antiderivative[maxRun];

        // Exciter: anti-aliased tanh of the content above 3.2 kHz, with the
        // linear part taken out again, high-passed once more. The first
        // high-pass and the pre tilt, then the antiderivatives of the whole
        // run side by side, then the anti-aliasing in order.
#if Z_ORBEL_WIDE_SHAPER
        if (wideShaper)
            twoPairsWide (exciter, exciterIn, pre, tiltIn, l, r, hL, hR, yL, yR, len);
        else
#endif
            for (int i = 0; i < len; ++i)
            {
                hL[i] = yL[i] = l[i];
                hR[i] = yR[i] = r[i];
                tick (exciter, exciterIn, hL[i], hR[i]);
                tick (pre, tiltIn, yL[i], yR[i]);
            }
        for (int i = 0; i < len; ++i)
            u[i] = pairOf (4.0f * hL[i], 4.0f * hR[i]);
        logCoshRun (u, antiderivative, len, wideLogCosh);
        for (int i = 0; i < len; ++i)
        {
            const DoublePair t = exciterAdaa.next (u[i], antiderivative[i]);
            float el = 0.25f * (float) t[0] - 0.25f * hL[i];
            float er = 0.25f * (float) t[1] - 0.25f * hR[i];
            tick (exciter, exciterOut, el, er);
            excL[i] = el;
            excR[i] = er;
        }
        cl.exciterDelay.processRun (excL, excL, len);
        cr.exciterDelay.processRun (excR, excR, len);

        // The shaper runs on the whole run at the high rate.
        cl.oversampler.upsample (yL, len, f, sL);
        cr.oversampler.upsample (yR, len, f, sR);
        shapePair (sL, sR, f * len);
        cl.oversampler.downsample (sL, len, f, yL);
        cr.oversampler.downsample (sR, len, f, yR);

        for (int i = 0; i < len; ++i)
        {
            float ol = yL[i], orr = yR[i];
            tick (post, tiltOut, ol, orr);
            l[i] = ol + glowGain * excL[i];
            r[i] = orr + glowGain * excR[i];
        }
        cl.glossDelay.processRun (l, l, len);
        cr.glossDelay.processRun (r, r, len);
    }

    exciterIn.storeTo (cl.exciterState[0], cr.exciterState[0]);
    exciterOut.storeTo (cl.exciterState[1], cr.exciterState[1]);
    tiltIn.storeTo (cl.tiltState[0], cr.tiltState[0]);
    tiltOut.storeTo (cl.tiltState[1], cr.tiltState[1]);
}

void HarmonicGloss::process (float* left, float* right, int n) noexcept
{
    if (! on)
    {
        channels[0].glossBypassDelay.processRun (left, left, n);
        channels[1].glossBypassDelay.processRun (right, right, n);
        return;
    }
    processPair (left, right, n);
}
} // namespace zorbel
