#pragma once

// How a switch made while audio plays sounds next to steady playing: the largest
// sample-to-sample step and the peak around the switch, each divided by the larger
// of the same figure in steady renders of the settings before and after. Plain C++,
// shared by the engine tests and the hosted-module tests.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <utility>
#include <vector>

namespace test_support
{
inline float peakOf (const std::vector<float>& s, int from, int to)
{
    float worst = 0.0f;
    for (int i = std::max (from, 0); i < std::min (to, static_cast<int> (s.size())); ++i)
        worst = std::max (worst, std::abs (s[static_cast<size_t> (i)]));
    return worst;
}

inline float largestStepOf (const std::vector<float>& s, int from, int to)
{
    float worst = 0.0f;
    for (int i = std::max (from, 1); i < std::min (to, static_cast<int> (s.size())); ++i)
        worst = std::max (worst, std::abs (s[static_cast<size_t> (i)] - s[static_cast<size_t> (i - 1)]));
    return worst;
}

/** The longest run of samples, from `from` on, whose neighbourhoods (`reach` samples either side)
    are all below `threshold` in size: a gap of n silent samples reads as n - 2 * reach. */
inline int longestQuietRun (const std::vector<float>& s, int from, int to, float threshold, int reach = 0)
{
    const int size = static_cast<int> (s.size());
    int longest = 0, run = 0;
    for (int i = std::max (from, 0); i < std::min (to, size); ++i)
    {
        bool quiet = true;
        for (int k = std::max (i - reach, 0); k <= std::min (i + reach, size - 1) && quiet; ++k)
            quiet = std::abs (s[static_cast<size_t> (k)]) < threshold;
        run = quiet ? run + 1 : 0;
        longest = std::max (longest, run);
    }
    return longest;
}

/** level · sin (2π · hz · i / rate + phase), i = 0 … n − 1. */
inline std::vector<float> toneOf (int n, double hz, double rate, double phase = 0.0, float level = 0.5f)
{
    std::vector<float> out (static_cast<size_t> (std::max (n, 0)));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float> (level * std::sin (2.0 * M_PI * hz * static_cast<double> (i) / rate + phase));
    return out;
}

/** Pink noise (-3 dB per octave, Kellet's filter on white noise) of about `rms`. */
inline std::vector<float> pinkNoise (int n, float rms, std::uint32_t seed)
{
    std::vector<float> out (static_cast<size_t> (std::max (n, 0)));
    std::uint32_t state = seed != 0 ? seed : 1u;
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
    double sumOfSquares = 0.0;
    for (auto& v : out)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double white = static_cast<double> (state >> 8) / 8388608.0 - 1.0;
        b0 = 0.99886 * b0 + white * 0.0555179;
        b1 = 0.99332 * b1 + white * 0.0750759;
        b2 = 0.96900 * b2 + white * 0.1538520;
        b3 = 0.86650 * b3 + white * 0.3104856;
        b4 = 0.55000 * b4 + white * 0.5329522;
        b5 = -0.7616 * b5 - white * 0.0168980;
        const double pink = b0 + b1 + b2 + b3 + b4 + b5 + b6 + white * 0.5362;
        b6 = white * 0.115926;
        v = static_cast<float> (pink);
        sumOfSquares += pink * pink;
    }
    const double scale = out.empty() ? 0.0 : rms / std::sqrt (sumOfSquares / static_cast<double> (out.size()));
    for (auto& v : out)
        v = static_cast<float> (v * scale);
    return out;
}

/** The signals a switch is heard with: 60 Hz (both channels alike, and with the right channel a
    radian ahead so that the side carries signal too), 200 Hz (on the low/mid crossover of the
    tests), 1 kHz, all at 0.5, and pink noise of 0.15 RMS on each channel. */
enum class SwitchSignal
{
    sine60,
    sine60Wide,
    sine200,
    sine1k,
    pink
};

constexpr SwitchSignal everySwitchSignal[] = { SwitchSignal::sine60, SwitchSignal::sine60Wide, SwitchSignal::sine200,
                                               SwitchSignal::sine1k, SwitchSignal::pink };

