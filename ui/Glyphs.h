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

/** Fills the symbol c into the square box (centred, sized to its height). */
void drawSymbolGlyph (juce::Graphics& g, juce::juce_wchar c, juce::Rectangle<float> box);

/** Draws text in the font like Graphics::drawText (one line, justified in r),
    with every symbol glyph drawn as a path at the font's cap height and
    advance; text without symbols goes straight to drawText. */
void drawTextWithSymbols (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r,
                          const juce::Font& font, juce::Justification just, bool ellipsis = true);
} // namespace zui
