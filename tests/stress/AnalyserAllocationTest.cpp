// The spectrum analyser's update runs on every display tick: once built, it
// neither allocates, frees nor waits, whatever the tap holds.
#include "tests/stress/RtProbe.h"
#include "ui/SpectrumAnalyzer.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace zstress;

TEST (AnalyserAllocation, UpdateNeitherAllocatesNorWaits)
{
    if (! rt::available())
        GTEST_SKIP() << "the sanitizer runtime owns the allocator in this build";
    SampleTap<8192> tap;
    zui::SpectrumAnalyzer analyser;
    analyser.update (tap, 48000.0, 0.86f); // any first-use set-up of the transform outside the probe

    rt::Counts total;
    std::string offender;
    for (int round = 0; round < 20; ++round)
    {
        for (int n = 0; n < 1000; ++n)
            tap.push (round == 7 && n == 500 ? std::numeric_limits<float>::quiet_NaN() : (float) std::sin (0.01 * (round * 1000 + n)));
        rt::Probe probe;
        analyser.update (tap, round % 2 ? 44100.0 : 96000.0, round % 3 ? 0.86f : 0.0f);
        const auto c = probe.counts();
        total.allocations += c.allocations;
        total.frees += c.frees;
        total.waits += c.waits;
        if (c.total() > 0 && offender.empty())
            offender = probe.firstOffender();
    }
    EXPECT_EQ (total.total(), 0) << total.allocations << " allocations, " << total.frees << " frees, " << total.waits
                                 << " waits; first at\n" << offender;
}
