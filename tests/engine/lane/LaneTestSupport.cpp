/*
 * Shared helpers for the lane and router tests. They make deterministic test signals from a seed,
 * so two engines fed the same call see identical input and can be compared sample for sample. They
 * drive one LaneEngine block by block, and build references and measures to check its output
 * against: a cascaded all-pass with a whole-sample delay, a largest difference, a peak position
 * and a one-frequency DFT magnitude. A macro-driven writer sets a ParameterCache field from its ID
 * string.
 */
#include "tests/engine/lane/LaneTestSupport.h"

#include "engine/dsp/Biquad.h"
#include "engine/parameters/ParameterTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <type_traits>

namespace lanetest
{
// Every field other than quality and dcBlock keeps its LaneParameters default.
tamberlune::LaneParameters plainParameters (int quality)
{
    tamberlune::LaneParameters p;
    p.quality = quality;
    p.dcBlock = false;
    return p;
}

// Rate and block size default to testRate and 512 in the header; the engine is prepared before it
// is handed the parameters.
void prepareLane (tamberlune::LaneEngine& lane, const tamberlune::LaneParameters& p, float rate, int maxBlockSize)
{
    lane.prepare (rate, maxBlockSize);
    lane.setParameters (p);
}

// Both lanes get equal drive and equal splits, so a test using these defaults sees no difference
// between the lanes unless it sets one.
void setRouterTestDefaults (tamberlune::ParameterCache& cache)
{
    cache.drive = 6.0f;
    cache.drive2 = 6.0f;
    cache.lowMidHz1 = 200.0f;
    cache.lowMidHz2 = 200.0f;
    cache.midHighHz1 = 3000.0f;
    cache.midHighHz2 = 3000.0f;
}

// The loop length comes from the left channel, so the right input must be at least as long.
// Example: 1000 samples in blocks of 512 run as 512 then 488, each written at the same offset in
// the output buffers.
Stereo runLane (tamberlune::LaneEngine& lane, const Stereo& in, int blockSize)
{
    const int n = static_cast<int> (in.left.size());
    Stereo out { Samples (in.left.size()), Samples (in.right.size()) };
    for (int start = 0; start < n; start += blockSize)
    {
        const int m = std::min (blockSize, n - start);
        lane.process (in.left.data() + start, in.right.data() + start, out.left.data() + start,
                      out.right.data() + start, m);
    }
    return out;
}

// Xorshift32 generator with shifts 13, 17 and 5; a zero state would stay zero for ever, so seed 0
// becomes 1. The top 24 bits of the state map to [0, 2) and then to [-1, 1) before scaling, e.g.
// state >> 8 equal to 8388608 gives 0. Left and right take alternate draws from one stream, so the
// channels differ.
Stereo noise (int n, float amplitude, std::uint32_t seed)
{
    Stereo s { Samples (static_cast<size_t> (n)), Samples (static_cast<size_t> (n)) };
    std::uint32_t state = seed != 0 ? seed : 1u;
    auto next = [&state, amplitude]
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return amplitude * (static_cast<float> (state >> 8) * (2.0f / 16777216.0f) - 1.0f);
    };
    for (int i = 0; i < n; ++i)
    {
        s.left[static_cast<size_t> (i)] = next();
        s.right[static_cast<size_t> (i)] = next();
    }
    return s;
}

// Left is a sine and right a cosine of the same phase, a quarter cycle apart. The phase is
// computed in double from the sample index, so no rounding accumulates over long signals.
Stereo sine (int n, float amplitude, float hz, float rate)
{
    Stereo s { Samples (static_cast<size_t> (n)), Samples (static_cast<size_t> (n)) };
    for (int i = 0; i < n; ++i)
    {
        const double phase = 2.0 * M_PI * hz * i / rate;
        s.left[static_cast<size_t> (i)] = amplitude * static_cast<float> (std::sin (phase));
        s.right[static_cast<size_t> (i)] = amplitude * static_cast<float> (std::cos (phase));
    }
    return s;
}

// at must lie in [0, n); both channels get the same spike.
Stereo impulse (int n, int at, float amplitude)
{
    Stereo s { Samples (static_cast<size_t> (n)), Samples (static_cast<size_t> (n)) };
    s.left[static_cast<size_t> (at)] = amplitude;
    s.right[static_cast<size_t> (at)] = amplitude;
    return s;
}

