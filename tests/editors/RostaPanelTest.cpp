// The rack's editor: the tab it opens on (clamped, written back and kept in
// the state), tab clicks, the window sizes, the header's signal-order bars
// and tabs following the order and the stations' active states, the station
// panels bound to their own stations and preset folders.
#include "editors/BraskPanel.h"
#include "editors/DunvelPanel.h"
#include "editors/OrbelPanel.h"
#include "editors/RostaPanel.h"
#include "plugin/ZProcessor.h"
#include "plugin/BraskProduct.h"
#include "rosta/RostaProcessor.h"
#include "tests/editors/PanelRig.h"
#include "tests/support/juce/ScopedHome.h"
#include "ui/ZEditor.h"
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>

using zui::RostaPanel;

namespace
{
// Members are built in declaration order, so the temporary home is in place before the processor
// is constructed, and the panel comes last because it holds on to the rack. Moving `home` below
// `rack` would let the processor start up against the real home folder.
struct RackRig
{
    // 816 is the 60 pixel header plus the 756 pixel product face at scale 1. The fixed pixel
    // positions and bounds in the tests below hold at this size only.
    RackRig() { panel->setSize (1344, 816); }
    ~RackRig() { panel.reset(); }

    // Takes the full parameter id, station prefix included ("o_bypass", "dOn"), and a value in
    // real units, which it converts to 0..1 before notifying. The assertion leaves just this
    // helper, so after an unknown id the calling test carries on with the parameter unchanged.
    void set (const juce::String& id, float real)
    {
        auto* p = rack.apvts.getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (real));
    }

    juce::MemoryBlock state()
    {
        juce::MemoryBlock b;
        rack.getStateInformation (b);
        return b;
    }

    // isVisible() reads the component's own flag and not that of its parents, so the count works
    // although the panel is never put on the desktop.
    int shownPanels() const
    {
        int n = 0;
        for (auto& p : panel->stationPanels)
            n += p->isVisible() ? 1 : 0;
        return n;
    }

    ztest::ScopedHome home;
    RostaProcessor rack;
    std::unique_ptr<RostaPanel> panel = std::make_unique<RostaPanel> (rack);
};

// Builds a single click without modifiers at (10, 10) inside the component, with press and release
// at the same point and no drag. The tests hand it straight to mouseUp, so neither a window nor a
// real mouse is needed.
juce::MouseEvent clickAt (juce::Component& c)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> p (10.0f, 10.0f);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                             0.0f, &c, &c, now, p, now, 1, false);
}

// The size is raised to at least 1 x 1 because an image needs a non-empty area. The image starts
// out transparent, so pixels the component leaves unpainted have alpha 0.
juce::Image render (juce::Component& c)
{
    juce::Image img (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    juce::Graphics g (img);
    c.paintEntireComponent (g, false);
    return img;
}

/** A state of the rack whose "uiTab" property reads as the given text. */
juce::MemoryBlock stateWithTab (RostaProcessor& p, const juce::String& tab)
{
    juce::MemoryBlock b;
    p.getStateInformation (b);
    // The state is unwrapped from JUCE's binary XML form, changed and wrapped again. Since the
    // attribute is set as text, values that no int could hold, such as "nan" or "1e300", can be
    // planted.
    auto xml = juce::AudioProcessor::getXmlFromBinary (b.getData(), (int) b.getSize());
    xml->setAttribute ("uiTab", tab);
    juce::MemoryBlock out;
    juce::AudioProcessor::copyXmlToBinary (*xml, out);
    return out;
}
} // namespace

