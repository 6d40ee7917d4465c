/*
 * Splits up to two channels into low, mid and high bands with SSE state-variable sections, and
 * runs a second input through all-passes that match the split. For each sample, splitSample drives
 * four vector stages held in Registers; run loads those states from active, loops over one chunk
 * and stores them back. While a split glides, process cuts the block into chunks that end where
 * the next retune is due, so glideStep retunes every glideInterval samples and the phase follower
 * runs each chunk at the tunings the split used. After the block, process clears states that
 * turned non-finite, and also states that decayed below restThreshold under silent input.
 */
#include "engine/lane/ThreeBandSplitter.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <xmmintrin.h>

namespace tamberlune
{
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double butterworthDamping = 1.4142135623730951; // 1 / Q with Q = 1/√2
// With silence at the input, states below this (-300 dB) are cleared.
constexpr float restThreshold = 1.0e-15f;

bool isSilent (const float* x, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        if (x[i] != 0.0f)
            return false;
    return true;
}

// The three coefficients, one per lane, so that lanes 0/1 and 2/3 each carry channel 0 and channel
// 1.
struct StageTuning
{
    __m128 a1, a2, a3;
};

// Every stage holds [channel 0, channel 1, channel 0, channel 1].
StageTuning perLane (const std::array<ThreeBandSplitter::Tuning, ThreeBandSplitter::maxChannels>& t) noexcept
{
    return { _mm_setr_ps (t[0].a1, t[1].a1, t[0].a1, t[1].a1), _mm_setr_ps (t[0].a2, t[1].a2, t[0].a2, t[1].a2),
             _mm_setr_ps (t[0].a3, t[1].a3, t[0].a3, t[1].a3) };
}

struct StageOutputs
{
    __m128 low, band, high;
};

// One trapezoidal state-variable step on four lanes.
inline StageOutputs step (__m128 x, __m128& s1, __m128& s2, const StageTuning& t, __m128 damping) noexcept
{
    // Trapezoidal SVF form: s1 and s2 are the two integrator states. Each is updated as twice the
    // new output minus its old value.
    const __m128 v3 = _mm_sub_ps (x, s2);
    const __m128 v1 = _mm_add_ps (_mm_mul_ps (t.a1, s1), _mm_mul_ps (t.a2, v3));
    const __m128 v2 = _mm_add_ps (s2, _mm_add_ps (_mm_mul_ps (t.a2, s1), _mm_mul_ps (t.a3, v3)));
    s1 = _mm_sub_ps (_mm_add_ps (v1, v1), s1);
    s2 = _mm_sub_ps (_mm_add_ps (v2, v2), s2);
    // low = v2, band = v1, high = x − damping·v1 − v2. The sum low + band·damping + high gives
    // back x.
    return { v2, v1, _mm_sub_ps (_mm_sub_ps (x, _mm_mul_ps (damping, v1)), v2) };
}

struct Registers
{
    __m128 s1[4], s2[4];
    StageTuning lowMid, midHigh;
};

// One sample of one set of sections. x holds [in0, in1, in0, in1]. Returns
// [mid0, mid1, high0, high1] in midHigh and the low band in lanes 2/3 of low.
inline void splitSample (__m128 x, Registers& r, __m128 damping, __m128 twiceDamping, __m128& midHigh,
                         __m128& low) noexcept
{
    const auto a = step (x, r.s1[0], r.s2[0], r.lowMid, damping);
    // Stage 0 runs one input in both halves, so that this shuffle can pair its low part (lanes
    // 0/1) with its high part (lanes 2/3). Stage 1 then squares both, giving the fourth-order low
    // band in lanes 0/1 and the rest in lanes 2/3.
    const auto b = step (_mm_shuffle_ps (a.low, a.high, _MM_SHUFFLE (1, 0, 1, 0)), r.s1[1], r.s2[1], r.lowMid, damping);
    // [rest0, rest1, low0, low1]: the part above the low/mid split, and the low band for its all-pass.
    const __m128 inC = _mm_shuffle_ps (b.high, b.low, _MM_SHUFFLE (1, 0, 3, 2));
    const auto c = step (inC, r.s1[2], r.s2[2], r.midHigh, damping);
    // x − 2·damping·band is the mid/high split's second-order all-pass, applied to the low band in
    // lanes 2/3. Lanes 0/1 of low hold an all-pass of the rest, and run never reads them.
    low = _mm_sub_ps (inC, _mm_mul_ps (twiceDamping, c.band));
    const auto d =
        step (_mm_shuffle_ps (c.low, c.high, _MM_SHUFFLE (1, 0, 1, 0)), r.s1[3], r.s2[3], r.midHigh, damping);
    // Takes d.low's lanes 0/1 (mid) and d.high's lanes 2/3 (high).
    midHigh = _mm_shuffle_ps (d.low, d.high, _MM_SHUFFLE (3, 2, 1, 0));
}

// _mm_load_ps needs 16-byte alignment: each stage is four floats inside an alignas(16) array, so
// every stage starts on a 16-byte boundary.
void load (const std::array<std::array<float, 4>, 4>& from, __m128* to) noexcept
{
    for (size_t s = 0; s < 4; ++s)
        to[s] = _mm_load_ps (from[s].data());
}

void store (const __m128* from, std::array<std::array<float, 4>, 4>& to) noexcept
{
    for (size_t s = 0; s < 4; ++s)
        _mm_store_ps (to[s].data(), from[s]);
}
} // namespace

