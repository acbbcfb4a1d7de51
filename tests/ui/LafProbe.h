/*
 * Paints components or drawing callbacks into off-screen images and measures the pixels. A test
 * renders first, over a background of its choice, and then compares single pixels with a
 * tolerance, whole images exactly, or the columns that hold ink. Everything is inline, so several
 * test files can include it.
 */
#pragma once
#include "ui/LookAndFeel.h"
#include <gtest/gtest.h>
#include <cmath>
#include <functional>

// Rendering and pixel measures for the look-and-feel tests.
namespace lafprobe
{
inline const juce::Colour kBlack (0xFF000000);

inline int channelDistance (juce::Colour a, juce::Colour b)
{
    // The largest difference of the three colour channels; alpha is ignored.
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()));
}

inline ::testing::AssertionResult near (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 8)
{
    const auto got = image.getPixelAt (x, y);
    if (channelDistance (got, expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got.toDisplayString (true)
                                         << ", expected " << expected.toDisplayString (true);
}

// The strongest channel counts, so a saturated blue is as bright as white.
inline int brightness (juce::Colour c) { return juce::jmax (c.getRed(), c.getGreen(), c.getBlue()); }

inline juce::Image render (int w, int h, juce::Colour background, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    g.fillAll (background);
    paint (g);
    return image;
}

inline juce::Image renderComponent (juce::Component& c, juce::Colour background)
{
    return render (c.getWidth(), c.getHeight(), background, [&] (juce::Graphics& g) { c.paintEntireComponent (g, false); });
}

inline bool sameImage (const juce::Image& a, const juce::Image& b)
{
    // Both images must have the same size, as the loops follow that of a.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

/** Columns holding ink (brighter than the background's brightest channel by
    more than 40) in the image, as [first, last]; {-1, -1} without ink. */
inline juce::Range<int> inkColumns (const juce::Image& image, juce::Colour background)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (brightness (image.getPixelAt (x, y)) > brightness (background) + 40)
            {
                if (first < 0)
                    first = x;
                last = x;
                // One bright pixel settles the column. The returned end is the last inked column
                // itself: ink in columns 3 to 5 gives {3, 5}, whose length is 2.
                break;
            }
    return { first, last };
}

/** A component carrying the look and feel, as a panel does for its children. */
struct Host : juce::Component
{
    explicit Host (zui::LookAndFeel& laf) { setLookAndFeel (&laf); }
    // The look and feel must outlive the host, which lets go of it here.
    ~Host() override { setLookAndFeel (nullptr); }
};
} // namespace lafprobe
