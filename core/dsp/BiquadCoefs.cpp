/*
 * Evaluates the transfer function at one point of the unit circle and returns its absolute value;
 * w already carries the minus sign, so z1 stands for z^-1 directly.
 */
#include "core/dsp/BiquadCoefs.h"
#include <cmath>
#include <complex>

namespace zdsp
{
double BiquadCoefs::magnitude (double freq, double sampleRate) const noexcept
{
    using Complex = std::complex<double>;

    // z^-1 on the unit circle is e^(-jw).
    const double w = -2.0 * M_PI * freq / sampleRate;
    const Complex z1 (std::cos (w), std::sin (w));
    const Complex z2 = z1 * z1;

    const Complex num = b0 + b1 * z1 + b2 * z2;
    const Complex den = 1.0 + a1 * z1 + a2 * z2;
    const Complex h = num / den;
    return std::hypot (h.real(), h.imag());
}
} // namespace zdsp
