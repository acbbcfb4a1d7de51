// A real editor window on the desktop: the editor of a real processor, its
// sizes, the corner resizer driven by mouse calls, one tooltip, and a dialog
// opened and closed by keyboard and by mouse, all through the window's peer.
#include "tests/support/juce/ScopedHome.h"
#include "tests/ui/EventRig.h"
#include "plugin/BraskProduct.h"
#include "plugin/ZProcessor.h"
#include "rosta/RostaProcessor.h"
#include "ui/ProductNamePanel.h"
#include "ui/ZEditor.h"
#include <gtest/gtest.h>

namespace
{
/** The editor of a processor, opened on the desktop at a stored scale. */
struct EditorWindow
{
    EditorWindow (ZProcessorBase& p, float storedScale) : proc (p)
    {
        proc.uiScale.store (storedScale);
        editor.reset (dynamic_cast<ZEditor*> (proc.createEditor()));
        if (editor == nullptr)
            return;
        editor->addToDesktop (juce::ComponentPeer::windowIsResizable);
        editor->setTopLeftPosition (0, 0);
        editor->setVisible (true);
        eventrig::pump();
    }

    ~EditorWindow()
    {
        if (editor != nullptr)
        {
            editor->removeFromDesktop();
            proc.editorBeingDeleted (editor.get());
        }
    }

    zui::ZPanel& panel() { return *editor->getPanel(); }
    juce::ComponentPeer& peer() { return *editor->getPeer(); }

    /** A press and release at p (window pixels), as the window system
        delivers them. */
    void click (juce::Point<int> p)
    {
        const auto at = p.toFloat();
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {},
                                 juce::MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis());
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at,
                                 juce::ModifierKeys::leftButtonModifier,
                                 juce::MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis());
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {},
                                 juce::MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis());
        eventrig::pump();
    }

    /** The mouse moved to p (window pixels) without a button. */
    void hover (juce::Point<int> p)
    {
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p.toFloat(), {},
                                 juce::MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis());
    }

    /** The centre of c in window pixels. */
    juce::Point<int> centreOf (juce::Component& c)
    {
        return editor->getLocalArea (&c, c.getLocalBounds()).getCentre();
    }

    ZProcessorBase& proc;
    std::unique_ptr<ZEditor> editor;
};

juce::ResizableCornerComponent* cornerOf (juce::Component& editor)
{
    for (auto* c : editor.getChildren())
        if (auto* corner = dynamic_cast<juce::ResizableCornerComponent*> (c))
            return corner;
    return nullptr;
}

/** Press on the corner, drag by (dx, dy), release. */
void dragCorner (juce::ResizableCornerComponent& resizer, int dx, int dy)
{
    juce::Component& corner = resizer; // its mouse handlers are public there
    const juce::Point<float> from (5.0f, 5.0f);
    const auto to = from + juce::Point<float> ((float) dx, (float) dy);
    corner.mouseDown (widgettest::mouseEvent (corner, from, juce::ModifierKeys::leftButtonModifier, from));
    corner.mouseDrag (widgettest::mouseEvent (corner, to, juce::ModifierKeys::leftButtonModifier, from, 1, true));
    corner.mouseUp (widgettest::mouseEvent (corner, to, {}, from, 1, true));
}

struct ZEditorWindow : ::testing::Test
{
    ztest::ScopedHome home;
};
} // namespace

TEST_F (ZEditorWindow, OpensAtTheStoredScaleWithinItsLimits)
{
    const struct { float stored; int w, h; } cases[] {
        { 0.85f, 1142, 643 }, { 0.1f, 672, 378 }, { 1.0f, 1344, 756 },
    };
    for (const auto& c : cases)
    {
        ZProcessor<ZBraskEngine> proc;
        EditorWindow window (proc, c.stored);
        ASSERT_NE (window.editor, nullptr);
        ASSERT_TRUE (window.editor->isOnDesktop());
        EXPECT_EQ (window.editor->getWidth(), c.w) << c.stored;
        EXPECT_EQ (window.editor->getHeight(), c.h) << c.stored;
        EXPECT_EQ (window.panel().getBounds(), window.editor->getLocalBounds());
        EXPECT_FLOAT_EQ (proc.uiScale.load(), (float) c.w / 1344.0f);
    }
    RostaProcessor rack;
    EditorWindow window (rack, 0.85f);
    ASSERT_NE (window.editor, nullptr);
    EXPECT_EQ (window.editor->getWidth(), 1142);
    EXPECT_EQ (window.editor->getHeight(), 694);
}