// Two all-pass biquads at Q 0.7071, first at lowMidHz then at midHighHz, in series. The output is
// shifted by delay samples, with zeros before it and the input's last delay samples dropped.
// Example: delay 45 on 4096 samples fills out[45..4095] from in[0..4050].
Samples allPassReference (const Samples& in, double rate, float lowMidHz, float midHighHz, int delay)
{
    tamberlune::Biquad first, second;
    for (auto [section, hz] : { std::pair { &first, lowMidHz }, std::pair { &second, midHighHz } })
    {
        section->setSampleRate (rate);
        section->setDesign ({ tamberlune::Biquad::Type::AllPass, hz, 0.7071067811865476, 0.0 });
    }
    Samples out (in.size(), 0.0f);
    for (size_t i = 0; i + static_cast<size_t> (delay) < in.size(); ++i)
        out[i + static_cast<size_t> (delay)] = second.processSample (first.processSample (in[i]));
    return out;
}

// Compares from index from up to the shorter length; returns 0 when no index is compared.
float maxAbsDifference (const Samples& a, const Samples& b, size_t from)
{
    float worst = 0.0f;
    for (size_t i = from; i < std::min (a.size(), b.size()); ++i)
        worst = std::max (worst, std::abs (a[i] - b[i]));
    return worst;
}

// On ties the earliest index wins; an empty vector gives 0.
size_t indexOfPeak (const Samples& s)
{
    size_t best = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if (std::abs (s[i]) > std::abs (s[best]))
            best = i;
    return best;
}

// Sums h[i]·e^(-jwi), the DTFT of the impulse response at one frequency, so a unit-gain response
// reads 0 dB; a sum of exactly zero gives minus infinity.
double magnitudeDb (const Samples& h, double hz, double rate)
{
    std::complex<double> sum = 0.0;
    const double w = -2.0 * M_PI * hz / rate;
    for (size_t i = 0; i < h.size(); ++i)
        sum += static_cast<double> (h[i]) * std::polar (1.0, w * static_cast<double> (i));
    return 20.0 * std::log10 (std::abs (sum));
}

bool allFinite (const Samples& s)
{
    return std::all_of (s.begin(), s.end(), [] (float v) { return std::isfinite (v); });
}
} // namespace lanetest

// ---- Switches while playing: the signals they are heard with ----
namespace lanetest
{
// Unit-amplitude white noise is filtered in place, each channel starting from zero filter state,
// and then scaled by 0.12 times amplitude.
Stereo pinkNoise (int n, float amplitude, std::uint32_t seed)
{
    auto white = noise (n, 1.0f, seed);
    for (auto* channel : { &white.left, &white.right })
    {
        // Paul Kellet's economy filter: within 0.5 dB of -3 dB/octave above 10 Hz at 48 kHz.
        float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
        for (auto& v : *channel)
        {
            b0 = 0.99765f * b0 + v * 0.0990460f;
            b1 = 0.96300f * b1 + v * 0.2965164f;
            b2 = 0.57000f * b2 + v * 1.0526913f;
            v = amplitude * 0.12f * (b0 + b1 + b2 + v * 0.1848f);
        }
    }
    return white;
}
} // namespace lanetest

// ---- Writing the cache by parameter ID ----
namespace lanetest
{
namespace
{
// Floats pass unchanged, bools are true for any non-zero value, and every other type is rounded to
// the nearest integer with halves away from zero, e.g. 2.5 becomes 3.
template <typename T>
T fromPlain (float value)
{
    if constexpr (std::is_same_v<T, float>)
        return value;
    else if constexpr (std::is_same_v<T, bool>)
        return value != 0.0f;
    else
        return static_cast<T> (std::lround (value));
}

} // namespace

// TAMBERLUNE_PARAMETERS expands the local macro once per parameter. Each expansion compares the
// stringized field name with id and assigns on a match, so an ID must equal the cache field's name
// exactly. An unmatched ID falls through to ADD_FAILURE, which marks the test failed but lets it
// go on.
void setCached (tamberlune::ParameterCache& cache, const char* id, float value)
{
    using namespace tamberlune;
#define TAMBERLUNE_WRITE_FIELD(field, type, ...)                                                                       \
    if (std::strcmp (#field, id) == 0)                                                                                 \
    {                                                                                                                  \
        cache.field = fromPlain<type> (value);                                                                         \
        return;                                                                                                        \
    }
    TAMBERLUNE_PARAMETERS (TAMBERLUNE_WRITE_FIELD)
#undef TAMBERLUNE_WRITE_FIELD
    ADD_FAILURE() << "no cache field " << id;
}
} // namespace lanetest
