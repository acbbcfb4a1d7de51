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

/** The four faces, made together on first use. Released when the GUI shuts
    down rather than at static destruction, so their glyph outlines are gone
    before the framework's leak counters are; the next use after a shutdown
    (a host loading the plug-in again) makes them anew. */
class EmbeddedFaces : public juce::DeletedAtShutdown
{
public:
    ~EmbeddedFaces() override { clearSingletonInstance(); }

    const juce::Typeface::Ptr label = load (BinaryData::RajdhaniSemiBold_ttf, BinaryData::RajdhaniSemiBold_ttfSize);
    const juce::Typeface::Ptr bold = load (BinaryData::RajdhaniBold_ttf, BinaryData::RajdhaniBold_ttfSize);
    const juce::Typeface::Ptr mono = load (BinaryData::ShareTechMonoRegular_ttf, BinaryData::ShareTechMonoRegular_ttfSize);
    const juce::Typeface::Ptr title = load (BinaryData::AudiowideRegular_ttf, BinaryData::AudiowideRegular_ttfSize);

    JUCE_DECLARE_SINGLETON (EmbeddedFaces, false) // locked creation: safe from any thread
};

JUCE_IMPLEMENT_SINGLETON (EmbeddedFaces)
} // namespace

juce::Typeface::Ptr Fonts::label() { return EmbeddedFaces::getInstance()->label; }
juce::Typeface::Ptr Fonts::bold() { return EmbeddedFaces::getInstance()->bold; }
juce::Typeface::Ptr Fonts::mono() { return EmbeddedFaces::getInstance()->mono; }
juce::Typeface::Ptr Fonts::title() { return EmbeddedFaces::getInstance()->title; }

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
