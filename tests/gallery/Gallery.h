#pragma once
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <vector>

/** The gallery renders PNGs of every widget and panel for people to look at.
    Each source file in tests/gallery registers pages with a static
    GalleryPage; the gallery program renders every registered page. */
namespace gallery
{
struct Page
{
    juce::String name; // file name without extension, e.g. "draw_helpers_brask"
    std::function<juce::Image()> render;
};

std::vector<Page>& pages();

struct GalleryPage
{
    GalleryPage (const juce::String& name, std::function<juce::Image()> render)
    {
        pages().push_back ({ name, std::move (render) });
    }
};

/** Paints a component (already sized) into an image at the given scale. */
juce::Image snapshot (juce::Component& c, float scale = 1.0f);
} // namespace gallery
