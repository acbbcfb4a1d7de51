#pragma once
#include "ui/LogoCache.h"
#include "ui/Overlay.h"

namespace zui
{
/** The about card over the whole panel: the logo in its own colours, the
    product's name and subtitle, the family line, the version and the maker
    row. Any click, on the card or beside it, closes it; plain Escape too.
    Message thread only. */
class AboutOverlay : public Overlay
{
public:
    /** cache: where the logo comes from; it must outlive the overlay. */
    explicit AboutOverlay (LogoCache& cache = logoCache());
    ~AboutOverlay() override = default;

    juce::String productName;
    juce::String subtitle;

    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // The fixed rows of the card.
    static juce::String familyLine();
    static juce::String versionLine();
    static juce::String makerLine();

    /** Where the card's rows are drawn (logo, product, subtitle, family,
        version, maker), for the current size. */
    struct Rows
    {
        juce::Rectangle<float> logo, product, subtitle, family, version, maker;
    };
    Rows rows() const;

private:
    LogoCache& cache;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutOverlay)
};
} // namespace zui
