// Producer/consumer stress of the analyser rings, meant to run under
// ThreadSanitizer: an audio-like thread pushes a counter ramp while a
// message-like thread drains it. The ramp must arrive in order, and every gap
// must be covered by pushes the producer saw dropped. A second phase lets a
// host thread re-prepare and reset the analysers while the message thread
// updates them and reads their snapshots.

#include "engine/analysis/SpectrumAnalyser.h"
#include "engine/analysis/SpscRing.h"
#include "engine/analysis/THDAnalyser.h"
#include "engine/analysis/XYLoopCapture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace
{
using namespace tamberlune;

// Tally of failed checks; main turns it into the exit code.
int failures = 0;

void check (bool condition, const char* what)
{
    if (! condition)
    {
        std::printf ("FAILED: %s\n", what);
        ++failures;
    }
}

// Stands in for an x-y sample; only x carries the ramp that the consumer checks.
struct Pair
{
    float x = 0.0f;
    float y = 0.0f;
};

float valueOf (float v)
{
    return v;
}
float valueOf (Pair p)
{
    return p.x;
}

// Pushes a ramp of 0 to total-1 through a ring of the given capacity and usable size, and checks
// that everything received is in order and every missing value was reported as dropped.
template <typename Element, typename Index>
void stressRing (const char* name, std::size_t capacity, std::size_t usable)
{
    constexpr std::uint32_t total = 2'000'000; // exact as floats (below 2^24)
    SpscRing<Element, Index> ring;
    ring.allocate (capacity, usable);

    std::atomic<bool> producerDone { false };
    std::uint64_t dropped = 0;

    std::thread producer (
        [&]
        {
            std::mt19937 random (1);
            // Blocks of 1 to capacity/3 elements vary how full the ring gets.
            std::uniform_int_distribution<std::uint32_t> blockSize (1, static_cast<std::uint32_t> (capacity / 3));
            std::vector<Element> block (capacity);
            for (std::uint32_t next = 0; next < total;)
            {
                const std::uint32_t n = std::min (blockSize (random), total - next);
                for (std::uint32_t i = 0; i < n; ++i)
                    block[i] = Element { static_cast<float> (next + i) };
                // push returns how many it took; the rest of the block counts as dropped.
                dropped += n - ring.push (block.data(), n);
                next += n;
                // Yields only when the running count lands exactly on a multiple of 256, giving
                // the consumer a chance to run.
                if ((next & 0xff) == 0)
                    std::this_thread::yield();
            }
            producerDone.store (true, std::memory_order_release);
        });

    std::uint64_t received = 0;
    std::uint64_t gaps = 0;
    // Starting at -1 makes a first value of 0 count as no gap.
    double last = -1.0;
    bool ordered = true;
    auto consume = [&] (const Element* data, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            const double value = valueOf (data[i]);
            ordered = ordered && value > last;
            // The values skipped between two received ones: after 10, receiving 14 means 3
            // missing.
            gaps += static_cast<std::uint64_t> (value - last - 1.0);
            last = value;
        }
        received += count;
    };

    // The acquire load pairs with the producer's release store; the final drain after join picks
    // up whatever is left.
    while (! producerDone.load (std::memory_order_acquire))
    {
        ring.drain (consume);
        std::this_thread::sleep_for (std::chrono::microseconds (50));
    }
    producer.join();
    ring.drain (consume);
    // Values lost after the last one received: if last is 1999997, 2 values at the end were
    // dropped.
    gaps += static_cast<std::uint64_t> (double (total) - 1.0 - last);

    std::printf ("%s: received %llu, dropped %llu\n", name, static_cast<unsigned long long> (received),
                 static_cast<unsigned long long> (dropped));
    check (ordered, name);
    check (received + dropped == total, name);
    // Gaps can only come from dropped pushes, so their counts must match.
    check (gaps == dropped, name);
    check (dropped > 0 && received > 0, name); // both paths were exercised
}

