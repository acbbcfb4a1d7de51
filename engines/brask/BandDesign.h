#pragma once
#include "core/dsp/BiquadCoefs.h"
#include <cstdint>

namespace zbrask
{
/** Band types, in the order of the "Bell" .. "Tilt" choice list. */
enum BandType : std::int32_t
{
    bell = 0,
    lowShelf,
    highShelf,
    lowCut,
    highCut,
    notch,
    tilt
};

/** One equaliser band as design() takes it. The engine fills it from its
    smoothed values, the editor from the parameters. */
struct Band
{
    bool on = true;            ///< not read by design(); off bands are not designed
    std::int32_t type = bell;  ///< BandType; anything outside 1..6 designs a Bell
    float freq = 1000.0f;      ///< Hz, held to 5 Hz .. 0.49 x sample rate
    float gain = 0.0f;         ///< dB (Bell, shelves, Tilt)
    float q = 0.9f;            ///< quality factor, at least 0.1
};

/** Designs a band's filter at sampleRate (Hz) into one or two normalised
    sections and returns how many: 2 for Low Cut and High Cut (c2 holds the
    second section), 1 for every other type (c2 is left untouched). The
    band's response is the product of the returned sections' magnitudes.
    Pure function, any thread. */
int design (const Band& band, double sampleRate, zdsp::BiquadCoefs& c1, zdsp::BiquadCoefs& c2) noexcept;
} // namespace zbrask
