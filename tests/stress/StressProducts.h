#pragma once
#include "plugin/DunvelProduct.h"
#include "plugin/ZProcessor.h"
#include "tests/support/juce/ScopedHome.h"
#include "tests/stress/StressRig.h"
#include <gtest/gtest.h>
#include <memory>

/** The plug-ins under stress. Each entry names the processor type, says
    whether it has a sidechain, states the output bound its engine promises
    for the current parameter values and switches its output limiter (where it
    has one); adding a plug-in is one entry here and one name in Products. */
namespace zstress
{
struct Dunvel
{
    using Proc = ZProcessor<ZDunvelEngine>;
    static constexpr const char* name = "Dunvel";
    static constexpr bool hasSidechain = true;

    /** The limiter's clamp at -0.3 dBFS while "limiter" is on, else the guard. */
    static float statedBound (juce::AudioProcessor& p)
    {
        return paramValue (p, "limiter") > 0.5f ? ZDunvelEngine::kCeiling : kGuardBound;
    }

    /** Switches the output limiter on or off. */
    static void setLimiter (juce::AudioProcessor& p, bool on) { setParam (p, "limiter", on ? 1.0f : 0.0f); }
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

using AllProducts = ProductList<Dunvel>;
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
