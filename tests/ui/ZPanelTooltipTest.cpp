// Frames nested in one window (the rack shows whole station panels): one
// tooltip, in the colours of the frame under the mouse.
#include "tests/ui/ZPanelTestRig.h"

using namespace paneltest;

namespace
{
struct TipClient : juce::Component, juce::SettableTooltipClient
{
    explicit TipClient (const juce::String& tip) { setTooltip (tip); }
};

/** An outer frame in the rack's theme holding an inner one in the ORBEL
    theme, each with a component that has a tooltip, on the desktop. */
struct NestedFrames : ::testing::Test
{
    ManagerRig outerRig, innerRig;
    juce::StringArray ticks;
    std::unique_ptr<TestPanel> outer = std::make_unique<TestPanel> (outerRig.pm, ticks, "outer", zui::Theme::rosta());
    std::unique_ptr<TestPanel> inner = std::make_unique<TestPanel> (innerRig.pm, ticks, "inner", zui::Theme::orbel());
    TipClient outerTip { "Aussen" };
    TipClient innerTip { "Innen" };
    std::unique_ptr<eventrig::Window> window;

    void SetUp() override
    {
        outer->place (outerTip, { 10.0f, 10.0f, 100.0f, 40.0f });
        outer->place (*inner, { 0.0f, 60.0f, 1344.0f, 696.0f });
        inner->place (innerTip, { 10.0f, 10.0f, 100.0f, 40.0f });
        window = std::make_unique<eventrig::Window> (*outer, 1344, 756);
        // The framework shows tips only while the process has the focus.
        if (auto* peer = window->top.getPeer())
            peer->grabFocus();
        eventrig::pump();
    }

    /** The colour the window's tip box is filled with (text-free middle). */
    static juce::Colour boxColour (zui::PanelTooltip& tips)
    {
        tips.setSize (200, 30);
        return widgettest::render (tips).getPixelAt (100, 15);
    }

    static juce::Colour boxOf (const zui::Theme& t) { return t.background.darker (0.4f); }
};
} // namespace

TEST_F (NestedFrames, OnlyTheOutermostWindowLooksUpTips)
{
    ASSERT_TRUE (juce::Process::isForegroundProcess());
    EXPECT_TRUE (outer->tooltips().isOutermost());
    EXPECT_FALSE (inner->tooltips().isOutermost());

    EXPECT_EQ (outer->tooltips().getTipFor (innerTip), "Innen");
    EXPECT_EQ (outer->tooltips().getTipFor (outerTip), "Aussen");
    EXPECT_EQ (inner->tooltips().getTipFor (innerTip), "");
    EXPECT_EQ (inner->tooltips().getTipFor (outerTip), "");
}

TEST_F (NestedFrames, TheTipTakesTheLookOfTheFrameUnderTheMouse)
{
    auto& tips = outer->tooltips();
    (void) tips.getTipFor (innerTip);
    EXPECT_EQ (&tips.lookSource(), inner.get());
    EXPECT_EQ (&tips.getLookAndFeel(), &inner->laf);
    EXPECT_EQ (boxColour (tips), boxOf (zui::Theme::orbel()));

    (void) tips.getTipFor (outerTip);
    EXPECT_EQ (&tips.lookSource(), outer.get());
    EXPECT_EQ (boxColour (tips), boxOf (zui::Theme::rosta()));

    // The inner panel itself counts as inside it.
    (void) tips.getTipFor (*inner);
    EXPECT_EQ (&tips.lookSource(), inner.get());
}

TEST_F (NestedFrames, AnInnerFrameThatGoesTakesItsLookBack)
{
    auto& tips = outer->tooltips();
    (void) tips.getTipFor (innerTip);
    ASSERT_EQ (&tips.getLookAndFeel(), &inner->laf);
    inner.reset();
    EXPECT_EQ (&tips.lookSource(), outer.get());
    EXPECT_EQ (&tips.getLookAndFeel(), &outer->laf);
    EXPECT_EQ (boxColour (tips), boxOf (zui::Theme::rosta()));
}

TEST_F (NestedFrames, ATipShownForEachWindowThatAsksGivesExactlyOne)
{
    // What each window's timer would decide for the component under the mouse.
    int shown = 0;
    for (auto* panel : { outer.get(), inner.get() })
    {
        auto& tips = panel->tooltips();
        const auto tip = tips.getTipFor (innerTip);
        if (tip.isNotEmpty())
        {
            tips.displayTip (innerTip.getScreenBounds().getCentre(), tip);
            ++shown;
        }
    }
    EXPECT_EQ (shown, 1);
    EXPECT_TRUE (outer->tooltips().isVisible());
    EXPECT_FALSE (inner->tooltips().isVisible());
    outer->tooltips().hideTip();
}

TEST_F (NestedFrames, AnInnerFrameTakenOutBeforeItGoesTakesItsLookBackToo)
{
    auto& tips = outer->tooltips();
    (void) tips.getTipFor (innerTip);
    ASSERT_EQ (&tips.getLookAndFeel(), &inner->laf);
    outer->removeChildComponent (inner.get());
    inner.reset();
    EXPECT_EQ (&tips.lookSource(), outer.get());
    EXPECT_EQ (&tips.getLookAndFeel(), &outer->laf);
}
