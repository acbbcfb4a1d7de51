/*
 * Sends test signals through an oversampler at factors 2 and 4 and checks delay, gain, symmetry,
 * clearing and image suppression, with factor 1 as a plain pass-through. roundTrip pairs one
 * upsample with one downsample per input sample, and the filter history lives in the Oversampler
 * between calls, so samples must go through in order. The parameterised tests take the factor and
 * its expected delay from the list near the end.
 */
#include "core/dsp/Oversampler.h"
#include "tests/support/common/TestSignals.h"
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
/** Sends x through upsample and straight back through downsample. */
std::vector<float> roundTrip (zdsp::Oversampler& os, const std::vector<float>& x, int factor)
{
    std::vector<float> y (x.size());
    // Holds the oversampled values for one input sample, at most 4 for the factors used here.
    float hi[4] = {};
    for (size_t i = 0; i < x.size(); ++i)
    {
        os.upsample (x[i], factor, hi);
        y[i] = os.downsample (hi, factor);
    }
    return y;
}

// One tested factor with its round-trip delay, counted in samples at the base rate.
struct FactorCase
{
    int factor;
    int delay;
};

class OversamplerFactor : public ::testing::TestWithParam<FactorCase> {};
} // namespace

TEST_P (OversamplerFactor, ImpulseComesBackAtTheRoundTripDelayWithUnityDcGain)
{
    const auto [factor, delay] = GetParam();
    auto os = std::make_unique<zdsp::Oversampler>();
    std::vector<float> x (256, 0.0f);
    x[10] = 1.0f;
    const auto y = roundTrip (*os, x, factor);

    int peak = 0;
    double sum = 0.0;
    for (int i = 0; i < (int) y.size(); ++i)
    {
        sum += y[(size_t) i];
        // The strict comparison keeps the earliest of equally large samples. With the impulse at
        // 10, the peak lands at 41 for factor 2 and at 49 for factor 4.
        if (std::fabs (y[(size_t) i]) > std::fabs (y[(size_t) peak]))
            peak = i;
    }
    EXPECT_EQ (peak, 10 + delay);
    // The sum of an impulse response is its gain at DC.
    EXPECT_NEAR (sum, 1.0, 1e-5);
    // Mirror symmetry around the peak means linear phase: every frequency is delayed equally.
    // Offsets up to 29 stay inside the buffer, since the earliest peak is at 41.
    for (int d = 1; d < 30; ++d)
        EXPECT_NEAR (y[(size_t) (peak - d)], y[(size_t) (peak + d)], 1e-6) << "offset " << d;
    if (factor == 2)
    {
        EXPECT_NEAR (y[(size_t) peak], 0.8806, 5e-4);
    }
}

TEST_P (OversamplerFactor, LowSineComesBackDelayedByWholeSamples)
{
    const auto [factor, delay] = GetParam();
    auto os = std::make_unique<zdsp::Oversampler>();
    const double w = 2.0 * M_PI * 0.01;
    std::vector<float> x (2000);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = (float) std::sin (w * (double) i);
    const auto y = roundTrip (*os, x, factor);

    double maxError = 0.0;
    // The first 200 samples are skipped so that the filters' start from silence does not count as
    // error.
    for (size_t i = 200; i < y.size(); ++i)
        maxError = std::max (maxError, std::fabs (y[i] - std::sin (w * ((double) i - delay))));
    EXPECT_LT (maxError, 1e-4);
}

TEST_P (OversamplerFactor, ClearRestartsFromSilence)
{
    const auto [factor, delay] = GetParam();
    auto used = std::make_unique<zdsp::Oversampler>();
    auto fresh = std::make_unique<zdsp::Oversampler>();
    // Loud noise fills the filter history, so clear() has something to remove.
    roundTrip (*used, ztest::whiteNoise (777, 0.9f, 3), factor);
    used->clear();

    std::vector<float> x (200, 0.0f);
    x[delay + 5] = 1.0f;
    const auto a = roundTrip (*used, x, factor);
    const auto b = roundTrip (*fresh, x, factor);
    EXPECT_EQ (a, b);
    // For factor 2 the impulse enters at 36, so outputs 0 to 30 could hold only remains of the
    // noise and must be exactly zero.
    for (int i = 0; i < delay; ++i)
        EXPECT_EQ (a[(size_t) i], 0.0f);
}

TEST_P (OversamplerFactor, UpsampledSineHasNoAudibleImages)
{
    // A sine at 0.1 of the base rate leaves images at k * fs +- f in the
    // oversampled stream; the interpolation filters must suppress them.
    const auto [factor, delay] = GetParam();
    auto os = std::make_unique<zdsp::Oversampler>();
    const int n = 4000;
    const double f = 0.1;
    std::vector<float> hi ((size_t) (n * factor));
    float out[4] = {};
    for (int i = 0; i < n; ++i)
    {
        os->upsample ((float) std::sin (2.0 * M_PI * f * i), factor, out);
        // Input i fills slots i * factor onwards, giving one continuous stream at the higher rate.
        for (int j = 0; j < factor; ++j)
            hi[(size_t) (i * factor + j)] = out[j];
    }

    // Amplitude of a component at `cycles` per base-rate sample, over a
    // settled stretch of whole periods, by projection.
    auto amplitude = [&] (double cycles)
    {
        const int start = 400 * factor;
        // 3000 base samples hold 300 whole periods of the tone, and whole periods of each image
        // frequency too, so the components do not leak into one another's projection.
        const int len = 3000 * factor;
        double re = 0.0, im = 0.0;
        for (int i = start; i < start + len; ++i)
        {
            // Dividing by the factor turns the oversampled index into time in base-rate samples.
            const double ph = 2.0 * M_PI * cycles * i / factor;
            re += hi[(size_t) i] * std::cos (ph);
            im += hi[(size_t) i] * std::sin (ph);
        }
        return 2.0 * std::hypot (re, im) / len;
    };

    EXPECT_NEAR (amplitude (f), 1.0, 1e-3);
    // Factor 2 checks 0.9 and 1.1 cycles per base sample. The stream then runs at 2 samples per
    // base sample, so 1.1 folds onto 0.9 and both probe the same image; factor 4 separates them.
    for (int k = 1; k < factor; ++k)
    {
        EXPECT_LT (20.0 * std::log10 (amplitude (k - f)), -70.0) << "image below " << k << " fs";
        EXPECT_LT (20.0 * std::log10 (amplitude (k + f)), -70.0) << "image above " << k << " fs";
    }
}

INSTANTIATE_TEST_SUITE_P (Factors, OversamplerFactor,
                          ::testing::Values (FactorCase { 2, 31 }, FactorCase { 4, 39 }),
                          [] (const auto& info)
                          {
                              // Yields "x2" and "x4"; GoogleTest accepts only letters, digits and
                              // underscores in these names.
                              std::string name = "x";
                              name += std::to_string (info.param.factor);
                              return name;
                          });

TEST (Oversampler, FactorOnePassesSamplesThroughUndelayed)
{
    zdsp::Oversampler os;
    const auto x = ztest::whiteNoise (100, 1.0f, 9);
    // Exact equality: factor 1 may neither filter, scale nor delay.
    EXPECT_EQ (roundTrip (os, x, 1), x);
}
