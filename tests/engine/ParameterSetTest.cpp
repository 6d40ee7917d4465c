/*
 * Tests that the processor's parameters are built from the parameter table. The checks cover ids,
 * names, ranges, defaults, kinds and text formats, plus the id table, the cache's field order and
 * the link pairs. The host-facing texts are then checked in four ways. Typed non-finite text must
 * never give a non-finite value, every shown text must read back to itself, stepped parameters
 * must snap writes between steps and keep the snap through saved state, and the formatters and
 * parsers must match the juce::String-based reference functions byte for byte and bit for bit.
 * Each test builds its own processor and reaches parameters by id through the value tree state.
 */
#include "engine/TamberluneAudioProcessor.h"
#include "engine/core/FiniteBoolParameter.h"
#include "engine/core/FiniteFloatParameter.h"
#include "tests/support/CachedValues.h"
#include "tests/support/ParameterContract.h"
#include "tests/support/ParameterValues.h"
#include "engine/parameters/ParameterText.h"
#include "tests/engine/reference/JuceParameterText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

using test_support::parameterContract;

// parameterContract is the expected list in host order, so any parameter that is added, removed or
// moved fails here.
TEST (ParameterSet, LayoutMatchesTheTableInOrder)
{
    TamberluneAudioProcessor processor;
    const auto& params = processor.getParameters();
    ASSERT_EQ (params.size(), static_cast<int> (parameterContract.size()));
    for (int i = 0; i < params.size(); ++i)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        const auto& e = parameterContract[static_cast<std::size_t> (i)];
        SCOPED_TRACE (e.id);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), e.id);
        EXPECT_EQ (p->getName (100), e.name);
        // Every parameter must carry version hint 1, be automatable and have an empty label.
        EXPECT_EQ (p->getVersionHint(), 1);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_EQ (p->getLabel(), "");
        EXPECT_FLOAT_EQ (p->getNormalisableRange().start, static_cast<float> (e.minimum));
        EXPECT_FLOAT_EQ (p->getNormalisableRange().end, static_cast<float> (e.maximum));
        // Defaults are compared as plain values, within 1e-4.
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), e.defaultValue, 1e-4);
        EXPECT_EQ (p->isDiscrete(), e.stepped);
    }
}

TEST (ParameterSet, IdTableAndCacheFieldsAgree)
{
    ASSERT_EQ (tamberlune::parameterIds.size(), parameterContract.size());
    // The two choices, quality and stereoMode, sit at fixed indices 3 and 5.
    EXPECT_STREQ (tamberlune::parameterIds[3], "quality");
    EXPECT_STREQ (tamberlune::parameterIds[5], "stereoMode");
    // The cache's float fields follow the first numSwitchParameters ids, in the same order as the
    // ids.
    for (std::size_t i = 0; i < tamberlune::numFloatParameters; ++i)
        EXPECT_STREQ (tamberlune::ParameterCache::floatFieldName (i),
                      tamberlune::parameterIds[tamberlune::numSwitchParameters + i]);
    for (const auto& pair : tamberlune::linkedParameterPairs)
    {
        EXPECT_GE (tamberlune::parameterIndex (pair.lane1), 0) << pair.lane1;
        EXPECT_GE (tamberlune::parameterIndex (pair.lane2), 0) << pair.lane2;
        // getLinkPartnerId maps each lane-2 id to its lane-1 id, and an id outside every pair,
        // such as mix, gives null.
        EXPECT_STREQ (tamberlune::TamberluneCore::getLinkPartnerId (pair.lane2), pair.lane1);
    }
    EXPECT_EQ (tamberlune::TamberluneCore::getLinkPartnerId ("mix"), nullptr);
}

