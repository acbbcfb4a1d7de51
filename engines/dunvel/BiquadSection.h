#pragma once
#include "core/dsp/BiquadCoefs.h"
#include <cmath>

namespace zdunvel
{
/** State of one transposed direct form II section in double precision. The
    output is rounded to single precision, as every stage passes samples on. */
struct BiquadSection
{
    double s1 = 0.0;
    double s2 = 0.0;

    float process (const zdsp::BiquadCoefs& c, float in) noexcept
    {
        const double x = in;
        const double y = c.b0 * x + s1;
        s1 = c.b1 * x - c.a1 * y + s2;
        s2 = c.b2 * x - c.a2 * y;
        if (std::fabs (s1) < 1.0e-25)
            s1 = 0.0;
        if (std::fabs (s2) < 1.0e-25)
            s2 = 0.0;
        return static_cast<float> (y);
    }

    void reset() noexcept
    {
        s1 = 0.0;
        s2 = 0.0;
    }
};
} // namespace zdunvel