TEST (RostaPanelTab, OpensOnTheStoredTabClampedAndWritesItBack)
{
    const struct { int stored, shown; } cases[] {
        { 0, 0 }, { 1, 1 }, { 2, 2 }, { 7, 2 }, { -3, 0 },
        { std::numeric_limits<int>::max(), 2 }, { std::numeric_limits<int>::min(), 0 },
    };
    ztest::ScopedHome home;
    RostaProcessor rack;
    for (const auto& c : cases)
    {
        // The same processor serves all cases: the previous panel has written its clamped tab
        // back, so the stored value must be set again before the next panel is constructed.
        rack.uiTab.store (c.stored);
        RostaPanel panel (rack);
        EXPECT_EQ (panel.currentTab, c.shown) << c.stored;
        EXPECT_EQ (rack.uiTab.load(), c.shown) << c.stored;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ (panel.stationPanels[(size_t) k]->isVisible(), k == c.shown) << c.stored << " panel " << k;
    }
}

TEST (RostaPanelTab, AStoredTabOfAnyNumberRestoresSafelyAndOpensOnATab)
{
    // Huge and broken numbers in a state must not reach an int conversion.
    const struct { const char* stored; int restored, shown; } cases[] {
        { "1", 1, 1 }, { "7", 7, 2 }, { "-3", -3, 0 }, { "1e300", std::numeric_limits<int>::max(), 2 },
        { "-1e300", std::numeric_limits<int>::min(), 0 }, { "nan", 0, 0 }, { "inf", 0, 0 },
        { "4294967298", std::numeric_limits<int>::max(), 2 },
    };
    // The restored column matters as much as the shown one. 4294967298 is 2^32 + 2, so cutting it
    // to 32 bits would give 2 and still open the right tab; only the expected int maximum tells
    // saturation from wrap-around. Infinity and NaN are expected to become 0, not an end of the
    // range.
    ztest::ScopedHome home;
    RostaProcessor source;
    for (const auto& c : cases)
    {
        // A fresh processor per case keeps a tab left by the case before from passing as a
        // restored one; `source` just supplies the state to edit.
        RostaProcessor rack;
        const auto state = stateWithTab (source, c.stored);
        rack.setStateInformation (state.getData(), (int) state.getSize());
        // Has to be read before the panel exists, because opening the panel replaces the value: a
        // stored 7 is restored as 7 and becomes 2 one step later.
        EXPECT_EQ (rack.uiTab.load(), c.restored) << c.stored;
        RostaPanel panel (rack);
        EXPECT_EQ (panel.currentTab, c.shown) << c.stored;
        EXPECT_EQ (rack.uiTab.load(), c.shown) << c.stored;
    }
}

TEST (RostaPanelTab, AClickShowsThatStationAndTheStateKeepsIt)
{
    RackRig rig;
    // Starting from tab 0 makes sure that the click on tab 1 is a real change, whatever tab the
    // rack opened on.
    rig.panel->showTab (0);
    auto& tab = *rig.panel->stationTabs[1];
    // The literal is split after \xa4 because a hex escape takes in all hex digits that follow,
    // and the "c" of "che" would be read as one.
    EXPECT_EQ (tab.getTooltip(), juce::String::fromUTF8 ("Oberfl\xc3\xa4" "che von Z-DUNVEL zeigen"));
    tab.mouseUp (clickAt (tab));

    EXPECT_EQ (rig.panel->currentTab, 1);
    EXPECT_EQ (rig.rack.uiTab.load(), 1);
    EXPECT_EQ (rig.shownPanels(), 1);
    EXPECT_TRUE (rig.panel->stationPanels[1]->isVisible());
    EXPECT_NE (dynamic_cast<zui::DunvelPanel*> (rig.panel->stationPanels[1].get()), nullptr);

    // The next editor of a restored project opens on the same tab.
    const auto saved = rig.state();
    // The state was saved while the panel was open on tab 1, so closing it here cannot affect what
    // the second processor restores.
    rig.panel.reset();
    RostaProcessor next;
    next.setStateInformation (saved.getData(), (int) saved.getSize());
    RostaPanel reopened (next);
    EXPECT_EQ (reopened.currentTab, 1);
    EXPECT_TRUE (reopened.stationPanels[1]->isVisible());
    EXPECT_FALSE (reopened.stationPanels[0]->isVisible());
    EXPECT_FALSE (reopened.stationPanels[2]->isVisible());
}

