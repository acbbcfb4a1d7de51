// The embedded typefaces, the font makers, text widths and display upper case.
#include "ui/Fonts.h"
#include <gtest/gtest.h>

using zui::Fonts;

TEST (Fonts, EachAccessorLoadsItsEmbeddedFace)
{
    struct Row
    {
        juce::Typeface::Ptr face;
        const char* family;
        const char* style;
    };
    const Row rows[] = {
        { Fonts::label(), "Rajdhani", "SemiBold" },
        { Fonts::bold(), "Rajdhani", "Bold" },
        { Fonts::mono(), "Share Tech Mono", "Regular" },
        { Fonts::title(), "Audiowide", "Regular" },
    };
    for (const auto& r : rows)
    {
        // Stops the test here on a null face, because the lines below dereference it.
        ASSERT_NE (r.face, nullptr);
        SCOPED_TRACE (r.face->getName() + " " + r.face->getStyle());
        // The family only has to occur somewhere in the face's name, while the style must match
        // exactly. That is what tells label() and bold() apart, as both are Rajdhani.
        EXPECT_TRUE (r.face->getName().contains (r.family));
        EXPECT_EQ (r.face->getStyle(), r.style);
        // A face that failed to parse draws no outline.
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (Fonts::make (r.face, 20.0f, 0.0f), "H", 0.0f, 0.0f);
        juce::Path outline;
        glyphs.createPath (outline);
        // An empty path has bounds of height 0. At font height 20 a real capital H is well over 8
        // high, so the limit leaves room for each face's own proportions.
        EXPECT_GT (outline.getBounds().getHeight(), 8.0f);
    }
}

TEST (Fonts, AccessorsHandOutOneSharedFace)
{
    // Both temporary pointers live until the comparison is done, so two separately loaded faces
    // could not pass by reusing one address.
    EXPECT_EQ (Fonts::label().get(), Fonts::label().get());
    EXPECT_EQ (Fonts::title().get(), Fonts::title().get());
    EXPECT_NE (Fonts::label().get(), Fonts::bold().get());
}

TEST (Fonts, MakersSetHeightKerningAndFace)
{
    const auto f = Fonts::labelF (17.0f, 0.05f);
    EXPECT_FLOAT_EQ (f.getHeight(), 17.0f);
    EXPECT_FLOAT_EQ (f.getExtraKerningFactor(), 0.05f);
    EXPECT_EQ (f.getTypefacePtr().get(), Fonts::label().get());

    const auto b = Fonts::boldF (11.0f, 0.1f);
    EXPECT_EQ (b.getTypefacePtr().get(), Fonts::bold().get());
    EXPECT_FLOAT_EQ (b.getExtraKerningFactor(), 0.1f);

    const auto t = Fonts::make (Fonts::title(), 30.0f, 0.02f);
    EXPECT_EQ (t.getTypefacePtr().get(), Fonts::title().get());
    EXPECT_FLOAT_EQ (t.getHeight(), 30.0f);

    // monoF takes a height alone, so its kerning must come out as exactly 0, whatever the height.
    for (float h : { 6.0f, 13.0f, 40.0f })
    {
        const auto m = Fonts::monoF (h);
        EXPECT_EQ (m.getTypefacePtr().get(), Fonts::mono().get());
        EXPECT_FLOAT_EQ (m.getHeight(), h);
        EXPECT_EQ (m.getExtraKerningFactor(), 0.0f);
    }
}