inline const char* nameOf (SwitchSignal s)
{
    const char* names[] = { "60Hz", "60HzWide", "200Hz", "1kHz", "pink" };
    return names[static_cast<int> (s)];
}

/** Left and right channel of the signal. */
inline std::pair<std::vector<float>, std::vector<float>> makeSwitchSignal (SwitchSignal s, int n, double rate)
{
    if (s == SwitchSignal::pink)
        return { pinkNoise (n, 0.15f, 11), pinkNoise (n, 0.15f, 12) };
    const double hz = s == SwitchSignal::sine200 ? 200.0 : (s == SwitchSignal::sine1k ? 1000.0 : 60.0);
    const double lead = s == SwitchSignal::sine60Wide ? 1.0 : 0.0;
    return { toneOf (n, hz, rate), toneOf (n, hz, rate, lead) };
}

struct SwitchFigures
{
    float step = 0.0f; // largest step around the switch / the larger steady one
    float peak = 0.0f; // peak around the switch / the larger steady one
    int quietRun = 0;  // longest run of near-silence around the switch
};

/** Figures of one channel: `switched` changes at changeAt; the steady renders hold the settings
    before and after throughout. Each is judged from `settled` on, to the end. */
inline SwitchFigures measureSwitch (const std::vector<float>& switched, const std::vector<float>& before,
                                    const std::vector<float>& after, int settled, int changeAt)
{
    const int end = static_cast<int> (switched.size());
    const float steadyStep = std::max (largestStepOf (before, settled, end), largestStepOf (after, settled, end));
    const float steadyPeak = std::max (peakOf (before, settled, end), peakOf (after, settled, end));
    SwitchFigures f;
    f.step = largestStepOf (switched, settled, end) / std::max (steadyStep, 1.0e-9f);
    f.peak = peakOf (switched, settled, end) / std::max (steadyPeak, 1.0e-9f);
    // Two samples either side: a quality change fades between two latencies, and a tone whose half
    // period is their difference (about 1 kHz between Design and Master) dips while the fade passes
    // its middle; at the bottom of that dip a few samples in a row can come out near zero, depending
    // on where the tone's crest falls, without the output falling silent.
    f.quietRun = longestQuietRun (switched, changeAt, end, 5.0e-3f * steadyPeak, 2);
    return f;
}

/** A held tone as a listener follows it: the signal heterodyned at `hz` and averaged over one
    period of the tone, which cancels the tone's harmonics. From that, per sample, the tone's
    level (its amplitude) and its instantaneous frequency as cents off `hz`. A phase step inside one
    period reads as a deviation that lasts one period. Samples before the first full average, and
    those where the tone has no level, read 0 cents.

    One average leaves a trace of the tone's mirror image (at twice its frequency) once the tone
    is off `hz`, so a tone held x cents off reads between 0 and 2x, at twice the tone's frequency;
    `averages` = 2 runs the one-period average twice, which removes that trace (a steady offset
    then reads as itself) and spreads a phase step over two periods. */
struct ToneTrack
{
    std::vector<float> level;
    std::vector<float> cents;
};

