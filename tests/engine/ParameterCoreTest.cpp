/*
 * Tests the processor core's parameter cache and the mirroring between linked lane pairs. Each
 * test uses a fresh processor and a reference to its core's cache. Parameters are written through
 * plain-value helpers or through the host-facing setValueNotifyingHost, and the partner parameter
 * or the cache is read back. Most pairs follow the link switch, while the input and output gain
 * pairs follow inGainLink and outGainLink; turning a switch on copies lane 1 onto lane 2. The last
 * tests check that two threads writing different pairs both mirror, and that the master seed is
 * never zero.
 */
#include "engine/TamberluneAudioProcessor.h"
#include "tests/support/ParameterValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using test_support::plain;
using test_support::setPlain;

class ParameterCore : public ::testing::Test
{
protected:
    TamberluneAudioProcessor processor;
    // The reference is taken from processor, which is declared first and so is built first.
    const tamberlune::ParameterCache& cache = processor.getCore().getCache();
};

TEST_F (ParameterCore, LinkedPairsMirrorBothWays)
{
    // The lanes start out linked.
    ASSERT_TRUE (cache.link);
    setPlain (processor, "drive", 6.0f);
    EXPECT_FLOAT_EQ (plain (processor, "drive2"), 6.0f);
    // Mirroring works from either side: writing a lane-2 id also writes its lane-1 partner.
    setPlain (processor, "biasHi2", -0.4f);
    EXPECT_NEAR (plain (processor, "biasHi"), -0.4f, 1e-6f);
    // laneBBypass is paired with laneABypass, and the cache follows every mirrored write.
    setPlain (processor, "laneBBypass", 1.0f);
    EXPECT_TRUE (cache.laneABypass);
    EXPECT_FLOAT_EQ (cache.drive2, 6.0f);
}

TEST_F (ParameterCore, GainLinksFollowTheirSwitchesEvenWhenLanesAreUnlinked)
{
    // With link off, the gain pairs still mirror, because their own switches are on at this point.
    setPlain (processor, "link", 0.0f);
    setPlain (processor, "inputGain2", -3.0f);
    EXPECT_FLOAT_EQ (plain (processor, "inputGain1"), -3.0f);
    setPlain (processor, "outputTrim", 2.0f);
    EXPECT_FLOAT_EQ (plain (processor, "outputTrim2"), 2.0f);

    setPlain (processor, "inGainLink", 0.0f);
    setPlain (processor, "inputGain1", 5.0f);
    EXPECT_FLOAT_EQ (plain (processor, "inputGain2"), -3.0f);
    setPlain (processor, "drive", 7.0f); // unlinked lanes: no mirroring
    EXPECT_FLOAT_EQ (plain (processor, "drive2"), 0.0f);

    setPlain (processor, "inGainLink", 1.0f); // switching on copies lane 1 to lane 2
    EXPECT_FLOAT_EQ (plain (processor, "inputGain2"), 5.0f);
}

TEST_F (ParameterCore, SwitchingLinkOnCopiesAllPairsAndOffCopiesNothing)
{
    setPlain (processor, "link", 0.0f);
    setPlain (processor, "inGainLink", 0.0f); // the gain pairs are copied by "link" alone here
    setPlain (processor, "outGainLink", 0.0f);
    // Values step by 0.027 and wrap past 0.8, so lane 1 differs from its default and lane 2 can be
    // told apart from it.
    float v = 0.1f;
    for (const auto& pair : tamberlune::linkedParameterPairs)
    {
        // These direct host writes to lane 1, made with every link off, leave lane 2 at its
        // default.
        processor.getValueTreeState().getParameter (pair.lane1)->setValueNotifyingHost (v);
        v = v > 0.8f ? 0.15f : v + 0.027f;
    }
    // A normalised write below 0.5 leaves a switch off, the same as its partner. laneABypass is
    // therefore turned on here so that it differs too.
    setPlain (processor, "laneABypass", 1.0f);
    auto value = [&] (const char* id) { return plain (processor, id); };
    for (const auto& pair : tamberlune::linkedParameterPairs)
        EXPECT_NE (value (pair.lane2), value (pair.lane1)) << pair.lane2;

    setPlain (processor, "link", 0.0f); // already off: nothing happens
    for (const auto& pair : tamberlune::linkedParameterPairs)
        EXPECT_NE (value (pair.lane2), value (pair.lane1)) << pair.lane2;

    // Turning link on copies every lane-1 value onto its lane-2 partner, and the cache takes the
    // copies as well.
    setPlain (processor, "link", 1.0f);
    for (const auto& pair : tamberlune::linkedParameterPairs)
        EXPECT_FLOAT_EQ (value (pair.lane2), value (pair.lane1)) << pair.lane2;
    EXPECT_FLOAT_EQ (cache.lowMidHz2, cache.lowMidHz1);
}

