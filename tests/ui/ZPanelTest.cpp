// The panel frame: scaling and font scale, overlays, the tick, the preset
// notification, the logo and about card, and the order of destruction.
#include "tests/ui/ZPanelTestRig.h"
#include <thread>

using namespace paneltest;

namespace
{
struct ZPanelTest : ::testing::Test
{
    ManagerRig rig;
    juce::StringArray ticks;
    // Outlive the panels: their probes write here up to the last removal.
    Repaints outerSeen, shownSeen, hiddenSeen, innerSeen, panelSeen, displaySeen;

    std::unique_ptr<TestPanel> makePanel (const juce::String& name = "panel",
                                          const zui::Theme& t = zui::Theme::orbel())
    {
        return std::make_unique<TestPanel> (rig.pm, ticks, name, t);
    }
};

/** A component that notes, when it goes, whether the panel's look and feel
    was still installed above it and whether its panel was ticking. */
struct DestructionWitness : juce::Component
{
    DestructionWitness (bool& sawToolkitLook, bool& sawTimer) : look (sawToolkitLook), timer (sawTimer) {}
    ~DestructionWitness() override
    {
        look = dynamic_cast<zui::LookAndFeel*> (&getLookAndFeel()) != nullptr;
        if (auto* p = dynamic_cast<zui::ZPanel*> (getParentComponent()))
            timer = p->isTimerRunning();
    }
    bool& look;
    bool& timer;
};
} // namespace

TEST_F (ZPanelTest, ScaleFontScaleAndChildBoundsFollowTheWidthAndTheOverlaysCoverThePanel)
{
    auto panel = makePanel();
    juce::Component child;
    panel->place (child, { 2.0f, 0.0f, 2.0f, 6.0f });

    const struct
    {
        int w, h;
        float scale, fontScale;
        juce::Rectangle<int> child;
    } cases[] {
        { 1344, 756, 1.0f, 1.0f, { 2, 0, 2, 6 } },
        { 672, 378, 0.5f, 0.7f, { 1, 0, 1, 3 } },
        { 2688, 1512, 2.0f, 1.6f, { 4, 0, 4, 12 } },
        // s = 1/3: x and width round on their own, so the right edge is 2, not 1.33.
        { 448, 252, 1.0f / 3.0f, 0.7f, { 1, 0, 1, 2 } },
        { 1613, 907, 1613.0f / 1344.0f, 1613.0f / 1344.0f, { 2, 0, 2, 7 } },
        // Aspects other than the design's: the overlays still cover everything.
        { 1344, 300, 1.0f, 1.0f, { 2, 0, 2, 6 } },
        { 500, 1200, 500.0f / 1344.0f, 0.7f, { 1, 0, 1, 2 } },
    };
    for (const auto& c : cases)
    {
        panel->setSize (c.w, c.h);
        EXPECT_FLOAT_EQ (panel->scale(), c.scale) << c.w;
        EXPECT_FLOAT_EQ (panel->laf.fontScale, c.fontScale) << c.w;
        EXPECT_EQ (child.getBounds(), c.child) << c.w;
        for (juce::Component* overlay : { (juce::Component*) &panel->prompt, (juce::Component*) &panel->confirm,
                                          (juce::Component*) &panel->about })
            EXPECT_EQ (overlay->getBounds(), panel->getLocalBounds()) << c.w << "x" << c.h;
    }
}

TEST_F (ZPanelTest, ConstructionWiresTheThemeTheOverlaysTheLogoAndTheTimers)
{
    auto panel = makePanel();
    EXPECT_EQ (&panel->getLookAndFeel(), &panel->laf);
    EXPECT_EQ (panel->laf.theme.accentColour, zui::Theme::orbel().accentColour);
    EXPECT_EQ (panel->theme.background, zui::Theme::orbel().background);
    EXPECT_TRUE (panel->isOpaque());
    EXPECT_EQ (panel->getTimerInterval(), 25);
    EXPECT_EQ (panel->presetBar.getTimerInterval(), 125);

    for (juce::Component* overlay : { (juce::Component*) &panel->prompt, (juce::Component*) &panel->confirm,
                                      (juce::Component*) &panel->about })
    {
        EXPECT_EQ (overlay->getParentComponent(), panel.get());
        EXPECT_FALSE (overlay->isVisible());
    }
    // The panel places the bar and the logo itself.
    EXPECT_EQ (panel->presetBar.getParentComponent(), nullptr);
    EXPECT_EQ (panel->logo.getParentComponent(), nullptr);
    EXPECT_EQ (panel->about.productName, "Z-TEST");
    EXPECT_EQ (panel->about.subtitle, "Test");
    EXPECT_EQ (panel->logo.colour, zui::Theme::orbel().textColour);
    EXPECT_EQ (panel->logo.getTooltip(), juce::String::fromUTF8 ("kelvra audio productions \xc2\xb7 Info"));

    // Children inherit the look: a bar control moved onto the panel draws in it.
    panel->place (panel->presetBar.saveButton, { 10.0f, 10.0f, 60.0f, 30.0f });
    EXPECT_EQ (&panel->presetBar.saveButton.getLookAndFeel(), &panel->laf);
    EXPECT_EQ (&panel->tooltips().getLookAndFeel(), &panel->laf);
    EXPECT_EQ (panel->tooltips().getParentComponent(), panel.get());
}

