#pragma once
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>
#include <utility>
#include <vector>

class PresetManager;

namespace zui
{
/** The frame every editor panel derives from. The face is drawn in design
    units (designWidth x designHeight); on every resize the frame scales each
    placed child's design rectangle by width / designWidth. The frame is
    connected to its preset manager's change callback for its whole life and
    runs the panel's 25 ms tick. Message thread only. */
class ZPanel : public juce::Component,
               public juce::Timer
{
public:
    /** Tick period, ms. */
    static constexpr int kTickMs = 25;

    /** Sets the design size 1344 x 756, connects the manager's onChange to
        this panel and starts the tick. The manager must outlive the panel. */
    explicit ZPanel (PresetManager& manager);

    /** Stops the tick, then empties the manager's onChange, so nothing of the
        panel is reached after it is gone. */
    ~ZPanel() override;

    /** Design width in units; the editor window keeps designWidth : designHeight. */
    float designWidth = 1344.0f;

    /** Design height in units; a panel may set another value in its
        constructor. Neither changes after construction. */
    float designHeight = 756.0f;

    /** Pixels per design unit: current width / designWidth. */
    float scale() const noexcept;

    /** Adds c as a child (moving it from any other parent) that keeps the
        given design rectangle; it gets its bounds at the next resize. visible
        true makes it visible, false leaves its visibility as it is. */
    void place (juce::Component& c, juce::Rectangle<float> designRect, bool visible = true);

    /** place()s a component the panel creates and keeps it until the panel
        goes; returns it. */
    template <typename T>
    T& own (std::unique_ptr<T> c, juce::Rectangle<float> designRect)
    {
        T& ref = *c;
        place (ref, designRect, true);
        owned.push_back (std::move (c));
        return ref;
    }

    /** Gives every placed child its design rectangle times scale(), each of
        the four values rounded on its own (halves to even). */
    void resized() override;

    /** Runs tick(). */
    void timerCallback() override;

protected:
    /** The panel's periodic work, every 25 ms while the panel exists. */
    virtual void tick() {}

    PresetManager& manager;

private:
    /** Runs when the manager reports a load, save or state restore. */
    void presetChanged();

    std::vector<std::pair<juce::Component*, juce::Rectangle<float>>> placed;
    std::vector<std::unique_ptr<juce::Component>> owned;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZPanel)
};
} // namespace zui