ThreeBandSplitter::Tuning ThreeBandSplitter::tune (double hz, double rate) noexcept
{
    // Same bound as limited: at 48 kHz, 0.225 · 48000 = 10800 Hz. A non-finite request tunes to
    // that bound.
    const double upper = std::max (1.0, std::min (20000.0, 0.45 * 0.5 * rate));
    const double f = std::isfinite (hz) ? std::clamp (hz, 1.0, upper) : upper;
    const double g = std::tan (pi * f / rate);
    // Example at 48 kHz and 1 kHz: g = tan(π/48) ≈ 0.0655, so a1 ≈ 1/(1 + 0.0655·1.4797) ≈ 0.912,
    // a2 ≈ 0.0597 and a3 ≈ 0.0039.
    const double a1 = 1.0 / (1.0 + g * (g + butterworthDamping));
    Tuning t;
    t.a1 = static_cast<float> (a1);
    t.a2 = static_cast<float> (g * a1);
    t.a3 = static_cast<float> (g * g * a1);
    // Records hz as passed, not the clamped f. isGliding compares it with limited targets, so
    // callers pass frequencies that limited has already clamped.
    t.hz = static_cast<float> (hz);
    return t;
}

void ThreeBandSplitter::Sections::clear() noexcept
{
    for (auto* states : { &s1, &s2 })
        for (auto& stage : *states)
            stage.fill (0.0f);
}

bool ThreeBandSplitter::Sections::isFinite() const noexcept
{
    for (const auto* states : { &s1, &s2 })
        for (const auto& stage : *states)
            for (float v : stage)
                if (! std::isfinite (v))
                    return false;
    return true;
}

// Written as !(|v| < threshold) so that a NaN state counts as not below.
bool ThreeBandSplitter::Sections::isBelow (float threshold) const noexcept
{
    for (const auto* states : { &s1, &s2 })
        for (const auto& stage : *states)
            for (float v : stage)
                if (! (std::abs (v) < threshold))
                    return false;
    return true;
}

bool ThreeBandSplitter::Sections::isClear() const noexcept
{
    for (const auto* states : { &s1, &s2 })
        for (const auto& stage : *states)
            for (float v : stage)
                if (v != 0.0f)
                    return false;
    return true;
}

void ThreeBandSplitter::prepare (double rate) noexcept
{
    sampleRate = std::isfinite (rate) && rate > 0.0 ? rate : 48000.0;
    targetLowMidHz = defaultLowMidHz;
    targetMidHighHz = defaultMidHighHz;
    reset();
}

float ThreeBandSplitter::limited (float hz) const noexcept
{
    const double upper = std::max (1.0, std::min (20000.0, 0.45 * 0.5 * sampleRate));
    return static_cast<float> (std::isfinite (hz) ? std::clamp (static_cast<double> (hz), 1.0, upper) : upper);
}

// Exact float comparison. Gliding ends because glideTowards clamps its last step onto the limited
// target itself.
bool ThreeBandSplitter::isGliding() const noexcept
{
    const float lowMid = limited (targetLowMidHz), midHigh = limited (targetMidHighHz);
    for (size_t c = 0; c < maxChannels; ++c)
        if (active.lowMid[c].hz != lowMid || active.midHigh[c].hz != midHigh)
            return true;
    return false;
}