TEST_F (ParameterCore, CacheConvertsChoicesAndKeepsFloatsAsTheyCome)
{
    auto& core = processor.getCore();
    struct Case
    {
        float value;
        int quality;
    };
    // Choice values round to the nearest step and are held within the range: 2.4 gives 2, 2.5
    // gives 3, 7 gives 3, and both -0.6 and -0.4 give 0. NaN gives 1.
    for (const auto& c : { Case { 2.4f, 2 }, Case { 2.5f, 3 }, Case { std::nanf (""), 1 }, Case { 7.0f, 3 },
                           Case { -0.6f, 0 }, Case { -0.4f, 0 } })
    {
        core.updateCachedParameter ("quality", c.value);
        EXPECT_EQ (cache.quality, c.quality) << c.value;
    }
    core.updateCachedParameter ("stereoMode", std::nanf (""));
    EXPECT_EQ (cache.stereoMode, 0);
    // A switch reads 0.5 as on.
    core.updateCachedParameter ("bypass", 0.5f);
    EXPECT_TRUE (cache.bypass);
    // Floats are stored as given, even 99.
    core.updateCachedParameter ("drive", 99.0f);
    EXPECT_FLOAT_EQ (cache.drive, 99.0f);
    core.updateCachedParameter ("noSuchParameter", 1.0f); // ignored
}

TEST_F (ParameterCore, EveryParameterStoresItsPlainValueInTheCacheWithoutAListener)
{
    // No listener stands between a parameter and the audio thread's cache.
    auto& core = processor.getCore();
    // With the listeners removed, only the parameters' own write path can update the cache.
    core.removeParameterListeners();
    for (size_t i = 0; i < tamberlune::numParameters; ++i)
    {
        const auto* id = tamberlune::parameterIds[i];
        SCOPED_TRACE (id);
        auto* parameter = processor.getValueTreeState().getParameter (id);
        ASSERT_NE (parameter, nullptr);
        // Picking 0.25 or 0.75 against the current value guarantees that the value changes.
        const float normalised = parameter->getValue() > 0.5f ? 0.25f : 0.75f;
        parameter->setValueNotifyingHost (normalised);
        // The expected value is read back from the parameter, so a stepped parameter is compared
        // at the step it snapped to.
        const float expected = parameter->convertFrom0to1 (parameter->getValue());
        EXPECT_FLOAT_EQ (cache.plainValue (i), expected);
        // Comparing against the default as well shows that the cache was written and not left at
        // its starting value.
        EXPECT_NE (cache.plainValue (i), parameter->convertFrom0to1 (parameter->getDefaultValue()));
    }
    core.addParameterListeners();
}

TEST_F (ParameterCore, TwoThreadsWritingOneLinkedPairBothMirror)
{
    // One thread stands for the editor's gestures, the other for host automation:
    // each must mirror its own writes, whatever the other does at the same moment.
    auto* drive = processor.getValueTreeState().getParameter ("drive");
    auto* bias2 = processor.getValueTreeState().getParameter ("bias2");
    // Counts rounds in which a thread's own write held but its partner did not match.
    std::atomic<int> mismatches { 0 };
    constexpr int rounds = 2000;
    auto writer = [&] (juce::AudioProcessorParameter* p, const char* partner, float phase)
    {
        for (int i = 0; i < rounds; ++i)
        {
            // Values step by 0.001 and wrap within [0, 1); the two threads start half a range
            // apart.
            const float v = std::fmod (phase + (float) i * 0.001f, 1.0f);
            p->setValueNotifyingHost (v);
            auto* other = processor.getValueTreeState().getParameter (partner);
            // A mismatch counts only while p still holds the v just written.
            if (std::abs (other->getValue() - p->getValue()) > 1e-6f && std::abs (p->getValue() - v) < 1e-9f)
                mismatches++;
        }
    };
    std::thread editor (writer, drive, "drive2", 0.1f);
    std::thread automation (writer, bias2, "bias", 0.6f);
    editor.join();
    automation.join();
    EXPECT_EQ (mismatches.load(), 0);
    // After both threads join, each pair holds equal plain values.
    EXPECT_FLOAT_EQ (plain (processor, "drive2"), plain (processor, "drive"));
    EXPECT_FLOAT_EQ (plain (processor, "bias"), plain (processor, "bias2"));
}

TEST_F (ParameterCore, SeedIsNeverZero)
{
    // The seed is checked as non-zero twice, after construction and after randomising, and the
    // returned seed must be the one stored.
    EXPECT_NE (processor.getCore().getMasterSeed(), 0u);
    const auto seed = processor.randomiseMasterSeed();
    EXPECT_NE (seed, 0u);
    EXPECT_EQ (processor.getCore().getMasterSeed(), seed);
}
