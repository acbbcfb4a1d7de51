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
} // namespace zorbel
