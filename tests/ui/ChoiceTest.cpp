/*
 * Checks that a Choice box and its parameter stay in step in both directions. One test walks the
 * real parameter tables, gathered by sections() and registered in a single tree by AllTables; the
 * others use the small table of the shared Rig. Values set on the parameter must show up in the
 * box at once, and picks in the box must reach the parameter with the expected number of change
 * gestures.
 */
#include "tests/ui/WidgetRig.h"
#include "core/params/ParamText.h"
#include "engines/brask/ZBraskEngine.h"
#include "engines/dunvel/ZDunvelEngine.h"
#include "engines/orbel/ZOrbelEngine.h"
#include "rosta/RostaProcessor.h"
#include "ui/Choice.h"
#include <limits>

using namespace widgettest;
using zui::Choice;

namespace
{
// Points at a table it does not own; the prefix is put before each row's id to form the parameter
// id in the tree.
struct Section
{
    const ParamTable* defs;
    const char* prefix;
};

/** The three engines' tables under station prefixes and the series rows. */
const std::vector<Section>& sections()
{
    static const std::vector<Section> s {
        { &ZBraskEngine::paramDefs(), "b_" },
        { &ZDunvelEngine::paramDefs(), "d_" },
        { &ZOrbelEngine::paramDefs(), "o_" },
        { &RostaProcessor::rostaDefs(), "" },
    };
    return s;
}

class AllTables : public ztest::StubProcessor<juce::AudioProcessor>
{
public:
    // The tree registers its parameters with the processor passed as *this, whose base is already
    // built. layout() is static, so it touches no member during construction.
    AllTables() : apvts (*this, nullptr, "STATE", layout()) {}
    juce::AudioProcessorValueTreeState apvts;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        for (const auto& s : sections())
            ParamUtil::addParams (l, *s.defs, s.prefix, "");
        return l;
    }
};
} // namespace

TEST (Choice, EveryChoiceParameterOfEveryEngineAndTheSeriesMapsIndexToItemBothWays)
{
    AllTables tree;
    int checked = 0;
    for (const auto& s : sections())
    {
        for (const auto& def : *s.defs)
        {
            if (! isChoiceKind (def.kind))
                continue;
            const juce::String fullId = juce::String (s.prefix) + def.id;
            SCOPED_TRACE (fullId.toStdString());
            auto& param = *tree.apvts.getParameter (fullId);
            Choice box (tree.apvts, s.prefix, *s.defs, def.id, false);
            const auto& items = ptypes::choices (def.kind);
            ASSERT_EQ (box.getNumItems(), (int) items.size());
            // Item ids are the index plus one, because a combo box uses id 0 for no selection: a
            // default of 3 shows as id 4.
            EXPECT_EQ (box.getSelectedId(), (int) def.def + 1); // the default after construction

            for (int i = 0; i < (int) items.size(); ++i)
            {
                EXPECT_EQ (box.getItemId (i), i + 1);
                EXPECT_EQ (box.getItemText (i), juce::String::fromUTF8 (items[(size_t) i]));
                param.setValueNotifyingHost (param.convertTo0to1 ((float) i));
                EXPECT_EQ (box.getSelectedId(), i + 1) << "value " << i;
            }
            // Runs downwards because the loop above left the last item showing. With three items
            // the picks are ids 3, 2, 1: the first changes nothing and must give no gesture, each
            // later one exactly one.
            for (int i = (int) items.size(); --i >= 0;)
            {
                GestureCount count (param);
                box.setSelectedId (i + 1, juce::sendNotificationSync);
                EXPECT_FLOAT_EQ (tree.apvts.getRawParameterValue (fullId)->load(), (float) i) << "item " << i + 1;
                // picking the item already shown is no edit
                const bool wasShown = i == (int) items.size() - 1;
                EXPECT_TRUE (count.pairs (wasShown ? 0 : 1)) << "item " << i + 1;
            }
            ++checked;
        }
    }
    // Guards against an empty pass: without choice rows the loops above would check nothing and
    // still succeed.
    EXPECT_GE (checked, 10);
}

TEST (Choice, TheSidechainTargetListsSixteenItemsAndTheFifthSetsIndexFour)
{
    Rig rig;
    Choice box (rig.apvts, "x_", table(), "target", false);
    EXPECT_EQ (box.getNumItems(), 16);
    EXPECT_EQ (box.getItemId (15), 16);
    GestureCount count (rig.param ("x_target"));
    box.setSelectedItemIndex (4, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (rig.get ("x_target"), 4.0f);
    EXPECT_TRUE (count.pairs (1));
    EXPECT_FALSE ((bool) box.getProperties()["lcd"]);
    // The property follows the last constructor argument, which was false for the box above.
    EXPECT_TRUE ((bool) Choice (rig.apvts, "x_", table(), "target", true).getProperties()["lcd"]);
}

TEST (Choice, NoRowANonChoiceRowOrAnIdTheTreeLacksGivesAnEmptyOrUnboundBox)
{
    Rig rig;
    struct Case
    {
        const char* prefix;
        const char* id;
        int items;
    };
    // The first three cases give no items at all. The last finds its row and lists seven items,
    // but the tree has no parameter under that prefix, so a pick has nowhere to go.
    const Case cases[] { { "x_", "extra", 0 }, { "x_", "gain", 0 }, { "x_", "on", 0 }, { "nope_", "type", 7 } };
    for (const auto& c : cases)
    {
        Choice box (rig.apvts, c.prefix, table(), c.id, false);
        EXPECT_EQ (box.getNumItems(), c.items) << c.id;
        box.setSelectedItemIndex (2, juce::sendNotificationSync); // nothing bound or nothing to pick
    }
    // The unbound box shares the id "type" with this parameter, so its pick must not leak into it.
    EXPECT_FLOAT_EQ (rig.get ("x_type"), 0.0f);
}

TEST (Choice, ANonFiniteValueFromOutsideSelectsNoStrayItemAndTheNextValueSelectsAgain)
{
    Rig rig;
    Choice box (rig.apvts, "x_", table(), "type", false);
    auto& param = rig.param ("x_type");
    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity() })
    {
        param.setValueNotifyingHost (bad);
        // Id 0, nothing selected, is as acceptable as one of the seven items; only an id outside
        // that range fails.
        EXPECT_GE (box.getSelectedId(), 0) << bad;
        EXPECT_LE (box.getSelectedId(), 7) << bad;
        param.setValueNotifyingHost (param.convertTo0to1 (3.0f));
        EXPECT_EQ (box.getSelectedId(), 4) << bad;
    }
}
