#pragma once
#include <cmath>

namespace zdunvel
{
/** tanh with first-order antiderivative anti-aliasing in double precision,
    the same step as zdsp::AdaaTanh with the antiderivative ln cosh taken from
    the math form M (LibmMath gives zdsp::AdaaTanh's results bit for bit).
    One instance per channel. Audio thread. */
class DunvelAdaa
{
public:
    template <typename M>
    double process (double u) noexcept
    {
        const double f = M::logCosh (u);
        const double d = u - u0;
        const double t = std::fabs (d) < 1.0e-5 ? std::tanh (0.5 * (u + u0)) : (f - f0) / d;
        u0 = u;
        f0 = f;
        return t;
    }

    /** The same steps over n <= 64 samples in place: x[i] becomes
        (float) (outScale * process (inScale * x[i]) * postScale), in the
        order the single steps would round. The antiderivatives, which do not
        depend on each other, are taken first. */
    template <typename M>
    void process (float* x, int n, double inScale, double postScale, double outScale) noexcept
    {
        double u[64], f[64];
        for (int i = 0; i < n; ++i)
            u[i] = inScale * (double) x[i];
        M::logCosh (u, f, n);
        for (int i = 0; i < n; ++i)
        {
            const double d = u[i] - u0;
            const double t = std::fabs (d) < 1.0e-5 ? std::tanh (0.5 * (u[i] + u0)) : (f[i] - f0) / d;
            u0 = u[i];
            f0 = f[i];
            x[i] = static_cast<float> (outScale * t * postScale);
        }
    }

    void reset() noexcept { u0 = f0 = 0.0; }

    double u0 = 0.0;
    double f0 = 0.0;
};
} // namespace zdunvel
