// The processor's audio path: lanes and routing through processBlock, meters,
// latency and tail, host blocks of any size and the host's own bypass.
#include "tests/engine/audio/AudioPathTestSupport.h"
#include "engine/dsp/Biquad.h"
#include "engine/parameters/FactoryPresets.h"
#include "tests/support/SwitchFigures.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

using namespace tamberlune::testing;

namespace
{
struct Prepared
{
    explicit Prepared (int maxBlock = 512, double rate = 48000.0) { processor.prepareToPlay (rate, maxBlock); }
    TamberluneAudioProcessor processor;
};

float channelDb (const juce::AudioBuffer<float>& b, int channel)
{
    return juce::Decibels::gainToDecibels (b.getRMSLevel (channel, 0, b.getNumSamples()), -120.0f);
}

/** One channel through second-order all-passes at 20 Hz and 20 kHz (the split at its defaults),
    delayed by whole samples. */
std::vector<float> allPassedAndDelayed (const juce::AudioBuffer<float>& b, int channel, int delay)
{
    tamberlune::Biquad first, second;
    for (auto [section, hz] : { std::pair { &first, 20.0f }, std::pair { &second, 20000.0f } })
    {
        section->setSampleRate (48000.0);
        section->setDesign ({ tamberlune::Biquad::Type::AllPass, hz, 0.7071067811865476, 0.0 });
    }
    std::vector<float> out (static_cast<size_t> (b.getNumSamples()), 0.0f);
    for (int i = 0; i + delay < b.getNumSamples(); ++i)
        out[static_cast<size_t> (i + delay)] = second.processSample (first.processSample (b.getSample (channel, i)));
    return out;
}
} // namespace

TEST (AudioPath, SilentBeforePreparingAndAfterRelease)
{
    TamberluneAudioProcessor processor;
    auto buffer = noiseBuffer (2, 512, 0.5f, 1);
    processInBlocks (processor, buffer, 512);
    EXPECT_EQ (peakOf (buffer), 0.0f);

    processor.prepareToPlay (48000.0, 512);
    buffer = noiseBuffer (2, 512, 0.5f, 1);
    processInBlocks (processor, buffer, 512);
    EXPECT_GT (peakOf (buffer), 0.01f);

    processor.releaseResources();
    buffer = noiseBuffer (2, 512, 0.5f, 1);
    processInBlocks (processor, buffer, 512);
    EXPECT_EQ (peakOf (buffer), 0.0f);
}

TEST (AudioPath, LinkedStereoRunsLaneOneAndMetersTheWholeSignal)
{
    Prepared a, b;
    for (auto* p : { &a.processor, &b.processor })
        setPlain (*p, "drive", 9.0f);
    // With "link" on, the core's link rules would copy a lane-2 change to lane 1;
    // the cache decides, so write lane 2's value past the rules by restoring a tree.
    auto tree = b.processor.getValueTreeState().copyState();
    tree.getChildWithProperty ("id", "drive2").setProperty ("value", -20.0, nullptr);
    ASSERT_TRUE (b.processor.getCore().replaceParameterTree (tree));
    ASSERT_EQ (b.processor.getCore().getCache().drive2.get(), -20.0f);

    auto bufferA = noiseBuffer (2, 4096, 0.25f, 2);
    auto bufferB = bufferA;
    processInBlocks (a.processor, bufferA, 512);
    processInBlocks (b.processor, bufferB, 512);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (0, std::memcmp (bufferA.getReadPointer (c), bufferB.getReadPointer (c), sizeof (float) * 4096));

    const auto& m = a.processor.getMeters();
    EXPECT_GT (m.inputDb, -30.0f);
    EXPECT_EQ (m.lane1InputDb, m.inputDb);
    EXPECT_EQ (m.lane2InputDb, m.inputDb);
    EXPECT_EQ (m.lane1OutputDb, m.outputDb);
}

TEST (AudioPath, BypassedMidSideGivesTheInputBackAtTheLatency)
{
    Prepared prepared;
    auto& p = prepared.processor;
    setPlain (p, "link", 0.0f);
    setPlain (p, "stereoMode", 1.0f);
    setPlain (p, "bypass", 1.0f);
    const auto input = noiseBuffer (2, 2048, 0.5f, 3);
    auto buffer = input;
    processInBlocks (p, buffer, 512);
    const int latency = p.getLatencySamples();
    ASSERT_EQ (latency, 30);
    // Through the split's all-passes, which act on mid and side alike, so on left and right alike.
    for (int c = 0; c < 2; ++c)
    {
        const auto phased = allPassedAndDelayed (input, c, latency);
        for (int i = latency; i < 2048; ++i)
            ASSERT_NEAR (buffer.getSample (c, i), phased[static_cast<size_t> (i)], 5e-4f) << c << " " << i;
    }

    const auto& m = p.getMeters();
    EXPECT_NEAR (m.lane1InputDb, channelDb (input, 0) - 3.0f, 1.5f); // the mid of two unrelated channels
    EXPECT_NEAR (m.inputSideDb, m.lane2InputDb, 1e-6f);
}