TEST (Fonts, TextWidthGrowsWithTextHeightAndKerning)
{
    const auto f = Fonts::labelF (20.0f, 0.0f);
    EXPECT_EQ (zui::textWidth (f, {}), 0.0f);
    const float one = zui::textWidth (f, "GAIN");
    // Loose limits for four letters at height 20: on average more than 5 and less than 20 pixels
    // each.
    EXPECT_GT (one, 20.0f);
    EXPECT_LT (one, 80.0f);
    // Two words and the space between them, so the width must exceed twice the single word.
    EXPECT_GT (zui::textWidth (f, "GAIN GAIN"), 2.0f * one);
    EXPECT_NEAR (zui::textWidth (Fonts::labelF (40.0f, 0.0f), "GAIN"), 2.0f * one, 1.0f);
    // Kerning 0.2 at height 20 adds 4 pixels per letter. Only the three gaps inside the word are
    // counted, 12 pixels less 1 of slack, so the check holds with or without kerning after the
    // last letter.
    EXPECT_GT (zui::textWidth (Fonts::labelF (20.0f, 0.2f), "GAIN"), one + 3.0f * 0.2f * 20.0f - 1.0f);
    // Monospaced: every character advances alike.
    juce::GlyphArrangement a, b;
    a.addLineOfText (Fonts::monoF (20.0f), "i0W.", 0.0f, 0.0f);
    b.addLineOfText (Fonts::monoF (20.0f), "0000", 0.0f, 0.0f);
    ASSERT_EQ (a.getNumGlyphs(), 4);
    // The right edges add up all advances so far, so one narrow "i" or wide "W" would shift its
    // own edge and those after it.
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ (a.getGlyph (i).getRight(), b.getGlyph (i).getRight());
}

TEST (Fonts, UpperCaseIsTheSameInEveryLocale)
{
    // Some literals are split because a hex escape swallows every hex digit after it, and "e" and
    // "E" are hex digits. Lower-case Latin-1 letters lie 0x20 above their capitals, but the same
    // step would turn ÷ (F7) into × (D7) and ÿ (FF) into ß (DF), so both must stay.
    const std::pair<const char*, const char*> cases[] = {
        { "", "" },
        { "gain 12 dB", "GAIN 12 DB" },
        { "stra\xc3\x9f" "e", "STRA\xc3\x9f" "E" },                        // ß kept
        { "\xc3\xa4\xc3\xb6\xc3\xbc \xc3\xa9", "\xc3\x84\xc3\x96\xc3\x9c \xc3\x89" }, // äöü é
        { "\xc3\xa0\xc3\xbe", "\xc3\x80\xc3\x9e" },                       // à þ
        { "\xc3\xb7\xc3\xbf", "\xc3\xb7\xc3\xbf" },                       // ÷ ÿ kept
        { "\xc3\x84Z-_09[]{}", "\xc3\x84Z-_09[]{}" },                      // capitals and signs untouched
        { "\xe2\x97\x80 a \xe2\x89\xa1", "\xe2\x97\x80 A \xe2\x89\xa1" },  // ◀ ≡ untouched
    };
    for (const auto& [in, out] : cases)
    {
        SCOPED_TRACE (in);
        EXPECT_EQ (zui::upper (juce::String::fromUTF8 (in)), juce::String::fromUTF8 (out));
    }
}

TEST (Fonts, EveryFaceHasTheLettersAndSignsOurCaptionsUse)
{
    // German letters, quotes, dashes, ellipsis, minus sign and the signs of the
    // read-outs; a missing one would draw as the face's empty box (.notdef),
    // which a character no face has ("あ") shows.
    const auto used = juce::String::fromUTF8 ("\xc3\x84\xc3\x96\xc3\x9c\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f\xc3\xa9"
                                              "\xe2\x80\x9e\xe2\x80\x9c\xe2\x80\x93\xe2\x80\x94\xe2\x80\xa6\xe2\x88\x92"
                                              "\xc2\xb1\xc2\xb7\xc2\xb0\xc3\x97%+-.,:;()[]/");
    const auto missing = juce::String::fromUTF8 ("\xe3\x81\x82");
    for (auto face : { Fonts::label(), Fonts::bold(), Fonts::mono(), Fonts::title() })
    {
        SCOPED_TRACE (face->getName() + " " + face->getStyle());
        juce::Array<int> glyphs;
        juce::Array<float> xs;
        face->getGlyphPositions (used + missing, glyphs, xs);
        // The loop below pairs glyphs[i] with used[i], which needs exactly one glyph per
        // character. The extra one, last in the array, belongs to the missing character.
        ASSERT_EQ (glyphs.size(), used.length() + 1);
        juce::Path notdef;
        face->getOutlineForGlyph (glyphs.getLast(), notdef);
        for (int i = 0; i < used.length(); ++i)
        {
            juce::Path outline;
            face->getOutlineForGlyph (glyphs[i], outline);
            EXPECT_FALSE (outline.isEmpty() || outline.toString() == notdef.toString())
                << juce::String::charToString (used[i]).toStdString();
        }
    }
}
