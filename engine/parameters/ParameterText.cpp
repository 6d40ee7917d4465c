/*
 * Converts parameter values to display text and back, with the text kind chosen by a ParameterRow.
 * parameterValueText and parameterValueFromText switch on row.texts and hand the value to a
 * formatter or parser for on/off, choice, percent, bipolar percent, decibel or frequency. The
 * numeric parsers all read the number with leadingNumber, which ignores anything after the number,
 * and each parser turns a non-finite result into zero. The formatters clamp and round so that
 * their text parses back to a value that reads the same.
 */
#include "engine/parameters/ParameterText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace tamberlune
{
namespace
{
bool isSpace (char c) noexcept
{
    // Space, tab, newline, vertical tab, form feed and carriage return, tested without any locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

char lowerCase (char c) noexcept
{
    // ASCII letters only; every other byte is returned unchanged.
    return c >= 'A' && c <= 'Z' ? static_cast<char> (c - 'A' + 'a') : c;
}

std::string_view trimmed (std::string_view text) noexcept
{
    while (! text.empty() && isSpace (text.front()))
        text.remove_prefix (1);
    while (! text.empty() && isSpace (text.back()))
        text.remove_suffix (1);
    return text;
}

bool equalIgnoringCase (std::string_view a, std::string_view b) noexcept
{
    return a.size() == b.size()
           && std::equal (a.begin(), a.end(), b.begin(),
                          [] (char x, char y) { return lowerCase (x) == lowerCase (y); });
}

bool endsWith (std::string_view text, std::string_view end) noexcept
{
    return text.size() >= end.size() && text.substr (text.size() - end.size()) == end;
}

// Drops every occurrence of each listed character, e.g. without ("50 %", "%") gives "50 ".
std::string without (std::string_view text, std::string_view characters)
{
    std::string kept;
    for (const char c : text)
        if (characters.find (c) == std::string_view::npos)
            kept += c;
    return kept;
}

// Single-precision product, widened and rounded to the nearest integer, ties to even.
long long roundHalfEven (float product) noexcept
{
    return static_cast<long long> (std::nearbyint (static_cast<double> (product)));
}

float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

float clampTo (float x, float lo, float hi) noexcept
{
    return x < lo ? lo : (x > hi ? hi : x);
}

/** The value with a fixed number of decimals, rounded exactly, a point as separator. */
std::string fixedText (float value, int decimals)
{
    char text[64];
    const auto written =
        std::to_chars (text, text + sizeof (text), static_cast<double> (value), std::chars_format::fixed, decimals);
    // On a conversion error the text is empty.
    return written.ec == std::errc() ? std::string (text, written.ptr) : std::string();
}

float percentLikeFromText (std::string_view text, bool bipolar)
{
    // A '%' anywhere marks the number as a percentage, and so does a number above 1 (a magnitude
    // above 1 when bipolar). So "0.5" and "50" both give 0.5, "1" stays 1, "1 %" gives 0.01, and
    // "150" gives 150 / 100 = 1.5, which is clamped to 1.
    const bool hadPercent = text.find ('%') != std::string_view::npos;
    auto number = static_cast<float> (leadingNumber (without (text, "%")));
    const bool large = bipolar ? std::abs (number) > 1.0f : number > 1.0f;
    if (hadPercent || large)
        number /= 100.0f;
    number = finiteOrZero (number);
    return bipolar ? clampTo (number, -1.0f, 1.0f) : clampTo (number, 0.0f, 1.0f);
}
} // namespace

double leadingNumber (std::string_view text)
{
    // Copies a normalised form of the number into a string for std::from_chars, which skips no
    // whitespace and reads no '+'. Text that has no number gives 0.
    constexpr auto infinity = std::numeric_limits<double>::infinity();
    // The significant digits (18 at most), the point and the exponent, as strtod would read them.
    constexpr int maxSignificantDigits = 18;
    std::string number;

    std::size_t at = 0;
    // Past the end this yields '\0', which matches no digit, sign or letter, so the lookahead
    // never indexes out of range.
    const auto peek = [&text] (std::size_t i) { return i < text.size() ? text[i] : '\0'; };
    while (isSpace (peek (at)))
        ++at;

    bool negative = false;
    if (peek (at) == '-')
    {
        negative = true;
        number += '-';
        ++at;
    }
    else if (peek (at) == '+')
    {
        ++at;
    }

    // A "nan" prefix gives NaN and drops the sign, and an "inf" prefix gives a signed infinity.
    // Any other word starting with n or i gives 0.
    const char first = lowerCase (peek (at));
    if (first == 'n')
        return lowerCase (peek (at + 1)) == 'a' && lowerCase (peek (at + 2)) == 'n'
                   ? std::numeric_limits<double>::quiet_NaN()
                   : 0.0;
    if (first == 'i')
        return lowerCase (peek (at + 1)) == 'n' && lowerCase (peek (at + 2)) == 'f' ? (negative ? -infinity : infinity)
                                                                                    : 0.0;

    int significantDigits = 0, extraExponent = 0;
    bool pointFound = false, leadingZeros = false;
    for (;; ++at)
    {
        const char c = peek (at);
        if (isDigit (c))
        {
            // After 18 digits, integer digits only scale the result by ten each, and fractional
            // digits are dropped. For example, 22 integer digits become the first 18 followed by
            // "e4".
            if (significantDigits >= maxSignificantDigits)
            {
                if (! pointFound)
                    ++extraExponent;
                continue;
            }
            // Only zeros before the point are skipped, so "0.001" is copied as ".001".
            if (! pointFound && significantDigits == 0 && c == '0')
            {
                leadingZeros = true;
                continue;
            }
            number += c;
            ++significantDigits;
        }
        else if (! pointFound && c == '.')
        {
            number += '.';
            pointFound = true;
        }
        else
        {
            break;
        }
    }
    // "abc", "-" or "." gives 0 here. A lone "0" also ends as 0, because from_chars rejects the
    // empty copy.
    if (! leadingZeros && significantDigits == 0)
        return 0.0;

    bool exponentNegative = false;
    int exponent = extraExponent;
    if (lowerCase (peek (at)) == 'e')
    {
        std::size_t digitsAt = at + 1;
        bool written = true;
        if (peek (digitsAt) == '-' || peek (digitsAt) == '+')
            written = peek (digitsAt++) == '+';
        int parsed = 0;
        for (; isDigit (peek (digitsAt)); ++digitsAt)
            parsed = std::min (parsed * 10 + (peek (digitsAt) - '0'), 100000);
        exponent = extraExponent + (written ? parsed : -parsed);
        // Exponents beyond the range of double end early with a signed zero or a signed infinity.
        // Values still out of range because of their mantissa digits are caught after from_chars.
        if (exponent < std::numeric_limits<double>::min_exponent10 - 1)
            return negative ? -0.0 : 0.0;
        if (exponent > std::numeric_limits<double>::max_exponent10 + 1)
            return negative ? -infinity : infinity;
        exponentNegative = exponent < 0;
    }
    // For example, "12.5e-3" is copied as "12.5e-3", and 20 integer digits with no 'e' get "e2".
    if (exponent != 0 || lowerCase (peek (at)) == 'e')
        number += 'e' + std::to_string (exponent);

    double value = 0.0;
    const auto read = std::from_chars (number.data(), number.data() + number.size(), value);
    if (read.ec == std::errc::result_out_of_range)
        return exponentNegative ? (negative ? -0.0 : 0.0) : (negative ? -infinity : infinity);
    return read.ec == std::errc() ? value : 0.0;
}

std::string onOffText (bool value)
{
    return value ? "On" : "Off";
}

bool onOffFromText (std::string_view text)
{
    const auto t = trimmed (text);
    // The words match without case after trimming, but "1" must match exactly. Any other text,
    // including "" and "2", reads as off.
    return equalIgnoringCase (t, "on") || equalIgnoringCase (t, "enabled") || equalIgnoringCase (t, "true")
           || equalIgnoringCase (t, "yes") || t == "1";
}

std::string percentText (float value)
{
    // 0.125 becomes 12.5, which rounds to "12 %". 1.7 clamps to "100 %", and NaN shows "0 %".
    const auto v = clampTo (finiteOrZero (value), 0.0f, 1.0f);
    return std::to_string (roundHalfEven (v * 100.0f)) + " %";
}

float percentFromText (std::string_view text)
{
    return percentLikeFromText (text, false);
}

std::string bipolarPercentText (float value)
{
    auto v = finiteOrZero (value);
    if (std::abs (v) < 0.005f)
        v = 0.0f;
    v = clampTo (v, -1.0f, 1.0f);
    const auto rounded = roundHalfEven (v * 100.0f);
    // Only a positive rounded value gets a sign, e.g. 0.25 shows "+25 %", -0.25 shows "-25 %" and
    // 0 shows "0 %".
    return (rounded > 0 ? "+" : "") + std::to_string (rounded) + " %";
}

float bipolarPercentFromText (std::string_view text)
{
    return percentLikeFromText (text, true);
}

std::string decibelText (float value)
{
    auto v = finiteOrZero (value);
    // Without this step, a small negative value such as -0.03 would print as "-0.0".
    if (std::abs (v) < 0.05f)
        v = 0.0f;
    return (v > 0.0f ? "+" : "") + fixedText (v, 1) + " dB";
}

float decibelFromText (std::string_view text)
{
    // Removes 'd', 'B' and 'D', so "+3.5 dB" parses as 3.5.
    return finiteOrZero (static_cast<float> (leadingNumber (without (text, "dBD"))));
}

std::string frequencyText (float value)
{
    // The unit and the decimals follow the number as it is shown, so that a value just
    // below a step (999.6 Hz, 9.996 kHz) reads like the step itself and that text
    // parses back to a value that reads the same.
    const auto v = finiteOrZero (value);
    const auto hertz = roundHalfEven (v);
    // Negative values always stay in hertz, e.g. -5000 shows "-5000 Hz". 12345 gives "12.35",
    // which reads at least 10, so it shows as "12.3 kHz".
    if (hertz < 1000)
        return std::to_string (hertz) + " Hz";
    const float k = v / 1000.0f;
    auto number = fixedText (k, 2);
    if (static_cast<float> (leadingNumber (number)) >= 10.0f)
        number = fixedText (k, 1);
    return number + " kHz";
}

float frequencyFromText (std::string_view text)
{
    std::string t (trimmed (text));
    std::transform (t.begin(), t.end(), t.begin(), lowerCase);
    // The suffix is tested after trimming and lowering the case. "1.5 kHz" and "1.5k" both give
    // 1500, and "440 Hz" gives 440.
    const bool kilo = endsWith (t, "khz") || endsWith (t, "k");
    auto number = static_cast<float> (leadingNumber (without (t, " hkz")));
    if (kilo)
        number *= 1000.0f;
    return finiteOrZero (number);
}

std::string parameterValueText (const ParameterRow& row, float plainValue)
{
    switch (row.texts)
    {
        // 0.5 and above show as on.
        case ParameterTexts::onOff: return onOffText (plainValue >= 0.5f);
        case ParameterTexts::choice:
        {
            // The index is clamped and truncated toward zero, so 1.7 picks name 1. An empty name
            // list gives empty text.
            const float index = std::isfinite (plainValue) ? plainValue : 0.0f;
            const int last = row.range.numChoiceNames - 1;
            return last < 0 ? std::string()
                            : row.range.choiceNames[static_cast<int> (clampTo (index, 0.0f, (float) last))];
        }
        case ParameterTexts::percent: return percentText (plainValue);
        case ParameterTexts::bipolarPercent: return bipolarPercentText (plainValue);
        case ParameterTexts::decibel: return decibelText (plainValue);
        case ParameterTexts::frequency: return frequencyText (plainValue);
    }
    // Only a texts value that no case handles reaches this point.
    return {};
}

float parameterValueFromText (const ParameterRow& row, std::string_view text)
{
    switch (row.texts)
    {
        case ParameterTexts::onOff: return onOffFromText (text) ? 1.0f : 0.0f;
        case ParameterTexts::choice:
            // The text must equal a name exactly, with the same case and no trimming. The first
            // match wins, and text that matches no name gives 0.
            for (int i = 0; i < row.range.numChoiceNames; ++i)
                if (text == row.range.choiceNames[i])
                    return static_cast<float> (i);
            return 0.0f;
        case ParameterTexts::percent: return percentFromText (text);
        case ParameterTexts::bipolarPercent: return bipolarPercentFromText (text);
        case ParameterTexts::decibel: return decibelFromText (text);
        case ParameterTexts::frequency: return frequencyFromText (text);
    }
    return 0.0f;
}
} // namespace tamberlune
