#pragma once
#include <juce_graphics/juce_graphics.h>

namespace zui
{
/** One product's colour set. A plain value: the panel frame and the look and
    feel each hold their own copy. */
struct Theme
{
    juce::Colour background;   // darkest face tone: menus, bubbles, chassis bottom
    juce::Colour plateLight;   // chassis top, title plate top
    juce::Colour buttonLow;    // lower stop of button and module gradients
    juce::Colour buttonHigh;   // upper stop; inner groove of knob tracks
    juce::Colour accentColour; // the product accent
    juce::Colour accent2;      // second accent: menu headers, meter middle zone
    juce::Colour textColour;   // main text, logo
    juce::Colour textDim;      // secondary text, separators, unlit ticks
    juce::Colour screen;       // display screens, text editors, "lcd" boxes
    juce::Colour accentDark;   // grid lines and unlit traces on screens
    juce::Colour alarm;        // meter top zone, clip marker, alarm lamps
    juce::Colour good;         // carried, not drawn
    float amount = 0.0f;       // carried, not drawn

    static Theme brask();
    static Theme orbel();
    static Theme dunvel();
    static Theme rosta();
};
} // namespace zui