TEST (ParameterSet, ValueTreeStateAndCoreAreMadeFromTheTable)
{
    using namespace tamberlune;
    TamberluneAudioProcessor processor;
    auto& core = processor.getCore();
    const auto& params = processor.getParameters();
    ASSERT_EQ ((std::size_t) params.size(), numParameters);

    for (std::size_t i = 0; i < numParameters; ++i)
    {
        // parameterLayoutOrder maps host position i to its table row, so the table's order need
        // not match the host's.
        const auto& row = parameterTable[(std::size_t) parameterLayoutOrder[i]];
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[(int) i]);
        SCOPED_TRACE (row.id);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), row.id);
        EXPECT_EQ (p->getName (100), row.name);
        EXPECT_EQ (core.getValueTreeState().getParameter (row.id), p);
        const auto& range = p->getNormalisableRange();
        EXPECT_EQ (range.start, row.range.start);
        EXPECT_EQ (range.end, row.range.end);
        // The tolerance scales with the range's end; for example, an end of 20000 allows 0.02.
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), row.defaultValue, 1e-6f * row.range.end);

        // The kind and the texts the table names.
        const float sample = row.range.start + 0.3f * (row.range.end - row.range.start);
        const auto text = p->getText (p->convertTo0to1 (sample), 0);
        switch (row.kind)
        {
            case ParameterKind::toggle:
                EXPECT_NE (dynamic_cast<FiniteBoolParameter*> (p), nullptr);
                // Normalised 1 must show the shared on/off text for true.
                EXPECT_EQ (p->getText (1.0f, 0), juce::String (onOffText (true)));
                break;
            case ParameterKind::choice:
            {
                auto* choice = dynamic_cast<juce::AudioParameterChoice*> (p);
                ASSERT_NE (choice, nullptr);
                // The choice names must match the table's in count and in order.
                ASSERT_EQ (choice->choices.size(), row.numChoices());
                for (int c = 0; c < row.numChoices(); ++c)
                    EXPECT_EQ (choice->choices[c], row.range.choiceNames[c]);
                break;
            }
            case ParameterKind::continuous:
            {
                EXPECT_NE (dynamic_cast<FiniteFloatParameter*> (p), nullptr);
                // A positive centre is the plain value that normalised 0.5 maps to; without one,
                // the midpoint of the range is expected there.
                const float middle =
                    row.range.centre > 0.0f ? row.range.centre : 0.5f * (row.range.start + row.range.end);
                EXPECT_NEAR (p->convertFrom0to1 (0.5f), middle, 1e-4f * row.range.end);
                // The row's texts kind picks the formatter, and any kind other than percent,
                // bipolar percent or decibel is taken as frequency.
                const std::string expected = row.texts == ParameterTexts::percent          ? percentText (sample)
                                             : row.texts == ParameterTexts::bipolarPercent ? bipolarPercentText (sample)
                                             : row.texts == ParameterTexts::decibel        ? decibelText (sample)
                                                                                           : frequencyText (sample);
                EXPECT_EQ (text.toStdString(), expected);
                break;
            }
        }

        // The core's cache starts at the default and takes this parameter's notifications.
        const auto& cache = core.getCache();
        // The comparison is exact: the cache holds the table default unchanged.
        EXPECT_EQ (test_support::cachedValue (cache, row.id), row.defaultValue);
        // Writes the range's end and then restores the default, so the rest of the loop keeps the
        // core at its defaults.
        core.updateCachedParameter (row.id, row.range.end);
        EXPECT_EQ (test_support::cachedValue (cache, row.id), row.range.end);
        core.updateCachedParameter (row.id, row.defaultValue);
    }
}

TEST (ParameterSet, CrossoverSkewPutsOneKilohertzAtTheMiddle)
{
    TamberluneAudioProcessor processor;
    // Skew 0.2299045 equals log(0.5) / log((1000 - 20) / (20000 - 20)), which maps normalised 0.5
    // to 1 kHz on a 20 Hz to 20 kHz range.
    auto* p = processor.getValueTreeState().getParameter ("lowMidHz1");
    EXPECT_NEAR (p->convertFrom0to1 (0.5f), 1000.0f, 0.05f);
    EXPECT_NEAR (p->convertFrom0to1 (0.0f), 20.0f, 1e-3f);
    EXPECT_NEAR (p->convertFrom0to1 (1.0f), 20000.0f, 0.5f);
    EXPECT_NEAR (p->getNormalisableRange().skew, 0.2299045f, 1e-6f);
}

