/*
 * Tests how the processor's quality parameter follows the module-wide engine mode that is set
 * through the per-user file. The fixture sets the mode to "prod" and then builds a processor. It
 * attaches a QualityWatcher that counts gestures and changes on the quality parameter only. It
 * collects the engine mode's message posts in a vector instead of running them, and runs 64-sample
 * blocks through a fake play head whose transport each block sets. A file change while stopped
 * must move quality at once. While playing, it must wait until a stopped block posts a call, which
 * runPosted then runs in place of the message thread.
 */
#include "tests/engine/settings/FakePlayHead.h"
#include "tests/engine/settings/SettingsTestFiles.h"

#include "engine/TamberluneAudioProcessor.h"
#include "engine/settings/EngineModeSettings.h"

#include <gtest/gtest.h>

using namespace quarnwell::engine::settings;
using tamberlune::test::FakePlayHead;
using tamberlune::test::setGlobalModeThroughFile;
using Transport = FakePlayHead::Transport;

namespace
{
/** Counts the host-visible gestures and changes of "quality". */
struct QualityWatcher : juce::AudioProcessorListener
{
    explicit QualityWatcher (int index) : qualityIndex (index) {}

    // Each callback adds the bool result of the index comparison, so events for the quality
    // parameter count 1 and events for every other parameter add 0.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        changes += index == qualityIndex;
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        begins += index == qualityIndex;
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        ends += index == qualityIndex;
    }

    const int qualityIndex;
    int changes = 0, begins = 0, ends = 0;
};

class ProcessorEngineModeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The mode is set before the processor exists, so each test starts from "prod" whatever an
        // earlier test left in the file.
        setGlobalModeThroughFile ("prod");
        processor = std::make_unique<TamberluneAudioProcessor>();
        quality = processor->getValueTreeState().getParameter ("quality");
        ASSERT_NE (quality, nullptr);
        watcher = std::make_unique<QualityWatcher> (quality->getParameterIndex());
        processor->addListener (watcher.get());
        // Posts are stored rather than run, so a test decides when the message-thread work happens
        // and can check that nothing was posted.
        processor->getEngineMode().setMessagePoster ([this] (std::function<void()> call)
                                                     { posted.push_back (std::move (call)); });
        processor->setPlayHead (&playHead);
        // The prepared block size of 64 matches the buffers that block() builds.
        processor->prepareToPlay (48000.0, 64);
    }

    // Members are destroyed in reverse order, so watcher goes before processor; removing it here
    // keeps the processor from holding a dangling listener.
    void TearDown() override { processor->removeListener (watcher.get()); }

    void block (Transport transport)
    {
        // The transport is stored before processBlock so the processor reads it during this very
        // block.
        playHead.transport = transport;
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    }

    int qualityIndex() const { return juce::roundToInt (quality->convertFrom0to1 (quality->getValue())); }

    void runPosted()
    {
        // Calls posted while these run go into the emptied vector and wait for the next runPosted,
        // instead of changing the vector being looped over.
        auto calls = std::move (posted);
        posted.clear();
        for (auto& call : calls)
            call();
    }

    FakePlayHead playHead;
    std::unique_ptr<TamberluneAudioProcessor> processor;
    juce::RangedAudioParameter* quality = nullptr;
    std::unique_ptr<QualityWatcher> watcher;
    std::vector<std::function<void()>> posted;
};
} // namespace

TEST (ProcessorEngineMode, CreatingAnInstanceLeavesQualityAlone)
{
    const auto qualityOf = [] (TamberluneAudioProcessor& p)
    {
        auto* quality = p.getValueTreeState().getParameter ("quality");
        return juce::roundToInt (quality->convertFrom0to1 (quality->getValue()));
    };

    setGlobalModeThroughFile ("prod");
    const auto defaultQuality = qualityOf (*std::make_unique<TamberluneAudioProcessor>());

    // Picks a file mode whose quality differs from the default: "live" if the default already
    // equals Master's index, otherwise "master". A new instance that took the file's mode would
    // then fail the check.
    setGlobalModeThroughFile (defaultQuality == toIndex (EngineMode::Master) ? "live" : "master");
    TamberluneAudioProcessor created;
    EXPECT_EQ (qualityOf (created), defaultQuality);
}

TEST_F (ProcessorEngineModeTest, AFileChangeWhileStoppedSetsQualityAsOneGesture)
{
    // A stopped block first, so the processor has seen a stopped transport when the file changes.
    block (Transport::stopped);
    setGlobalModeThroughFile ("master");

    EXPECT_EQ (qualityIndex(), toIndex (EngineMode::Master));
    EXPECT_EQ (watcher->begins, 1);
    EXPECT_EQ (watcher->ends, 1);
    EXPECT_EQ (watcher->changes, 1);
    EXPECT_TRUE (posted.empty());
}

TEST_F (ProcessorEngineModeTest, AFileChangeWhilePlayingWaitsForAStoppedBlock)
{
    block (Transport::playing);
    const auto before = qualityIndex();
    setGlobalModeThroughFile ("mix");
    block (Transport::playing);
    // Running the posts while still playing shows that no call was queued that could change
    // quality early.
    runPosted();
    EXPECT_EQ (qualityIndex(), before);
    EXPECT_EQ (watcher->begins, 0);

    block (Transport::stopped);
    // The first stopped block after the change queues exactly one call, and quality moves only
    // when that call runs.
    ASSERT_EQ (posted.size(), 1u);
    runPosted();
    EXPECT_EQ (qualityIndex(), toIndex (EngineMode::Mix));
    EXPECT_EQ (watcher->begins, 1);
    EXPECT_EQ (watcher->ends, 1);
    EXPECT_EQ (watcher->changes, 1);
}

TEST_F (ProcessorEngineModeTest, TheUsersQualityStaysWhenTheFileRepeatsTheAppliedMode)
{
    block (Transport::stopped);
    setGlobalModeThroughFile ("master");
    // A user edit that moves quality away from Master to index 0, which must survive the repeated
    // mode.
    quality->setValueNotifyingHost (quality->convertTo0to1 (0.0f));

    // Only the revision changes: the controller already holds Master.
    tamberlune::test::writeWatchedFile (getEngineModeFile(), R"({"engineMode": "master", "revision": 5})");
    EngineModeSettings::getShared()->checkForChange();
    EXPECT_EQ (qualityIndex(), 0);
}
