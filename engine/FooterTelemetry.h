// Threads: FooterTelemetry is a plain value. The editor asks for it on the message thread while
// audio may be running; a source answers without taking any lock the audio thread takes.
#pragma once

#include <limits>

namespace quarnwell::engine
{
/** What the editor's footer shows about the audio callback. */
struct FooterTelemetry
{
    float cpuLoad = std::numeric_limits<float>::quiet_NaN(); // percent, 0..100
    int latencySamples = -1;
    int oversamplingFactor = -1; // 1, 2, 4 or 8
    double sampleRate = 0.0;
};

/** Implemented by a processor whose footer telemetry an editor reads. */
class FooterTelemetrySource
{
public:
    virtual ~FooterTelemetrySource() = default;
    virtual FooterTelemetry getFooterTelemetry() const = 0;
};
} // namespace quarnwell::engine