TEST_F (ZPanelTest, FaceIsFilledThenDrawnInDesignUnits)
{
    struct Face : TestPanel
    {
        using TestPanel::TestPanel;
        void paintBase (juce::Graphics& g) override
        {
            g.setColour (juce::Colours::red);
            g.fillRect (100.0f, 100.0f, 100.0f, 100.0f); // design units
        }
        void paintTop (juce::Graphics& g) override
        {
            g.setColour (juce::Colours::blue);
            g.fillRect (1000.0f, 600.0f, 10.0f, 10.0f);
        }
    };
    Face panel (rig.pm, ticks, "face");
    panel.setSize (672, 378);
    const auto image = widgettest::render (panel, juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (10, 10), zui::Theme::orbel().background);
    EXPECT_EQ (image.getPixelAt (75, 75), juce::Colour (juce::Colours::red)); // design (150, 150)
    EXPECT_EQ (image.getPixelAt (110, 110), zui::Theme::orbel().background); // design (220, 220)
    EXPECT_EQ (image.getPixelAt (502, 302), juce::Colour (juce::Colours::blue)); // design (1004, 604)
}

TEST_F (ZPanelTest, TimerTicksThePanelFirstThenRepaintsOnlyTheDisplaysThatAreShowing)
{
    auto outer = makePanel ("outer");
    auto inner = makePanel ("inner");
    LoggingDisplay shown (ticks, "shown"), hidden (ticks, "hidden"), later (ticks, "later"), innerDisplay (ticks, "innerDisplay");
    outer->addDisplay (shown, { 100.0f, 100.0f, 200.0f, 50.0f });
    outer->addDisplay (hidden, { 400.0f, 100.0f, 200.0f, 50.0f });
    hidden.setVisible (false);
    inner->addDisplay (innerDisplay, { 10.0f, 10.0f, 80.0f, 40.0f });
    outer->place (*inner, { 0.0f, 300.0f, 1344.0f, 456.0f }, false); // a hidden station panel
    outer->addDisplay (later, { 700.0f, 100.0f, 100.0f, 50.0f });
    EXPECT_FLOAT_EQ (shown.designWidth, 200.0f);
    EXPECT_FLOAT_EQ (shown.designHeight, 50.0f);
    EXPECT_FALSE (inner->isVisible());

    eventrig::Window window (*outer, 1344, 756);
    // Driven by hand from here on.
    outer->stopTimer();
    inner->stopTimer();
    ticks.clear();
    RepaintProbe::install (*outer, outerSeen);
    RepaintProbe::install (shown, shownSeen);
    RepaintProbe::install (hidden, hiddenSeen);
    RepaintProbe::install (innerDisplay, innerSeen);
    outerSeen = shownSeen = hiddenSeen = innerSeen = {}; // installing repaints once

    outer->timerCallback();
    EXPECT_EQ (ticks.joinIntoString (","), "outer,shown,later");
    EXPECT_EQ (shownSeen.whole, 1);
    EXPECT_EQ (hiddenSeen.whole, 0);
    EXPECT_EQ (outerSeen.whole, 0); // never the panel as a whole
    for (const auto& area : outerSeen.parts)
        EXPECT_TRUE (area == shown.getBounds() || area == later.getBounds()) << area.toString();

    // A hidden panel keeps its own tick, but not its displays'.
    ticks.clear();
    inner->timerCallback();
    EXPECT_EQ (ticks.joinIntoString (","), "inner");
    EXPECT_EQ (innerSeen.whole, 0);

    inner->setVisible (true);
    ticks.clear();
    inner->timerCallback();
    EXPECT_EQ (ticks.joinIntoString (","), "inner,innerDisplay");
    EXPECT_EQ (innerSeen.whole, 1);
}

TEST_F (ZPanelTest, PresetNotificationRepaintsOnlyTheNameDisplay)
{
    auto panel = makePanel();
    panel->presetBar.selfLayout = false;
    panel->place (panel->presetBar, { 0.0f, 0.0f, 1.0f, 1.0f });
    panel->place (panel->presetBar.display, { 500.0f, 20.0f, 300.0f, 30.0f });
    panel->setSize (1344, 756);
    panel->setVisible (true);
    RepaintProbe::install (*panel, panelSeen);
    RepaintProbe::install (panel->presetBar.display, displaySeen);
    panelSeen = displaySeen = {}; // installing repaints once

    rig.pm.notify(); // on the message thread: at once
    EXPECT_EQ (displaySeen.whole, 1);
    EXPECT_EQ (panelSeen.whole, 0);
    ASSERT_EQ (panelSeen.parts.size(), 1u);
    EXPECT_EQ (panelSeen.parts[0], juce::Rectangle<int> (500, 20, 300, 30));
}