TEST (AudioPath, MonoBusRunsLaneOneAndReadsFullCorrelation)
{
    TamberluneAudioProcessor p;
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (p.setBusesLayout (mono));
    p.prepareToPlay (48000.0, 512);
    auto buffer = noiseBuffer (1, 2048, 0.5f, 4);
    processInBlocks (p, buffer, 512);
    EXPECT_TRUE (allFinite (buffer));
    EXPECT_GT (peakOf (buffer), 0.05f);
    const auto& m = p.getMeters();
    EXPECT_EQ (m.outputCorrelation, 1.0f);
    EXPECT_EQ (m.inputSideDb, -120.0f);
    EXPECT_EQ (m.outputSideDb, -120.0f);
    EXPECT_EQ (m.lane2OutputDb, m.outputDb);
}

TEST (AudioPath, EmptyBlockCountsAndReportsLatencyButLeavesMeters)
{
    Prepared prepared;
    auto& p = prepared.processor;
    setPlain (p, "quality", 3.0f);
    auto buffer = noiseBuffer (2, 512, 0.5f, 5);
    processInBlocks (p, buffer, 512);
    p.getCore().flushOnMessageThread(); // the host hears of the new latency
    const float output = p.getMeters().outputDb;
    const int count = p.getProcessedBlockCount();

    setPlain (p, "quality", 2.0f);
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    p.processBlock (empty, midi);
    p.getCore().flushOnMessageThread();
    EXPECT_EQ (p.getProcessedBlockCount(), count + 1);
    EXPECT_EQ (p.getMeters().outputDb, output);
    EXPECT_EQ (p.getLatencySamples(), 53); // the lanes applied nothing new
}

TEST (AudioPath, LatencyFollowsTheQualityLaneOneAppliesAndTheTailIsThreeTenthsOfASecond)
{
    Prepared prepared;
    auto& p = prepared.processor;
    EXPECT_EQ (p.getLatencySamples(), 30); // known before the first block
    for (auto [quality, latency] :
         { std::pair { 3, 53 }, std::pair { 0, 0 }, std::pair { 2, 45 }, std::pair { 1, 30 } })
    {
        setPlain (p, "quality", static_cast<float> (quality));
        // Long enough for the lanes to hand over to the new quality (a change that comes while
        // the fade of the one before runs waits for it, and a longer latency first waits for the
        // playing lanes' delay to glide out to it: up to 0.37 s).
        auto buffer = noiseBuffer (2, 24000, 0.1f, 6);
        processInBlocks (p, buffer, 64);
        EXPECT_EQ (p.getAudioPathLatency(), latency) << quality;
        p.getCore().flushOnMessageThread(); // the host hears of it from the message thread
        EXPECT_EQ (p.getLatencySamples(), latency) << quality;
    }
    EXPECT_DOUBLE_EQ (p.getTailLengthSeconds(), 14401.0 / 48000.0);

    TamberluneAudioProcessor master;
    setPlain (master, "quality", 3.0f);
    master.prepareToPlay (44100.0, 256);
    EXPECT_EQ (master.getLatencySamples(), 53);
}

TEST (AudioPath, SilenceReadsAsTheFloor)
{
    Prepared prepared;
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    processInBlocks (prepared.processor, buffer, 512);
    const auto& m = prepared.processor.getMeters();
    for (float level : { m.inputDb.get(), m.lane1InputDb.get(), m.lane2InputDb.get(), m.inputSideDb.get() })
        EXPECT_EQ (level, -120.0f);
}

TEST (AudioPath, HostsThatAnnounceHugeBlocksStillGetSound)
{
    for (int announced : { 4096, 100000 })
    {
        Prepared prepared (announced);
        auto buffer = noiseBuffer (2, 4096, 0.5f, 7);
        processInBlocks (prepared.processor, buffer, 4096);
        EXPECT_TRUE (allFinite (buffer));
        EXPECT_GT (peakOf (buffer), 0.05f) << announced;
    }
}

