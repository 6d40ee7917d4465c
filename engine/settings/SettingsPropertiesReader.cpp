/*
 * Reads a settings file in the PROPERTIES XML form into name and value pairs. The text is first
 * turned into UTF-32 code points so PropertiesParser can index and search it by position. The
 * parser then walks the root element, skips comments, processing instructions and character data,
 * refuses document types, and takes the name and val of each VALUE child of the root. Nesting is
 * counted against SettingsPropertiesReader::maxDepth, and any malformed input throws
 * UnreadableProperties, which parse turns into an empty optional.
 */
#include "engine/settings/SettingsPropertiesReader.h"

#include <string>

namespace quarnwell::engine::settings
{

namespace
{
struct UnreadableProperties
{};

// Stores one code point per element, so positions and std::u32string::find count characters, not
// bytes.
std::u32string propertiesCodePoints (const juce::String& text)
{
    std::u32string result;
    result.reserve ((size_t) text.length());

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        result.push_back ((char32_t) p.getAndAdvance());

    return result;
}

// Turns the half-open range [start, end) back into a juce::String. The preallocation gives one
// byte per character, which is enough for ASCII.
juce::String propertiesText (const std::u32string& codePoints, size_t start, size_t end)
{
    juce::String result;
    result.preallocateBytes (end - start);

    for (auto i = start; i < end; ++i)
        result += juce::String::charToString ((juce::juce_wchar) codePoints[i]);

    return result;
}

class PropertiesParser
{
public:
    explicit PropertiesParser (const juce::String& source) : text (propertiesCodePoints (source)) {}

    juce::StringPairArray parseDocument()
    {
        skipMisc();

        if (peek() != '<')
            throw UnreadableProperties {};

        ++at;

        if (parseName() != "PROPERTIES")
            throw UnreadableProperties {};

        // Names keep their case, so key and Key stay two settings.
        juce::StringPairArray values { false };
        parseElementRest (1, &values);
        skipMisc();

        // Anything after the root other than whitespace, comments or processing instructions makes
        // the text unreadable.
        if (at < text.size())
            throw UnreadableProperties {};

        return values;
    }

private:
    bool startsWith (const char* s) const
    {
        for (size_t i = 0; s[i] != 0; ++i)
            if (at + i >= text.size() || text[at + i] != (char32_t) s[i])
                return false;

        return true;
    }

    // Past the end this gives 0, which is neither whitespace nor a name character, so every
    // scanning loop stops there.
    char32_t peek() const { return at < text.size() ? text[at] : 0; }

    size_t find (const char* s) const
    {
        const std::u32string wanted (s, s + std::char_traits<char>::length (s));
        const auto found = text.find (wanted, at);

        // A comment, instruction or element left open to the end of the text throws here.
        if (found == std::u32string::npos)
            throw UnreadableProperties {};

        return found;
    }

    void skipPast (const char* terminator) { at = find (terminator) + std::char_traits<char>::length (terminator); }

    void skipWhitespace()
    {
        while (juce::CharacterFunctions::isWhitespace ((juce::juce_wchar) peek()))
            ++at;
    }

    /** Whitespace, comments and processing instructions; a document type is refused. */
    void skipMisc()
    {
        for (;;)
        {
            skipWhitespace();

            // "<!--" is tested before "<!", which would otherwise refuse every comment.
            if (startsWith ("<?"))
                skipPast ("?>");
            else if (startsWith ("<!--"))
                skipPast ("-->");
            else if (startsWith ("<!"))
                throw UnreadableProperties {};
            else
                return;
        }
    }

    static bool isNameCharacter (char32_t c)
    {
        return juce::CharacterFunctions::isLetterOrDigit ((juce::juce_wchar) c) || c == '_' || c == '-' || c == '.'
               || c == ':' || c > 127;
    }

    juce::String parseName()
    {
        const auto start = at;

        while (isNameCharacter (peek()))
            ++at;

        if (at == start)
            throw UnreadableProperties {};

        return propertiesText (text, start, at);
    }

