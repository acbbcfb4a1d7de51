// The rack's editor on the desktop: its three station panels are whole
// frames inside the rack's, each with a tooltip window of its own, yet the
// mouse over any control gets exactly one tip, in the colours of the frame
// the control belongs to.
#include "editors/RostaPanel.h"
#include "rosta/RostaProcessor.h"
#include "tests/support/juce/ScopedHome.h"
#include "tests/ui/EventRig.h"
#include "ui/ZEditor.h"
#include <gtest/gtest.h>

namespace
{
struct RackWindow : ::testing::Test
{
    void SetUp() override
    {
        rack.uiScale.store (1.0f);
        editor.reset (dynamic_cast<ZEditor*> (rack.createEditor()));
        ASSERT_NE (editor, nullptr);
        panel = dynamic_cast<zui::RostaPanel*> (editor->getPanel());
        ASSERT_NE (panel, nullptr);
        editor->addToDesktop (0);
        editor->setTopLeftPosition (0, 0);
        editor->setVisible (true);
        eventrig::pump();
        // The framework shows tips only while the process has the focus.
        if (auto* peer = editor->getPeer())
            peer->grabFocus();
        eventrig::pump();
    }

    void TearDown() override
    {
        if (editor != nullptr)
        {
            editor->removeFromDesktop();
            rack.editorBeingDeleted (editor.get());
        }
    }

    /** The frames whose windows would each offer a tip: the rack's and the
        three stations'. */
    std::vector<zui::ZPanel*> frames() const
    {
        return { panel, panel->stationPanels[0].get(), panel->stationPanels[1].get(),
                 panel->stationPanels[2].get() };
    }

    ztest::ScopedHome home;
    RostaProcessor rack;
    std::unique_ptr<ZEditor> editor;
    zui::RostaPanel* panel = nullptr;
};
} // namespace

TEST_F (RackWindow, EveryStationControlGetsExactlyOneTipInItsStationsLook)
{
    ASSERT_TRUE (juce::Process::isForegroundProcess());
    for (int station = 0; station < 3; ++station)
    {
        panel->showTab (station);
        auto& face = *panel->stationPanels[(size_t) station];
        // The station's logo and every one of its controls that has a tip.
        std::vector<juce::Component*> probes { &face.logo };
        for (auto* c : face.getChildren())
            if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (c))
                if (client->getTooltip().isNotEmpty() && probes.size() < 12)
                    probes.push_back (c);

        for (auto* c : probes)
        {
            int shown = 0;
            for (auto* frame : frames())
            {
                const auto tip = frame->tooltips().getTipFor (*c);
                if (tip.isNotEmpty())
                {
                    ++shown;
                    EXPECT_EQ (frame, panel) << "station " << station;
                    EXPECT_EQ (&frame->tooltips().getLookAndFeel(), &face.laf) << "station " << station;
                }
            }
            EXPECT_EQ (shown, 1) << "station " << station << ", " << c->getName();
        }
    }
}

TEST_F (RackWindow, HeaderControlsGetOneTipInTheRacksLook)
{
    ASSERT_TRUE (juce::Process::isForegroundProcess());
    // First a station's control, so the window has another look to give back.
    (void) panel->tooltips().getTipFor (panel->stationPanels[0]->logo);
    std::vector<juce::Component*> header { panel->stationTabs[1].get(), panel->stationSwitches[2],
                                           panel->orderSelector, panel->masterBypass, &panel->presetBar.display,
                                           &panel->logo };
    for (auto* c : header)
    {
        int shown = 0;
        for (auto* frame : frames())
            if (frame->tooltips().getTipFor (*c).isNotEmpty())
                ++shown;
        EXPECT_EQ (shown, 1);
        EXPECT_EQ (&panel->tooltips().getLookAndFeel(), &panel->laf);
    }
    EXPECT_EQ (panel->tooltips().getTipFor (*panel->orderSelector), "Reihenfolge der Stationen im Signalweg");
    EXPECT_EQ (panel->tooltips().getTipFor (*panel->stationSwitches[0]),
               juce::String::fromUTF8 (
                   "Station ein/aus \xe2\x80\x93 ausgeschaltet l\xc3\xa4uft das Signal latenzgleich durch"));
    EXPECT_EQ (panel->tooltips().getTipFor (*panel->masterBypass),
               juce::String::fromUTF8 ("Bypass \xe2\x80\x93 ganze Kette umgehen (mit Latenzausgleich)"));
    EXPECT_EQ (panel->tooltips().getTipFor (panel->presetBar.display),
               juce::String::fromUTF8 (
                   "Rosta-Preset w\xc3\xa4hlen (l\xc3\xa4" "dt alle drei Stationen und die Reihenfolge)"));
}
