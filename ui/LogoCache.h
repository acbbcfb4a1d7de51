#pragma once
#include <juce_gui_basics/juce_gui_basics.h>
#include <map>
#include <memory>

namespace zui
{
/** The maker's logo parsed once from an SVG document, and its tinted copies.
    The document's three fills are recoloured: "main" (ff f4f4ee) and "accent"
    (ff f47b20) take the tint, "sub" (ff a6a6ae) takes the tint's red, green
    and blue at alpha 0xBF; parts in other colours keep theirs. Message thread
    only (logoCache() itself is created once whatever the thread). */
class LogoCache
{
public:
    /** Parses the document (UTF-8 SVG text); a document that does not parse
        leaves the cache without a logo. */
    LogoCache (const void* svgData, size_t numBytes);

    /** The logo in its own colours, or null when the document did not parse. */
    const juce::Drawable* logo() const noexcept { return parsed.get(); }

    /** The copy tinted by c with c's alpha ignored (one copy per opaque tint,
        kept for the cache's life), or null without a logo. */
    const juce::Drawable* tinted (juce::Colour c);

    /** Width / height of the logo; 3.82 without one. */
    float aspect() const noexcept { return aspectRatio; }

    /** Draws d centred in box, as large as the logo's aspect allows. */
    void drawFitted (juce::Graphics& g, const juce::Drawable& d, juce::Rectangle<float> box, float opacity) const;

    /** The transform that draws d into the target box fitted by aspect (no
        transform when d's bounds are empty). */
    static juce::AffineTransform fitTransform (const juce::Drawable& d, juce::Rectangle<float> box, float aspect);

    /** Number of tinted copies made so far. */
    size_t numTints() const noexcept { return tints.size(); }

private:
    std::unique_ptr<juce::Drawable> parsed;
    std::map<juce::uint32, std::unique_ptr<juce::Drawable>> tints;
    float aspectRatio = 3.82f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogoCache)
};

/** The program's one cache over the embedded logo, made on first use and
    deleted when the GUI shuts down (made anew on the next use after that);
    what holds the reference must be gone by then. */
LogoCache& logoCache();
} // namespace zui
