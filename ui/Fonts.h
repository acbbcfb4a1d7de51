#pragma once
#include <juce_graphics/juce_graphics.h>

namespace zui
{
/** The embedded typefaces, created once from the resource bytes on first use
    (safe from any thread) and kept until the GUI shuts down, and the font
    makers every drawing routine uses. */
struct Fonts
{
    static juce::Typeface::Ptr label(); // Rajdhani SemiBold: default sans, labels, menus, tooltips
    static juce::Typeface::Ptr bold();  // Rajdhani Bold: buttons, headers, captions
    static juce::Typeface::Ptr mono();  // Share Tech Mono: read-outs, value boxes
    static juce::Typeface::Ptr title(); // Audiowide: product names and titles

    /** A font of the typeface with the framework's height (not points) and
        the given extra kerning factor. */
    static juce::Font make (juce::Typeface::Ptr typeface, float height, float kerning);

    static juce::Font labelF (float height, float kerning);
    static juce::Font boldF (float height, float kerning);
    static juce::Font monoF (float height); // kerning always 0
};

/** Width of the text's glyph bounds set in the font on one line. */
float textWidth (const juce::Font& font, const juce::String& text);

/** Upper case that does not depend on the C library's locale: ASCII and
    Latin-1 letters are mapped, "ß" is kept. */
juce::String upper (const juce::String& text);
} // namespace zui