TEST (ParameterText, HostTextsNeverStoreNonFiniteValues)
{
    TamberluneAudioProcessor processor;
    for (const char* id : { "drive", "lowMidHz1", "mix", "bias" })
        for (const char* text : { "nan", "inf", "-inf", "1e999" })
        {
            auto* p = processor.getValueTreeState().getParameter (id);
            // getValueForText returns a normalised value, which must stay finite for nan, the
            // infinities and numbers that overflow float.
            const float normalised = p->getValueForText (text);
            EXPECT_TRUE (std::isfinite (normalised)) << id << " " << text;
        }
    // Unparseable texts land on the range's clamp of 0.
    auto* drive = processor.getValueTreeState().getParameter ("drive");
    EXPECT_NEAR (drive->convertFrom0to1 (drive->getValueForText ("loud")), 0.0f, 1e-5f);
    auto* xover = processor.getValueTreeState().getParameter ("lowMidHz1");
    EXPECT_NEAR (xover->convertFrom0to1 (xover->getValueForText ("none")), 20.0f, 1e-3f);
}

// Every text a parameter shows, typed back in, gives a value that shows the same
// text: over a fine grid of every parameter's whole range, its ends, and the values
// right around the places where a text changes its unit or its number of decimals.
TEST (ParameterText, EveryShownTextParsesBackToTheSameText)
{
    TamberluneAudioProcessor processor;
    // Plain values where a text changes unit, decimals or sign.
    const float switchPoints[] = { 999.5f, 1000.0f, 9995.0f, 10000.0f, 19950.0f, 20000.0f, 20.0f,  0.05f,
                                   -0.05f, 0.005f,  -0.005f, 0.995f,   -0.995f,  23.95f,   -23.95f };
    int moved = 0;
    for (auto* parameter : processor.getParameters())
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (p, nullptr);
        SCOPED_TRACE (p->getParameterID().toStdString());

        std::vector<float> normalised;
        // 20001 evenly spaced normalised values, both ends included.
        constexpr int steps = 20000;
        for (int i = 0; i <= steps; ++i)
            normalised.push_back (static_cast<float> (i) / steps);
        const auto& range = p->getNormalisableRange();
        for (const float plain : switchPoints)
        {
            if (plain < range.start || plain > range.end)
                continue;
            // Starts 64 floats below the switch point's normalised value and collects 128
            // consecutive floats across it.
            float n = p->convertTo0to1 (plain);
            for (int ulp = 0; ulp < 64; ++ulp)
                n = std::nextafter (n, 0.0f);
            for (int ulp = 0; ulp < 128; ++ulp, n = std::nextafter (n, 1.0f))
                normalised.push_back (n);
        }

        for (const float n : normalised)
        {
            // A maximum length of 1024 keeps any text from being cut short.
            const auto text = p->getText (n, 1024);
            const auto again = p->getText (p->getValueForText (text), 1024);
            // moved counts every text that changed, but only the first 10 are printed.
            if (again != text && moved++ < 10)
                ADD_FAILURE() << "normalised " << n << " shows \"" << text << "\", which reads back as \"" << again
                              << "\"";
        }
    }
    EXPECT_EQ (moved, 0) << "texts that moved after one trip";
}

// A switch or a choice written with a value between its steps (as host automation or
// a validator may send) holds the step it plays, and a saved state gives that back.
TEST (ParameterSet, SwitchesAndChoicesHoldTheStepTheyPlay)
{
    struct Case
    {
        const char* id;
        float written, expected;
    };
    // A switch turns on from 0.5 upward. quality snaps to the nearest of its four steps at 0, 1/3,
    // 2/3 and 1, so 0.4 gives 1/3; stereoMode has two steps, split at 0.5.
    const Case cases[] = {
        { "enabled", 0.405f, 0.0f },   { "enabled", 0.5f, 1.0f },       { "bypass", 0.7f, 1.0f },
        { "dcBlock", 0.2f, 0.0f },     { "laneBBypass", 0.999f, 1.0f }, { "quality", 0.4f, 1.0f / 3.0f },
        { "quality", 0.9f, 1.0f },     { "quality", 0.1f, 0.0f },       { "stereoMode", 0.49f, 0.0f },
        { "stereoMode", 0.51f, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " written as " + juce::String (c.written));
        TamberluneAudioProcessor processor, restored;
        auto& p = test_support::parameterOf (processor, c.id);
        p.setValueNotifyingHost (c.written);
        // getValue returns the snapped step, not the value written.
        EXPECT_FLOAT_EQ (p.getValue(), c.expected);

        juce::MemoryBlock state;
        processor.getStateInformation (state);
        // A second processor restored from the saved state must read the same step back.
        restored.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        EXPECT_FLOAT_EQ (test_support::parameterOf (restored, c.id).getValue(), c.expected);
    }
}