TEST (RostaPanelTab, SwitchingTabsKeepsEveryPanelAliveAndTicking)
{
    RackRig rig;
    // Keeps the address of each panel as first built. Comparing addresses after every switch shows
    // that tabs are changed by visibility alone, without rebuilding a panel.
    std::array<juce::Component*, 3> built {};
    for (int k = 0; k < 3; ++k)
        built[(size_t) k] = rig.panel->stationPanels[(size_t) k].get();
    for (int t : { 2, 0, 1, 2 })
    {
        rig.panel->showTab (t);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ (rig.panel->stationPanels[(size_t) k].get(), built[(size_t) k]);
            // Hidden panels must go on ticking as well, since a station's timer does work beyond
            // drawing, such as taking over analysis results.
            EXPECT_TRUE (rig.panel->stationPanels[(size_t) k]->isTimerRunning()) << "panel " << k;
        }
        EXPECT_EQ (rig.shownPanels(), 1);
    }
}

// The sizes follow from 1344 x 816 times the scale. At 0.85 that is 1142.4 x 693.6, expected as
// 1142 x 694, with the face at 60 * 0.85 = 51 and its height of 642.6 expected as 642. The stored
// 3.0 and 0.2 are outside the allowed scales and come out as 1.5 (2016 wide) and 0.5 (672 wide).
TEST (RostaEditorWindow, OpensAtTheStoredScaleWithTheRackPanelCoveringIt)
{
    const struct { float scale; int w, h, faceY, faceH; } cases[] {
        { 0.85f, 1142, 694, 51, 642 }, { 3.0f, 2016, 1224, 90, 1134 }, { 0.2f, 672, 408, 30, 378 },
    };
    ztest::ScopedHome home;
    for (const auto& c : cases)
    {
        RostaProcessor rack;
        rack.uiScale.store (c.scale);
        std::unique_ptr<juce::AudioProcessorEditor> editor (rack.createEditor());
        auto* zed = dynamic_cast<ZEditor*> (editor.get());
        ASSERT_NE (zed, nullptr);
        auto* panel = dynamic_cast<RostaPanel*> (zed->getPanel());
        ASSERT_NE (panel, nullptr);
        EXPECT_EQ (editor->getWidth(), c.w) << c.scale;
        EXPECT_EQ (editor->getHeight(), c.h) << c.scale;
        EXPECT_EQ (panel->getBounds(), editor->getLocalBounds());
        EXPECT_EQ (panel->stationPanels[0]->getBounds(), juce::Rectangle<int> (0, c.faceY, c.w, c.faceH)) << c.scale;

        // The scale also flows the other way: resizing the window to the base size must store 1344
        // / 1344 = 1 in the processor.
        editor->setSize (1344, 816);
        EXPECT_FLOAT_EQ (rack.uiScale.load(), 1.0f);
        EXPECT_EQ (panel->stationPanels[0]->getBounds(), juce::Rectangle<int> (0, 60, 1344, 756));
        // JUCE expects the processor to be told before its editor is destroyed. The editor is
        // declared after the rack, so it is also the first of the two to go at the end of the
        // pass.
        rack.editorBeingDeleted (editor.get());
    }
}