void ThreeBandSplitter::setFrequencies (float lowMidHz, float midHighHz) noexcept
{
    targetLowMidHz = lowMidHz;
    targetMidHighHz = midHighHz;
    // Sections that hold nothing have nothing to ring out or to turn: they retune at once.
    if (isGliding() && active.isClear())
        arrive();
}

// Jumps both channels to the targets and drops any pending retune countdown.
void ThreeBandSplitter::arrive() noexcept
{
    active.lowMid.fill (tune (limited (targetLowMidHz), sampleRate));
    active.midHigh.fill (tune (limited (targetMidHighHz), sampleRate));
    untilRetune = 0;
}

float ThreeBandSplitter::glideTowards (float fromHz, float toHz) const noexcept
{
    if (fromHz == toHz)
        return toHz;
    // The rate grows with the frequency and stops growing at 90 e-folds per second from about 4286
    // Hz. At 48 kHz and 1 kHz: rate 21, factor exp(21·32/48000) ≈ 1.0141, so one retune moves 1000
    // Hz to about 1014 Hz. The min/max stops it at the target.
    const double rate = std::min (glideRate * static_cast<double> (fromHz), maxGlideRate);
    const double factor = std::exp (rate * glideInterval / sampleRate);
    const double next = toHz > fromHz ? std::min (static_cast<double> (toHz), fromHz * factor)
                                      : std::max (static_cast<double> (toHz), fromHz / factor);
    return static_cast<float> (next);
}

void ThreeBandSplitter::glideStep() noexcept
{
    for (size_t c = 0; c < maxChannels; ++c)
    {
        // A channel that stands where the other one does shares its tuning rather than computing it again.
        auto& lowMid = active.lowMid[c];
        auto& midHigh = active.midHigh[c];
        const float lowMidHz = glideTowards (lowMid.hz, limited (targetLowMidHz));
        const float midHighHz = glideTowards (midHigh.hz, limited (targetMidHighHz));
        if (lowMidHz != lowMid.hz)
            lowMid = c > 0 && active.lowMid[0].hz == lowMidHz ? active.lowMid[0] : tune (lowMidHz, sampleRate);
        if (midHighHz != midHigh.hz)
            midHigh = c > 0 && active.midHigh[0].hz == midHighHz ? active.midHigh[0] : tune (midHighHz, sampleRate);
    }
}

std::array<BypassAllPass::ChannelTunings, ThreeBandSplitter::maxChannels> ThreeBandSplitter::phaseTunings()
    const noexcept
{
    std::array<BypassAllPass::ChannelTunings, maxChannels> tunings;
    for (size_t c = 0; c < maxChannels; ++c)
    {
        const auto& lowMid = active.lowMid[c];
        const auto& midHigh = active.midHigh[c];
        tunings[c] = { BypassAllPass::Coefficients { lowMid.a1, lowMid.a2, lowMid.a3 },
                       BypassAllPass::Coefficients { midHigh.a1, midHigh.a2, midHigh.a3 } };
    }
    return tunings;
}

void ThreeBandSplitter::process (const float* in0, const float* in1, const Outputs& out, int n,
                                 const std::array<const float*, maxChannels>& phaseIn) noexcept
{
    // Clear sections can retune at once, so a new target after silence applies without a glide.
    if (isGliding() && active.isClear())
        arrive();

    int done = 0;
    while (done < n)
    {
        int todo = n - done;
        if (isGliding())
        {
            // The state-variable sections keep their state meaningful while their tuning moves.
            if (untilRetune <= 0)
            {
                glideStep();
                untilRetune = glideInterval;
            }
            // untilRetune carries over between blocks, so retunes stay 32 samples apart across
            // block boundaries.
            todo = std::min (todo, untilRetune);
            untilRetune -= todo;
        }
        if (in1 != nullptr)
            run<2> (in0, in1, out, done, todo);
        else
            run<1> (in0, in1, out, done, todo);

        // The second input through the all-passes at the tunings this chunk ran with.
        std::array<float*, maxChannels> phase {};
        // The copy is skipped when the caller passes the output buffer as input. The all-passes
        // then work in place.
        for (size_t c = 0; c < maxChannels; ++c)
            if (out.phase[c] != nullptr && phaseIn[c] != nullptr)
            {
                phase[c] = out.phase[c] + done;
                if (phaseIn[c] != out.phase[c])
                    std::copy (phaseIn[c] + done, phaseIn[c] + done + todo, phase[c]);
            }
        if (phase[0] != nullptr || phase[1] != nullptr)
            phaseFollower.process (phase[0], phase[1], todo, phaseTunings());
        done += todo;
    }

    // A non-finite state would stay non-finite forever; clearing it lets the next block start from
    // silence.
    if (! active.isFinite())
        active.clear();

    // A decaying tail ends at exact zero rather than in the subnormal range, where rounding can keep
    // the sections circling forever: lanes then come to rest after silence.
    if (active.isBelow (restThreshold) && isSilent (in0, n) && (in1 == nullptr || isSilent (in1, n)))
        active.clear();
}