/** Pushes through the analysers' own API while their updates run. */
void stressAnalysers()
{
    // Samples are pushed to channels 0 and 1 below.
    auto spectrum = std::make_unique<SpectrumAnalyser> (2);
    auto xy = std::make_unique<XYLoopCapture>();
    auto thd = std::make_unique<THDAnalyser>();
    check (spectrum->prepare (48000.0, 4096, 0, 512), "spectrum prepare");
    check (xy->prepare (1500.0f, 512), "xy prepare");
    check (thd->prepare (48000.0f, 512), "thd prepare");

    std::atomic<bool> running { true };
    std::thread audio (
        [&]
        {
            std::vector<float> x (256), y (256);
            std::uint32_t counter = 0;
            while (running.load (std::memory_order_relaxed))
            {
                for (std::size_t i = 0; i < x.size(); ++i, ++counter)
                {
                    // A ramp in [0, 1) that restarts every million samples; y is its negative.
                    x[i] = static_cast<float> (counter % 1'000'000u) * 1.0e-6f;
                    y[i] = -x[i];
                }
                spectrum->pushSamples (0, x.data(), x.size());
                spectrum->pushSamples (1, y.data(), y.size());
                xy->pushPairs (x.data(), y.data(), static_cast<int> (x.size()));
                thd->pushSamples (x.data(), static_cast<int> (x.size()));
                std::this_thread::sleep_for (std::chrono::microseconds (100));
            }
        });

    bool ordered = true;
    XYLoopCapture::Snapshot points;
    THDAnalyser::Snapshot harmonics;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (700);
    while (std::chrono::steady_clock::now() < end)
    {
        spectrum->update();
        xy->update();
        thd->update();
        (void) spectrum->getSnapshotView();
        xy->copySnapshot (points);
        thd->copySnapshot (harmonics);
        // The x points must rise, except where the ramp restarts: a drop from a previous x of 0.6
        // or more is taken as the wrap.
        for (int j = 1; j < points.numPoints; ++j)
            if (points.points[std::size_t (j)].x <= points.points[std::size_t (j - 1)].x
                && points.points[std::size_t (j - 1)].x < 0.6f) // the ramp restarts at 1e6
                ordered = false;
        // The message-like thread updates and reads about every 2 ms, for 700 ms in all.
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    running.store (false);
    audio.join();
    check (ordered, "x-y points in order");
}

/** A host thread prepares and resets while the message thread reads. */
void stressPrepareAgainstReaders()
{
    auto spectrum = std::make_unique<SpectrumAnalyser> (2);
    auto xy = std::make_unique<XYLoopCapture>();
    auto thd = std::make_unique<THDAnalyser>();

    std::atomic<bool> running { true };
    std::thread host (
        [&]
        {
            for (int round = 0; running.load (std::memory_order_relaxed); ++round)
            {
                // Rounds alternate between a small and a large configuration, so each prepare
                // changes the rate and sizes under the reader.
                const bool large = (round & 1) != 0;
                spectrum->prepare (large ? 96000.0 : 44100.0, large ? 8192 : 1024, 0, large ? 1024 : 256);
                xy->prepare (large ? 96000.0f : 44100.0f, 512);
                thd->prepare (large ? 96000.0f : 44100.0f, 512);
                spectrum->reset();
                xy->reset();
                thd->reset();
                // Every fifth round also clears the spectrum.
                if (round % 5 == 4)
                    spectrum->clear();
            }
        });

    float sum = 0.0f;
    XYLoopCapture::Snapshot points;
    THDAnalyser::Snapshot harmonics;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (500);
    while (std::chrono::steady_clock::now() < end)
    {
        spectrum->update();
        xy->update();
        thd->update();
        {
            // The spectrum view is read while the snapshot lock is held.
            const auto lock = spectrum->lockSnapshot();
            const auto view = spectrum->getSnapshotView();
            for (std::size_t c = 0; c < view.numChannels; ++c)
                for (std::size_t b = 0; b < view.numBins; ++b)
                    sum += view.traces[c].magnitudesDb[b];
            sum += spectrum->getBinFrequency (3);
        }
        xy->copySnapshot (points);
        thd->copySnapshot (harmonics);
    }
    running.store (false);
    host.join();
    // True for any sum but NaN; it makes use of the values read.
    check (sum <= 0.0f || sum > 0.0f, "snapshot reads");
}
} // namespace

int main()
{
    // The three rings differ in element and index type; the spectrum ring has 4095 usable of its
    // 4096 slots.
    stressRing<float, std::size_t> ("spectrum ring", 4096, 4095);
    stressRing<Pair, std::uint32_t> ("x-y ring", 8192, 8192);
    stressRing<float, std::uint64_t> ("thd ring", 16384, 16384);
    stressAnalysers();
    stressPrepareAgainstReaders();
    // Prints a summary; the exit code is 0 only when no check failed.
    std::printf (failures == 0 ? "all passed\n" : "%d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
