/*
 * Checks the editor window around a panel: opening size, resizing within limits, scaling of placed
 * children, ownership and teardown. The fixture keeps a processor and a preset manager alive for
 * the whole test, and open() builds an editor over a fresh TestPanel. Sizes flow from the editor
 * to the panel and its children, while the resulting scale goes back into the processor. Posted
 * notifications and timer ticks arrive when a test runs the message loop by hand.
 */
#include "tests/host/HostTestSupport.h"
#include "ui/ZEditor.h"
#include "ui/ZPanel.h"
#include <cmath>
#include <limits>
#include <thread>

using namespace hosttest;

namespace
{
/** A panel with one placed child; counts its ticks. */
class TestPanel : public zui::ZPanel
{
public:
    // The height is a parameter so that a taller design can be covered: at scale 0.85, 816 opens
    // 694 pixels high and 756 opens 643.
    explicit TestPanel (PresetManager& m, float height = 756.0f)
        : ZPanel (zui::Theme::orbel(), m, "Z-TEST", "Test", false)
    {
        designHeight = height;
        place (child, { 2.0f, 0.0f, 2.0f, 6.0f });
    }

    void paintBase (juce::Graphics&) override {}
    void tick() override { ++ticks; }

    juce::Component child;
    int ticks = 0;
};

struct EditorRig : ::testing::Test
{
    // Declared before rig, so it is in place before the rig is built and goes after it.
    ScopedHome home;
    ManagerRig rig;

    std::unique_ptr<ZEditor> open (float storedScale, float panelHeight = 756.0f)
    {
        // Must come before the constructor, which takes its opening size from this value.
        rig.proc.uiScale.store (storedScale);
        return std::make_unique<ZEditor> (rig.proc, std::make_unique<TestPanel> (rig.pm, panelHeight));
    }
};
} // namespace

TEST_F (EditorRig, OpensAtStoredScaleLimitedToHalfAndOneAndAHalf)
{
    struct Case { float stored; float panelHeight; int w, h; };
    // Height comes from the limited scale, not from the rounded width: 0.85 * 756 = 642.6 gives
    // 643, while 1142 * 756 / 1344 = 642.4 would give 642. NaN and infinity open like 0.85, so
    // infinity is not limited to 1.5.
    const Case cases[] = {
        { 0.85f, 756.0f, 1142, 643 },
        { 2.0f, 756.0f, 2016, 1134 },
        { 0.1f, 756.0f, 672, 378 },
        { 1.2f, 756.0f, 1613, 907 },
        { 0.85f, 816.0f, 1142, 694 },
        { 3.0f, 816.0f, 2016, 1224 },
        { 0.2f, 816.0f, 672, 408 },
        { std::numeric_limits<float>::quiet_NaN(), 756.0f, 1142, 643 },
        { std::numeric_limits<float>::infinity(), 756.0f, 1142, 643 },
    };
    for (const auto& c : cases)
    {
        auto ed = open (c.stored, c.panelHeight);
        EXPECT_EQ (ed->getWidth(), c.w) << c.stored << " / " << c.panelHeight;
        EXPECT_EQ (ed->getHeight(), c.h) << c.stored << " / " << c.panelHeight;
        // The scale is written back from the whole-pixel width: 0.85 becomes 1142 / 1344, about
        // 0.8497.
        EXPECT_FLOAT_EQ (rig.proc.uiScale.load(), (float) c.w / 1344.0f);
        ASSERT_NE (ed->getPanel(), nullptr);
        EXPECT_EQ (ed->getPanel()->getBounds(), ed->getLocalBounds());
        EXPECT_TRUE (ed->isResizable());
    }
}

TEST_F (EditorRig, HostResizesKeepAspectAndLimitsAndStoreTheScale)
{
    auto ed = open (0.85f);
    ed->setBoundsConstrained ({ 0, 0, 100, 100 });
    EXPECT_EQ (ed->getBounds(), juce::Rectangle<int> (0, 0, 672, 378));
    ed->setBoundsConstrained ({ 0, 0, 5000, 5000 });
    EXPECT_EQ (ed->getBounds(), juce::Rectangle<int> (0, 0, 2016, 1134));

    const int sizes[][2] = { { 1344, 400 }, { 1000, 900 }, { 700, 2000 }, { 3000, 300 }, { 1500, 843 }, { 10, 5000 } };
    for (const auto& s : sizes)
    {
        ed->setBoundsConstrained ({ 0, 0, s[0], s[1] });
        const int w = ed->getWidth(), h = ed->getHeight();
        EXPECT_GE (w, 672) << s[0] << "x" << s[1];
        EXPECT_LE (w, 2016) << s[0] << "x" << s[1];
        EXPECT_GE (h, 378) << s[0] << "x" << s[1];
        EXPECT_LE (h, 1134) << s[0] << "x" << s[1];
        // One pixel of slack, because both sides are whole: a width of 1500 asks for a height of
        // 843.75.
        EXPECT_NEAR (w * 756.0 / 1344.0, h, 1.0) << s[0] << "x" << s[1];
        EXPECT_FLOAT_EQ (rig.proc.uiScale.load(), (float) w / 1344.0f);
        EXPECT_EQ (ed->getPanel()->getBounds(), ed->getLocalBounds());
    }
    // In JUCE a plain setSize does not pass through the constrainer, yet the scale must still be
    // stored.
    ed->setSize (1344, 756);
    EXPECT_FLOAT_EQ (rig.proc.uiScale.load(), 1.0f);
}