// The signature is order * 8 plus three activity bits, with the first station in the highest:
// BRASK 4, DUNVEL 2, ORBEL 1. All active in order 0 gives 7, DUNVEL off gives 5, ORBEL bypassed as
// well gives 4, and order 5 then gives 5 * 8 + 4 = 44.
TEST (RostaPanelHeader, SignatureFollowsOrderAndActiveStations)
{
    RackRig rig;
    rig.set ("order", 0.0f);
    EXPECT_EQ (rig.panel->signature(), 7);
    rig.set ("dOn", 0.0f);
    EXPECT_EQ (rig.panel->signature(), 5);
    rig.set ("o_bypass", 1.0f);
    EXPECT_EQ (rig.panel->signature(), 4);
    rig.set ("order", 5.0f);
    EXPECT_EQ (rig.panel->signature(), 44);

    // A raw value from outside the range or not a number never becomes an index.
    for (float raw : { 1.0e30f, -1.0e30f, std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity() })
    {
        // Writes to the raw atomic directly, because setting the parameter would go through its
        // normalised range and such values would not arrive unchanged.
        rig.rack.orderValue->store (raw);
        const int order = rig.rack.orderIndex();
        EXPECT_TRUE (order >= 0 && order <= 5) << raw;
        // The activity bits stay below 8, so the integer division leaves just the order.
        EXPECT_EQ (rig.panel->signature() / 8, order);
        // The redraw is run with the bad value still in place. The image is not looked at; the
        // point is that neither the timer nor the painting trips over the index.
        rig.panel->timerCallback();
        (void) render (*rig.panel);
    }
}

TEST (RostaPanelHeader, BarsShowTheSignalPathInStationColoursDimmedWhenInactive)
{
    RackRig rig;
    auto barColour = [&] (int k) {
        const auto img = render (*rig.panel);
        // Three bars share the 1344 pixels, 448 each, so this is the middle of bar k: 224, 672 or
        // 1120. Row 57 lies in the bar and row 55 just above it, which gives the background the
        // bar is blended over.
        const int x = 448 * k + 224;
        return std::pair { img.getPixelAt (x, 57), img.getPixelAt (x, 55) };
    };
    // `k` is the place in the signal path and `station` the one expected there. The alpha is 0xCC
    // (80 %) for an active station and 0x33 (20 %) for an inactive one, and the wanted colour is
    // mixed over the sampled background, with a tolerance of 10 per channel.
    auto expectBar = [&] (int k, int station, int alpha) {
        const auto [bar, base] = barColour (k);
        const auto want = base.overlaidWith (zui::stationColour[station].withAlpha ((juce::uint8) alpha));
        EXPECT_TRUE (editortest::near (bar, want, 10))
            << "bar " << k << " " << bar.toDisplayString (false) << " want " << want.toDisplayString (false);
    };

    rig.set ("order", 0.0f);
    // No message loop runs here, so the timer is called by hand to let the header pick up the
    // changed parameters before it is rendered.
    rig.panel->timerCallback();
    for (int k = 0; k < 3; ++k)
        expectBar (k, k, 0xCC);

    // Order 5 is ORBEL > DUNVEL > BRASK, so bar 0 belongs to station 2 and bar 2 to station 0.
    // DUNVEL stays in the middle and must dim there.
    rig.set ("order", 5.0f);
    rig.set ("dOn", 0.0f);
    rig.panel->timerCallback();
    expectBar (0, 2, 0xCC);
    expectBar (1, 1, 0x33);
    expectBar (2, 0, 0xCC);

    // A station's own bypass looks exactly like its switch off.
    rig.set ("dOn", 1.0f);
    rig.set ("o_bypass", 1.0f);
    rig.panel->timerCallback();
    expectBar (0, 2, 0x33);
    expectBar (1, 1, 0xCC);
}

TEST (RostaPanelHeader, TheSelectedTabIsFilledInItsStationColourTheOthersGrey)
{
    RackRig rig;
    auto bodyOf = [&] (int i) {
        auto& tab = *rig.panel->stationTabs[(size_t) i];
        // Samples near the right edge at half height, to hit the tab's fill.
        return render (tab).getPixelAt (tab.getWidth() - 6, tab.getHeight() / 2);
    };
    for (int t = 0; t < 3; ++t)
    {
        rig.panel->showTab (t);
        for (int i = 0; i < 3; ++i)
        {
            const auto c = bodyOf (i);
            // The gap between the strongest and weakest channel measures how colourful the pixel
            // is; a pure grey gives 0. The separate limits of 25 and 16 leave a band in which
            // neither state passes.
            const int spread = juce::jmax (c.getRed(), c.getGreen(), c.getBlue())
                               - juce::jmin (c.getRed(), c.getGreen(), c.getBlue());
            if (i == t)
                EXPECT_GT (spread, 25) << "tab " << i << " " << c.toDisplayString (false);
            else
                EXPECT_LT (spread, 16) << "tab " << i << " " << c.toDisplayString (false);
        }
    }
}

