/*
 * Tests the footer: the dB-to-gain mapping of the meters, latency in milliseconds, the
 * sample-rate, oversampling, CPU and output-mode readouts, the lane meters, and where each footer
 * control sits at the design size. Free functions of the editor are checked against tables of
 * inputs and expected results. Fixture tests feed blocks to the processor and call timerCallback
 * by hand as the editor's tick, so what a tick shows depends on what was written since the
 * previous one. Meter levels are written straight into the processor's meters between a block and
 * the tick.
 */
#include "tests/editor/ChromeTestFixture.h"
#include "tests/support/RepaintCounter.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Adds access to the processor's meters and a way to write them on top of the shared fixture.
class FooterTelemetry : public ChromeFixture
{
protected:
    /** Writes a meter level as the audio thread would. */
    void setLevel (const tamberlune::MeterLevels::Level& level, float dB)
    {
        // The processor hands out its meters only as const, so the cast is what lets the test
        // write a level as the audio thread would.
        const_cast<tamberlune::MeterLevels::Level&> (level).set (dB);
    }

    const tamberlune::MeterLevels& meters() const { return processor.getMeters(); }
};
} // namespace

// 0 dB gives gain 1, and anything above is clamped to 1. -20 dB gives 10^(-20/20) = 0.1. At or
// below -96 dB the gain is 0, while -95.9 dB still gives 10^(-95.9/20) ≈ 1.6e-5, so the floor is a
// hard cut. NaN and both infinities give 0, so even +∞ does not give 1.
TEST (FooterMeterGain, MapsDecibelsToClampedGains)
{
    const struct
    {
        float dB, gain;
    } cases[] = {
        { 0.0f, 1.0f },
        { 6.0f, 1.0f },
        { -96.0f, 0.0f },
        { -120.0f, 0.0f },
        { -95.9f, 1.6032e-5f },
        { -20.0f, 0.1f },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { std::numeric_limits<float>::infinity(), 0.0f },
        { -std::numeric_limits<float>::infinity(), 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (TamberluneAudioProcessorEditor::meterDbToGain (c.dB), c.gain, c.gain * 1.0e-3f + 1.0e-9f) << c.dB;
}

TEST (FooterLatency, IsMeasuredAgainstTheSampleRateOr48kHzBeforeThereIsOne)
{
    const struct
    {
        int samples;
        double rate;
        float ms;
        const char* text;
    } cases[] = {
        { 52, 44100.0, 1.1791f, "1.2 ms" }, { 52, 0.0, 1.0833f, "1.1 ms" }, { 45, 96000.0, 0.46875f, "0.5 ms" },
        { 0, 48000.0, 0.0f, "0.0 ms" },     { 30, -1.0, 0.625f, "0.6 ms" },
    };
    for (const auto& c : cases)
    {
        const float ms = TamberluneAudioProcessorEditor::latencyInMs (c.samples, c.rate);
        EXPECT_NEAR (ms, c.ms, 1.0e-3f) << c.samples << " @ " << c.rate;
        EXPECT_EQ (quarnwell::ui_pro::controls::LatencyControl::formatValue (ms), c.text);
    }
}

// The sample rate reads 48.0 kHz before anything changes. After quality index 3 and preparing at
// 44.1 kHz, one block and one tick must show the new rate, "8x", the latency converted at 44.1 kHz
// and the cleaned-up CPU load.
TEST_F (FooterTelemetry, ReadoutsFollowTheProcessor)
{
    editor->refreshTelemetry();
    EXPECT_EQ (editor->getSampleRateControl().getValueText(), "48.0 kHz");

    editor->setChoiceParameter ("quality", 3);
    prepare (2, 2, 44100.0);
    processBlock();
    editor->timerCallback();
    const auto telemetry = processor.getFooterTelemetry();
    ASSERT_GT (telemetry.latencySamples, 0);
    EXPECT_FLOAT_EQ (editor->getLatencyControl().getLatencyMs(),
                     TamberluneAudioProcessorEditor::latencyInMs (telemetry.latencySamples, 44100.0));
    EXPECT_EQ (editor->getSampleRateControl().getValueText(), "44.1 kHz");
    EXPECT_EQ (editor->getOversamplingControl().getValueText(), "8x");
    EXPECT_FLOAT_EQ (editor->getCpuUsageControl().getCpuPercent(),
                     quarnwell::ui_pro::controls::CpuUsageControl::sanitise (telemetry.cpuLoad));
}

// The load changes with every block, but a figure that changes thirty times a second
// cannot be read: the tick shows it every few ticks, and only those repaint the tile.
TEST_F (FooterTelemetry, TheLoadReadoutRepaintsAtMostEveryFewTicks)
{
    // Four readout periods of ticks, with one to three blocks per tick (tick % 3 + 1), so the load
    // differs from tick to tick.
    constexpr int ticks = 4 * TamberluneAudioProcessorEditor::cpuReadoutEveryTicks;
    test_support::RepaintCounter probe (editor->getCpuUsageControl());

    for (int tick = 0; tick < ticks; ++tick)
    {
        for (int block = 0; block <= tick % 3; ++block)
            processBlock (0.5f);
        editor->timerCallback();
    }

    // At most one repaint per readout period: for a period of N ticks, 4N ticks allow at most 4
    // repaints.
    EXPECT_LE (probe.count(), ticks / TamberluneAudioProcessorEditor::cpuReadoutEveryTicks);
}

TEST_F (FooterTelemetry, OversamplingChoiceWritesQualityAsOneUndoableStep)
{
    auto& control = editor->getOversamplingControl();
    EXPECT_TRUE (control.isInteractive());

    // Mix stores the plain value 2 and reads "4x", as a single undo step named "Change parameter".
    control.selectQuality (quarnwell::ui_pro::controls::OversamplingQuality::Mix);
    EXPECT_FLOAT_EQ (parameterValue ("quality"), 2.0f);
    EXPECT_EQ (processor.getCore().getUndoManager().getUndoDescription(), "Change parameter");
    EXPECT_EQ (control.getValueText(), "4x");

    // A program or the host changes quality behind the control's back.
    setParameter ("quality", 0.0f);
    // A change made outside the control shows up only after the next tick.
    editor->timerCallback();
    EXPECT_EQ (control.getValueText(), "1x");
}

// Output modes as the cases show: 0 mono, 1 stereo, 2 multi. One output gives 0 and six give 2,
// both from the first call. With two outputs the mode stays 1 until the side is at or below -96 dB
// for a fifth call in a row, which gives 0. A NaN or a louder side (-95 dB) gives 1 again and
// starts the count over. After a mono call, a silent stereo call still reads mono, and a loud one
// reads stereo.
TEST (FooterOutputMode, FollowsTheOutputChannelsAndCountsSilentSideTicks)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Step
    {
        int outputs;
        float sideDb;
        int expectedMode;
    };
    const struct
    {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        { "mono from the first tick", { { 1, 0.0f, 0 } } },
        { "multi from the first tick", { { 6, -120.0f, 2 }, { 6, -120.0f, 2 } } },
        { "silent side for five ticks",
          { { 2, -96.0f, 1 },
            { 2, -96.0f, 1 },
            { 2, -96.0f, 1 },
            { 2, -96.0f, 1 },
            { 2, -96.0f, 0 },
            { 2, -96.0f, 0 } } },
        { "NaN restarts the count",
          { { 2, -120.0f, 1 },
            { 2, -120.0f, 1 },
            { 2, -120.0f, 1 },
            { 2, -120.0f, 1 },
            { 2, nan, 1 },
            { 2, -120.0f, 1 } } },
        { "one louder tick returns to stereo",
          { { 2, -120.0f, 1 },
            { 2, -120.0f, 1 },
            { 2, -120.0f, 1 },
            { 2, -120.0f, 1 },
            { 2, -120.0f, 0 },
            { 2, -95.0f, 1 } } },
        { "mono then stereo needs five silent ticks again", { { 1, 0.0f, 0 }, { 2, -120.0f, 0 }, { 2, 0.0f, 1 } } },
    };
    for (const auto& c : cases)
    {
        // The silent-tick count is kept by the caller and starts at 0 for each case.
        int ticks = 0;
        for (size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_EQ (TamberluneAudioProcessorEditor::nextOutputMode (c.steps[i].outputs, c.steps[i].sideDb, ticks),
                       c.steps[i].expectedMode)
                << c.name << ", tick " << i + 1;
    }
}

// The editor's opening refresh is the first look, so the fourth tick is the fifth and switches the
// readout to "Mono". Turning link off and feeding a block with 0.5f then reads "Stereo" again.
TEST_F (FooterTelemetry, StereoOutputReadsMonoAfterFiveLooksAtASilentSide)
{
    // The editor's opening refresh is the first look at the silent side signal.
    prepare (2, 2, 48000.0);
    for (int tick = 1; tick <= 4; ++tick)
    {
        processBlock();
        editor->timerCallback();
        EXPECT_EQ (editor->getOutputModeControl().getValueText(), tick < 4 ? "Stereo" : "Mono") << tick;
    }
    setParameter ("link", 0.0f);
    processBlock (0.5f);
    editor->timerCallback();
    EXPECT_EQ (editor->getOutputModeControl().getValueText(), "Stereo");
}

TEST_F (FooterTelemetry, MetersShowLaneLevelsOnlyWhileAudioArrives)
{
    // The levels are written after the block, so the next tick reads these values and not whatever
    // the block measured.
    const auto feedLevels = [this]
    {
        processBlock();
        setLevel (meters().lane1InputDb, -6.0f);
        setLevel (meters().lane1OutputDb, -12.0f);
        setLevel (meters().lane2InputDb, -30.0f);
        setLevel (meters().lane2OutputDb, -36.0f);
    };

    // No block since the last tick: the levels are not shown.
    processBlock();
    editor->timerCallback();
    setLevel (meters().lane1InputDb, -6.0f);
    editor->timerCallback();
    // The second tick has seen no block since the first, so the level written by hand is not shown
    // and the readout stays below -40 dB.
    ASSERT_TRUE (editor->isAudioIdle());
    EXPECT_LT (editor->getInputMeterPair().getReadoutDb (0), -40.0f);

    // "link" on: both rows show lane 1.
    setParameter ("link", 1.0f);
    // With link on, both input rows show lane 1's -6 dB. Lane 2's meter strip is hidden but holds
    // lane 1's output of -12 dB.
    feedLevels();
    editor->timerCallback();
    ASSERT_FALSE (editor->isAudioIdle());
    EXPECT_NEAR (editor->getInputMeterPair().getReadoutDb (0), -6.0f, 0.1f);
    EXPECT_NEAR (editor->getInputMeterPair().getReadoutDb (1), -6.0f, 0.1f);
    EXPECT_NEAR (editor->getOutputMeterPair().getReadoutDb (1), -12.0f, 0.1f);
    EXPECT_NEAR (editor->getMeterStrip (1).getOutDb(), -12.0f, 0.1f);
    EXPECT_FALSE (editor->getMeterStrip (1).isVisible());

    // "link" off: lane 2 shows its own (here louder) levels and its strip.
    setParameter ("link", 0.0f);
    // After link goes off, the refresh comes before the levels are written, so the tick below
    // reads lane 2's own levels.
    editor->refreshAll();
    processBlock();
    setLevel (meters().lane1InputDb, -6.0f);
    setLevel (meters().lane2InputDb, -2.0f);
    setLevel (meters().lane2OutputDb, -3.0f);
    editor->timerCallback();
    EXPECT_NEAR (editor->getInputMeterPair().getReadoutDb (0), -6.0f, 0.1f);
    EXPECT_NEAR (editor->getInputMeterPair().getReadoutDb (1), -2.0f, 0.1f);
    EXPECT_NEAR (editor->getOutputMeterPair().getReadoutDb (1), -3.0f, 0.1f);
    EXPECT_NEAR (editor->getMeterStrip (1).getInDb(), -2.0f, 0.1f);
    EXPECT_TRUE (editor->getMeterStrip (1).isVisible());
}

// Positions at the design size, relative to each control's parent: some controls sit on the
// canvas, others in the footer bar.
TEST_F (FooterTelemetry, FooterControlsSitAtTheirPlaces)
{
    const struct
    {
        const juce::Component* control;
        const juce::Component* parent;
        juce::Rectangle<int> bounds;
    } cases[] = {
        { &editor->getOversamplingControl(), &editor->getCanvas(), { 24, 806, 104, 44 } },
        { &editor->getInputMeterPair(), &editor->getCanvas(), { 332, 804, 505, 48 } },
        { &editor->getOutputMeterPair(), &editor->getCanvas(), { 857, 804, 505, 48 } },
        { &editor->getVersionLabel(), &editor->getCanvas(), { 1604, 826, 46, 18 } },
        { &editor->getLatencyControl(), &editor->getFooterBar(), { 124, 6, 80, 44 } },
        { &editor->getSampleRateControl(), &editor->getFooterBar(), { 212, 6, 100, 44 } },
        { &editor->getOutputModeControl(), &editor->getFooterBar(), { 1370, 6, 130, 44 } },
        { &editor->getCpuUsageControl(), &editor->getFooterBar(), { 1510, 6, 72, 44 } },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.control->getParentComponent(), c.parent);
        EXPECT_EQ (c.control->getBounds(), c.bounds);
    }
    // The version label is "v" followed by the product's version string.
    EXPECT_EQ (editor->getVersionLabel().getText(), "v" + tamberlune::getProductInfo().version);
    EXPECT_EQ (editor->getMeterStrip (0).getBounds(), juce::Rectangle<int> (1280, 88, 90, 557));
}
