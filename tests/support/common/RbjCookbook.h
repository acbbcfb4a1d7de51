#pragma once
#include "core/dsp/BiquadCoefs.h"
#include <cmath>
#include <complex>

/** Reference second-order filters as R. Bristow-Johnson's audio EQ cookbook
    defines them: the digital coefficients, and the analog prototype each one
    is the bilinear transform of (with the corner pre-warped), evaluated
    independently of any z-domain arithmetic. */
namespace ztest::rbj
{
enum class Form
{
    lowPass,
    highPass,
    bandPass,    // constant 0 dB peak gain
    notch,
    peaking,
    lowShelf,
    highShelf
};

/** Cookbook coefficients, normalised by a0. gainDb is used by peaking and
    the shelves only. */
inline zdsp::BiquadCoefs design (Form form, double f0, double q, double gainDb, double sampleRate)
{
    const double w0 = 2.0 * M_PI * f0 / sampleRate;
    const double cw = std::cos (w0);
    const double alpha = std::sin (w0) / (2.0 * q);
    const double A = std::pow (10.0, gainDb / 40.0);
    const double sa = 2.0 * std::sqrt (A) * alpha;

    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (form)
    {
        case Form::lowPass:
            b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = (1 - cw) / 2;
            a0 = 1 + alpha; a1 = -2 * cw; a2 = 1 - alpha;
            break;
        case Form::highPass:
            b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = (1 + cw) / 2;
            a0 = 1 + alpha; a1 = -2 * cw; a2 = 1 - alpha;
            break;
        case Form::bandPass:
            b0 = alpha; b1 = 0; b2 = -alpha;
            a0 = 1 + alpha; a1 = -2 * cw; a2 = 1 - alpha;
            break;
        case Form::notch:
            b0 = 1; b1 = -2 * cw; b2 = 1;
            a0 = 1 + alpha; a1 = -2 * cw; a2 = 1 - alpha;
            break;
        case Form::peaking:
            b0 = 1 + alpha * A; b1 = -2 * cw; b2 = 1 - alpha * A;
            a0 = 1 + alpha / A; a1 = -2 * cw; a2 = 1 - alpha / A;
            break;
        case Form::lowShelf:
            b0 = A * ((A + 1) - (A - 1) * cw + sa);
            b1 = 2 * A * ((A - 1) - (A + 1) * cw);
            b2 = A * ((A + 1) - (A - 1) * cw - sa);
            a0 = (A + 1) + (A - 1) * cw + sa;
            a1 = -2 * ((A - 1) + (A + 1) * cw);
            a2 = (A + 1) + (A - 1) * cw - sa;
            break;
        case Form::highShelf:
            b0 = A * ((A + 1) + (A - 1) * cw + sa);
            b1 = -2 * A * ((A - 1) + (A + 1) * cw);
            b2 = A * ((A + 1) + (A - 1) * cw - sa);
            a0 = (A + 1) - (A - 1) * cw + sa;
            a1 = 2 * ((A - 1) - (A + 1) * cw);
            a2 = (A + 1) - (A - 1) * cw - sa;
            break;
    }
    return { b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0 };
}

/** Magnitude of the form's analog prototype H(s) at the frequency the
    bilinear transform maps f to: s = j tan (pi f / fs) / tan (pi f0 / fs). */
inline double prototypeMagnitude (Form form, double f, double f0, double q, double gainDb, double sampleRate)
{
    using C = std::complex<double>;
    const C s (0.0, std::tan (M_PI * f / sampleRate) / std::tan (M_PI * f0 / sampleRate));
    const double A = std::pow (10.0, gainDb / 40.0);
    const double rA = std::sqrt (A);
    const C poles = s * s + s / q + 1.0;

    C h;
    switch (form)
    {
        case Form::lowPass:   h = 1.0 / poles; break;
        case Form::highPass:  h = s * s / poles; break;
        case Form::bandPass:  h = (s / q) / poles; break;
        case Form::notch:     h = (s * s + 1.0) / poles; break;
        case Form::peaking:   h = (s * s + s * (A / q) + 1.0) / (s * s + s / (A * q) + 1.0); break;
        case Form::lowShelf:  h = A * (s * s + (rA / q) * s + A) / (A * s * s + (rA / q) * s + 1.0); break;
        case Form::highShelf: h = A * (A * s * s + (rA / q) * s + 1.0) / (s * s + (rA / q) * s + A); break;
    }
    return std::abs (h);
}
} // namespace ztest::rbj