TEST_F (EditorRig, PanelScalesPlacedChildrenRoundingEachValue)
{
    auto ed = open (1.0f);
    auto* panel = dynamic_cast<TestPanel*> (ed->getPanel());
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->child.getParentComponent(), panel);
    EXPECT_TRUE (panel->child.isVisible());

    EXPECT_EQ (panel->child.getBounds(), juce::Rectangle<int> (2, 0, 2, 6));

    // s = 1/3: x and width round separately, so the right edge lands at 2.
    panel->setSize (448, 252);
    EXPECT_EQ (panel->child.getBounds(), juce::Rectangle<int> (1, 0, 1, 2));

    // Wider than the editor's limit of 2016; the panel takes it because it is sized directly here.
    panel->setSize (2688, 1512);
    EXPECT_EQ (panel->child.getBounds(), juce::Rectangle<int> (4, 0, 4, 12));

    // Halves go to the even neighbour: 2 * 1.25 = 2.5 -> 2, 6 * 1.25 = 7.5 -> 8.
    panel->setSize (1680, 945);
    EXPECT_EQ (panel->child.getBounds(), juce::Rectangle<int> (2, 0, 2, 8));

    // A child placed after the last resize waits for the next one.
    juce::Component late;
    late.setBounds (7, 7, 7, 7);
    panel->place (late, { 10.0f, 10.0f, 20.0f, 20.0f }, false);
    EXPECT_EQ (late.getBounds(), juce::Rectangle<int> (7, 7, 7, 7));
    EXPECT_FALSE (late.isVisible());
    panel->setSize (1344, 756);
    EXPECT_EQ (late.getBounds(), juce::Rectangle<int> (10, 10, 20, 20));
    panel->removeChildComponent (&late);
}

TEST_F (EditorRig, OwnedChildrenLiveWithThePanel)
{
    auto ed = open (1.0f);
    auto* panel = ed->getPanel();
    // own() takes the component over and returns a reference; the SafePointer turns null on
    // deletion, which makes the end of its life visible after the reset.
    juce::Component::SafePointer<juce::Component> owned (&panel->own (std::make_unique<juce::Component>(),
                                                                      { 0.0f, 0.0f, 672.0f, 378.0f }));
    ASSERT_NE (owned.getComponent(), nullptr);
    panel->setSize (672, 378);
    EXPECT_EQ (owned->getBounds(), juce::Rectangle<int> (0, 0, 336, 189));
    ed.reset();
    EXPECT_EQ (owned.getComponent(), nullptr);
}

TEST_F (EditorRig, PanelHoldsTheChangeCallbackForItsLifeAndTicks)
{
    // Emptied first, so a callback found below was set by opening the editor.
    rig.pm.onChange = nullptr;
    auto ed = open (1.0f);
    auto* panel = dynamic_cast<TestPanel*> (ed->getPanel());
    EXPECT_TRUE ((bool) rig.pm.onChange);
    EXPECT_TRUE (panel->isTimerRunning());
    EXPECT_EQ (panel->getTimerInterval(), 25);

    // 200 ms has room for about eight ticks of 25 ms; asking for two tolerates a slow machine.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    EXPECT_GE (panel->ticks, 2);

    rig.pm.notify(); // direct call on the message thread: must not crash
    ed.reset();
    EXPECT_FALSE ((bool) rig.pm.onChange);
}

TEST_F (EditorRig, NotificationPostedBeforeThePanelCloseReachesNothing)
{
    auto ed = open (1.0f);
    auto* panel = dynamic_cast<TestPanel*> (ed->getPanel());
    int reached = 0;
    // Wrap the panel's callback so a delivery is visible.
    auto panelCallback = rig.pm.onChange;
    rig.pm.onChange = [&reached, panelCallback] { ++reached; panelCallback(); };

    std::thread host ([this] { rig.pm.notify(); });
    // Joined while the message loop is not running, so the zero below does not depend on timing.
    host.join();
    EXPECT_EQ (reached, 0); // posted, not run on the host thread
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (reached, 1);

    std::thread host2 ([this] { rig.pm.notify(); });
    host2.join();
    ed.reset(); // the panel empties onChange
    (void) panel;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    // A count of 2 would mean the posted call had kept its own copy of the callback instead of
    // reading onChange on delivery.
    EXPECT_EQ (reached, 1);
}

TEST_F (EditorRig, NullPanelGivesAnEmptyWindow)
{
    rig.proc.uiScale.store (1.0f);
    ZEditor ed (rig.proc, nullptr);
    EXPECT_EQ (ed.getWidth(), 1344);
    EXPECT_EQ (ed.getHeight(), 756);
}

TEST_F (EditorRig, WindowDrawsInThePanelsLookAndLetsGoOfItBeforeThePanelGoes)
{
    /** Notes whether the window still used its look and feel when it went. */
    struct WitnessPanel : TestPanel
    {
        WitnessPanel (PresetManager& m, bool& out) : TestPanel (m), windowUsedLook (out) {}
        ~WitnessPanel() override
        {
            // This runs before the base destructors, so laf still exists and its address can be
            // compared. Without a parent the flag keeps its value.
            if (auto* window = getParentComponent())
                windowUsedLook = &window->getLookAndFeel() == &laf;
        }
        bool& windowUsedLook;
    };
    // Starts true, so the test passes only if the witness went while still inside the window and
    // found another look there.
    bool windowUsedLook = true;
    auto ed = std::make_unique<ZEditor> (rig.proc, std::make_unique<WitnessPanel> (rig.pm, windowUsedLook));
    EXPECT_EQ (&ed->getLookAndFeel(), &ed->getPanel()->laf);
    ed.reset();
    EXPECT_FALSE (windowUsedLook);
}