TEST_F (ZEditorWindow, CornerResizerKeepsTheAspectAndTheLimitsAndDrawsInThePanelsLook)
{
    ZProcessor<ZBraskEngine> proc;
    EditorWindow window (proc, 1.0f);
    ASSERT_NE (window.editor, nullptr);
    auto* corner = cornerOf (*window.editor);
    ASSERT_NE (corner, nullptr);
    EXPECT_EQ (&corner->getLookAndFeel(), &window.panel().laf);

    dragCorner (*corner, 200, 10);
    EXPECT_NEAR (window.editor->getWidth() * 756.0 / 1344.0, window.editor->getHeight(), 1.0);
    EXPECT_GT (window.editor->getWidth(), 1344);
    EXPECT_FLOAT_EQ (proc.uiScale.load(), (float) window.editor->getWidth() / 1344.0f);
    EXPECT_EQ (window.panel().getBounds(), window.editor->getLocalBounds());

    dragCorner (*corner, -5000, -5000);
    EXPECT_EQ (window.editor->getWidth(), 672);
    EXPECT_EQ (window.editor->getHeight(), 378);
    EXPECT_FLOAT_EQ (window.panel().laf.fontScale, 0.7f);

    dragCorner (*corner, 5000, 5000); // the screen may be smaller than the limit
    EXPECT_LE (window.editor->getWidth(), 2016);
    EXPECT_LE (window.editor->getHeight(), 1134);
    EXPECT_NEAR (window.editor->getWidth() * 756.0 / 1344.0, window.editor->getHeight(), 1.0);

    // The corner is drawn in the theme's accent.
    corner->setSize (40, 40);
    const auto image = widgettest::render (*corner, juce::Colours::black);
    bool accent = false;
    for (int x = 0; x < 40 && ! accent; ++x)
        for (int y = 0; y < 40 && ! accent; ++y)
            accent = image.getPixelAt (x, y).getBlue() > 0x20 && image.getPixelAt (x, y).getRed() < 0x10;
    EXPECT_TRUE (accent); // BRASK's accent is cyan
}

TEST_F (ZEditorWindow, TheRackShowsOneTooltipForTheComponentUnderTheMouse)
{
    RostaProcessor rack;
    EditorWindow window (rack, 1.0f);
    ASSERT_NE (window.editor, nullptr);
    window.peer().grabFocus();
    eventrig::pump();

    // Two station frames inside the rack's, as the rack panel nests them.
    auto makeStation = [&] (PresetManager& pm, const zui::Theme& t)
    {
        return std::make_unique<zui::ProductNamePanel> (t, pm, "Z-STATION", "", false);
    };
    auto braskStation = makeStation (rack.braskPm, zui::Theme::brask());
    auto orbelStation = makeStation (rack.orbelPm, zui::Theme::orbel());
    auto& rackPanel = window.panel();
    rackPanel.place (*braskStation, { 0.0f, 60.0f, 1344.0f, 756.0f }, false);
    rackPanel.place (*orbelStation, { 0.0f, 60.0f, 1344.0f, 756.0f });
    rackPanel.resized();

    auto& logo = orbelStation->logo;
    window.hover (window.centreOf (logo));
    auto* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    ASSERT_EQ (under, &logo);

    int shown = 0;
    for (auto* panel : { &rackPanel, (zui::ZPanel*) braskStation.get(), (zui::ZPanel*) orbelStation.get() })
    {
        const auto tip = panel->tooltips().getTipFor (*under);
        if (tip.isNotEmpty())
        {
            panel->tooltips().displayTip (juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt(), tip);
            ++shown;
            EXPECT_EQ (panel, &rackPanel);
            EXPECT_EQ (tip, juce::String::fromUTF8 ("kelvra audio productions \xc2\xb7 Info"));
            EXPECT_EQ (&panel->tooltips().getLookAndFeel(), &orbelStation->laf);
            EXPECT_TRUE (rackPanel.getLocalBounds().contains (panel->tooltips().getBounds()));
        }
    }
    EXPECT_EQ (shown, 1);
    rackPanel.tooltips().hideTip();

    // The stations go before the rack's frame, as the rack panel's own members would.
    orbelStation.reset();
    braskStation.reset();
    EXPECT_EQ (&rackPanel.tooltips().getLookAndFeel(), &rackPanel.laf);
}

TEST_F (ZEditorWindow, DialogsOpenAndCloseByKeyboardAndByMouse)
{
    ZProcessor<ZBraskEngine> proc;
    EditorWindow window (proc, 1.0f);
    ASSERT_NE (window.editor, nullptr);
    window.peer().grabFocus();
    eventrig::pump();
    auto& panel = window.panel();

    // The about card: opened by a click on the logo, closed by a click on it.
    window.click (window.centreOf (panel.logo));
    EXPECT_TRUE (panel.about.isVisible());
    window.click ({ 672, 378 });
    EXPECT_FALSE (panel.about.isVisible());

    // The text prompt: Escape closes it, and so does ABBRECHEN.
    const auto open = [&panel]
    {
        panel.prompt.open ("SPEICHERN", "Name", "OK", [] (const juce::String&) { return juce::String(); });
    };
    open();
    ASSERT_TRUE (panel.prompt.isVisible());
    EXPECT_TRUE (panel.prompt.editor.hasKeyboardFocus (true));
    window.peer().handleKeyPress (eventrig::escape());
    eventrig::pump();
    EXPECT_FALSE (panel.prompt.isVisible());

    open();
    ASSERT_TRUE (panel.prompt.isVisible());
    window.click (window.centreOf (panel.prompt.cancelButton));
    EXPECT_FALSE (panel.prompt.isVisible());

    // Return submits through the validator, which accepts.
    open();
    window.peer().handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    eventrig::pump();
    EXPECT_FALSE (panel.prompt.isVisible());
}
