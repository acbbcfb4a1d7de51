// The editor window of each product as the host opens it (its panel, or the
// name plate with the preset bar and the logo where the panel is not there
// yet) at half, full and one and a half times the design size, plain and
// with the about card open.
#include "tests/support/juce/ScopedHome.h"
#include "tests/gallery/Gallery.h"
#include "plugin/BraskProduct.h"
#include "plugin/DunvelProduct.h"
#include "plugin/OrbelProduct.h"
#include "plugin/ZProcessor.h"
#include "rosta/RostaProcessor.h"
#include "ui/ZEditor.h"
#include <cstdlib>
#include <functional>
#include <memory>

namespace
{
/** The product's editor window at the given scale, as the host opens it. */
juce::Image renderEditor (std::function<std::unique_ptr<ZProcessorBase>()> make, float scale, bool withAbout)
{
    ztest::ScopedHome home; // HOME in a fresh temporary folder while the page renders
    auto proc = make();
    proc->uiScale.store (scale);
    std::unique_ptr<juce::AudioProcessorEditor> editor (proc->createEditor());
    auto* zeditor = dynamic_cast<ZEditor*> (editor.get());
    juce::Image image;
    if (zeditor != nullptr && zeditor->getPanel() != nullptr)
    {
        if (withAbout)
            zeditor->getPanel()->logo.onClick();
        image = gallery::snapshot (*editor);
    }
    proc->editorBeingDeleted (editor.get());
    editor.reset();
    return image;
}

struct Product
{
    const char* page;
    std::function<std::unique_ptr<ZProcessorBase>()> make;
};

const Product products[] {
    { "orbel", [] { return std::unique_ptr<ZProcessorBase> (new ZProcessor<ZOrbelEngine>()); } },
    { "brask", [] { return std::unique_ptr<ZProcessorBase> (new ZProcessor<ZBraskEngine>()); } },
    { "dunvel", [] { return std::unique_ptr<ZProcessorBase> (new ZProcessor<ZDunvelEngine>()); } },
    { "rosta", [] { return std::unique_ptr<ZProcessorBase> (new RostaProcessor()); } },
};

const struct
{
    const char* name;
    float scale;
} scales[] { { "050", 0.5f }, { "100", 1.0f }, { "150", 1.5f } };

/** One page per product, scale and about card shown or not. */
struct Pages
{
    Pages()
    {
        for (const auto& p : products)
            for (const auto& s : scales)
                for (bool about : { false, true })
                {
                    const auto name = juce::String ("panel_") + p.page + (about ? "_about_" : "_") + s.name;
                    pages.push_back (std::make_unique<gallery::GalleryPage> (
                        name, [make = p.make, scale = s.scale, about] { return renderEditor (make, scale, about); }));
                }
    }
    std::vector<std::unique_ptr<gallery::GalleryPage>> pages;
};

const Pages registered;
} // namespace
