#include "ParameterText.h"
#include "TamberluneAudioProcessor.h"
#include "FiniteBoolParameter.h"
#include "FiniteFloatParameter.h"
#include "support/CachedValues.h"
#include "support/ParameterContract.h"
#include "support/ParameterValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using test_support::parameterContract;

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
        EXPECT_EQ (p->getVersionHint(), 1);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_EQ (p->getLabel(), "");
        EXPECT_FLOAT_EQ (p->getNormalisableRange().start, static_cast<float> (e.minimum));
        EXPECT_FLOAT_EQ (p->getNormalisableRange().end, static_cast<float> (e.maximum));
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), e.defaultValue, 1e-4);
        EXPECT_EQ (p->isDiscrete(), e.stepped);
    }
}

TEST (ParameterSet, IdTableAndCacheFieldsAgree)
{
    ASSERT_EQ (tamberlune::parameterIds.size(), 69u);
    EXPECT_STREQ (tamberlune::parameterIds[3], "quality");
    EXPECT_STREQ (tamberlune::parameterIds[5], "stereoMode");
    for (std::size_t i = 0; i < tamberlune::numFloatParameters; ++i)
        EXPECT_STREQ (tamberlune::ParameterCache::floatFieldName (i),
                      tamberlune::parameterIds[tamberlune::numSwitchParameters + i]);
    for (const auto& pair : tamberlune::linkedParameterPairs)
    {
        EXPECT_GE (tamberlune::parameterIndex (pair.lane1), 0) << pair.lane1;
        EXPECT_GE (tamberlune::parameterIndex (pair.lane2), 0) << pair.lane2;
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
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), row.defaultValue, 1e-6f * row.range.end);

        // The kind and the texts the table names.
        const float sample = row.range.start + 0.3f * (row.range.end - row.range.start);
        const auto text = p->getText (p->convertTo0to1 (sample), 0);
        switch (row.kind)
        {
            case ParameterKind::toggle:
                EXPECT_NE (dynamic_cast<FiniteBoolParameter*> (p), nullptr);
                EXPECT_EQ (p->getText (1.0f, 0), onOffText (true));
                break;
            case ParameterKind::choice:
            {
                auto* choice = dynamic_cast<juce::AudioParameterChoice*> (p);
                ASSERT_NE (choice, nullptr);
                ASSERT_EQ (choice->choices.size(), row.numChoices());
                for (int c = 0; c < row.numChoices(); ++c)
                    EXPECT_EQ (choice->choices[c], row.range.choiceNames[c]);
                break;
            }
            case ParameterKind::continuous:
            {
                EXPECT_NE (dynamic_cast<FiniteFloatParameter*> (p), nullptr);
                const float middle =
                    row.range.centre > 0.0f ? row.range.centre : 0.5f * (row.range.start + row.range.end);
                EXPECT_NEAR (p->convertFrom0to1 (0.5f), middle, 1e-4f * row.range.end);
                const juce::String expected = row.texts == ParameterTexts::percent ? percentText (sample)
                                              : row.texts == ParameterTexts::bipolarPercent
                                                  ? bipolarPercentText (sample)
                                              : row.texts == ParameterTexts::decibel ? decibelText (sample)
                                                                                     : frequencyText (sample);
                EXPECT_EQ (text, expected);
                break;
            }
        }

        // The core's cache starts at the default and takes this parameter's notifications.
        const auto& cache = core.getCache();
        EXPECT_EQ (test_support::cachedValue (cache, row.id), row.defaultValue);
        core.updateCachedParameter (row.id, row.range.end);
        EXPECT_EQ (test_support::cachedValue (cache, row.id), row.range.end);
        core.updateCachedParameter (row.id, row.defaultValue);
    }
}

TEST (ParameterSet, CrossoverSkewPutsOneKilohertzAtTheMiddle)
{
    TamberluneAudioProcessor processor;
    auto* p = processor.getValueTreeState().getParameter ("lowMidHz1");
    EXPECT_NEAR (p->convertFrom0to1 (0.5f), 1000.0f, 0.05f);
    EXPECT_NEAR (p->convertFrom0to1 (0.0f), 20.0f, 1e-3f);
    EXPECT_NEAR (p->convertFrom0to1 (1.0f), 20000.0f, 0.5f);
    EXPECT_NEAR (p->getNormalisableRange().skew, 0.2299045f, 1e-6f);
}

TEST (ParameterText, ValueToText)
{
    using namespace tamberlune;
    struct Case
    {
        juce::String actual, expected;
    };
    const float nan = std::nanf ("");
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

    for (const char* on : { "Yes", "  ON ", "1", "true", "Enabled" })
        EXPECT_TRUE (onOffFromText (on)) << on;
    for (const char* off : { "no", "off", "2", "" })
        EXPECT_FALSE (onOffFromText (off)) << off;
}

TEST (ParameterText, HostTextsNeverStoreNonFiniteValues)
{
    TamberluneAudioProcessor processor;
    for (const char* id : { "drive", "lowMidHz1", "mix", "bias" })
        for (const char* text : { "nan", "inf", "-inf", "1e999" })
        {
            auto* p = processor.getValueTreeState().getParameter (id);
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
        constexpr int steps = 20000;
        for (int i = 0; i <= steps; ++i)
            normalised.push_back (static_cast<float> (i) / steps);
        const auto& range = p->getNormalisableRange();
        for (const float plain : switchPoints)
        {
            if (plain < range.start || plain > range.end)
                continue;
            float n = p->convertTo0to1 (plain);
            for (int ulp = 0; ulp < 64; ++ulp)
                n = std::nextafter (n, 0.0f);
            for (int ulp = 0; ulp < 128; ++ulp, n = std::nextafter (n, 1.0f))
                normalised.push_back (n);
        }

        for (const float n : normalised)
        {
            const auto text = p->getText (n, 1024);
            const auto again = p->getText (p->getValueForText (text), 1024);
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
        EXPECT_FLOAT_EQ (p.getValue(), c.expected);

        juce::MemoryBlock state;
        processor.getStateInformation (state);
        restored.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        EXPECT_FLOAT_EQ (test_support::parameterOf (restored, c.id).getValue(), c.expected);
    }
}
