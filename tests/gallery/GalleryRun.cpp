/*
 * Holds the list that the gallery sources fill during static initialisation and turns it into PNG
 * files. main sets up the X side, then JUCE, and only then calls the pages' render functions, in
 * registration order. The first page that fails ends the run with exit code 1 and leaves the later
 * ones unwritten.
 */
#include "tests/gallery/Gallery.h"
#include "tests/support/juce/WindowManagerAtoms.h"
#include <iostream>

namespace gallery
{
std::vector<Page>& pages()
{
    // Built on the first call, so registrations from other source files work in whatever order
    // their statics are initialised.
    static std::vector<Page> all;
    return all;
}

juce::Image snapshot (juce::Component& c, float scale)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, scale);
}
} // namespace gallery

// gallery <out dir> [name filter]: renders every page whose name contains the filter.
int main (int argc, char** argv)
{
    // Before the framework opens its display connection.
    ztest::createWindowManagerAtoms();
    ztest::ignoreXErrors();
    juce::ScopedJuceInitialiser_GUI gui;
    const juce::File out (argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[1])
                                   : juce::File::getCurrentWorkingDirectory().getChildFile ("gallery"));
    const juce::String filter = argc > 2 ? juce::String (argv[2]) : juce::String();
    if (! out.createDirectory())
    {
        std::cerr << "cannot create " << out.getFullPathName() << "\n";
        return 1;
    }
    int written = 0;
    for (auto& page : gallery::pages())
    {
        if (filter.isNotEmpty() && ! page.name.contains (filter))
            continue;
        const auto image = page.render();
        const auto file = out.getChildFile (page.name + ".png");
        // FileOutputStream appends to an existing file, so a PNG from an earlier run has to go
        // first.
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;
        if (! image.isValid() || ! stream.openedOk() || ! png.writeImageToStream (image, stream))
        {
            std::cerr << "failed: " << page.name << "\n";
            return 1;
        }
        ++written;
    }
    std::cout << written << " pages in " << out.getFullPathName() << "\n";
    return 0;
}
