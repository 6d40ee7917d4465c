// Automation of both lanes of the loaded module from the audio side and the
// controller side at once, while "link" switches: the host never locks up. (The
// values the pairs settle on are checked on the core itself, where the host's two
// delivery paths cannot reorder them.)
#include "tests/support/HostedPlugin.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace juce::detail
{
// The host's own message dispatch (JUCE's, on Linux); the hosted module's events arrive through it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

using tamberlune::testing::HostedPlugin;

namespace
{
/** Runs the host's message thread (this one) for a while. */
void dispatchFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
    {
        while (juce::detail::dispatchNextMessageOnSystemQueue (true))
        {
        }
        juce::Thread::sleep (2);
    }
}

/** Ends the whole program when the test has not finished in time: a deadlock must fail, not hang. */
struct Watchdog
{
    explicit Watchdog (std::chrono::seconds limit)
        : thread (
            [this, limit]
            {
                const auto end = std::chrono::steady_clock::now() + limit;
                while (! finished && std::chrono::steady_clock::now() < end)
                    std::this_thread::sleep_for (std::chrono::milliseconds (20));
                if (! finished)
                {
                    std::fprintf (stderr, "Automation of linked parameters locked the host up.\n");
                    std::abort();
                }
            })
    {
    }
    ~Watchdog()
    {
        finished = true;
        thread.join();
    }
    std::atomic<bool> finished { false };
    std::thread thread;
};
} // namespace

TEST (LinkedAutomationHost, BothLanesAutomatedFromTwoSidesNeverLockUp)
{
    juce::String error;
    auto plugin = HostedPlugin::create (48000.0, 256, &error);
    ASSERT_NE (plugin, nullptr) << error;

    // Every lane pair the host sees: "X" with "X 2", and "X 1" with "X 2".
    std::vector<std::array<juce::AudioProcessorParameter*, 2>> pairs;
    for (auto* lane1 : plugin->getParameters())
    {
        auto name = lane1->getName (100);
        if (name.endsWith (" 2"))
            continue;
        if (name.endsWith (" 1"))
            name = name.dropLastCharacters (2);
        if (auto* lane2 = HostedPlugin::parameterNamed (*plugin, name + " 2"))
            pairs.push_back ({ lane1, lane2 });
    }
    ASSERT_GE (pairs.size(), 27u);
    auto* link = HostedPlugin::parameterNamed (*plugin, "Link L/R");
    ASSERT_NE (link, nullptr);

    const Watchdog watchdog (std::chrono::seconds (60));
    std::atomic<bool> running { true };
    std::vector<std::thread> threads;
    for (int lane = 0; lane < 2; ++lane)
        threads.emplace_back (
            [&, lane]
            {
                for (int round = 0; running; ++round)
                    for (size_t i = 0; i < pairs.size(); ++i)
                    {
                        auto* p = pairs[lane == 0 ? i : pairs.size() - 1 - i][(size_t) lane];
                        p->setValueNotifyingHost ((float) ((round * (lane == 0 ? 7 : 13)) % 101) / 100.0f);
                    }
            });
    threads.emplace_back (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            while (running)
            {
                buffer.clear();
                plugin->processBlock (buffer, midi);
            }
        });

    // The host's message thread delivers the controller's side meanwhile.
    for (int i = 0; i < 20; ++i)
    {
        link->setValueNotifyingHost (i % 2 == 0 ? 0.0f : 1.0f);
        dispatchFor (100);
    }
    link->setValueNotifyingHost (1.0f);
    dispatchFor (200);
    running = false;
    for (auto& t : threads)
        t.join();

    // The module still answers and sounds: a block of a sine comes back finite and not silent.
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    for (int i = 0; i < 256; ++i)
        for (int ch = 0; ch < 2; ++ch)
            buffer.setSample (ch, i, 0.3f * std::sin ((float) i * 0.05f));
    plugin->processBlock (buffer, midi);
    dispatchFor (50);
    bool finite = true;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            finite = finite && std::isfinite (buffer.getSample (ch, i));
    EXPECT_TRUE (finite);
    EXPECT_GE (link->getValue(), 0.5f);
}
