#pragma once
#include <juce_graphics/juce_graphics.h>

namespace zui
{
/** The symbols our captions use that no embedded font has:
    U+25C0 ◀, U+25B6 ▶, U+25B2 ▲, U+25BC ▼, U+2261 ≡, U+25AC ▬, U+25BE ▾.
    They are drawn as paths so that no empty box ever reaches the screen. */
bool isSymbolGlyph (juce::juce_wchar c) noexcept;

/** True when the text holds at least one symbol glyph. */
bool hasSymbolGlyph (const juce::String& text) noexcept;

/** Fills the symbol c in the current colour, centred in box and sized to the
    smaller side of the box (the wide bar takes up to 1.5 times that in width).
    Any other character draws nothing. */
void drawSymbolGlyph (juce::Graphics& g, juce::juce_wchar c, juce::Rectangle<float> box);

/** Width of the line as drawTextWithSymbols sets it (advances, not ink). */
float textWidthWithSymbols (const juce::Font& font, const juce::String& text);

/** Draws text in the font like Graphics::drawText (one line, justified in r),
    with every symbol glyph drawn as a path at the font's cap height and
    advance; text without symbols goes straight to drawText. */
void drawTextWithSymbols (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r,
                          const juce::Font& font, juce::Justification just, bool ellipsis = true);
} // namespace zui
