#include "engines/orbel/TransientEdge.h"
#include "core/dsp/CpuFeatures.h"
#include "engines/orbel/BiquadPair.h"
#include "engines/orbel/DecibelGain.h"
#include "engines/orbel/OrbelMath.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zorbel
{
namespace
{
typedef float Lanes __attribute__ ((vector_size (4 * sizeof (float))));
typedef std::int32_t IntLanes __attribute__ ((vector_size (4 * sizeof (std::int32_t))));

// The attack and tail leads, min (max (fast / max (slow, 1e-6) - 1, 0), 2)
// and the other way round, and decibelGain, on many samples at once: the same
// operations on every lane (std::max (a, b) is a < b ? b : a, std::min (a, b) b < a ? b : a,
// std::clamp (v, lo, hi) v < lo ? lo : hi < v ? hi : v), so the same values.
// Macros, so that the eight-lane form is compiled whole inside its AVX function.
#define Z_ORBEL_EDGE_LEAD(V, a, b, result)                                                               \
    {                                                                                                  \
        const V floor = V {} + 1.0e-6f;                                                                \
        const V ratio = (a) / ((b) < floor ? floor : (b)) - 1.0f;                                      \
        const V positive = ratio < V {} ? V {} : ratio;                                                \
        result = (V {} + 2.0f) < positive ? V {} + 2.0f : positive;                                    \
    }

#define Z_ORBEL_EDGE_GAIN(V, IV, db, result)                                                             \
    {                                                                                                  \
        constexpr float log2Of10Over20 = 0.166096404744368f;                                           \
        constexpr float roundMagic = 12582912.0f;                                                      \
        const V lo = V {} - 60.0f, hi = V {} + 60.0f;                                                  \
        const V clamped = (db) < lo ? lo : (hi < (db) ? hi : (db));                                    \
        const V y = clamped * log2Of10Over20;                                                          \
        const V n = (y + roundMagic) - roundMagic;                                                     \
        const V f = y - n;                                                                             \
        const V p = 1.0f + f * (0.693147181f + f * (0.240226507f + f * (0.0555041087f + f * (0.00961812911f \
                    + f * (0.00133335581f + f * (0.000154035304f + f * 0.0000152527338f))))));         \
        IV bits;                                                                                       \
        std::memcpy (&bits, &p, sizeof bits);                                                          \
        bits += __builtin_convertvector (n, IV) * (1 << 23);                                           \
        V power;                                                                                       \
        std::memcpy (&power, &bits, sizeof power);                                                     \
        result = (db) == 0.0f ? V {} + 1.0f : power;                                                   \
    }

/** The envelopes of a run and the four amounts in dB. */
struct EdgeLeads
{
    const float *envFast, *envSlow, *lowFast, *lowSlow, *highFast, *highSlow;
    float attackDb, sustainDb, punchDb, sharpDb;
};

/** The three gains of `padded` samples (a multiple of the lanes V). */
#define Z_ORBEL_EDGE_GAINS(V, IV, e, padded, gains, punchGains, sharpGains)                              \
    {                                                                                                  \
        constexpr int width = (int) (sizeof (V) / sizeof (float));                                     \
        for (int i = 0; i < (padded); i += width)                                                      \
        {                                                                                              \
            V ef, es, lf, ls, hf, hs;                                                                  \
            std::memcpy (&ef, (e).envFast + i, sizeof ef);                                             \
            std::memcpy (&es, (e).envSlow + i, sizeof es);                                             \
            std::memcpy (&lf, (e).lowFast + i, sizeof lf);                                             \
            std::memcpy (&ls, (e).lowSlow + i, sizeof ls);                                             \
            std::memcpy (&hf, (e).highFast + i, sizeof hf);                                            \
            std::memcpy (&hs, (e).highSlow + i, sizeof hs);                                            \
            V up, down, low, high, g, gp, gs;                                                          \
            Z_ORBEL_EDGE_LEAD (V, ef, es, up)                                                          \
            Z_ORBEL_EDGE_LEAD (V, es, ef, down)                                                        \
            Z_ORBEL_EDGE_LEAD (V, lf, ls, low)                                                         \
            Z_ORBEL_EDGE_LEAD (V, hf, hs, high)                                                        \
            Z_ORBEL_EDGE_GAIN (V, IV, (e).attackDb * up + (e).sustainDb * down, g)                     \
            Z_ORBEL_EDGE_GAIN (V, IV, (e).punchDb * low, gp)                                           \
            Z_ORBEL_EDGE_GAIN (V, IV, (e).sharpDb * high, gs)                                          \
            std::memcpy ((gains) + i, &g, sizeof g);                                                   \
            std::memcpy ((punchGains) + i, &gp, sizeof gp);                                            \
            std::memcpy ((sharpGains) + i, &gs, sizeof gs);                                            \
        }                                                                                              \
    }

void edgeGainsNarrow (const EdgeLeads& e, int padded, float* gains, float* punchGains, float* sharpGains) noexcept
Z_ORBEL_EDGE_GAINS (Lanes, IntLanes, e, padded, gains, punchGains, sharpGains)

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
 #define Z_ORBEL_WIDE_EDGE 1
typedef float WideLanes __attribute__ ((vector_size (8 * sizeof (float))));
typedef std::int32_t WideIntLanes __attribute__ ((vector_size (8 * sizeof (std::int32_t))));

__attribute__ ((target ("avx"))) void edgeGainsWide (const EdgeLeads& e, int padded, float* gains,
                                                     float* punchGains, float* sharpGains) noexcept
Z_ORBEL_EDGE_GAINS (WideLanes, WideIntLanes, e, padded, gains, punchGains, sharpGains)
#endif
} // namespace

TransientEdge::TransientEdge() noexcept
{
#if Z_ORBEL_WIDE_EDGE
    haveAvx = zdsp::cpuHasAvx();
#endif
    wide = haveAvx;
}

void TransientEdge::prepare (float sampleRate) noexcept
{
    transientLowPass = lowPass (250.0, 0.7071, sampleRate);
    transientHighPass = highPass (5000.0, 0.7071, sampleRate);
    const float times[4] = { 0.0005f, 0.040f, 0.020f, 0.250f };
    for (int i = 0; i < 4; ++i)
        transientCoef[i] = onePoleCoef (times[i], sampleRate);
}

void TransientEdge::reset() noexcept
{
    for (auto& channel : transientState)
        for (auto& s : channel)
            s.clear();
    transientEnv = lowEnv = highEnv = EnvelopePair {};
}

void TransientEdge::setUp (const BlockParams& p) noexcept
{
    attackDb = 9.0f * p[kTeAttack];
    sustainDb = 8.0f * p[kTeSustain];
    punchDb = 9.0f * p[kTePunch];
    sharpDb = 9.0f * p[kTeSharp];
}

void TransientEdge::process (float* left, float* right, int n) noexcept
{
    // First the recursive part in order (the envelopes and both channels'
    // band filters side by side), then the gains, which wait for nothing
    // but their own sample, over the whole run. Runs of up to 32.
    constexpr int maxRun = 32;
    const PairCoefs lowPass (transientLowPass), highPass (transientHighPass);
    PairState lowStates (transientState[0][0], transientState[1][0]);
    PairState highStates (transientState[0][1], transientState[1][1]);
    // Each follower's fast and slow envelope, e += (v - e) * (v > e ? attack
    // : release), in lanes of one register (the whole pair's in the first two
    // lanes of its own, the low and the high band's side by side), the
    // coefficient chosen lane by lane instead of by a branch on the signal.
    // Envelopes decay towards 0 in silence; below 1e-20 they would end on a
    // subnormal value for good, and every ratio treats them as 1e-6 anyway.
    const Lanes attackCoefs = { transientCoef[0], transientCoef[2], transientCoef[0], transientCoef[2] };
    const Lanes releaseCoefs = { transientCoef[1], transientCoef[3], transientCoef[1], transientCoef[3] };
    auto followLanes = [&attackCoefs, &releaseCoefs] (Lanes e, Lanes v) noexcept {
        e = e + (v - e) * (v > e ? attackCoefs : releaseCoefs);
        return e < 1.0e-20f ? Lanes {} : e;
    };
    Lanes whole = { transientEnv.fast, transientEnv.slow, transientEnv.fast, transientEnv.slow };
    Lanes bands = { lowEnv.fast, lowEnv.slow, highEnv.fast, highEnv.slow };
    for (int start = 0; start < n; start += maxRun)
    {
        const int len = std::min (maxRun, n - start);
        float* const l = left + start;
        float* const r = right + start;
        float lowL[maxRun], lowR[maxRun], highL[maxRun], highR[maxRun];
        float envFast[maxRun], envSlow[maxRun], lowFast[maxRun], lowSlow[maxRun], highFast[maxRun], highSlow[maxRun];
        for (int i = 0; i < len; ++i)
        {
            const float v = 0.5f * (std::fabs (l[i]) + std::fabs (r[i]));
            whole = followLanes (whole, Lanes {} + v);
            envFast[i] = whole[0];
            envSlow[i] = whole[1];

            float lowLeft = l[i], lowRight = r[i], highLeft = l[i], highRight = r[i];
            tick (lowPass, lowStates, lowLeft, lowRight);
            tick (highPass, highStates, highLeft, highRight);
            lowL[i] = lowLeft;
            lowR[i] = lowRight;
            highL[i] = highLeft;
            highR[i] = highRight;

            const float vLow = 0.5f * (std::fabs (lowLeft) + std::fabs (lowRight));
            const float vHigh = 0.5f * (std::fabs (highLeft) + std::fabs (highRight));
            bands = followLanes (bands, Lanes { vLow, vLow, vHigh, vHigh });
            lowFast[i] = bands[0];
            lowSlow[i] = bands[1];
            highFast[i] = bands[2];
            highSlow[i] = bands[3];
        }

        // The gains eight samples at a time in AVX where the processor has
        // it, four otherwise (the envelopes' tails padded with silence up to
        // a whole number of lanes; the same operations on every lane).
        const int padded = (len + 7) & ~7;
        for (int i = len; i < padded; ++i)
            envFast[i] = envSlow[i] = lowFast[i] = lowSlow[i] = highFast[i] = highSlow[i] = 0.0f;
        float gains[maxRun], punchGains[maxRun], sharpGains[maxRun];
        const EdgeLeads leads { envFast, envSlow, lowFast, lowSlow, highFast, highSlow,
                                attackDb, sustainDb, punchDb, sharpDb };
#if Z_ORBEL_WIDE_EDGE
        if (wide)
            edgeGainsWide (leads, padded, gains, punchGains, sharpGains);
        else
#endif
            edgeGainsNarrow (leads, padded, gains, punchGains, sharpGains);

        for (int i = 0; i < len; ++i)
        {
            const float g = gains[i], gp = punchGains[i], gs = sharpGains[i];

            // Unity gains leave the pair exactly as it came (the band sum
            // below would only restore it up to rounding).
            if (g == 1.0f && gp == 1.0f && gs == 1.0f)
                continue;
            const float xl = l[i], xr = r[i];
            l[i] = g * ((xl - lowL[i] - highL[i]) + gp * lowL[i] + gs * highL[i]);
            r[i] = g * ((xr - lowR[i] - highR[i]) + gp * lowR[i] + gs * highR[i]);
        }
    }
    transientEnv = { whole[0], whole[1] };
    lowEnv = { bands[0], bands[1] };
    highEnv = { bands[2], bands[3] };
    lowStates.storeTo (transientState[0][0], transientState[1][0]);
    highStates.storeTo (transientState[0][1], transientState[1][1]);
}
} // namespace zorbel
