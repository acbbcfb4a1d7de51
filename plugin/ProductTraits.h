#pragma once

/** What a deliverable adds to ZProcessor over its engine, specialised once per
    product next to its entry file:
        static constexpr const char* productId;   // also the plug-in's name
        static ZPanel* createPanel (juce::AudioProcessorValueTreeState&, Engine&,
                                    PresetManager&, ZProcessorBase&);  // new panel, caller owns it */
template <typename Engine>
struct ProductTraits;
