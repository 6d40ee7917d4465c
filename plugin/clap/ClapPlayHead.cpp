/*
 * Translates the CLAP transport event set for the current block into a JUCE PositionInfo, copying
 * each group of fields only when its flag says the host supplied it.
 */
#include "plugin/clap/ClapPlayHead.h"

#include <clap/fixedpoint.h>

#include <cmath>

namespace tamberlune::clap
{

namespace
{
// CLAP beat and second times are fixed-point integers; dividing by their factor gives beats and
// seconds as doubles.
double beats (clap_beattime t) noexcept
{
    return (double) t / (double) CLAP_BEATTIME_FACTOR;
}
double seconds (clap_sectime t) noexcept
{
    return (double) t / (double) CLAP_SECTIME_FACTOR;
}
} // namespace

juce::Optional<juce::AudioPlayHead::PositionInfo> ClapPlayHead::getPosition() const
{
    if (transport == nullptr)
        return {};

    const auto flags = transport->flags;
    PositionInfo info;

    info.setIsPlaying ((flags & CLAP_TRANSPORT_IS_PLAYING) != 0);
    info.setIsRecording ((flags & CLAP_TRANSPORT_IS_RECORDING) != 0);
    info.setIsLooping ((flags & CLAP_TRANSPORT_IS_LOOP_ACTIVE) != 0);

    if ((flags & CLAP_TRANSPORT_HAS_TEMPO) != 0)
        info.setBpm (transport->tempo);

    if ((flags & CLAP_TRANSPORT_HAS_TIME_SIGNATURE) != 0)
        info.setTimeSignature (TimeSignature { transport->tsig_num, transport->tsig_denom });

    if ((flags & CLAP_TRANSPORT_HAS_BEATS_TIMELINE) != 0)
    {
        info.setPpqPosition (beats (transport->song_pos_beats));
        info.setPpqPositionOfLastBarStart (beats (transport->bar_start));
        info.setBarCount (transport->bar_number);

        // Loop points are in beats, so they are set only when the beats timeline is present as
        // well as the loop flag.
        if ((flags & CLAP_TRANSPORT_IS_LOOP_ACTIVE) != 0)
            info.setLoopPoints (LoopPoints { beats (transport->loop_start_beats), beats (transport->loop_end_beats) });
    }

    if ((flags & CLAP_TRANSPORT_HAS_SECONDS_TIMELINE) != 0)
    {
        const auto time = seconds (transport->song_pos_seconds);
        info.setTimeInSeconds (time);

        // The sample position is derived from seconds and needs a known rate: 1.5 s at 48000 Hz
        // gives 72000.
        if (sampleRate > 0.0)
            info.setTimeInSamples ((int64_t) std::llround (time * sampleRate));
    }

    return info;
}

} // namespace tamberlune::clap
