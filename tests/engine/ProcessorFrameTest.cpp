/*
 * Checks the processor's fixed identity and capabilities, which matching bus layouts it accepts,
 * the footer telemetry before and after prepareToPlay, and that a prepare without samples or an
 * empty state leaves it as it was. Each test builds its own processor, so no state carries over
 * between them.
 */
#include "engine/TamberluneAudioProcessor.h"
#include "tests/support/ParameterValues.h"

#include <gtest/gtest.h>

#include <cmath>

using test_support::setPlain;

TEST (ProcessorFrame, IdentityAndCapabilities)
{
    TamberluneAudioProcessor p;
    EXPECT_EQ (p.getName(), "Tamberlune");
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_FALSE (p.supportsDoublePrecisionProcessing());
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    // The input bus is enabled as stereo by default, so two input channels are counted.
    EXPECT_EQ (p.getTotalNumInputChannels(), 2);
}

TEST (ProcessorFrame, BusLayouts)
{
    TamberluneAudioProcessor p;
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set in, out;
        bool accepted;
    };
    // The table accepts only an input and output of the same set, and among those only mono,
    // stereo or both disabled; mismatched or surround layouts are refused.
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::disabled(), Set::disabled(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        // The streamed descriptions name the layout that failed.
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST (ProcessorFrame, TelemetryBeforeAndAfterPreparing)
{
    TamberluneAudioProcessor p;
    auto t = p.getFooterTelemetry();
    // Before prepareToPlay the telemetry reports a sample rate of 0 and no latency.
    EXPECT_EQ (t.sampleRate, 0.0);
    EXPECT_EQ (t.latencySamples, 0);
    EXPECT_EQ (t.oversamplingFactor, 2); // "Design"
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);

    // Quality 3 must give an oversampling factor of 8 once the processor is prepared.
    setPlain (p, "quality", 3.0f);
    p.prepareToPlay (44100.0, 256);
    t = p.getFooterTelemetry();
    EXPECT_EQ (t.sampleRate, 44100.0);
    EXPECT_EQ (t.oversamplingFactor, 8);
    EXPECT_TRUE (std::isfinite (t.cpuLoad));
    // The footer's latency must match what the processor reports to the host.
    EXPECT_EQ (t.latencySamples, p.getLatencySamples());

    // A default FooterTelemetry marks its values unknown with NaN and -1, unlike an unprepared
    // processor, which reports 0 and the design factor.
    quarnwell::engine::FooterTelemetry defaults;
    EXPECT_TRUE (std::isnan (defaults.cpuLoad));
    EXPECT_EQ (defaults.latencySamples, -1);
    EXPECT_EQ (defaults.oversamplingFactor, -1);
}

TEST (ProcessorFrame, PrepareWithoutSamplesChangesNothing)
{
    TamberluneAudioProcessor p;
    // A block size of 0 must leave the processor unprepared, so the sample rate stays 0.
    p.prepareToPlay (96000.0, 0);
    EXPECT_EQ (p.getFooterTelemetry().sampleRate, 0.0);
}

TEST (ProcessorFrame, EmptyStateChangesNothing)
{
    TamberluneAudioProcessor p;
    p.setCurrentProgram (5);
    // Null data and zero size are both ignored, so program 5 survives.
    p.setStateInformation (nullptr, 10);
    const char byte = 0;
    p.setStateInformation (&byte, 0);
    EXPECT_EQ (p.getCurrentProgram(), 5);
}