// The texts a host sees and the values it gets for typed text are, byte for byte and bit
// for bit, what juce::String's formatting and parsing gave: over every parameter's range,
// the places where a text changes, values outside the range and not finite, and typed
// texts of every shape.
TEST (ParameterText, HostTextsAreTheJuceFormattedOnes)
{
    using namespace tamberlune;
    namespace juceText = tamberlune::reference;
    // Each entry pairs the project's formatter and parser for one text kind with the matching
    // reference functions.
    struct Texts
    {
        ParameterTexts kind;
        std::string (*text) (float);
        juce::String (*juceFormatted) (float, int);
        float (*fromText) (std::string_view);
        float (*juceParsed) (const juce::String&);
    };
    const Texts forms[] = {
        { ParameterTexts::percent, percentText, juceText::percentText, percentFromText, juceText::percentFromText },
        { ParameterTexts::bipolarPercent, bipolarPercentText, juceText::bipolarPercentText, bipolarPercentFromText,
          juceText::bipolarPercentFromText },
        { ParameterTexts::decibel, decibelText, juceText::decibelText, decibelFromText, juceText::decibelFromText },
        { ParameterTexts::frequency, frequencyText, juceText::frequencyText, frequencyFromText,
          juceText::frequencyFromText },
    };

    // Signed zeros, NaN, the infinities, the smallest subnormals and floats near the largest.
    std::vector<float> values { 0.0f, -0.0f, std::nanf (""), INFINITY, -INFINITY, 1e-45f, -1e-45f, 3.4e38f, -3.4e38f };
    // Multiples of each step from -30000 to 30000 in strides of 7; for example, step 0.01 covers
    // -300 to 300.
    for (const float step : { 0.0001f, 0.001f, 0.01f, 0.1f, 1.0f, 10.0f })
        for (int i = -30000; i <= 30000; i += 7)
            values.push_back (step * (float) i);
    // The same places where texts change, with both signs, each swept across 128 consecutive
    // floats.
    for (const float edge : { 0.005f, 0.05f, 0.995f, 999.5f, 9995.0f, 23.95f, 19950.0f })
        for (const float sign : { 1.0f, -1.0f })
        {
            float v = sign * edge;
            for (int ulp = 0; ulp < 64; ++ulp)
                v = std::nextafter (v, 0.0f);
            for (int ulp = 0; ulp < 128; ++ulp, v = std::nextafter (v, sign * 1e9f))
                values.push_back (v);
        }

    std::vector<juce::String> typed { "",
                                      " ",
                                      "50",
                                      " 50 % ",
                                      "5%0",
                                      "%",
                                      "-%20",
                                      "0.5",
                                      "1",
                                      "1.0001",
                                      "-1",
                                      "120",
                                      "abc",
                                      "+16 %",
                                      "-150",
                                      "-0.5",
                                      "-12.5 dB",
                                      "+3",
                                      "3dB",
                                      "DB4",
                                      "loud",
                                      "nan",
                                      "-nan",
                                      "NaN dB",
                                      "inf",
                                      "-Inf",
                                      "1e999",
                                      "1e-999",
                                      "1e308",
                                      "9e308",
                                      "2 kHz",
                                      "2k",
                                      "2K",
                                      "2000",
                                      "1.5k",
                                      " 1.5 KHZ ",
                                      "250 Hz",
                                      "250hz",
                                      "k",
                                      "x",
                                      "1e999k",
                                      "12345678901234567890123",
                                      "0.000000000000000000000123",
                                      "0x10",
                                      "1,5",
                                      "1 000",
                                      "..5",
                                      "5..",
                                      "+-3",
                                      "--3",
                                      "1e",
                                      "1e+",
                                      "1e-2",
                                      ".e3",
                                      "On",
                                      " oN ",
                                      "yes",
                                      "TRUE",
                                      "enabled",
                                      "2",
                                      "off",
                                      "0",
                                      "\t1\n" };
    typed.push_back (juce::String::fromUTF8 ("\xc2\xa0"
                                             "5 kHz"));            // no-break space
    typed.push_back (juce::String::fromUTF8 ("5 \xe2\x84\xaaHz")); // Kelvin sign
    typed.push_back (juce::String::fromUTF8 ("\xef\xbc\x95"));     // fullwidth digit
    typed.push_back (juce::String::fromUTF8 ("\xe2\x80\x83"
                                             "12 dB\xe3\x80\x80")); // em and ideographic spaces

    int differences = 0;
    // Prints at most 10 failures, while the count covers all of them.
    const auto report = [&differences] (const std::string& what)
    {
        if (differences++ < 10)
            ADD_FAILURE() << what;
    };
    for (const auto& form : forms)
    {
        for (const float v : values)
        {
            const auto shown = form.text (v);
            // Texts are compared as juce::String, so any byte difference fails.
            if (juce::String (shown) != form.juceFormatted (v, 0))
                report ("text of " + std::to_string (v) + ": \"" + shown + "\"");
        }
        for (const auto& t : typed)
        {
            const float read = form.fromText (t.toStdString()), juceRead = form.juceParsed (t);
            // memcmp compares bit patterns, so NaN matches only an identical NaN and 0.0 differs
            // from -0.0.
            if (std::memcmp (&read, &juceRead, sizeof (float)) != 0)
                report ("value of \"" + t.toStdString() + "\": " + std::to_string (read));
        }
    }
    // The on/off parser does not depend on the text kind, so it is checked once, outside the forms
    // loop.
    for (const auto& t : typed)
        if (onOffFromText (t.toStdString()) != juceText::onOffFromText (t))
            report ("switch of \"" + t.toStdString() + "\"");

    // The host's view: every parameter's own text and typed-text conversion.
    TamberluneAudioProcessor processor;
    for (const auto& row : parameterTable)
    {
        auto* p = processor.getValueTreeState().getParameter (row.id);
        // A switch must show the reference on and off texts and read typed text as exactly 1 or 0,
        // as the reference decides.
        if (row.kind == ParameterKind::toggle)
        {
            EXPECT_EQ (p->getText (1.0f, 0), juceText::onOffText (true));
            EXPECT_EQ (p->getText (0.0f, 0), juceText::onOffText (false));
            for (const auto& t : typed)
                if (! juce::exactlyEqual (p->getValueForText (t), juceText::onOffFromText (t) ? 1.0f : 0.0f))
                    report (std::string (row.id) + " reading \"" + t.toStdString() + "\"");
        }
        if (row.kind != ParameterKind::continuous)
            continue; // a choice's texts are its names (ValueTreeStateAndCoreAreMadeFromTheTable)
        // Picks the form whose kind matches the row's texts.
        const auto& form = *std::find_if (std::begin (forms), std::end (forms),
                                          [&row] (const Texts& f) { return f.kind == row.texts; });
        // 4001 normalised points, each formatted by the parameter and by the reference from the
        // same plain value.
        for (int i = 0; i <= 4000; ++i)
        {
            const float n = (float) i / 4000.0f;
            if (p->getText (n, 1024) != form.juceFormatted (p->convertFrom0to1 (n), 0))
                report (std::string (row.id) + " at " + std::to_string (n));
        }
        for (const auto& t : typed)
            if (! juce::exactlyEqual (p->getValueForText (t), p->convertTo0to1 (form.juceParsed (t))))
                report (std::string (row.id) + " reading \"" + t.toStdString() + "\"");
    }
    EXPECT_EQ (differences, 0);
}
