#pragma once
#include <cmath>

namespace dunvelref
{
/** tanh with first-order antiderivative anti-aliasing, in double precision:
    each output is the mean of tanh over the segment between the previous
    argument and this one, which suppresses most of the aliasing a plain tanh
    of a driven signal folds back. One instance per channel. Audio thread. */
class AdaaTanh
{
public:
    /** Feeds argument u (any finite value) and returns the anti-aliased tanh. */
    double process (double u) noexcept
    {
        const double f = antiderivative (u);
        const double d = u - u0;
        const double t = std::fabs (d) < 1.0e-5 ? std::tanh (0.5 * (u + u0)) : (f - f0) / d;
        u0 = u;
        f0 = f;
        return t;
    }

    void reset() noexcept { u0 = f0 = 0.0; }

    /** ln(cosh u), continued by |u| - ln 2 where cosh would lose precision. */
    static double antiderivative (double u) noexcept
    {
        const double a = std::fabs (u);
        return a <= 18.0 ? std::log (std::cosh (u)) : a - 0.69314718055994530942;
    }

private:
    double u0 = 0.0;
    double f0 = 0.0;
};
} // namespace dunvelref
