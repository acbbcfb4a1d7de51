#pragma once
#include "core/host/ZProcessorBase.h"
#include "ui/ZPanel.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

/** The plug-in window: owns one panel that always covers it, keeps the panel's
    design aspect ratio, lets host and user resize it between 0.5 and 1.5 times
    the design size and stores width / design width in the processor's uiScale
    on every resize. The window takes the panel's look and feel, so its corner
    resizer is drawn in the panel's theme. Message thread only. */
class ZEditor : public juce::AudioProcessorEditor
{
public:
    /** Smallest and largest scale relative to the panel's design size. */
    static constexpr float kMinScale = 0.5f;
    static constexpr float kMaxScale = 1.5f;

    /** Takes ownership of the panel and its look and feel and opens at the
        design size times the processor's uiScale limited to 0.5..1.5 (0.85
        when the stored scale is not a finite number). A null panel gives an
        empty window of the default design size. */
    ZEditor (ZProcessorBase& processor, std::unique_ptr<zui::ZPanel> panel);

    /** Drops the panel's look and feel, then deletes the panel, before the
        framework editor part (and its corner resizer) goes. */
    ~ZEditor() override;

    /** Draws nothing: the panel covers the whole window. */
    void paint (juce::Graphics&) override;

    /** Gives the panel the whole window and stores the new scale. */
    void resized() override;

    /** The owned panel (null only when none was given). */
    zui::ZPanel* getPanel() const noexcept { return panel.get(); }

private:
    ZProcessorBase& zprocessor;
    std::unique_ptr<zui::ZPanel> panel;
    float designW = 1344.0f;
    float designH = 756.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEditor)
};
