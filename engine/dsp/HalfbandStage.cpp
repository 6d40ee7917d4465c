/*
 * Runs 2× interpolation and decimation for up to two channels with the symmetric half-band taps.
 * Upsampling appends a chunk of input after a channel's history line. It writes each even output
 * as the input 15 samples back and each odd output from 15 tap pairs, then slides the newest
 * upHistory samples to the front. Decimation splits the high-rate input into even and odd phase
 * lines, then sums half the centre tap with the halved pairs. Work goes in chunks of at most
 * chunkSize; an SSE2 loop makes four outputs at a time and a scalar loop does the rest, using the
 * same taps in the same order. The mono overloads use only the left channel's state.
 */
#include "engine/dsp/HalfbandStage.h"

#include "engine/dsp/HalfbandCoefficients.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tamberlune
{
namespace
{
// The table is a symmetric half-band: the odd taps h[1] ... h[59] pair up around the centre,
// h[2j + 1] == h[59 - 2j], and the centre tap is the only non-zero even tap.
constexpr int numPairs = 15;
// Pair j joins x[-j] and x[-29 + j], whose taps h[2j + 1] and h[59 - 2j] are equal, so one
// multiply serves both.
constexpr int oddSpan = 29; // distance, in lower-rate samples, between the outermost odd taps

struct PairTaps
{
    float up[numPairs];
    float down[numPairs];
};

constexpr PairTaps makePairTaps()
{
    PairTaps taps {};
    for (int j = 0; j < numPairs; ++j)
    {
        taps.up[j] = halfbandCoefficients[static_cast<std::size_t> (2 * j + 1)];
        // Decimation taps are half the interpolation taps, which undoes the passband gain of 2.
        taps.down[j] = 0.5f * halfbandCoefficients[static_cast<std::size_t> (2 * j + 1)];
    }
    return taps;
}

constexpr PairTaps pairTaps = makePairTaps();
constexpr float downCentre = 0.5f * halfbandCoefficients[30];
static_assert (halfbandCoefficients[30] == 1.0f, "the even phase of the interpolator is a plain delay");

// Odd-phase output of the interpolator for the input at x[0]: sum of h[2k + 1] * x[-k], k = 0 ... 29.
inline float upOddScalar (const float* x) noexcept
{
    float sum = 0.0f;
    for (int j = 0; j < numPairs; ++j)
        sum += pairTaps.up[j] * (x[-j] + x[-oddSpan + j]);
    return sum;
}

// Decimator output at time 2i from the even phase (e[0] = u[2i]) and the odd phase (o[0] = u[2i + 1]):
// 0.5 * u[2i - 30] plus the odd taps over u[2i - 1] ... u[2i - 59].
inline float downScalar (const float* e, const float* o) noexcept
{
    // e[-15] is u[2i - 30], the input of the centre tap.
    float sum = downCentre * e[-15];
    for (int j = 0; j < numPairs; ++j)
        sum += pairTaps.down[j] * (o[-1 - j] + o[-30 + j]);
    return sum;
}
} // namespace

void HalfbandStage::upsampleChannel (Channel& channel, const float* in, int n, float* out) noexcept
{
    float* line = channel.up.data();
    for (int done = 0; done < n;)
    {
        const int count = std::min (chunkSize, n - done);
        // The reads below reach 29 samples before the chunk, into the history kept from earlier
        // chunks and calls.
        std::memcpy (line + upHistory, in + done, static_cast<std::size_t> (count) * sizeof (float));
        const float* x = line + upHistory;
        float* o = out + 2 * done;
        int i = 0;
#if defined(__SSE2__)
        for (; i + 4 <= count; i += 4)
        {
            const float* xi = x + i;
            __m128 acc =
                _mm_mul_ps (_mm_set1_ps (pairTaps.up[0]), _mm_add_ps (_mm_loadu_ps (xi), _mm_loadu_ps (xi - oddSpan)));
            for (int j = 1; j < numPairs; ++j)
            {
                const __m128 pair = _mm_add_ps (_mm_loadu_ps (xi - j), _mm_loadu_ps (xi - oddSpan + j));
                acc = _mm_add_ps (acc, _mm_mul_ps (_mm_set1_ps (pairTaps.up[j]), pair));
            }
            const __m128 even = _mm_loadu_ps (xi - 15);
            // unpacklo and unpackhi interleave even and odd results: e0 o0 e1 o1, then e2 o2 e3
            // o3.
            _mm_storeu_ps (o + 2 * i, _mm_unpacklo_ps (even, acc));
            _mm_storeu_ps (o + 2 * i + 4, _mm_unpackhi_ps (even, acc));
        }
#endif
        for (; i < count; ++i)
        {
            o[2 * i] = x[i - 15];
            o[2 * i + 1] = upOddScalar (x + i);
        }
        // memmove is needed because source and destination overlap; the last upHistory samples
        // become the history for the next chunk.
        std::memmove (line, line + count, upHistory * sizeof (float));
        done += count;
    }
}

void HalfbandStage::downsampleChannel (Channel& channel, const float* in, int n, float* out) noexcept
{
    float* evenLine = channel.downEven.data();
    float* oddLine = channel.downOdd.data();
    for (int done = 0; done < n;)
    {
        const int count = std::min (chunkSize, n - done);
        const float* u = in + 2 * done;
        float* e = evenLine + evenHistory;
        float* odd = oddLine + oddHistory;
        int k = 0;
#if defined(__SSE2__)
        for (; k + 4 <= count; k += 4)
        {
            const __m128 a = _mm_loadu_ps (u + 2 * k);
            const __m128 b = _mm_loadu_ps (u + 2 * k + 4);
            // Elements 0 and 2 of each input vector form the even phase, and elements 1 and 3 form
            // the odd phase.
            _mm_storeu_ps (e + k, _mm_shuffle_ps (a, b, _MM_SHUFFLE (2, 0, 2, 0)));
            _mm_storeu_ps (odd + k, _mm_shuffle_ps (a, b, _MM_SHUFFLE (3, 1, 3, 1)));
        }
#endif
        for (; k < count; ++k)
        {
            e[k] = u[2 * k];
            odd[k] = u[2 * k + 1];
        }

        float* y = out + done;
        int i = 0;
#if defined(__SSE2__)
        for (; i + 4 <= count; i += 4)
        {
            const float* oi = odd + i;
            __m128 acc = _mm_mul_ps (_mm_set1_ps (downCentre), _mm_loadu_ps (e + i - 15));
            for (int j = 0; j < numPairs; ++j)
            {
                const __m128 pair = _mm_add_ps (_mm_loadu_ps (oi - 1 - j), _mm_loadu_ps (oi - 30 + j));
                acc = _mm_add_ps (acc, _mm_mul_ps (_mm_set1_ps (pairTaps.down[j]), pair));
            }
            _mm_storeu_ps (y + i, acc);
        }
#endif
        for (; i < count; ++i)
            y[i] = downScalar (e + i, odd + i);

        // Each phase line keeps its own history, because the sums reach 30 odd-phase samples and
        // 15 even-phase samples back.
        std::memmove (evenLine, evenLine + count, evenHistory * sizeof (float));
        std::memmove (oddLine, oddLine + count, oddHistory * sizeof (float));
        done += count;
    }
}

void HalfbandStage::upsample (const float* inL, const float* inR, int n, float* outL, float* outR) noexcept
{
    upsampleChannel (left, inL, n, outL);
    upsampleChannel (right, inR, n, outR);
}

void HalfbandStage::upsample (const float* in, int n, float* out) noexcept
{
    upsampleChannel (left, in, n, out);
}

void HalfbandStage::downsample (const float* inL, const float* inR, int n, float* outL, float* outR) noexcept
{
    downsampleChannel (left, inL, n, outL);
    downsampleChannel (right, inR, n, outR);
}

void HalfbandStage::downsample (const float* in, int n, float* out) noexcept
{
    downsampleChannel (left, in, n, out);
}

void HalfbandStage::reset() noexcept
{
    // Assigning a new Channel replaces the history lines of both channels with those of a default
    // Channel.
    left = Channel {};
    right = Channel {};
}
} // namespace tamberlune
