// What a VST3 host meets through JUCE's hosting: the one bypass it switches, a restore
// that is no edit, and values it reads back after writing them, saving and restoring.

#include "tests/support/HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using tamberlune::testing::HostedPlugin;

namespace
{
/** The parameters a validator writes at random: every automatable one but the bypass. */
juce::Array<juce::AudioProcessorParameter*> writableParameters (juce::AudioPluginInstance& plugin)
{
    juce::Array<juce::AudioProcessorParameter*> result;
    for (auto* p : plugin.getParameters())
        if (p->isAutomatable() && p != plugin.getBypassParameter())
            result.add (p);
    return result;
}
/** Steps of one sine block after another, through the plug-in; bypassed blocks go
    through the host's bypass switch. Returns the output of every block in a row. */
std::vector<float> playSine (juce::AudioPluginInstance& plugin, int blocks, int bypassFrom, int blockSize)
{
    std::vector<float> output;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    double phase = 0.0;
    for (int b = 0; b < blocks; ++b)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const auto sample = (float) (0.5 * std::sin (phase));
            phase += juce::MathConstants<double>::twoPi * 220.0 / 48000.0;
            buffer.setSample (0, i, sample);
            buffer.setSample (1, i, sample);
        }
        if (b >= bypassFrom)
            plugin.processBlockBypassed (buffer, midi);
        else
            plugin.processBlock (buffer, midi);
        output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
    }
    return output;
}

float largestStep (const std::vector<float>& samples, size_t from, size_t to)
{
    float largest = 0.0f;
    for (auto i = std::max<size_t> (from, 1); i < to; ++i)
        largest = std::max (largest, std::abs (samples[i] - samples[i - 1]));
    return largest;
}
} // namespace

// The host sees one bypass, the plug-in's own, flagged as the host's; its bypass
// switch sets it, and the sound fades into the bypass without a step.
TEST (Vst3HostSession, TheHostsBypassIsThePluginsOwnAndFades)
{
    constexpr int blockSize = 256;
    auto plugin = HostedPlugin::create (48000.0, blockSize);
    ASSERT_NE (plugin, nullptr);
    int bypasses = 0;
    for (auto* p : plugin->getParameters())
        bypasses += p->getName (64) == "Bypass" ? 1 : 0;
    EXPECT_EQ (bypasses, 1);
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getName (64), "Bypass");
    EXPECT_EQ (bypass->getParameterIndex(), 1);

    // Driven hard, so that the coloured sound and the bypassed one differ plainly.
    HostedPlugin::parameterNamed (*plugin, "Drive")->setValueNotifyingHost (1.0f);
    plugin->prepareToPlay (48000.0, blockSize);
    constexpr int blocks = 200, bypassFrom = 100;
    const auto out = playSine (*plugin, blocks, bypassFrom, blockSize);
    plugin->releaseResources();

    EXPECT_GE (bypass->getValue(), 0.5f) << "the host's switch set the plug-in's bypass";
    const auto switchAt = (size_t) (bypassFrom * blockSize);
    const auto steady = std::max (largestStep (out, switchAt - 40 * blockSize, switchAt),
                                  largestStep (out, out.size() - 40 * blockSize, out.size()));
    EXPECT_LE (largestStep (out, switchAt - blockSize, switchAt + 20 * blockSize), 1.25f * steady);
    // The bypassed sound is the input, delayed: no longer the driven one.
    float peak = 0.0f;
    for (auto i = out.size() - 40 * blockSize; i < out.size(); ++i)
        peak = std::max (peak, std::abs (out[i]));
    EXPECT_NEAR (peak, 0.5f, 0.01f);
}

namespace
{
/** Counts what a hosted plug-in reports to the host as the user's edits. */
struct EditCounter final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        dirty += details.nonParameterStateChanged ? 1 : 0;
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    int gestures = 0, dirty = 0;
};
} // namespace

// Restoring a state is not an edit: the host hears of no gesture and no change of the
// plug-in's own state; a program the user picks in the host still reports its gestures.
TEST (Vst3HostSession, RestoringAStateReportsNoEdits)
{
    auto plugin = HostedPlugin::create();
    ASSERT_NE (plugin, nullptr);
    HostedPlugin::parameterNamed (*plugin, "Drive")->setValueNotifyingHost (0.8f);
    plugin->setCurrentProgram (3);
    HostedPlugin::parameterNamed (*plugin, "Mix")->setValueNotifyingHost (0.3f);
    const auto saved = HostedPlugin::stateOf (*plugin);
    plugin->setCurrentProgram (0);

    EditCounter counter;
    plugin->addListener (&counter);
    plugin->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (counter.gestures, 0);
    EXPECT_EQ (counter.dirty, 0);
    EXPECT_EQ (plugin->getCurrentProgram(), 3);
    EXPECT_NEAR (HostedPlugin::parameterNamed (*plugin, "Mix")->getValue(), 0.3f, 1.0e-6f);

    HostedPlugin::parameterNamed (*plugin, "Program")->setValueNotifyingHost (5.0f / 9.0f);
    EXPECT_GT (counter.gestures, 0);
    plugin->removeListener (&counter);
}

namespace
{
/** A transport that plays. */
struct PlayingTransport final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo position;
        position.setIsPlaying (true);
        position.setTimeInSamples (0);
        position.setBpm (120.0);
        return position;
    }
};
} // namespace

// Random writes to every parameter, a saved state, random writes again, the state
// restored: every value the host reads then is the one it read when it saved, also
// after the plug-in played with a running transport and was stopped.
TEST (Vst3HostSession, ValuesReadBackAfterRandomWritesAndARestore)
{
    for (const bool playedBefore : { false, true })
    {
        SCOPED_TRACE (playedBefore ? "after playing" : "never played");
        auto plugin = HostedPlugin::create();
        ASSERT_NE (plugin, nullptr);
        PlayingTransport transport;
        if (playedBefore)
        {
            plugin->setPlayHead (&transport);
            plugin->prepareToPlay (48000.0, 512);
            juce::AudioBuffer<float> buffer (2, 512);
            buffer.clear();
            juce::MidiBuffer midi;
            plugin->processBlock (buffer, midi);
            plugin->releaseResources();
        }
        const auto parameters = writableParameters (*plugin);
        std::mt19937 random (20261214);
        std::uniform_real_distribution<float> anyValue (0.0f, 1.0f);
        int disagreements = 0;

        for (int round = 0; round < 100; ++round)
        {
            for (auto* p : parameters)
                p->setValue (anyValue (random));
            const auto saved = HostedPlugin::stateOf (*plugin);
            std::vector<float> read;
            for (auto* p : parameters)
                read.push_back (p->getValue());

            for (auto* p : parameters)
                p->setValue (anyValue (random));
            plugin->setStateInformation (saved.getData(), (int) saved.getSize());

            int roundDisagreements = 0;
            for (int i = 0; i < parameters.size(); ++i)
            {
                if (std::abs (parameters[i]->getValue() - read[(size_t) i]) > 1.0e-6f && roundDisagreements++ < 3)
                    ADD_FAILURE() << "round " << round << ", " << parameters[i]->getName (64) << ": read "
                                  << read[(size_t) i] << " when saved, " << parameters[i]->getValue() << " restored";
            }
            disagreements += roundDisagreements > 0 ? 1 : 0;
        }
        EXPECT_EQ (disagreements, 0) << "rounds of 100 in which the host read another value back";
        plugin->setPlayHead (nullptr);
    }
}
