// The processor across a host's threads under ThreadSanitizer: an audio thread
// plays blocks and delivers automation (the quality, so the latency moves, and
// lane-1 members of linked pairs, so partners follow), while the message thread
// reads the editor's footer, carries out what the audio thread left for it, loads
// and saves states and pastes parameter trees. The audio thread only stores, so
// the sanitizer must stay silent.
#include "engine/TamberluneAudioProcessor.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace
{
/** What JUCE's VST3 wrapper does with a host's value on the audio thread. */
void writeAsHost (juce::AudioProcessorParameter& parameter, float normalised)
{
    parameter.setValue (normalised);
    parameter.sendValueChangedMessageToListeners (normalised);
}
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;
    TamberluneAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    auto& state = processor.getValueTreeState();
    auto* quality = state.getParameter ("quality");
    auto* drive = state.getParameter ("drive");

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    const auto pasted = state.copyState().createCopy();

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            for (int block = 0; running.load(); ++block)
            {
                if (block % 40 == 0)
                    writeAsHost (*quality, (float) ((block / 40) % 4) / 3.0f);
                writeAsHost (*drive, (float) (block % 97) / 96.0f);
                for (int i = 0; i < 256; ++i)
                    for (int channel = 0; channel < 2; ++channel)
                        buffer.setSample (channel, i, 0.1f * std::sin ((float) (block * 256 + i) * 0.03f));
                processor.processBlock (buffer, midi);
                blocks.fetch_add (1);
            }
        });

    float sink = 0.0f;
    for (int round = 0; round < 400; ++round)
    {
        sink += (float) processor.getFooterTelemetry().latencySamples;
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

    std::printf ("%d blocks, footer sum %g\n", blocks.load(), (double) sink);
    return blocks.load() > 0 ? 0 : 1;
}