TEST (AudioPath, HostBypassPassesTheInputAtTheReportedLatencyAndLeavesWithoutAGap)
{
    Prepared prepared;
    auto& p = prepared.processor;
    setPlain (p, "quality", 3.0f);
    // The lanes fade into bypass in the split's phase and then play the input through the split's
    // all-passes: flat in magnitude, at the reported latency.
    constexpr int bypassed = 20480, settled = 128, back = 1024 + bypassed;
    const auto input = noiseBuffer (2, back + 1024, 0.5f, 8);
    auto buffer = input;
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> first (buffer.getArrayOfWritePointers(), 2, 0, 1024);
    p.processBlock (first, midi);
    ASSERT_EQ (p.getAudioPathLatency(), 53);
    for (int start = 1024; start < back; start += 1024)
    {
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start, 1024);
        p.processBlockBypassed (block, midi);
    }
    for (int c = 0; c < 2; ++c)
    {
        const auto phased = allPassedAndDelayed (input, c, 53);
        for (int i = 1024 + settled; i < back; ++i)
            ASSERT_NEAR (buffer.getSample (c, i), phased[static_cast<size_t> (i)], 5e-4f) << c << " " << i;
    }

    // Back from the host's bypass the lanes continue: no silence while their delays refill.
    juce::AudioBuffer<float> third (buffer.getArrayOfWritePointers(), 2, back, 1024);
    p.processBlock (third, midi);
    EXPECT_EQ (p.getAudioPathLatency(), 53);
    for (int c = 0; c < 2; ++c)
    {
        float early = 0.0f;
        for (int i = back; i < back + 53; ++i)
            early = std::max (early, std::abs (buffer.getSample (c, i)));
        EXPECT_GT (early, 0.2f) << c;
    }
}

TEST (AudioPath, EveryProgramSoundsOnEveryQuality)
{
    Prepared prepared;
    auto& p = prepared.processor;
    for (int program = 0; program < static_cast<int> (tamberlune::numFactoryPresets); ++program)
        for (int quality = 0; quality < 4; ++quality)
        {
            p.setCurrentProgram (program);
            setPlain (p, "quality", static_cast<float> (quality));
            auto buffer = noiseBuffer (2, 4800, 0.25f, static_cast<std::uint32_t> (program + 10));
            processInBlocks (p, buffer, 480);
            EXPECT_TRUE (allFinite (buffer)) << program << " " << quality;
            EXPECT_GT (channelDb (buffer, 0), -40.0f) << program << " " << quality;
            EXPECT_LT (peakOf (buffer), 8.5f);
        }
}

// "quality" changes while audio plays, whether the host, the per-user engine mode or a program
// load sets it: the new quality takes over without a gap or a step beyond the tone's own.
TEST (AudioPath, AQualityChangeTakesOverWhilePlaying)
{
    constexpr int changeAt = 24 * 512;
    constexpr int total = changeAt + 12 * 512;
    const auto render = [] (int quality, int nextQuality, int at)
    {
        Prepared prepared;
        auto& p = prepared.processor;
        setPlain (p, "quality", static_cast<float> (quality));
        setPlain (p, "drive", 6.0f);
        auto tone = test_support::toneOf (total, 60.0, 48000.0);
        juce::AudioBuffer<float> buffer (2, total);
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, tone.data(), total);
        juce::MidiBuffer midi;
        for (int start = 0; start < total; start += 512)
        {
            if (start == at)
                setPlain (p, "quality", static_cast<float> (nextQuality));
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start, 512);
            p.processBlock (block, midi);
        }
        return std::vector<float> (buffer.getReadPointer (0), buffer.getReadPointer (0) + total);
    };
    for (const auto& [from, to] : { std::pair { 1, 2 }, std::pair { 0, 1 }, std::pair { 3, 0 }, std::pair { 0, 3 } })
    {
        const auto switched = render (from, to, changeAt);
        const auto figures = test_support::measureSwitch (switched, render (from, from, -1), render (to, to, -1),
                                                          changeAt - 4 * 512, changeAt);
        std::printf ("[ quality %d -> %d at 60 Hz ] step %.2fx, peak %.2fx, quiet run %d\n", from, to, figures.step,
                     figures.peak, figures.quietRun);
        SCOPED_TRACE (testing::Message() << "quality " << from << " to " << to);
        EXPECT_LE (figures.step, 1.5f);
        EXPECT_LE (figures.peak, 1.1f);
        EXPECT_LT (figures.quietRun, 8);
    }
}