TEST (RostaPanelControls, HeaderControlsBindToTheSeriesParametersAndPresets)
{
    RackRig rig;
    auto& panel = *rig.panel;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (panel.stationSwitches[(size_t) i]->getBounds(),
                   juce::Rectangle<int> (150 + 172 * i, 18, 24, 24));
    EXPECT_EQ (panel.orderSelector->getBounds(), juce::Rectangle<int> (720, 14, 190, 32));
    // Three stations can be ordered in 3 * 2 * 1 = 6 ways.
    EXPECT_EQ (panel.orderSelector->getNumItems(), 6);
    EXPECT_EQ (panel.orderSelector->getItemText (5), "ORBEL > DUNVEL > BRASK");
    EXPECT_EQ (panel.masterBypass->getBounds(), juce::Rectangle<int> (1262, 14, 70, 32));
    EXPECT_EQ (panel.presetBar.display.getBounds(), juce::Rectangle<int> (950, 14, 190, 32));
    EXPECT_EQ (panel.presetBar.prevButton.getButtonText(), juce::String::fromUTF8 ("\xe2\x97\x80"));
    EXPECT_EQ (panel.presetBar.nextButton.getButtonText(), juce::String::fromUTF8 ("\xe2\x96\xb6"));
    EXPECT_EQ (panel.presetBar.loadButton.getButtonText(), juce::String::fromUTF8 ("\xe2\x89\xa1"));
    EXPECT_EQ (panel.logo.getBounds(), juce::Rectangle<int> (18, 15, 108, 30));

    // The DUNVEL switch writes "dOn"; the selector writes "order".
    panel.stationSwitches[1]->triggerClick();
    // triggerClick() only posts the click, so the message loop has to run for a moment before the
    // parameter can have changed. The selector below notifies synchronously and needs no such
    // wait.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_LT (rig.rack.apvts.getRawParameterValue ("dOn")->load(), 0.5f);
    EXPECT_FALSE (rig.rack.isStationActive (1));
    panel.orderSelector->setSelectedItemIndex (3, juce::sendNotificationSync);
    EXPECT_EQ (rig.rack.orderIndex(), 3);

    // The header bar steps through the series presets, each station bar its own.
    const int before = rig.rack.getCurrentProgram();
    panel.presetBar.stepForward();
    // The modulo covers a start on the last of the 12 programs, where stepping forward wraps from
    // 11 to 0.
    EXPECT_EQ (rig.rack.getCurrentProgram(), (before + 1) % 12);
    // Addresses are compared, since each bar must work on the rack's own manager object and not on
    // another one with equal contents.
    EXPECT_EQ (&panel.presetBar.manager, &rig.rack.rostaPm);
    EXPECT_EQ (&panel.stationPanels[0]->presetBar.manager, &rig.rack.braskPm);
    EXPECT_EQ (&panel.stationPanels[1]->presetBar.manager, &rig.rack.dunvelPm);
    EXPECT_EQ (&panel.stationPanels[2]->presetBar.manager, &rig.rack.orbelPm);
}

