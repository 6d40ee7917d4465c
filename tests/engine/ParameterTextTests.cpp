// The texts of parameter values, as a host shows them and reads them back.
#include "engine/parameters/ParameterText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

TEST (ParameterText, ValueToText)
{
    using namespace tamberlune;
    // Each case holds the text a formatter produced and the text expected for it.
    struct Case
    {
        std::string actual;
        const char* expected;
    };
    const float nan = std::nanf ("");
    // Percent ties go to the even whole number (12.5 gives 12, 37.5 gives 38), NaN shows 0, and
    // values above 1 show 100.
    const Case cases[] = {
        { onOffText (true), "On" },
        { onOffText (false), "Off" },
        { percentText (0.5f), "50 %" },
        { percentText (1.0f), "100 %" },
        { percentText (0.125f), "12 %" },
        { percentText (0.375f), "38 %" },
        { percentText (nan), "0 %" },
        { percentText (2.0f), "100 %" },
        { bipolarPercentText (0.16f), "+16 %" },
        { bipolarPercentText (-0.2f), "-20 %" },
        { bipolarPercentText (0.004f), "0 %" },
        { bipolarPercentText (nan), "0 %" },
        { decibelText (3.0f), "+3.0 dB" },
        { decibelText (0.04f), "0.0 dB" },
        { decibelText (-0.04f), "0.0 dB" },
        { decibelText (0.05f), "+0.1 dB" },
        { decibelText (-12.5f), "-12.5 dB" },
        { decibelText (nan), "0.0 dB" },
        { frequencyText (1000.0f), "1.00 kHz" },
        { frequencyText (2500.0f), "2.50 kHz" },
        { frequencyText (12500.0f), "12.5 kHz" },
        { frequencyText (20000.0f), "20.0 kHz" },
        { frequencyText (20.0f), "20 Hz" },
        { frequencyText (250.0f), "250 Hz" },
        { frequencyText (999.6f), "1.00 kHz" }, // what 1000 Hz reads
        { frequencyText (999.4f), "999 Hz" },
        { frequencyText (9999.0f), "10.0 kHz" }, // what 10 kHz reads
        { frequencyText (9994.0f), "9.99 kHz" },
        { frequencyText (10000.0f), "10.0 kHz" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.actual, c.expected);
}

TEST (ParameterText, TextToValue)
{
    using namespace tamberlune;
    struct Case
    {
        float actual, expected;
        const char* what;
    };
    // A number up to 1 reads as a fraction and a larger one as a percent, so "0.5" and "50" both
    // give 0.5; results clamp to the range, so "120" gives 1 and "-150" gives -1.
    const Case cases[] = {
        { percentFromText ("50"), 0.5f, "50" },
        { percentFromText ("50 %"), 0.5f, "50 %" },
        { percentFromText ("0.5"), 0.5f, "0.5" },
        { percentFromText ("1"), 1.0f, "1" },
        { percentFromText ("120"), 1.0f, "120" },
        { percentFromText ("abc"), 0.0f, "abc" },
        { bipolarPercentFromText ("-150"), -1.0f, "-150" },
        { bipolarPercentFromText ("+16 %"), 0.16f, "+16 %" },
        { bipolarPercentFromText ("-0.5"), -0.5f, "-0.5" },
        { decibelFromText ("-12.5 dB"), -12.5f, "-12.5 dB" },
        { decibelFromText ("+3"), 3.0f, "+3" },
        { decibelFromText ("loud"), 0.0f, "loud" },
        { frequencyFromText ("2 kHz"), 2000.0f, "2 kHz" },
        { frequencyFromText ("2k"), 2000.0f, "2k" },
        { frequencyFromText ("2000"), 2000.0f, "2000" },
        { frequencyFromText ("1.5k"), 1500.0f, "1.5k" },
        { frequencyFromText ("250 Hz"), 250.0f, "250 Hz" },
        { frequencyFromText ("x"), 0.0f, "x" },
        // Texts that parse to a non-finite number count as text without a number.
        { decibelFromText ("nan"), 0.0f, "nan dB" },
        { decibelFromText ("inf"), 0.0f, "inf dB" },
        { decibelFromText ("1e999"), 0.0f, "1e999 dB" },
        { frequencyFromText ("1e999k"), 0.0f, "1e999k" },
        { frequencyFromText ("nan"), 0.0f, "nan Hz" },
        { percentFromText ("1e999"), 0.0f, "1e999 %" },
        { bipolarPercentFromText ("-inf"), 0.0f, "-inf" },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (c.actual, c.expected, 1e-6f) << c.what;

    // On-texts are matched without regard to case or surrounding spaces; "2" and the empty text
    // read as off.
    for (const char* on : { "Yes", "  ON ", "1", "true", "Enabled" })
        EXPECT_TRUE (onOffFromText (on)) << on;
    for (const char* off : { "no", "off", "2", "" })
        EXPECT_FALSE (onOffFromText (off)) << off;
}

TEST (ParameterText, LeadingNumberReadsTheNumberAtTheStart)
{
    using namespace tamberlune;
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* text;
        double expected;
    };
    // White space before the number is skipped, and reading stops at the first character that
    // cannot continue it.
    const Case cases[] = {
        { "  12.5e1 dB", 125.0 },
        { "+3", 3.0 },
        { "-0.25x", -0.25 },
        { "000.5", 0.5 },
        { ".5", 0.5 },
        { "7.", 7.0 },
        { "5e", 5.0 },
        { "5e-", 5.0 },
        { "2E+2", 200.0 },
        { "1e-400", 0.0 },
        { "1e400", infinity },
        { "-1e308x10", -1e308 },
        { "9e308", infinity },
        // Digits beyond the eighteenth are dropped, and count as places before the point.
        { "1234567890123456789012", 1.23456789012345678e21 },
        { "0.1234567890123456789", 0.123456789012345678 },
        { "-inf", -infinity },
        { "INF", infinity },
        { "infinite", infinity },
        { "", 0.0 },
        { "x1", 0.0 },
        { "+-3", 0.0 },
        { ".e5", 0.0 },
        { "in", 0.0 },
        { "\xc2\xa0"
          "1",
          0.0 }, // no-break space is not white space here
    };
    for (const auto& c : cases)
        EXPECT_EQ (leadingNumber (c.text), c.expected) << '"' << c.text << '"';
    // NaN never compares equal to itself, so it is checked apart with isnan.
    EXPECT_TRUE (std::isnan (leadingNumber ("-NaN %")));
}

TEST (ParameterText, EachRowConvertsWithTheTextsItNames)
{
    using namespace tamberlune;
    struct Case
    {
        const char* id;
        float value;
        const char* text;
        float readBack;
    };
    // A switch at 0.4 shows Off, and a choice at 7 shows its last name and reads back as 3.
    const Case cases[] = {
        { "enabled", 1.0f, "On", 1.0f },
        { "bypass", 0.4f, "Off", 0.0f },
        { "quality", 2.0f, "Mix", 2.0f },
        { "stereoMode", 1.0f, "Mid/Side", 1.0f },
        { "quality", 7.0f, "Master", 3.0f },
        { "mix", 0.25f, "25 %", 0.25f },
        { "bias2", -0.5f, "-50 %", -0.5f },
        { "driveLo", 6.0f, "+6.0 dB", 6.0f },
        { "lowMidHz1", 1500.0f, "1.50 kHz", 1500.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.id) + " at " + std::to_string (c.value));
        const auto* row = findParameterRow (c.id);
        ASSERT_NE (row, nullptr);
        EXPECT_EQ (parameterValueText (*row, c.value), c.text);
        EXPECT_FLOAT_EQ (parameterValueFromText (*row, c.text), c.readBack);
    }
    // A choice's text that names no entry reads as the first.
    EXPECT_EQ (parameterValueFromText (*findParameterRow ("quality"), "mix"), 0.0f);
}
