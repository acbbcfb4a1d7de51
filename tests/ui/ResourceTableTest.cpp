// The embedded resource table: names, file names and sizes of the committed
// files, and the lookups' answers for names that select nothing.
#include <BinaryData.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace
{
// Holds the address of the embedded array besides the two names, so a lookup can be checked for
// returning that very array and not merely equal bytes.
struct Entry
{
    const char* name;
    const char* file;
    const char* bytes;
};

// The order matters, as entry i is compared with position i of both BinaryData lists. Lookup names
// drop the hyphen and turn the dot into an underscore: "Rajdhani-Bold.ttf" becomes
// "RajdhaniBold_ttf".
const Entry entries[] = {
    { "kelvra_logo_svg", "kelvra_logo.svg", BinaryData::kelvra_logo_svg },
    { "AudiowideRegular_ttf", "Audiowide-Regular.ttf", BinaryData::AudiowideRegular_ttf },
    { "RajdhaniMedium_ttf", "Rajdhani-Medium.ttf", BinaryData::RajdhaniMedium_ttf },
    { "RajdhaniSemiBold_ttf", "Rajdhani-SemiBold.ttf", BinaryData::RajdhaniSemiBold_ttf },
    { "RajdhaniBold_ttf", "Rajdhani-Bold.ttf", BinaryData::RajdhaniBold_ttf },
    { "ShareTechMonoRegular_ttf", "ShareTechMono-Regular.ttf", BinaryData::ShareTechMonoRegular_ttf },
};

// Reads from the source tree, which therefore has to be present when the test runs.
juce::File resourceFile (const char* name)
{
    return juce::File (Z_SOURCE_DIR).getChildFile ("ui/resources").getChildFile (name);
}
} // namespace

TEST (ResourceTable, ListsSixResourcesInOrderWithTheCommittedFilesBytes)
{
    // Stops the test on any other count, because the loop would index past the end of a shorter
    // list.
    ASSERT_EQ (BinaryData::namedResourceListSize, 6);
    for (int i = 0; i < 6; ++i)
    {
        const auto& e = entries[i];
        SCOPED_TRACE (e.name);
        EXPECT_STREQ (BinaryData::namedResourceList[i], e.name);
        EXPECT_STREQ (BinaryData::originalFilenames[i], e.file);
        EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename (e.name), e.file);

        juce::MemoryBlock onDisk;
        ASSERT_TRUE (resourceFile (e.file).loadFileAsData (onDisk));
        int size = -1;
        const char* data = BinaryData::getNamedResource (e.name, size);
        EXPECT_EQ (data, e.bytes);
        // Has to stop here on a mismatch: memcmp reads as many bytes as the file on disk has,
        // which could run past a shorter embedded array.
        ASSERT_EQ ((size_t) size, onDisk.getSize());
        EXPECT_EQ (std::memcmp (data, onDisk.getData(), onDisk.getSize()), 0);
    }
}

TEST (ResourceTable, NamesThatSelectNothingGiveNullAndZero)
{
    // "kelvra_logo" and "RajdhaniMedium_tt" are beginnings of real names, so a lookup that
    // accepted a prefix would fail here.
    for (const char* name : { (const char*) nullptr, "", "kelvra_logo", "RajdhaniMedium_tt", "nothing" })
    {
        SCOPED_TRACE (name == nullptr ? "null" : name);
        // Starts at a value other than zero to show that a failed lookup writes the size itself.
        int size = 123;
        EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr);
        EXPECT_EQ (size, 0);
    }
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename ("nothing"), nullptr);
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (""), nullptr);
}

TEST (ResourceTable, FileNameLookupComparesTheExactName)
{
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename ("KELVRA_LOGO_SVG"), nullptr);
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename ("rajdhaniBold_ttf"), nullptr);
}

TEST (ResourceTable, TheNameHashAloneSelectsTheResource)
{
    // Raising the second-to-last character by one and lowering the last by 31
    // keeps h = 31 * h + c, so both names hash alike.
    for (const auto& e : entries)
    {
        // For a name ending in "tf" the twin ends in "uG": 31 * 116 + 102 and 31 * 117 + 71 are
        // both 3698, so the hash comes out equal.
        std::string twin (e.name);
        twin[twin.size() - 2] += 1;
        twin[twin.size() - 1] -= 31;
        SCOPED_TRACE (twin);
        int size = 0, twinSize = 0;
        EXPECT_EQ (BinaryData::getNamedResource (twin.c_str(), twinSize), BinaryData::getNamedResource (e.name, size));
        EXPECT_EQ (twinSize, size);
        // The file name lookup compares the text itself, so the twin that found the data above
        // finds nothing here.
        EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (twin.c_str()), nullptr);
    }
}

TEST (ResourceTable, LogoIsAnSvgOfThreeRecolourablePaths)
{
    const auto text = juce::String::fromUTF8 (BinaryData::kelvra_logo_svg, BinaryData::kelvra_logo_svgSize);
    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("viewBox"), "0 0 2662 697");
    const std::pair<const char*, const char*> paths[] = { { "main", "#F4F4EE" }, { "accent", "#F47B20" }, { "sub", "#A6A6AE" } };
    int count = 0;
    for (auto* child : xml->getChildIterator())
    {
        ASSERT_TRUE (child->hasTagName ("path"));
        // Keeps paths[count] inside its three elements should the logo gain a fourth path. A
        // missing path is caught by the count after the loop.
        ASSERT_LT (count, 3);
        EXPECT_EQ (child->getStringAttribute ("id"), paths[count].first);
        EXPECT_EQ (child->getStringAttribute ("fill"), paths[count].second);
        // Opacity would blend the fills with what lies behind them, and the drawing test below
        // counts only pixels of the exact colours.
        EXPECT_FALSE (child->hasAttribute ("opacity") || child->hasAttribute ("fill-opacity"));
        ++count;
    }
    EXPECT_EQ (count, 3);
}

TEST (ResourceTable, LogoDrawsInsideItsViewBoxInAllThreeColours)
{
    auto logo = juce::Drawable::createFromImageData (BinaryData::kelvra_logo_svg, BinaryData::kelvra_logo_svgSize);
    ASSERT_NE (logo, nullptr);
    const auto bounds = logo->getDrawableBounds();
    EXPECT_GE (bounds.getX(), 0.0f);
    EXPECT_GE (bounds.getY(), 0.0f);
    EXPECT_LE (bounds.getRight(), 2662.0f);
    EXPECT_LE (bounds.getBottom(), 697.0f);
    // Empty bounds at the origin would pass the four checks above, so a minimum width is needed
    // too.
    EXPECT_GT (bounds.getWidth(), 2000.0f);

    // Integer division gives 665 by 174 pixels, not quite the proportions of the view box, and
    // stretchToFit absorbs the difference. The image starts out transparent.
    juce::Image image (juce::Image::ARGB, 2662 / 4, 697 / 4, true);
    {
        // The inner scope ends the Graphics object before the pixels are read.
        juce::Graphics g (image);
        logo->drawWithin (g, image.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
    }
    int main = 0, accent = 0, sub = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            // Each comparison adds 0 or 1. Smoothed edge pixels have mixed colours and are not
            // counted, so the totals cover only fully painted area.
            main += c == juce::Colour (0xFFF4F4EE);
            accent += c == juce::Colour (0xFFF47B20);
            sub += c == juce::Colour (0xFFA6A6AE);
        }
    // The limits are low against the 115710 pixels of the image: they ask that each colour is
    // really painted, not how large its share is.
    EXPECT_GT (main, 1000);
    EXPECT_GT (accent, 300);
    EXPECT_GT (sub, 300);
}
