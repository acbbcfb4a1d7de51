#pragma once
#include <cmath>

namespace zdunvel
{
/** tanh saturator with first-order antiderivative anti-aliasing, in double
    precision. Each output is the mean of tanh over the segment between the
    previous and the current input, which suppresses most of the aliasing a
    plain tanh would fold back. Audio thread; state cleared by reset(). */
class AdaaTanh
{
public:
    /** Returns the saturated value for input x (any finite value). */
    double process (double x) noexcept
    {
        const double f = antiderivative (x);
        const double dx = x - prevX;
        const double y = std::fabs (dx) < 1.0e-5 ? std::tanh (0.5 * (x + prevX))
                                                  : (f - prevF) / dx;
        prevX = x;
        prevF = f;
        return y;
    }

    void reset() noexcept
    {
        prevX = 0.0;
        prevF = 0.0;
    }

    /** ln(cosh x), replaced by |x| - ln 2 where cosh would lose precision. */
    static double antiderivative (double x) noexcept
    {
        const double a = std::fabs (x);
        if (a > 18.0)
            return a - 0.69314718055994530942;
        return std::log (std::cosh (x));
    }

    double prevX = 0.0;
    double prevF = 0.0;
};
} // namespace zdunvel