    // Decodes the five named entities and decimal or hexadecimal character references: "&lt;b&gt;"
    // becomes "<b>" and "&#x41;" becomes A. An ampersand with no semicolon after it, or an unknown
    // name, throws.
    static juce::String decodeEntities (const juce::String& raw)
    {
        if (! raw.containsChar ('&'))
            return raw;

        juce::String result;
        const auto codePoints = propertiesCodePoints (raw);

        for (size_t i = 0; i < codePoints.size();)
        {
            if (codePoints[i] != '&')
            {
                result += juce::String::charToString ((juce::juce_wchar) codePoints[i++]);
                continue;
            }

            const auto end = codePoints.find (U';', i);

            if (end == std::u32string::npos)
                throw UnreadableProperties {};

            const auto entity = propertiesText (codePoints, i + 1, end);
            i = end + 1;

            if (entity == "lt")
                result += "<";
            else if (entity == "gt")
                result += ">";
            else if (entity == "amp")
                result += "&";
            else if (entity == "quot")
                result += "\"";
            else if (entity == "apos")
                result += "'";
            else if (entity.startsWith ("#x") || entity.startsWith ("#X"))
                result += juce::String::charToString ((juce::juce_wchar) entity.substring (2).getHexValue32());
            else if (entity.startsWith ("#"))
                result += juce::String::charToString ((juce::juce_wchar) entity.substring (1).getIntValue());
            else
                throw UnreadableProperties {};
        }

        return result;
    }

    /** After "<name": the attributes, then either "/>" or the content and the end tag.
        Returns the attributes; sets holdsElement when a child element came. */
    juce::StringPairArray parseElementRest (int depth, juce::StringPairArray* valuesOfRoot,
                                            bool* holdsElement = nullptr)
    {
        // The root is depth 1 and each child adds one, which bounds the recursion between
        // parseElementRest and parseContent.
        if (depth > SettingsPropertiesReader::maxDepth)
            throw UnreadableProperties {};

        juce::StringPairArray attributes { false };

        for (;;)
        {
            skipWhitespace();

            // A self-closing element has no content, so its attributes are returned at once and
            // holdsElement stays unset.
            if (startsWith ("/>"))
            {
                at += 2;
                return attributes;
            }

            if (peek() == '>')
            {
                ++at;
                break;
            }

            const auto attribute = parseName();
            skipWhitespace();

            if (peek() != '=')
                throw UnreadableProperties {};

            ++at;
            skipWhitespace();
            const auto quote = peek();

            if (quote != '"' && quote != '\'')
                throw UnreadableProperties {};

            // The value runs to the next quote of the same kind, so the other kind may appear
            // inside it. A repeated attribute keeps its last value.
            const auto end = text.find (quote, at + 1);

            if (end == std::u32string::npos)
                throw UnreadableProperties {};

            attributes.set (attribute, decodeEntities (propertiesText (text, at + 1, end)));
            at = end + 1;
        }

        parseContent (depth, valuesOfRoot, holdsElement);
        return attributes;
    }

    void parseContent (int depth, juce::StringPairArray* valuesOfRoot, bool* holdsElement)
    {
        for (;;)
        {
            // Text between tags is skipped. An element with no further '<' throws through find.
            at = find ("<");

            // The end tag closes whichever element is open, and its name is not compared with that
            // element's.
            if (startsWith ("</"))
            {
                skipPast (">");
                return;
            }

            if (startsWith ("<!--"))
                skipPast ("-->");
            else if (startsWith ("<![CDATA["))
                skipPast ("]]>");
            else if (startsWith ("<?"))
                skipPast ("?>");
            else if (startsWith ("<!"))
                throw UnreadableProperties {};
            else
            {
                ++at;
                const auto childName = parseName();
                bool childHoldsElement = false;
                // A child never gets valuesOfRoot, so only VALUE elements directly under the root
                // become settings. Deeper ones are parsed only to move past them.
                const auto attributes = parseElementRest (depth + 1, nullptr, &childHoldsElement);

                if (holdsElement != nullptr)
                    *holdsElement = true;

                if (valuesOfRoot != nullptr && childName == "VALUE")
                {
                    const auto valueName = attributes["name"];

                    // A VALUE with no name is ignored and one without val gives an empty string.
                    // One holding a child element also gives an empty string, whatever val says. A
                    // repeated name keeps its last value.
                    if (valueName.isNotEmpty())
                        valuesOfRoot->set (valueName, childHoldsElement ? juce::String() : attributes["val"]);
                }
            }
        }
    }

    const std::u32string text;
    size_t at = 0;
};
} // namespace

std::optional<juce::StringPairArray> SettingsPropertiesReader::parse (const juce::String& text)
{
    try
    {
        return PropertiesParser (text).parseDocument();
    }
    catch (const UnreadableProperties&)
    {
        return std::nullopt;
    }
}

} // namespace quarnwell::engine::settings
