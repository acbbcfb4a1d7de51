#include "ui/Fonts.h"
#include <BinaryData.h>

namespace zui
{
namespace
{
juce::Typeface::Ptr load (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}
} // namespace

// Function-local statics: created once, thread-safe on first use, kept until exit.
juce::Typeface::Ptr Fonts::label()
{
    static const juce::Typeface::Ptr t = load (BinaryData::RajdhaniSemiBold_ttf, BinaryData::RajdhaniSemiBold_ttfSize);
    return t;
}

juce::Typeface::Ptr Fonts::bold()
{
    static const juce::Typeface::Ptr t = load (BinaryData::RajdhaniBold_ttf, BinaryData::RajdhaniBold_ttfSize);
    return t;
}

juce::Typeface::Ptr Fonts::mono()
{
    static const juce::Typeface::Ptr t = load (BinaryData::ShareTechMonoRegular_ttf, BinaryData::ShareTechMonoRegular_ttfSize);
    return t;
}

juce::Typeface::Ptr Fonts::title()
{
    static const juce::Typeface::Ptr t = load (BinaryData::AudiowideRegular_ttf, BinaryData::AudiowideRegular_ttfSize);
    return t;
}

juce::Font Fonts::make (juce::Typeface::Ptr typeface, float height, float kerning)
{
    juce::Font f (typeface);
    f.setHeight (height);
    f.setExtraKerningFactor (kerning);
    return f;
}

juce::Font Fonts::labelF (float height, float kerning) { return make (label(), height, kerning); }
juce::Font Fonts::boldF (float height, float kerning) { return make (bold(), height, kerning); }
juce::Font Fonts::monoF (float height) { return make (mono(), height, 0.0f); }

float textWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}

juce::String upper (const juce::String& text)
{
    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8() + 1);
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        auto c = p.getAndAdvance();
        if (c >= 'a' && c <= 'z')
            c -= 'a' - 'A';
        else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) // à..þ without ÷; ß (0xDF) and ÿ (0xFF) have no Latin-1 capital
            c -= 0x20;
        result += c;
    }
    return result;
}
} // namespace zui