TEST (RostaPanelPresets, EachStationBarSavesIntoAndListsItsSinglePluginsFolder)
{
    const struct { int station; const char* product; } stations[] {
        { 0, "Z-BRASK" }, { 1, "Z-DUNVEL" }, { 2, "Z-ORBEL" },
    };
    RackRig rig;
    for (const auto& s : stations)
    {
        auto& station = *rig.panel->stationPanels[(size_t) s.station];
        const juce::String name = juce::String ("Rack ") + s.product;
        // Saving goes through the panel's own prompt, so the test can fill in the name and submit
        // it without a native dialog.
        station.presetBar.saveDialog (false);
        ASSERT_TRUE (station.prompt.isVisible()) << s.product;
        station.prompt.editor.setText (name, false);
        station.prompt.submit();
        EXPECT_FALSE (station.prompt.isVisible()) << s.product << ": " << station.prompt.errorText;

        const auto file = rig.home.presetFolder (s.product).getChildFile (name + ".zpreset");
        EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
        const auto xml = juce::parseXML (file);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getStringAttribute ("product"), s.product);
        // Written with the engine's own ids, as the single plug-in writes them.
        ASSERT_GT (xml->getNumChildElements(), 0);
        EXPECT_FALSE (xml->getChildElement (0)->getStringAttribute ("id").contains ("_")) << s.product;

        const auto current = station.presetBar.manager.getCurrentEntry();
        ASSERT_TRUE (current.has_value());
        EXPECT_TRUE (current->isUser);
        EXPECT_EQ (current->name, name);
    }
    // Nothing went to the series folder.
    EXPECT_FALSE (rig.home.presetFolder ("Z-ROSTA").exists());

    // The single Z-BRASK lists the rack's station preset, and the rack's
    // BRASK bar lists one the single plug-in saved.
    ZProcessor<ZBraskEngine> single;
    // Only user entries count, so a factory preset of the same name could not make the check pass.
    auto listed = [] (const PresetManager& pm, const juce::String& name) {
        for (const auto& e : pm.getEntries())
            if (e.isUser && e.name == name)
                return true;
        return false;
    };
    // `single` was constructed after the rack had saved and under the same temporary home, so it
    // finds the file without a refresh.
    EXPECT_TRUE (listed (single.presetManager, "Rack Z-BRASK"));
    ASSERT_TRUE (single.presetManager.saveAs ("From Single"));
    // The rack's manager was built before this file existed and has to rescan its folder to list
    // it.
    rig.rack.braskPm.refresh();
    EXPECT_TRUE (listed (rig.rack.braskPm, "From Single"));
    EXPECT_FALSE (listed (rig.rack.dunvelPm, "From Single"));
}

TEST (RostaPanelStations, TheHiddenOrbelPanelStillAppliesASmartAnalyzeResult)
{
    RackRig rig;
    rig.panel->showTab (0);
    auto& orbel = *rig.panel->stationPanels[2];
    ASSERT_FALSE (orbel.isVisible());
    ASSERT_TRUE (orbel.isTimerRunning());

    // Out-of-range values are clamped to the parameters' ranges.
    const float bands[6] { 2.5f, -4.0f, 6.0f, -1.25f, 12.0f, -20.0f };
    // The parameters end at -9 and 9, so 12 becomes 9 and -20 becomes -9, while the four values
    // inside the range pass unchanged.
    const float expected[6] { 2.5f, -4.0f, 6.0f, -1.25f, 9.0f, -9.0f };
    auto& engine = rig.rack.orbelEngine;
    for (int i = 0; i < 6; ++i)
        engine.learnedBandGains[i].store (bands[i]);
    engine.learnedGain.store (3.5f);
    // The flag is raised last, after all seven values are stored, because the panel takes it as
    // the sign that the result is complete.
    engine.learnResultReady.store (true);

    // What the frames' timers do while the BRASK tab is shown.
    rig.panel->timerCallback();
    orbel.timerCallback();

    // The panel must lower the flag once it has applied the result, or the next tick would apply
    // the same values again over later edits.
    EXPECT_FALSE (engine.learnResultReady.load());
    auto plain = [&] (const char* id) { return rig.rack.apvts.getRawParameterValue (id)->load(); };
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR (plain (("o_amg" + std::to_string (i + 1)).c_str()), expected[i], 1e-3f) << i;
    EXPECT_NEAR (plain ("o_amgain"), 3.5f, 1e-3f);
    // The BRASK and DUNVEL stations are untouched, and the tab stays.
    EXPECT_EQ (rig.panel->currentTab, 0);
    EXPECT_TRUE (rig.panel->stationPanels[0]->isVisible());
}
