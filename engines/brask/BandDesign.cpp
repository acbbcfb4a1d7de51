/*
 * Turns one band's settings into biquad coefficients, working in double precision throughout.
 * Frequency, Q and gain are first reduced to a few shared terms, and the band type then picks a
 * formula that fills an unnormalised section, which is scaled before it reaches the caller.
 * Nothing is kept between calls. Only the two cut types write the second output.
 */
#include "engines/brask/BandDesign.h"
#include <algorithm>
#include <cmath>

namespace zbrask
{
namespace
{
struct Raw
{
    double b0, b1, b2, a0, a1, a2;
};

// Dividing by a0 makes the leading feedback coefficient 1, so it needs no place in the result. The
// clamps in design() keep alpha above zero, which keeps a0 positive.
void store (const Raw& r, zdsp::BiquadCoefs& c) noexcept
{
    c.b0 = r.b0 / r.a0;
    c.b1 = r.b1 / r.a0;
    c.b2 = r.b2 / r.a0;
    c.a1 = r.a1 / r.a0;
    c.a2 = r.a2 / r.a0;
}

// A multiplies alpha above and divides it below, so the gain at the centre is A squared and at 0
// dB both halves cancel to unity.
Raw peaking (double A, double alpha, double c) noexcept
{
    return { 1.0 + alpha * A, -2.0 * c, 1.0 - alpha * A,
             1.0 + alpha / A, -2.0 * c, 1.0 - alpha / A };
}

Raw lowShelfRaw (double A, double alpha, double c) noexcept
{
    const double k = 2.0 * std::sqrt (A) * alpha;
    return { A * ((A + 1.0) - (A - 1.0) * c + k),
             2.0 * A * ((A - 1.0) - (A + 1.0) * c),
             A * ((A + 1.0) - (A - 1.0) * c - k),
             (A + 1.0) + (A - 1.0) * c + k,
             -2.0 * ((A - 1.0) + (A + 1.0) * c),
             (A + 1.0) + (A - 1.0) * c - k };
}

Raw highShelfRaw (double A, double alpha, double c) noexcept
{
    const double k = 2.0 * std::sqrt (A) * alpha;
    return { A * ((A + 1.0) + (A - 1.0) * c + k),
             -2.0 * A * ((A - 1.0) + (A + 1.0) * c),
             A * ((A + 1.0) + (A - 1.0) * c - k),
             (A + 1.0) - (A - 1.0) * c + k,
             2.0 * ((A - 1.0) - (A + 1.0) * c),
             (A + 1.0) - (A - 1.0) * c - k };
}

Raw highPass (double alpha, double c) noexcept
{
    return { (1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha };
}

Raw lowPass (double alpha, double c) noexcept
{
    return { (1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha };
}

// The first section's Q scales with the band Q so that the default 0.9 gives
// the fourth-order Butterworth pair (0.5412, 1.3066).
constexpr double kCutFirstQPerBandQ = 0.5412 / 0.9;
constexpr double kCutSecondQ = 1.3066;
} // namespace

int design (const Band& band, double sampleRate, zdsp::BiquadCoefs& c1, zdsp::BiquadCoefs& c2) noexcept
{
    // The upper bound wins when the two cross (very low rates).
    const double fc = std::min (0.49 * sampleRate, std::max (5.0, (double) band.freq));
    // With fc at most 0.49 of the rate, w stays below pi and its sine above zero.
    const double w = 2.0 * M_PI * fc / sampleRate;
    const double s = std::sin (w);
    const double c = std::cos (w);
    const double q = (double) std::max (band.q, 0.1f);
    // Divided by 40 rather than 20 because the formulas reach A squared: +6 dB gives A = 1.413,
    // and 1.413 squared is 1.995, again 6 dB.
    const double A = std::pow (10.0, (double) band.gain / 40.0);
    const auto alphaFor = [s] (double qUsed) { return s / (2.0 * qUsed); };

    switch (band.type)
    {
        case lowShelf:
            // Shelf Q is capped, so a band Q of 5 designs as 2.
            store (lowShelfRaw (A, alphaFor (std::min (q, 2.0)), c), c1);
            return 1;

        case highShelf:
            store (highShelfRaw (A, alphaFor (std::min (q, 2.0)), c), c1);
            return 1;

        case lowCut:
            store (highPass (alphaFor (q * kCutFirstQPerBandQ), c), c1);
            // Only the first section follows the band Q: 1.8 gives it 1.0824 while this one stays
            // at 1.3066.
            store (highPass (alphaFor (kCutSecondQ), c), c2);
            return 2;

        case highCut:
            store (lowPass (alphaFor (q * kCutFirstQPerBandQ), c), c1);
            store (lowPass (alphaFor (kCutSecondQ), c), c2);
            return 2;

        case notch:
        {
            const double alpha = alphaFor (q);
            store ({ 1.0, -2.0 * c, 1.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha }, c1);
            return 1;
        }

        case tilt:
        {
            // A Q 0.5 high shelf lowered by half its gain: -gain/2 far below,
            // 0 dB at the band frequency, +gain/2 far above.
            Raw r = highShelfRaw (A, s, c);
            // This equals 1 / A. Scaling only the numerator shifts the level and leaves the poles
            // alone.
            const double down = std::pow (10.0, -(double) band.gain / 40.0);
            r.b0 *= down;
            r.b1 *= down;
            r.b2 *= down;
            store (r, c1);
            return 1;
        }

        default:
            store (peaking (A, alphaFor (q), c), c1);
            return 1;
    }
}
} // namespace zbrask