template <int numChannels>
void ThreeBandSplitter::run (const float* in0, const float* in1, const Outputs& out, int start, int n) noexcept
{
    const __m128 damping = _mm_set1_ps (static_cast<float> (butterworthDamping));
    const __m128 twiceDamping = _mm_set1_ps (static_cast<float> (2.0 * butterworthDamping));

    Registers current;
    load (active.s1, current.s1);
    load (active.s2, current.s2);
    current.lowMid = perLane (active.lowMid);
    current.midHigh = perLane (active.midHigh);

    // Lanes 0–3 hold [mid0, mid1, high0, high1]. Lanes 4–7 hold low, and its bands sit in lanes
    // 6/7.
    alignas (16) float lanes[8];
    for (int i = start; i < start + n; ++i)
    {
        const float x0 = in0[i];
        // A mono run feeds zeros into channel 1's lanes and writes no channel-1 output.
        const float x1 = numChannels == 2 ? in1[i] : 0.0f;
        const __m128 x = _mm_setr_ps (x0, x1, x0, x1);

        __m128 midHigh, low;
        splitSample (x, current, damping, twiceDamping, midHigh, low);

        _mm_store_ps (lanes, midHigh);
        _mm_store_ps (lanes + 4, low);
        for (int c = 0; c < numChannels; ++c)
        {
            const float l = lanes[6 + c], m = lanes[c], h = lanes[2 + c];
            const auto ch = static_cast<size_t> (c);
            out.low[ch][i] = l;
            out.mid[ch][i] = m;
            out.high[ch][i] = h;
            // The order of the sum matches the lane's band blend, so unshaped bands equal the dry path exactly.
            out.dry[ch][i] = (l + m) + h;
        }
    }

    store (current.s1, active.s1);
    store (current.s2, active.s2);
}

void ThreeBandSplitter::reset() noexcept
{
    active.clear();
    phaseFollower.reset();
    // Because active was cleared first, arrive retunes both channels at once to the targets.
    arrive(); // cleared sections hold nothing to ring out, so they retune at once
}

void ThreeBandSplitter::continueChannel (int channel, const ThreeBandSplitter& other, int fromChannel) noexcept
{
    if (channel < 0 || channel >= maxChannels || fromChannel < 0 || fromChannel >= maxChannels)
        return;
    const auto to = static_cast<size_t> (channel), from = static_cast<size_t> (fromChannel);
    // Stage layout duplicates each channel: lane `to` and lane `to + 2` both belong to it, so both
    // copies move.
    for (auto [mine, theirs] :
         { std::pair { &active.s1, &other.active.s1 }, std::pair { &active.s2, &other.active.s2 } })
        for (size_t stage = 0; stage < mine->size(); ++stage)
        {
            (*mine)[stage][to] = (*theirs)[stage][from];
            (*mine)[stage][to + 2] = (*theirs)[stage][from + 2];
        }
    active.lowMid[to] = other.active.lowMid[from];
    active.midHigh[to] = other.active.midHigh[from];
    phaseFollower.continueChannel (channel, other.phaseFollower, fromChannel);
    // There is one retune countdown for both channels. Taking the other splitter's countdown keeps
    // the continued channel's next retune where it would have fallen there.
    if (other.isGliding())
        untilRetune = other.untilRetune;
}
} // namespace tamberlune
