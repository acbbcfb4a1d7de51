#include "ui/LogoCache.h"
#include "BinaryData.h"

namespace zui
{
LogoCache::LogoCache (const void* svgData, size_t numBytes)
{
    if (svgData == nullptr || numBytes == 0)
        return;
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (svgData), static_cast<int> (numBytes));
    if (auto xml = juce::parseXML (text))
        parsed = juce::Drawable::createFromSVG (*xml);
    if (parsed != nullptr)
    {
        const auto b = parsed->getDrawableBounds();
        if (b.getHeight() > 0.0f)
            aspectRatio = b.getWidth() / b.getHeight();
    }
}

const juce::Drawable* LogoCache::tinted (juce::Colour c)
{
    if (parsed == nullptr)
        return nullptr;
    const auto key = c.withAlpha ((juce::uint8) 0xFF);
    auto& slot = tints[key.getARGB()];
    if (slot == nullptr)
    {
        slot = parsed->createCopy();
        // The translucent "sub" colour first: it can never equal an opaque
        // original, so no replacement recolours another's result.
        slot->replaceColour (juce::Colour (0xFFA6A6AE), key.withAlpha ((juce::uint8) 0xBF));
        slot->replaceColour (juce::Colour (0xFFF4F4EE), key);
        slot->replaceColour (juce::Colour (0xFFF47B20), key);
    }
    return slot.get();
}

juce::AffineTransform LogoCache::fitTransform (const juce::Drawable& d, juce::Rectangle<float> box, float aspect)
{
    const auto target = box.getWidth() > aspect * box.getHeight()
                            ? juce::Rectangle<float> (aspect * box.getHeight(), box.getHeight())
                            : juce::Rectangle<float> (box.getWidth(), box.getWidth() / aspect);
    const auto t = target.withCentre (box.getCentre());
    const auto b = d.getDrawableBounds();
    if (b.getWidth() <= 0.0f || b.getHeight() <= 0.0f)
        return {};
    const float s = juce::jmin (t.getWidth() / b.getWidth(), t.getHeight() / b.getHeight());
    return juce::AffineTransform::scale (s).translated (t.getX() + (t.getWidth() - b.getWidth() * s) * 0.5f - b.getX() * s,
                                                         t.getY() + (t.getHeight() - b.getHeight() * s) * 0.5f - b.getY() * s);
}

void LogoCache::drawFitted (juce::Graphics& g, const juce::Drawable& d, juce::Rectangle<float> box, float opacity) const
{
    d.draw (g, opacity, fitTransform (d, box, aspectRatio));
}

namespace
{
/** Holds the program's cache until the GUI shuts down: the parsed logo and its
    copies are components and paths, to be deleted while the framework (and
    its leak counters) still stands, not at static destruction. */
class SharedLogo : public juce::DeletedAtShutdown
{
public:
    ~SharedLogo() override { clearSingletonInstance(); }

    LogoCache cache { BinaryData::kelvra_logo_svg, static_cast<size_t> (BinaryData::kelvra_logo_svgSize) };

    JUCE_DECLARE_SINGLETON (SharedLogo, false)
};

JUCE_IMPLEMENT_SINGLETON (SharedLogo)
} // namespace

LogoCache& logoCache()
{
    return SharedLogo::getInstance()->cache;
}
} // namespace zui
