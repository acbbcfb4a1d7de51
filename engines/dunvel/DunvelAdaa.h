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
        // u and f carry the previous sample in front, so the quotients,
        // which do not depend on each other either, run as plain loops
        // (two lanes at a time); the rare near-equal pairs take tanh after.
        double u[65], f[65], t[64];
        u[0] = u0;
        f[0] = f0;
        for (int i = 0; i < n; ++i)
            u[i + 1] = inScale * (double) x[i];
        M::logCosh (u + 1, f + 1, n);
        bool near = false;
        for (int i = 0; i < n; ++i)
        {
            const double d = u[i + 1] - u[i];
            t[i] = (f[i + 1] - f[i]) / d;
            near = near || std::fabs (d) < 1.0e-5;
        }
        if (near)
            for (int i = 0; i < n; ++i)
                if (std::fabs (u[i + 1] - u[i]) < 1.0e-5)
                    t[i] = std::tanh (0.5 * (u[i + 1] + u[i]));
        for (int i = 0; i < n; ++i)
            x[i] = static_cast<float> (outScale * t[i] * postScale);
        u0 = u[n];
        f0 = f[n];
    }

    void reset() noexcept { u0 = f0 = 0.0; }

    double u0 = 0.0;
    double f0 = 0.0;
};
} // namespace zdunvel
