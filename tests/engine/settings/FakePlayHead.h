#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace tamberlune::test
{

/** A host play head in one of the transport states a block can report. */
class FakePlayHead : public juce::AudioPlayHead
{
public:
    enum class Transport
    {
        noPosition,
        playing,
        stopped
    };

    explicit FakePlayHead (Transport initial = Transport::stopped) : transport (initial) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (transport == Transport::noPosition)
            return {};

        PositionInfo info;
        info.setIsPlaying (transport == Transport::playing);
        return info;
    }

    Transport transport;
};

} // namespace tamberlune::test