namespace
{
// Subnormal noise (random mantissas, both signs), after a stretch of normal noise that
// leaves the filters and delays ringing into it.
juce::AudioBuffer<float> noiseThenSubnormals (int numChannels, std::uint32_t seed)
{
    auto buffer = noiseBuffer (numChannels, 6144, 0.25f, seed);
    juce::Random random (static_cast<juce::int64> (seed));
    for (int c = 0; c < numChannels; ++c)
        for (int i = 1024; i < buffer.getNumSamples(); ++i)
        {
            const auto bits =
                (static_cast<std::uint32_t> (random.nextInt (0x7fffff)) + 1u) | (random.nextBool() ? 0x80000000u : 0u);
            float value;
            std::memcpy (&value, &bits, sizeof (value));
            buffer.setSample (c, i, value);
        }
    return buffer;
}

int countSubnormals (const juce::AudioBuffer<float>& buffer)
{
    int count = 0;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            count += std::fpclassify (buffer.getSample (c, i)) == FP_SUBNORMAL ? 1 : 0;
    return count;
}

// Host blocks of 512; hostBypassed sends them through processBlockBypassed; switchAt > 0
// flips "bypass" at that sample, so the crossfade between the paths plays too.
void playBlocks (TamberluneAudioProcessor& p, juce::AudioBuffer<float>& buffer, bool hostBypassed, int switchAt = -1)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < buffer.getNumSamples(); start += 512)
    {
        if (start == switchAt)
            setPlain (p, "bypass", plain (p, "bypass") >= 0.5f ? 0.0f : 1.0f);
        const int n = juce::jmin (512, buffer.getNumSamples() - start);
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
        if (hostBypassed)
            p.processBlockBypassed (block, midi);
        else
            p.processBlock (block, midi);
    }
}
} // namespace

// No subnormal number leaves the plug-in, whatever path the block takes: the
// delayed input of a bypass would otherwise carry the input's subnormals out.
TEST (AudioPath, NoSubnormalLeavesOnAnyPath)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, float>> settings;
        int channels = 2;
        bool hostBypassed = false;
        int switchAt = -1;
    };
    const Case cases[] = {
        { "full path", {} },
        { "full path at Master", { { "quality", 3.0f } } },
        { "bypass", { { "bypass", 1.0f } } },
        { "bypass at Live", { { "bypass", 1.0f }, { "quality", 0.0f } } },
        { "host bypass", {}, 2, true },
        { "switched off", { { "enabled", 0.0f } } },
        { "mix 0", { { "mix", 0.0f } } },
        { "both lanes bypassed", { { "link", 0.0f }, { "laneABypass", 1.0f }, { "laneBBypass", 1.0f } } },
        { "dual lanes", { { "link", 0.0f } } },
        { "mid/side", { { "link", 0.0f }, { "stereoMode", 1.0f } } },
        { "bypassed mid/side", { { "link", 0.0f }, { "stereoMode", 1.0f }, { "bypass", 1.0f } } },
        { "mono bus", {}, 1 },
        { "mono bus bypassed", { { "bypass", 1.0f } }, 1 },
        { "into bypass while subnormals play", {}, 2, false, 2048 },
        { "out of bypass while subnormals play", { { "bypass", 1.0f } }, 2, false, 2048 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TamberluneAudioProcessor p;
        if (c.channels == 1)
        {
            juce::AudioProcessor::BusesLayout mono;
            mono.inputBuses.add (juce::AudioChannelSet::mono());
            mono.outputBuses.add (juce::AudioChannelSet::mono());
            ASSERT_TRUE (p.setBusesLayout (mono));
        }
        for (const auto& [id, value] : c.settings)
            setPlain (p, id, value);
        p.prepareToPlay (48000.0, 512);
        auto buffer = noiseThenSubnormals (c.channels, 21);
        ASSERT_GT (countSubnormals (buffer), 5000);
        playBlocks (p, buffer, c.hostBypassed, c.switchAt);
        EXPECT_EQ (countSubnormals (buffer), 0);
    }
}

// A settled bypass gives every normal input back exactly, at the latency, down to the
// smallest normal numbers; zeros keep their sign.
// Quiet input (below -300 dB) passes bypass unchanged: the all-passes only start with sound.
TEST (AudioPath, SettledBypassGivesEveryNormalSampleOfQuietInputBackBitForBit)
{
    const float tiny[] = { FLT_MIN, -FLT_MIN, 1.0e-37f, -3.0e-35f, 1.0e-31f, -2.0e-30f, 0.0f, -0.0f, 1.0e-20f };
    for (const bool hostBypassed : { false, true })
    {
        SCOPED_TRACE (hostBypassed ? "host bypass" : "bypass");
        Prepared prepared;
        auto& p = prepared.processor;
        setPlain (p, "bypass", hostBypassed ? 0.0f : 1.0f);
        juce::AudioBuffer<float> input (2, 4096);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 4096; ++i)
                input.setSample (c, i, tiny[static_cast<std::size_t> (i + c) % std::size (tiny)]);
        auto buffer = input;
        playBlocks (p, buffer, hostBypassed);
        const int latency = p.getLatencySamples();
        for (int c = 0; c < 2; ++c)
            for (int i = 1024; i < 4096; ++i)
                ASSERT_EQ (0, std::memcmp (buffer.getReadPointer (c, i), input.getReadPointer (c, i - latency),
                                           sizeof (float)))
                    << c << " " << i << ": " << buffer.getSample (c, i) << " for " << input.getSample (c, i - latency);
    }
}