inline ToneTrack trackTone (const std::vector<float>& s, double hz, double rate, int averages = 1)
{
    const int n = static_cast<int> (s.size());
    const int period = std::max (1, static_cast<int> (std::lround (rate / hz)));
    ToneTrack t { std::vector<float> (s.size(), 0.0f), std::vector<float> (s.size(), 0.0f) };
    std::vector<std::complex<double>> mixed (s.size());
    for (int i = 0; i < n; ++i)
        mixed[static_cast<size_t> (i)] = static_cast<double> (s[static_cast<size_t> (i)])
                                         * std::polar (1.0, -2.0 * M_PI * hz * static_cast<double> (i) / rate);
    for (int pass = 0; pass < std::max (averages, 1); ++pass)
    {
        std::vector<std::complex<double>> averaged (s.size());
        std::complex<double> sum {};
        for (int i = 0; i < n; ++i)
        {
            sum += mixed[static_cast<size_t> (i)];
            if (i >= period)
                sum -= mixed[static_cast<size_t> (i - period)];
            averaged[static_cast<size_t> (i)] = sum / static_cast<double> (period);
        }
        mixed = std::move (averaged);
    }
    const int firstFull = std::max (averages, 1) * (period - 1);
    double lastPhase = 0.0;
    bool havePhase = false;
    for (int i = firstFull; i < n; ++i)
    {
        const auto z = mixed[static_cast<size_t> (i)];
        t.level[static_cast<size_t> (i)] = static_cast<float> (2.0 * std::abs (z));
        if (std::abs (z) < 1.0e-6)
        {
            havePhase = false;
            continue;
        }
        const double phase = std::arg (z);
        if (havePhase)
        {
            const double turn = std::remainder (phase - lastPhase, 2.0 * M_PI);
            const double deviationHz = turn * rate / (2.0 * M_PI);
            t.cents[static_cast<size_t> (i)] =
                static_cast<float> (1200.0 * std::log2 (std::max (hz + deviationHz, 1.0e-3) / hz));
        }
        lastPhase = phase;
        havePhase = true;
    }
    return t;
}

struct PitchFigures
{
    float worstCents = 0.0f; // the largest deviation, either way
    double msOff = 0.0;      // how long the tone stays more than the threshold off, in ms
};

/** The held tone's pitch from `from` to `to`: the worst deviation and the time it spends more than
    thresholdCents off its own frequency (averages as for trackTone). */
inline PitchFigures measurePitch (const std::vector<float>& s, double hz, double rate, int from, int to,
                                  float thresholdCents = 10.0f, int averages = 1)
{
    const auto track = trackTone (s, hz, rate, averages);
    PitchFigures f;
    int off = 0;
    for (int i = std::max (from, 0); i < std::min (to, static_cast<int> (s.size())); ++i)
    {
        const float c = track.cents[static_cast<size_t> (i)];
        if (std::abs (c) > std::abs (f.worstCents))
            f.worstCents = c;
        off += std::abs (c) > thresholdCents ? 1 : 0;
    }
    f.msOff = 1000.0 * off / rate;
    return f;
}
/** The held tone's pitch from `from` to `to` against that of `reference` (a render of the same
    moves without the last switch), sample by sample, each read with one average over a period: the
    worst difference and the time it spends more than thresholdCents away. */
inline PitchFigures measurePitchAgainst (const std::vector<float>& s, const std::vector<float>& reference, double hz,
                                         double rate, int from, int to, float thresholdCents = 10.0f)
{
    const auto track = trackTone (s, hz, rate);
    const auto against = trackTone (reference, hz, rate);
    PitchFigures f;
    int off = 0;
    for (int i = std::max (from, 0); i < std::min (to, static_cast<int> (s.size())); ++i)
    {
        const auto k = static_cast<size_t> (i);
        const float c = track.cents[k] - against.cents[k];
        if (std::abs (c) > std::abs (f.worstCents))
            f.worstCents = c;
        off += std::abs (c) > thresholdCents ? 1 : 0;
    }
    f.msOff = 1000.0 * off / rate;
    return f;
}

/** The tone's lowest level in `s` from `from` on, over the lower of its levels in the two steady
    renders at the same sample: 0.89 is a dip of 1 dB. */
inline float lowestLevelAgainst (const std::vector<float>& s, const std::vector<float>& steadyA,
                                 const std::vector<float>& steadyB, double hz, double rate, int from)
{
    const auto track = trackTone (s, hz, rate);
    const auto a = trackTone (steadyA, hz, rate);
    const auto b = trackTone (steadyB, hz, rate);
    float lowest = 2.0f;
    for (int i = std::max (from, 0); i < static_cast<int> (s.size()); ++i)
    {
        const auto k = static_cast<size_t> (i);
        lowest = std::min (lowest, track.level[k] / std::max (std::min (a.level[k], b.level[k]), 1.0e-9f));
    }
    return lowest;
}
} // namespace test_support
