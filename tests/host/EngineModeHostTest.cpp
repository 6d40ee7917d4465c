// The loaded Tamberlune.vst3 follows the per-user engine-mode file. The module's
// timers and posted calls run through the host's run loop, so these checks keep the
// host's message queue going while they wait, with a deadline.
#include "tests/support/HostedPlugin.h"

#include "tests/engine/settings/FakePlayHead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <utility>

namespace juce::detail
{
// The host's own message dispatch (JUCE's, on Linux); the hosted module's events arrive through it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

using tamberlune::test::FakePlayHead;
using tamberlune::testing::HostedPlugin;
using Transport = FakePlayHead::Transport;

namespace
{
constexpr int blockSize = 256;

struct QualityGestures : juce::AudioProcessorListener
{
    explicit QualityGestures (int index) : qualityIndex (index) {}

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        begins += index == qualityIndex ? 1 : 0;
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        ends += index == qualityIndex ? 1 : 0;
    }

    const int qualityIndex;
    std::atomic<int> begins { 0 }, ends { 0 };
};

class HostedEngineMode
{
public:
    HostedEngineMode()
    {
        writeModeFile ("prod");
        plugin = HostedPlugin::create (48000.0, blockSize);

        if (plugin == nullptr)
            return;

        quality = HostedPlugin::parameterNamed (*plugin, "Quality");
        gestures = std::make_unique<QualityGestures> (quality != nullptr ? quality->getParameterIndex() : -1);
        plugin->addListener (gestures.get());
        plugin->setPlayHead (&playHead);
        plugin->prepareToPlay (48000.0, blockSize);
    }

    ~HostedEngineMode()
    {
        if (plugin != nullptr)
        {
            plugin->releaseResources();
            plugin->removeListener (gestures.get());
        }
    }

    static juce::File modeFile()
    {
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
            .getChildFile (".drovemark/drovemark-enginemode.json");
    }

    void writeModeFile (const char* token)
    {
        modeFile().getParentDirectory().createDirectory();
        modeFile().replaceWithText (juce::String ("{\"engineMode\": \"") + token
                                    + "\", \"revision\": " + juce::String (++revision) + "}");
    }

    void block (Transport transport)
    {
        playHead.transport = transport;
        juce::AudioBuffer<float> buffer (2, blockSize);
        buffer.clear();
        juce::MidiBuffer midi;
        plugin->processBlock (buffer, midi);
    }

    juce::String qualityText() const { return quality->getCurrentValueAsText(); }

    /** Runs blocks with the transport as given until "quality" shows the text or the time is up. */
    bool blocksUntilQualityIs (const juce::String& text, Transport transport, int milliseconds)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

        while (juce::Time::getMillisecondCounter() < deadline)
        {
            block (transport);

            if (qualityText() == text)
                return true;

            while (juce::detail::dispatchNextMessageOnSystemQueue (true))
            {
            }

            juce::Thread::sleep (10);
        }

        return qualityText() == text;
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::AudioProcessorParameter* quality = nullptr;
    std::unique_ptr<QualityGestures> gestures;
    FakePlayHead playHead;
    int revision = 0;
};
} // namespace

TEST (Vst3EngineMode, FollowsTheModeFileAfterAStoppedBlock)
{
    // Never touch the real user's file: the test runs with HOME set to a folder of its own.
    ASSERT_TRUE (HostedEngineMode::modeFile().getFullPathName().contains ("engine-mode-home"))
        << HostedEngineMode::modeFile().getFullPathName().toStdString();

    HostedEngineMode hosted;
    ASSERT_NE (hosted.plugin, nullptr);
    ASSERT_NE (hosted.quality, nullptr);
    const auto created = hosted.qualityText();

    // A stopped transport: the change arrives with the module's next file check.
    hosted.block (Transport::stopped);
    hosted.writeModeFile ("master");
    EXPECT_TRUE (hosted.blocksUntilQualityIs ("Master", Transport::stopped, 5000)) << hosted.qualityText();
    EXPECT_NE (created, "Master");
    EXPECT_EQ (hosted.gestures->begins.load(), 1);
    EXPECT_EQ (hosted.gestures->ends.load(), 1);

    // While the transport plays the change waits; the first stopped block lets it through.
    hosted.writeModeFile ("mix");
    EXPECT_FALSE (hosted.blocksUntilQualityIs ("Mix", Transport::playing, 600));
    EXPECT_EQ (hosted.qualityText(), "Master");
    EXPECT_TRUE (hosted.blocksUntilQualityIs ("Mix", Transport::stopped, 5000)) << hosted.qualityText();
    EXPECT_EQ (hosted.gestures->begins.load(), 2);
    EXPECT_EQ (hosted.gestures->ends.load(), 2);
}

// Changes that follow one another quickly (live, master, live) each reach "quality", and
// the last one stays: none is lost while the one before is still being handed on.
TEST (Vst3EngineMode, ChangesInQuickSuccessionAllArriveAndTheLastStays)
{
    HostedEngineMode hosted;
    ASSERT_NE (hosted.plugin, nullptr);
    ASSERT_NE (hosted.quality, nullptr);
    hosted.block (Transport::stopped);

    const std::pair<const char*, const char*> steps[] = { { "live", "Live" },
                                                          { "master", "Master" },
                                                          { "live", "Live" } };
    for (const auto& [token, text] : steps)
    {
        SCOPED_TRACE (token);
        hosted.writeModeFile (token);
        EXPECT_TRUE (hosted.blocksUntilQualityIs (text, Transport::stopped, 5000)) << hosted.qualityText();
    }
    EXPECT_EQ (hosted.gestures->begins.load(), 3);
}
