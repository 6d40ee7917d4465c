#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <clap/events.h>

namespace tamberlune::clap
{

/** The host's transport of the current block as a JUCE play head. Without a
    transport (a free-running host) it reports no position. Lives on the
    audio thread: set before each block, read during it. */
class ClapPlayHead final : public juce::AudioPlayHead
{
public:
    void setSampleRate (double newSampleRate) noexcept { sampleRate = newSampleRate; }
    void setTransport (const clap_event_transport_t* newTransport) noexcept { transport = newTransport; }

    juce::Optional<PositionInfo> getPosition() const override;

private:
    const clap_event_transport_t* transport = nullptr;
    double sampleRate = 0.0;
};

} // namespace tamberlune::clap
