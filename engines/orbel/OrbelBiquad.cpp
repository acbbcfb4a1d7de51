/*
 * Computes second-order filter coefficients from the cosine and scaled sine of a frequency's
 * angle. Each design gets these two numbers from biquadAngle, either itself or through its
 * overload that takes a ready angle. It then builds six raw coefficients and hands them to
 * normalised, which divides out a0. No state is kept, so equal arguments give equal filters.
 */
#include "engines/orbel/OrbelBiquad.h"
#include <algorithm>

namespace zorbel
{
namespace
{
zdsp::BiquadCoefs normalised (double b0, double b1, double b2, double a0, double a1, double a2) noexcept
{
    zdsp::BiquadCoefs r;
    r.b0 = b0 / a0;
    r.b1 = b1 / a0;
    r.b2 = b2 / a0;
    r.a1 = a1 / a0;
    r.a2 = a2 / a0;
    return r;
}
} // namespace

// At DC the numerator and denominator both sum to 2 - 2c, so the pass band has unity gain.
zdsp::BiquadCoefs lowPass (double freq, double q, double sampleRate) noexcept
{
    const auto [c, alpha] = biquadAngle (freq, q, sampleRate);
    return normalised ((1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

zdsp::BiquadCoefs highPass (double freq, double q, double sampleRate) noexcept
{
    const auto [c, alpha] = biquadAngle (freq, q, sampleRate);
    return normalised ((1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

zdsp::BiquadCoefs bandPass (double freq, double q, double sampleRate) noexcept
{
    const auto [c, alpha] = biquadAngle (freq, q, sampleRate);
    return normalised (alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

BiquadAngle biquadAngle (double freq, double q, double sampleRate) noexcept
{
    // Above half the sample rate the sine, and with it alpha, would turn negative and make the
    // filter unstable. At 48 kHz a request for 30000 Hz is designed at 23520 Hz.
    const double f = std::min (freq, 0.49 * sampleRate);
    const double w = 2.0 * M_PI * f / sampleRate;
    return { std::cos (w), std::sin (w) / (2.0 * q) };
}

zdsp::BiquadCoefs peaking (double freq, double q, double gainDb, double sampleRate) noexcept
{
    return peaking (biquadAngle (freq, q, sampleRate), gainDb);
}

zdsp::BiquadCoefs lowShelf (double freq, double q, double gainDb, double sampleRate) noexcept
{
    return lowShelf (biquadAngle (freq, q, sampleRate), gainDb);
}

zdsp::BiquadCoefs highShelf (double freq, double q, double gainDb, double sampleRate) noexcept
{
    return highShelf (biquadAngle (freq, q, sampleRate), gainDb);
}

zdsp::BiquadCoefs peaking (const BiquadAngle& a, double gainDb) noexcept
{
    const auto [c, alpha] = a;
    // A is the square root of the linear gain, because the centre gain is alpha * A over alpha /
    // A, which is A squared. +12 dB gives A of about 2.0 and a centre gain of about 3.98; at 0 dB
    // numerator and denominator are equal and the signal passes unchanged.
    const double A = std::pow (10.0, gainDb / 40.0);
    return normalised (1.0 + alpha * A, -2.0 * c, 1.0 - alpha * A, 1.0 + alpha / A, -2.0 * c, 1.0 - alpha / A);
}

zdsp::BiquadCoefs lowShelf (const BiquadAngle& a, double gainDb) noexcept
{
    const auto [c, alpha] = a;
    const double A = std::pow (10.0, gainDb / 40.0);
    const double k = 2.0 * std::sqrt (A) * alpha;
    // The gain is A squared at DC and 1 at half the sample rate; highShelf mirrors this by
    // flipping the signs of the cosine terms.
    return normalised (A * ((A + 1.0) - (A - 1.0) * c + k),
                       2.0 * A * ((A - 1.0) - (A + 1.0) * c),
                       A * ((A + 1.0) - (A - 1.0) * c - k),
                       (A + 1.0) + (A - 1.0) * c + k,
                       -2.0 * ((A - 1.0) + (A + 1.0) * c),
                       (A + 1.0) + (A - 1.0) * c - k);
}

zdsp::BiquadCoefs highShelf (const BiquadAngle& a, double gainDb) noexcept
{
    const auto [c, alpha] = a;
    const double A = std::pow (10.0, gainDb / 40.0);
    const double k = 2.0 * std::sqrt (A) * alpha;
    return normalised (A * ((A + 1.0) + (A - 1.0) * c + k),
                       -2.0 * A * ((A - 1.0) + (A + 1.0) * c),
                       A * ((A + 1.0) + (A - 1.0) * c - k),
                       (A + 1.0) - (A - 1.0) * c + k,
                       2.0 * ((A - 1.0) - (A + 1.0) * c),
                       (A + 1.0) - (A - 1.0) * c - k);
}
} // namespace zorbel
