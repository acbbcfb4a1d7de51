#pragma once
#include "ui/Choice.h"
#include "ui/ScaledComp.h"
#include "ui/Toggle.h"
#include "ui/ZPanel.h"
#include <array>
#include <memory>

class RostaProcessor;

namespace zui
{
/** Per station (0 BRASK, 1 DUNVEL, 2 ORBEL): name, subtitle and colour of
    its tab and of its signal-order bar. */
extern const char* const stationName[3];
extern const char* const stationSub[3];
extern const juce::Colour stationColour[3];

/** The rack's editor content: a 60-unit header strip (logo, three station
    tabs with their on/off switches, the order selector, the series preset
    bar, the master bypass and the signal-order bars) over one of the three
    complete station panels, each bound to its station's parameters, engine
    and preset manager. All three panels stay built and keep ticking while
    hidden (the ORBEL panel still hands over a Smart Analyze result).
    Design face 1344 x 816. Parameters are read through their raw values,
    clamped into range before any conversion to an index. Message thread
    only. */
class RostaPanel : public ZPanel
{
public:
    static constexpr float kHeaderHeight = 60.0f;

    /** The processor must outlive the panel. Opens on the processor's
        uiTab (clamped). */
    explicit RostaPanel (RostaProcessor& processor);
    ~RostaPanel() override;

    /** Shows station panel i clamped to 0..2, hides the other two, stores
        the tab in the processor's uiTab and repaints the tabs. */
    void showTab (int i);

    /** order * 8 + BRASK active * 4 + DUNVEL active * 2 + ORBEL active. */
    int signature() const noexcept;

    /** Draws tab button i into its design rectangle r (0, 0, 166, 48). */
    void paintTab (int i, juce::Graphics& g, juce::Rectangle<float> r);

    RostaProcessor& processor;
    std::array<std::unique_ptr<ZPanel>, 3> stationPanels;
    std::array<std::unique_ptr<DrawComp>, 3> stationTabs;
    std::array<Toggle*, 3> stationSwitches {};
    Choice* orderSelector = nullptr;
    Toggle* masterBypass = nullptr;
    /** The station panel shown, 0..2; always equal to the processor's uiTab
        once constructed. */
    int currentTab = 0;
    /** signature() as the header was last drawn; -1 until the first tick. */
    int headerSignature = -1;

protected:
    void paintBase (juce::Graphics& g) override;
    /** Repaints the header strip when the order or a station's active state
        changed since the last tick. */
    void tick() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RostaPanel)
};
} // namespace zui
