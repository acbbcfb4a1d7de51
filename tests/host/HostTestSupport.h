#pragma once
#include "tests/support/juce/ScopedHome.h"
#include "tests/support/juce/StubProcessor.h"
// Small processors, tables and folders for the host-layer tests.
#include "core/host/ParamUtil.h"
#include "core/host/ZProcessorBase.h"
#include "core/presets/PresetManager.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>

namespace hosttest
{
/** A table with one row of each parameter class, ending with "bypass". */
inline const ParamTable& table()
{
    static const ParamTable t {
        { "gain", "Gain", -24.0f, 24.0f, 0.0f, PKind::decibels },
        { "freq", "Freq", 20.0f, 20000.0f, 1000.0f, PKind::hertz },
        { "mix", "Mix", 0.0f, 1.0f, 1.0f, PKind::percent },
        { "mode", "Mode", 0.0f, 6.0f, 0.0f, PKind::bandType },
        { "bands", "Bands", 3.0f, 12.0f, 6.0f, PKind::integer },
        { "on", "On", 0.0f, 1.0f, 1.0f, PKind::onOff },
        { "bypass", "Bypass", 0.0f, 1.0f, 0.0f, PKind::onOff },
    };
    return t;
}

/** A second, smaller table, for managers with several sections. */
inline const ParamTable& otherTable()
{
    static const ParamTable t {
        { "drive", "Drive", 0.0f, 1.0f, 0.2f, PKind::percent },
        { "bypass", "Bypass", 0.0f, 1.0f, 0.0f, PKind::onOff },
    };
    return t;
}

inline const FactoryPresetList& factory()
{
    static const FactoryPresetList p {
        { "Init", "Init", {} },
        { "Loud", "Demo", { { "gain", 6.0f }, { "mode", 2.0f } } },
        { "Soft", "Demo", { { "mix", 0.5f }, { "on", 0.0f } } },
    };
    return p;
}

/** A processor base with a parameter tree over the given tables. */
class TestProcessor : public ztest::StubProcessor<ZProcessorBase>
{
public:
    /** tables: (table, prefix) pairs added to one tree in order. */
    explicit TestProcessor (std::vector<PresetSection> tables = { { &table(), "" } })
        : StubProcessor (BusesProperties()
                              .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                              .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
          apvts (*this, nullptr, "STATE", layoutFor (tables))
    {
    }

    juce::AudioProcessorValueTreeState apvts;

    /** Sets a parameter by its plain value, notifying like the host would. */
    void set (const juce::String& id, float plain)
    {
        auto* p = apvts.getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    float get (const juce::String& id) const
    {
        auto* v = apvts.getRawParameterValue (id);
        return v != nullptr ? v->load() : -12345.0f;
    }


private:
    static juce::AudioProcessorValueTreeState::ParameterLayout layoutFor (const std::vector<PresetSection>& tables)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        for (const auto& t : tables)
            ParamUtil::addParams (layout, *t.defs, t.prefix, t.prefix);
        return layout;
    }
};

using ztest::ScopedHome;

/** One processor over table() with a single-section manager for product
    "Z-BRASK" whose factory loader applies factory() rows; counts notifications. */
struct ManagerRig
{
    explicit ManagerRig (juce::String prefix = {})
        : proc ({ { &table(), prefix } }),
          idPrefix (prefix),
          pm (proc.apvts, { { &table(), prefix } }, "Z-BRASK", PresetManager::factoryItems (factory()),
              [this] (int i) { ParamUtil::applyPreset (proc.apvts, table(), idPrefix, factory()[(size_t) i]); })
    {
        pm.onChange = [this] { ++notified; };
    }

    juce::File folder() const { return pm.userFolder(); }

    /** Writes a file into the user folder (created when missing). */
    juce::File writeFile (const juce::String& fileName, const juce::String& text) const
    {
        folder().createDirectory();
        auto f = folder().getChildFile (fileName);
        f.replaceWithText (text, false, false, "\n");
        return f;
    }

    TestProcessor proc;
    juce::String idPrefix;
    PresetManager pm;
    int notified = 0;
};

/** A preset document with the given Param lines. */
inline juce::String presetText (const juce::String& params, const juce::String& root = "ZPreset")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + " product=\"Z-BRASK\" name=\"x\" version=\"1\">\n"
           + params + "\n</" + root + ">\n";
}
} // namespace hosttest
