#pragma once

namespace zdsp
{
/** Coefficients of one second-order IIR section, normalised so that a0 = 1:

        H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2)

    A default record is the identity. Filter states are not part of it; each
    user keeps its own. Plain value, read-only use from any thread. */
struct BiquadCoefs
{
    double b0 = 1.0;   // feed-forward, x[n]
    double b1 = 0.0;   // feed-forward, x[n-1]
    double b2 = 0.0;   // feed-forward, x[n-2]
    double a1 = 0.0;   // feedback, y[n-1]
    double a2 = 0.0;   // feedback, y[n-2]

    /** Linear magnitude |H(e^jw)| at w = 2 pi freq / sampleRate (Hz, Hz).
        The frequency is not clamped: above Nyquist the periodic response
        continues. Non-finite input gives NaN; a pole on the unit circle at
        that frequency gives infinity. No allocation, no state. */
    double magnitude (double freq, double sampleRate) const noexcept;
};
} // namespace zdsp