TEST_F (ZPanelTest, TwoPanelsOverOneManagerBothFollowItAndTheOneLeftKeepsFollowing)
{
    // Two editors of one processor: either may close first.
    for (const bool firstGoesFirst : { true, false })
    {
        SCOPED_TRACE (firstGoesFirst ? "first closes first" : "second closes first");
        Repaints seen[2];
        std::unique_ptr<TestPanel> panels[2] { makePanel ("a"), makePanel ("b") };
        for (int i = 0; i < 2; ++i)
        {
            panels[i]->presetBar.selfLayout = false;
            panels[i]->place (panels[i]->presetBar.display, { 500.0f, 20.0f, 300.0f, 30.0f });
            panels[i]->setSize (1344, 756);
            panels[i]->setVisible (true);
            RepaintProbe::install (panels[i]->presetBar.display, seen[i]);
            seen[i] = {};
        }
        rig.pm.notify();
        EXPECT_EQ (seen[0].whole, 1);
        EXPECT_EQ (seen[1].whole, 1);

        const int gone = firstGoesFirst ? 0 : 1, left = 1 - gone;
        panels[gone].reset();
        seen[left] = {};
        rig.pm.notify();
        EXPECT_EQ (seen[left].whole, 1) << "the panel left open stopped following its manager";

        panels[left].reset();
        EXPECT_FALSE ((bool) rig.pm.onChange);
    }
}

TEST_F (ZPanelTest, NotificationsPostedOrCopiedBeforeThePanelGoesDoNothing)
{
    auto panel = makePanel();
    // A copy of the callback taken while the panel lived (as a queued call
    // may hold) and a notification posted from a host thread.
    auto stale = rig.pm.onChange;
    ASSERT_TRUE ((bool) stale);
    std::thread host ([this] { rig.pm.notify(); });
    host.join();

    panel.reset();
    EXPECT_FALSE ((bool) rig.pm.onChange);
    stale(); // must not reach the deleted panel (the address sanitizer watches)
    eventrig::pump();
}

TEST_F (ZPanelTest, LogoClickShowsTheAboutCardOverEveryChildPlacedBeforeOrAfterIt)
{
    auto panel = makePanel();
    panel->place (panel->logo, { 20.0f, 700.0f, 120.0f, 30.0f });
    juce::Component late;
    panel->place (late, { 0.0f, 0.0f, 1344.0f, 756.0f }); // placed after the card was added
    panel->setSize (1344, 756);
    panel->setVisible (true);
    EXPECT_EQ (panel->getComponentAt (600, 300), &late);

    widgettest::click (panel->logo, { 60.0f, 15.0f });
    EXPECT_TRUE (panel->about.isVisible());
    EXPECT_EQ (panel->getComponentAt (600, 300), &panel->about);
    const int aboutIndex = panel->getIndexOfChildComponent (&panel->about);
    for (auto* c : panel->getChildren())
    {
        if (! c->isAlwaysOnTop())
        {
            EXPECT_LE (panel->getIndexOfChildComponent (c), aboutIndex);
        }
    }

    // Any click on the card closes it again.
    widgettest::click (panel->about, { 672.0f, 378.0f });
    EXPECT_FALSE (panel->about.isVisible());
}

TEST_F (ZPanelTest, ClosingWithEveryOverlayOpenDropsTheLookBeforeTheChildrenAndStopsTheTickFirst)
{
    bool ownedSawLook = true, ownedSawTimer = true, placedSawLook = true, placedSawTimer = true;
    auto panel = makePanel();
    panel->own (std::make_unique<DestructionWitness> (ownedSawLook, ownedSawTimer), { 0.0f, 0.0f, 10.0f, 10.0f });
    auto placedWitness = std::make_unique<DestructionWitness> (placedSawLook, placedSawTimer);
    panel->place (*placedWitness, { 20.0f, 0.0f, 10.0f, 10.0f });
    panel->setSize (1344, 756);
    panel->prompt.open ("SPEICHERN", "Name", "OK", [] (const juce::String&) { return juce::String(); });
    panel->confirm.open ("Sicher?", "OK", [] {});
    panel->about.setVisible (true);

    juce::Component::SafePointer<juce::Component> prompt (&panel->prompt), about (&panel->about);
    panel.reset();
    EXPECT_FALSE (ownedSawLook);
    EXPECT_FALSE (ownedSawTimer);
    EXPECT_EQ (prompt.getComponent(), nullptr);
    EXPECT_EQ (about.getComponent(), nullptr);
    EXPECT_FALSE ((bool) rig.pm.onChange);
    // A placed child the panel does not own is only let go.
    EXPECT_EQ (placedWitness->getParentComponent(), nullptr);
}
