/*
 * Lays out and paints the about card, and turns a mouse release into a dismissal. rows() cuts the
 * card into strips from the current size and scale, and paint() draws into those same rectangles,
 * so a change to the layout belongs in rows() alone. The text rows come from static functions that
 * need no instance, while the logo comes from the cache passed in by reference.
 */
#include "ui/AboutOverlay.h"
#include "ui/Draw.h"
#include "ui/Fonts.h"
#include "ui/LookAndFeel.h"

namespace zui
{
namespace
{
const char* const kWebAddress = "www.kelvra-audio.com";
const char* const kMakerNotice = "Kelvra Audio Productions";
} // namespace

AboutOverlay::AboutOverlay (LogoCache& c)
    : cache (c)
{
}

juce::String AboutOverlay::familyLine()
{
    const auto dot = juce::String::fromUTF8 ("  \xc2\xb7  ");
    return "Z-ORVALE" + dot + "Z-BRASK" + dot + "Z-DUNVEL" + dot + "Z-ORBEL" + dot + "Z-ROSTA";
}

juce::String AboutOverlay::versionLine()
{
    return "Version 1.0.0" + juce::String::fromUTF8 ("  \xc2\xb7  ") + kWebAddress;
}

juce::String AboutOverlay::makerLine()
{
    // The literal is split before "en" because a hex escape takes in every hex digit that follows,
    // so an unsplit \x9fe would swallow the e.
    return kMakerNotice + juce::String::fromUTF8 ("  \xc2\xb7  Klicken zum Schlie\xc3\x9f" "en");
}

AboutOverlay::Rows AboutOverlay::rows() const
{
    const float s = scale();
    auto area = cardBounds().reduced (34.0f * s, 26.0f * s);
    // Each cut is limited to the height left, so on a card that is too small the later rows end up
    // empty instead of overlapping.
    const auto cut = [&area] (float h) { return area.removeFromTop (juce::jmin (h, area.getHeight())); };

    Rows r;
    r.logo = cut (96.0f * s);
    cut (16.0f * s);
    r.product = cut (44.0f * s);
    r.subtitle = cut (22.0f * s);
    cut (14.0f * s);
    r.family = cut (22.0f * s);
    r.version = cut (22.0f * s);
    r.maker = area.removeFromBottom (juce::jmin (18.0f * s, area.getHeight()));
    return r;
}

void AboutOverlay::mouseUp (const juce::MouseEvent&)
{
    dismiss();
}

void AboutOverlay::paint (juce::Graphics& g)
{
    Overlay::paint (g);
    const float s = scale();
    const auto& theme = themeOf (*this);
    const auto accent = theme.accentColour;
    const auto dim = theme.textDim;
    const auto text = theme.textColour.withAlpha ((juce::uint8) 0xD9);
    const auto r = rows();

    // Without a logo its row stays blank and the other rows keep their places.
    if (auto* logo = cache.logo())
        cache.drawFitted (g, *logo, r.logo.reduced (40.0f * s, 4.0f * s), 1.0f);

    glowText (g, productName, r.product, Fonts::make (Fonts::title(), 36.0f * s, 0.04f), accent,
              juce::Justification::centred, 1.0f);

    g.setColour (text);
    g.setFont (Fonts::make (Fonts::label(), 16.0f * s, 0.1f));
    g.drawText (upper (subtitle), r.subtitle, juce::Justification::centred, true);

    g.setColour (dim);
    g.setFont (Fonts::make (Fonts::label(), 15.0f * s, 0.06f));
    g.drawText (familyLine(), r.family, juce::Justification::centred, true);
    g.drawText (versionLine(), r.version, juce::Justification::centred, true);

    g.setColour (dim.withAlpha ((juce::uint8) 0x99));
    g.setFont (Fonts::make (Fonts::label(), 12.5f * s, 0.06f));
    g.drawText (makerLine(), r.maker, juce::Justification::centred, true);
}
} // namespace zui
