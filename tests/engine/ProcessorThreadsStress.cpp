// The processor across a host's threads under ThreadSanitizer: an audio thread
// plays blocks and delivers automation (the quality, so the latency moves, and
// lane-1 members of linked pairs, so partners follow), while the host's other
// threads read the editor's footer, load and save states and paste parameter trees.
// The audio thread only stores, so the sanitizer must stay silent.
//
// Two hosts: one whose own thread is the message thread (a VST3 host with a run
// loop, a CLAP host), where the message thread carries out what the audio thread
// left for it; and one that offers no run loop, so that JUCE runs a message thread
// of its own while the host calls the controller (values, states) from its thread
// and flushes parameters on its processing thread. Nothing that the module posts to
// JUCE's own thread may race those calls.
#include "engine/TamberluneAudioProcessor.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace juce::detail
{
// JUCE's own message dispatch on Linux, as its plug-in clients run it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

namespace
{
/** What JUCE's VST3 wrapper does with a host's value: store it, then tell the listeners. */
void writeAsHost (juce::AudioProcessorParameter& parameter, float normalised)
{
    parameter.setValue (normalised);
    parameter.sendValueChangedMessageToListeners (normalised);
}

/** Plays blocks with automation until told to stop; every 16th call is a parameter flush
    without audio when the host makes those. Returns the number of blocks played. */
int playBlocks (TamberluneAudioProcessor& processor, const std::atomic<bool>& running, bool parameterFlushes)
{
    auto& state = processor.getValueTreeState();
    auto* quality = state.getParameter ("quality");
    auto* drive = state.getParameter ("drive");
    auto* gain = state.getParameter ("inputGain1");
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    int blocks = 0;
    for (int block = 0; running.load(); ++block)
    {
        if (block % 40 == 0)
            writeAsHost (*quality, (float) ((block / 40) % 4) / 3.0f);
        writeAsHost (*drive, (float) (block % 97) / 96.0f);
        writeAsHost (*gain, (float) (block % 31) / 30.0f);
        if (parameterFlushes && block % 16 == 15)
        {
            processor.getVST3ClientExtensions()->parametersFlushed();
            continue;
        }
        for (int i = 0; i < 256; ++i)
            for (int channel = 0; channel < 2; ++channel)
                buffer.setSample (channel, i, 0.1f * std::sin ((float) (block * 256 + i) * 0.03f));
        processor.processBlock (buffer, midi);
        ++blocks;
    }
    return blocks;
}

/** A host whose own thread (this one) is the message thread. */
int hostWithARunLoop()
{
    TamberluneAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    auto& state = processor.getValueTreeState();

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    const auto pasted = state.copyState().createCopy();

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] { blocks = playBlocks (processor, running, false); });

    float sink = 0.0f;
    for (int round = 0; round < 400; ++round)
    {
        sink += (float) processor.getFooterTelemetry().latencySamples;
        while (juce::detail::dispatchNextMessageOnSystemQueue (true))
        {
        }
        processor.getCore().flushOnMessageThread();
        if (round % 20 == 0)
            processor.setStateInformation (saved.getData(), (int) saved.getSize());
        if (round % 20 == 10)
            processor.getCore().replaceParameterTree (pasted);
        if (round % 25 == 0)
        {
            juce::MemoryBlock again;
            processor.getStateInformation (again);
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    running = false;
    audio.join();
    std::printf ("with a run loop: %d blocks, footer sum %g\n", blocks.load(), (double) sink);
    return blocks.load();
}

/** JUCE's own message thread, as its VST3 client runs one when the host offers no run loop. */
class PluginMessageThread final : public juce::Thread
{
public:
    PluginMessageThread() : juce::Thread ("plug-in message thread") {}

    void run() override
    {
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        started.signal();
        while (! threadShouldExit())
            if (! juce::detail::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    juce::WaitableEvent started;
};

/** A host without a run loop: its controller calls come from this thread, which is not
    the message thread; JUCE's own thread dispatches what the module posts. */
int hostWithoutARunLoop()
{
    TamberluneAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    auto& state = processor.getValueTreeState();
    auto* partner = state.getParameter ("inputGain2");
    auto* bias = state.getParameter ("bias2");

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    PluginMessageThread messageThread;
    messageThread.startThread();
    messageThread.started.wait (10000);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] { blocks = playBlocks (processor, running, true); });

    for (int round = 0; round < 400; ++round)
    {
        writeAsHost (*partner, (float) (round % 13) / 12.0f);
        writeAsHost (*bias, (float) (round % 7) / 6.0f);
        if (round % 20 == 0)
            processor.setStateInformation (saved.getData(), (int) saved.getSize());
        if (round % 25 == 0)
        {
            juce::MemoryBlock again;
            processor.getStateInformation (again);
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    running = false;
    audio.join();
    messageThread.stopThread (-1);
    // The host's thread is the message thread again for what comes after.
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    std::printf ("without a run loop: %d blocks\n", blocks.load());
    return blocks.load();
}
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto withRunLoop = hostWithARunLoop();
    const auto withoutRunLoop = hostWithoutARunLoop();
    return withRunLoop > 0 && withoutRunLoop > 0 ? 0 : 1;
}
