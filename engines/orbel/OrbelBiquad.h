#pragma once
#include "core/dsp/BiquadState.h"
#include <cmath>

namespace zorbel
{
using zdsp::BiquadState;
using zdsp::tick;

/** Coefficient designs of the ORBEL filters (double precision, normalised to
    a0 = 1). Frequencies in Hz are limited to at most 0.49 * sampleRate first;
    gains are in dB. */
zdsp::BiquadCoefs lowPass (double freq, double q, double sampleRate) noexcept;
zdsp::BiquadCoefs highPass (double freq, double q, double sampleRate) noexcept;
/** Band-pass with 0 dB at the centre. */
zdsp::BiquadCoefs bandPass (double freq, double q, double sampleRate) noexcept;
zdsp::BiquadCoefs peaking (double freq, double q, double gainDb, double sampleRate) noexcept;
zdsp::BiquadCoefs lowShelf (double freq, double q, double gainDb, double sampleRate) noexcept;
zdsp::BiquadCoefs highShelf (double freq, double q, double gainDb, double sampleRate) noexcept;

/** The part of a design that does not depend on the gain: cos w and
    sin w / (2q) for the frequency (limited as above) and Q. An owner that
    redesigns a band at a fixed frequency keeps it and saves the cosine and
    sine; the designs from it are the same as the ones above. */
struct BiquadAngle
{
    double c = 1.0;
    double alpha = 0.0;
};
BiquadAngle biquadAngle (double freq, double q, double sampleRate) noexcept;
zdsp::BiquadCoefs peaking (const BiquadAngle& angle, double gainDb) noexcept;
zdsp::BiquadCoefs lowShelf (const BiquadAngle& angle, double gainDb) noexcept;
zdsp::BiquadCoefs highShelf (const BiquadAngle& angle, double gainDb) noexcept;
} // namespace zorbel
