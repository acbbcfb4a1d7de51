#include "core/presets/SafeXml.h"
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace
{
    // Pointer just past the first occurrence of end at or after p, or null.
    const char* skipPast (const char* p, const char* end) noexcept
    {
        const char* hit = std::strstr (p, end);
        return hit != nullptr ? hit + std::strlen (end) : nullptr;
    }
}

bool SafeXml::isAcceptable (const juce::String& text)
{
    // Byte scan of the UTF-8 text: every markup character is ASCII and never
    // part of a multi-byte sequence. It follows the framework's parser where
    // that matters and refuses what that parser cannot survive or would read
    // differently:
    // - a document cut off inside an element, tag, comment or section (the
    //   parser returns the part before the cut, so a truncated file or state
    //   would read as a shorter, valid-looking document): every construct must
    //   be terminated and every element closed;
    // - declarations (document types, entities and any other "<!"), so no
    //   declared entity is ever expanded;
    // - a '<' inside a tag, quoted or not (never legal there): the parser goes
    //   on after a broken attribute and reads a quoted stretch as markup, which
    //   could hide nesting from the depth limit;
    // - a processing instruction anywhere after the root element starts: the
    //   parser loops for ever when text follows one inside an element.
    const char* p = text.toRawUTF8();
    const char* root = nullptr;
    int depth = 0;

    while (*p != 0)
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }

        if (std::strncmp (p, "<!--", 4) == 0)
            p = skipPast (p + 4, "-->");
        else if (std::strncmp (p, "<![CDATA[", 9) == 0)
            p = skipPast (p + 9, "]]>");
        else if (p[1] == '!')
            return false;
        else if (p[1] == '?')
            p = skipPast (p + 2, "?>");
        else if (p[1] == '/')
        {
            if (--depth < 0)
                return false;
            p = skipPast (p + 2, ">");
        }
        else
        {
            if (root == nullptr)
                root = p;
            char quote = 0;
            char last = 0;
            ++p;
            for (; *p != 0; ++p)
            {
                if (*p == '<')
                    return false;
                if (quote != 0)
                {
                    if (*p == quote)
                        quote = 0;
                }
                else if (*p == '"' || *p == '\'')
                    quote = *p;
                else if (*p == '>')
                    break;
                last = *p;
            }
            if (*p == 0)
                return false; // cut off inside a tag
            ++p;
            if (last != '/' && ++depth > kMaxDepth)
                return false;
        }

        if (p == nullptr)
            return false; // cut off inside a comment, section, instruction or end tag
    }

    if (root == nullptr || depth != 0)
        return false;
    return std::strstr (root, "<?") == nullptr;
}

std::unique_ptr<juce::XmlElement> SafeXml::parseText (const juce::String& text)
{
    // The framework's string functions step over a multi-byte sequence by its
    // lead byte alone, so text that is not valid UTF-8 could make them read
    // past its end. (The text's own byte count decodes it, hence strlen.)
    const char* raw = text.toRawUTF8();
    if (text.isEmpty()
        || ! juce::CharPointer_UTF8::isValidString (raw, static_cast<int> (std::strlen (raw)))
        || ! isAcceptable (text))
        return {};

    // A document built from text has no input source, so nothing outside the
    // text can ever be read while parsing.
    juce::XmlDocument doc (text);
    return doc.getDocumentElement();
}

std::unique_ptr<juce::XmlElement> SafeXml::readFile (const juce::File& file, juce::int64 maxBytes)
{
    // Only regular files (symbolic links followed): devices and pipes could
    // block or never end.
    std::error_code ec;
    const std::filesystem::path path (file.getFullPathName().toStdString());
    if (file == juce::File() || ! std::filesystem::is_regular_file (path, ec) || ec)
        return {};

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {};

    // Read at most one byte more than allowed: a file that grows while it is
    // read, or reports a wrong size, still cannot make us read without end.
    juce::MemoryBlock data;
    const auto wanted = static_cast<size_t> (maxBytes + 1);
    data.setSize (wanted, false);
    size_t total = 0;
    while (total < wanted)
    {
        const int chunk = static_cast<int> (std::min<size_t> (wanted - total, 65536));
        const int got = in.read (static_cast<char*> (data.getData()) + total, chunk);
        if (got <= 0)
            break;
        total += static_cast<size_t> (got);
    }
    if (total > static_cast<size_t> (maxBytes) || total == 0)
        return {};

    return parseText (juce::String::createStringFromData (data.getData(), static_cast<int> (total)));
}

bool SafeXml::readNumber (const juce::String& text, float& out)
{
    const auto v = static_cast<float> (text.getDoubleValue());
    if (! std::isfinite (v))
        return false;
    out = v;
    return true;
}
