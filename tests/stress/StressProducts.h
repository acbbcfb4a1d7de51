#pragma once
#include "plugin/BraskProduct.h"
#include "plugin/DunvelProduct.h"
#include "plugin/OrbelProduct.h"
#include "plugin/ZProcessor.h"
#include "rosta/RostaProcessor.h"
#include "tests/support/juce/ScopedHome.h"
#include "tests/stress/StressRig.h"
#include <gtest/gtest.h>
#include <memory>

/** The plug-ins under stress. Each entry names the processor type, says
    whether it has a sidechain, how exactly its renders null (nullDb, below),
    states the output bound its engine promises for the current parameter
    values and switches its output limiter (where it has one); adding a
    plug-in is one entry here and one name in AllProducts. */
namespace zstress
{
/** ORBEL's output: clamped to the ceiling times the output gain while the
    limiter is on (prefix: the station's id prefix in Z-ROSTA). */
inline float orbelBound (juce::AudioProcessor& p, const juce::String& prefix)
{
    if (paramValue (p, prefix + "lmon") < 0.5f)
        return kGuardBound;
    return (float) std::pow (10.0, (paramValue (p, prefix + "lmceiling") + paramValue (p, prefix + "outgain")) / 20.0);
}

/** DUNVEL's output: clamped to -0.3 dBFS while the limiter is on. */
inline float dunvelBound (juce::AudioProcessor& p, const juce::String& prefix)
{
    return paramValue (p, prefix + "limiter") > 0.5f ? ZDunvelEngine::kCeiling : kGuardBound;
}

/** How closely two renders of one input must null when only the block
    partition or a re-prepare differs, dB below the signal: exact for engines
    whose state all clears on reset. ORBEL's Tonal Sculpt keeps its eased band
    gains through a reset and runs its control step at the start of every run
    of up to 32 samples of a block, so blocks shorter than 32 samples ease the
    gains faster: small, designed differences. */
constexpr double kExactNullDb = -80.0;
constexpr double kOrbelNullDb = -40.0;

struct Orbel
{
    using Proc = ZProcessor<ZOrbelEngine>;
    static constexpr const char* name = "Orbel";
    static constexpr bool hasSidechain = false;
    static constexpr double nullDb = kOrbelNullDb;
    static float statedBound (juce::AudioProcessor& p) { return orbelBound (p, {}); }
    static void setLimiter (juce::AudioProcessor& p, bool on) { setParam (p, "lmon", on ? 1.0f : 0.0f); }
};

struct Brask
{
    using Proc = ZProcessor<ZBraskEngine>;
    static constexpr const char* name = "Brask";
    static constexpr bool hasSidechain = true;
    static constexpr double nullDb = kExactNullDb;
    /** No limiter: the guard before the dry/wet mix. */
    static float statedBound (juce::AudioProcessor&) { return kGuardBound; }
    static void setLimiter (juce::AudioProcessor&, bool) {}
};

struct Dunvel
{
    using Proc = ZProcessor<ZDunvelEngine>;
    static constexpr const char* name = "Dunvel";
    static constexpr bool hasSidechain = true;
    static constexpr double nullDb = kExactNullDb;
    static float statedBound (juce::AudioProcessor& p) { return dunvelBound (p, {}); }
    static void setLimiter (juce::AudioProcessor& p, bool on) { setParam (p, "limiter", on ? 1.0f : 0.0f); }
};

struct Rosta
{
    using Proc = RostaProcessor;
    static constexpr const char* name = "Rosta";
    static constexpr bool hasSidechain = true;
    static constexpr double nullDb = kOrbelNullDb;

    /** The bound of the last active station of the order; an inactive
        station after it only delays. */
    static float statedBound (juce::AudioProcessor& p)
    {
        auto& rosta = dynamic_cast<RostaProcessor&> (p);
        const auto& sequence = RostaProcessor::orderOf ((int) paramValue (p, "order"));
        for (int k = RostaProcessor::kNumStations - 1; k >= 0; --k)
        {
            const int station = sequence[(size_t) k];
            if (! rosta.isStationActive (station))
                continue;
            if (station == RostaProcessor::kOrbel)
                return orbelBound (p, "o_");
            if (station == RostaProcessor::kDunvel)
                return dunvelBound (p, "d_");
            return kGuardBound;
        }
        return kGuardBound;
    }

    static void setLimiter (juce::AudioProcessor& p, bool on)
    {
        setParam (p, "o_lmon", on ? 1.0f : 0.0f);
        setParam (p, "d_limiter", on ? 1.0f : 0.0f);
    }
};

/** The products as a list the tests can walk (for states fed across
    products) and as gtest's type list. */
template <typename... Ps>
struct ProductList
{
    using Gtest = ::testing::Types<Ps...>;

    /** Calls f.template operator()<P>() for every product P. */
    template <typename F>
    static void forEach (F&& f)
    {
        (f.template operator()<Ps>(), ...);
    }
};

using AllProducts = ProductList<Orbel, Brask, Dunvel, Rosta>;
using Products = AllProducts::Gtest;

/** Test names show the product ("MatrixStress/Dunvel"). */
struct ProductName
{
    template <typename P>
    static std::string GetName (int) { return P::name; }
};

/** A fresh processor in the layout, or null when it refuses the layout. */
template <typename P>
std::unique_ptr<typename P::Proc> makeProcessor (const Layout& layout)
{
    auto proc = std::make_unique<typename P::Proc>();
    if (! applyLayout (*proc, layout))
        return nullptr;
    return proc;
}

/** Every typed stress suite derives from this: HOME points at a scratch folder
    so preset managers never see the user's files. */
template <typename P>
struct ProductFixture : ::testing::Test
{
    ztest::ScopedHome home;
};
} // namespace zstress
