#pragma once
#include <juce_core/juce_core.h>
#include <memory>

/** XML reading for text that comes from outside the plug-in (preset files,
    host session state). The text is always parsed from memory, so the parser
    never opens another file. Before parsing, documents are refused that the
    framework's parser cannot survive or would read otherwise than written:
    declarations (document types, entities: no declared entity is ever
    expanded), nesting deeper than any of our documents (no input can exhaust
    the stack), incomplete documents (an element, tag, comment or section left
    open, which the parser would read as far as they go), a '<' inside a tag,
    a processing instruction after the root element starts (the parser loops
    for ever on one followed by text) and text that is not valid UTF-8. All
    functions return empty or false on failure and never throw. Any thread. */
class SafeXml
{
public:
    /** Largest preset file that is read at all (bytes); larger files are unreadable. */
    static constexpr juce::int64 kMaxFileBytes = 1 << 20;

    /** Deepest element nesting accepted (our documents use two levels). */
    static constexpr int kMaxDepth = 64;

    /** Parses a document from text; empty for ill-formed or refused text. */
    static std::unique_ptr<juce::XmlElement> parseText (const juce::String& text);

    /** Reads a regular file of at most maxBytes bytes as text (UTF-8, or UTF-16
        with a byte-order mark) and parses it; empty when the file is missing,
        not a regular file, too large, unreadable, ill-formed or refused. */
    static std::unique_ptr<juce::XmlElement> readFile (const juce::File& file,
                                                       juce::int64 maxBytes = kMaxFileBytes);

    /** Reads text as a decimal number narrowed to 32 bits. False (and out
        untouched) when the text holds no number or the number is not finite
        after narrowing ("nan", "inf", 1e39). */
    static bool readNumber (const juce::String& text, float& out);

private:
    static bool isAcceptable (const juce::String& text);
};
