/*
 * Parses a settings file's JSON by hand into juce::var values, counting each nesting level so the
 * recursion between parseValue, parseObject and parseArray stops at SettingsJsonReader::maxDepth.
 * JsonParser moves a pointer through the text. Any malformed input throws UnreadableJson from
 * wherever it is found, and parseObject turns the whole text into void, so a partial object is
 * never returned.
 */
#include "engine/settings/SettingsJsonReader.h"

namespace quarnwell::engine::settings
{

namespace
{
struct UnreadableJson
{};

class JsonParser
{
public:
    explicit JsonParser (const juce::String& text) : at (text.getCharPointer()) {}

    juce::var parseObjectAtTop()
    {
        skipWhitespace();

        if (next() != '{')
            throw UnreadableJson {};

        // The top object counts as depth 1, so with maxDepth 16 up to fifteen more levels of
        // objects or arrays may sit inside it; the seventeenth throws.
        return parseObject (1);
    }

private:
    juce::juce_wchar peek() const { return *at; }

    // Stays on the terminating zero instead of passing it. Reading on at the end keeps returning
    // 0, which no expected character matches, so every loop ends in a throw.
    juce::juce_wchar next()
    {
        const auto c = *at;

        if (c != 0)
            ++at;

        return c;
    }

    void expect (juce::juce_wchar c)
    {
        if (next() != c)
            throw UnreadableJson {};
    }

    void skipWhitespace()
    {
        while (juce::CharacterFunctions::isWhitespace (peek()))
            ++at;
    }

    juce::var parseValue (int depth)
    {
        skipWhitespace();

        // The first character alone picks the kind of value. Anything not listed, the end of the
        // text included, throws.
        switch (const auto c = next())
        {
            case '{': return parseObject (depth + 1);
            case '[': return parseArray (depth + 1);
            case '"':
            case '\'': return parseString (c);
            case 't': return word ("rue", juce::var (true));
            case 'f': return word ("alse", juce::var (false));
            case 'n': return word ("ull", juce::var());
            default:
                if (c == '-' || juce::CharacterFunctions::isDigit (c))
                    return parseNumber (c);
                throw UnreadableJson {};
        }
    }

    // Checks the rest of a literal after its first letter, so "tru" throws. Letters after a full
    // word fail the caller's comma or bracket check.
    juce::var word (const char* rest, juce::var value)
    {
        for (auto* r = rest; *r != 0; ++r)
            expect ((juce::juce_wchar) *r);

        return value;
    }

    juce::var parseObject (int depth)
    {
        if (depth > SettingsJsonReader::maxDepth)
            throw UnreadableJson {};

        auto* object = new juce::DynamicObject();
        juce::var result (object);
        skipWhitespace();

        // An empty object closes at once. Past this point every member needs a quoted name, so
        // {"a":1,} throws at the closing brace.
        if (peek() == '}')
        {
            next();
            return result;
        }

        for (;;)
        {
            skipWhitespace();
            const auto quote = next();

            if (quote != '"' && quote != '\'')
                throw UnreadableJson {};

            const auto name = parseString (quote).toString();
            skipWhitespace();
            expect (':');
            // The value is read even when the name is empty, so the parser moves past it. A
            // repeated name overwrites the earlier one, keeping the last value.
            auto value = parseValue (depth);

            // No setting has an empty name.
            if (name.isNotEmpty())
                object->setProperty (juce::Identifier (name), std::move (value));
            skipWhitespace();

            const auto c = next();

            if (c == '}')
                return result;

            if (c != ',')
                throw UnreadableJson {};
        }
    }

    juce::var parseArray (int depth)
    {
        if (depth > SettingsJsonReader::maxDepth)
            throw UnreadableJson {};

        juce::Array<juce::var> items;
        skipWhitespace();

        // After a comma parseValue must find a value, so [1,] throws on the bracket.
        if (peek() == ']')
        {
            next();
            return items;
        }

        for (;;)
        {
            items.add (parseValue (depth));
            skipWhitespace();

            const auto c = next();

            if (c == ']')
                return items;

            if (c != ',')
                throw UnreadableJson {};
        }
    }

    juce::var parseString (juce::juce_wchar quote)
    {
        juce::String text;

        for (;;)
        {
            auto c = next();

            if (c == 0)
                throw UnreadableJson {};

            if (c == quote)
                return text;

            if (c == '\\')
            {
                switch (c = next())
                {
                    case '"':
                    case '\'':
                    case '\\':
                    case '/': break;
                    case 'b': c = '\b'; break;
                    case 'f': c = '\f'; break;
                    case 'n': c = '\n'; break;
                    case 'r': c = '\r'; break;
                    case 't': c = '\t'; break;
                    case 'u': c = parseUnicodeEscape(); break;
                    default: throw UnreadableJson {};
                }
            }

            if (c != 0)
                text += juce::String::charToString (c);
        }
    }

    juce::juce_wchar parseHexQuad()
    {
        juce::juce_wchar value = 0;

        for (int i = 0; i < 4; ++i)
        {
            const auto digit = juce::CharacterFunctions::getHexDigitValue (next());

            if (digit < 0)
                throw UnreadableJson {};

            value = (value << 4) | (juce::juce_wchar) digit;
        }

        return value;
    }

    juce::juce_wchar parseUnicodeEscape()
    {
        const auto first = parseHexQuad();

        if (first < 0xd800 || first > 0xdbff)
            return first >= 0xdc00 && first <= 0xdfff ? 0xfffd : first;

        // A high surrogate takes the low one that must follow.
        if (next() != '\\' || next() != 'u')
            throw UnreadableJson {};

        const auto second = parseHexQuad();

        if (second < 0xdc00 || second > 0xdfff)
            throw UnreadableJson {};

        return 0x10000 + ((first - 0xd800) << 10) + (second - 0xdc00);
    }

    juce::var parseNumber (juce::juce_wchar first)
    {
        juce::String text;
        text += juce::String::charToString (first);
        bool whole = true;

        while (juce::CharacterFunctions::isDigit (peek()) || peek() == '.' || peek() == 'e' || peek() == 'E'
               || peek() == '+' || peek() == '-')
        {
            const auto c = next();
            whole = whole && juce::CharacterFunctions::isDigit (c);
            text += juce::String::charToString (c);
        }

        // A lone minus, or one followed by a point as in -.5, leaves no leading digit and throws.
        const auto digits = text.trimCharactersAtStart ("-");

        if (digits.isEmpty() || ! juce::CharacterFunctions::isDigit (digits[0]))
            throw UnreadableJson {};

        // whole is true only when nothing after the first character is a point, exponent or sign.
        // Eighteen digits always fit in int64, so only those are read as integers; longer runs
        // become double. A magnitude below 2^31 gives int: 2147483647 is an int, 2147483648 an
        // int64.
        if (whole && digits.length() <= 18)
        {
            const auto value = text.getLargeIntValue();
            const auto magnitude = value < 0 ? -value : value;
            return magnitude < 0x80000000LL ? juce::var ((int) value) : juce::var (value);
        }

        return text.getDoubleValue();
    }

    juce::String::CharPointerType at;
};
} // namespace

juce::var SettingsJsonReader::parseObject (const juce::String& text)
{
    try
    {
        return JsonParser (text).parseObjectAtTop();
    }
    catch (const UnreadableJson&)
    {
        return {};
    }
}

} // namespace quarnwell::engine::settings
