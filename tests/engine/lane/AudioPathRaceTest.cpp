// The audio path's shared state under ThreadSanitizer: an audio thread runs the
// lanes and measures levels while a host thread moves parameters in the cache
// and a message thread reads the meters. Every value crossing threads is an
// atomic, so the sanitizer must stay silent.
#include "engine/lane/BlockLevelMeter.h"
#include "engine/lane/LaneRouter.h"
#include "engine/parameters/ParameterCache.h"

#include <atomic>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

int main()
{
    using namespace tamberlune;
    ParameterCache cache;
    MeterLevels meters;
    LaneRouter router;
    router.prepare (48000.0, 256);
    std::atomic<bool> running { true };

    std::thread host (
        [&]
        {
            std::mt19937 rng (3);
            while (running.load())
            {
                cache.quality = static_cast<int> (rng() % 4);
                cache.link = (rng() & 1) != 0;
                cache.stereoMode = static_cast<int> (rng() % 2);
                cache.drive = static_cast<float> (rng() % 24);
                cache.lowMidHz1 = static_cast<float> (20 + rng() % 2000);
                cache.bypass = (rng() % 8) == 0;
                std::this_thread::yield();
            }
        });

    float sink = 0.0f;
    std::thread message (
        [&]
        {
            while (running.load())
            {
                sink += meters.inputDb + meters.outputDb + meters.lane1InputDb + meters.lane2OutputDb
                        + meters.outputCorrelation + meters.outputSideDb;
                std::this_thread::yield();
            }
        });

    std::vector<float> left (256), right (256);
    std::mt19937 rng (5);
    std::uniform_real_distribution<float> noise (-0.25f, 0.25f);
    for (int block = 0; block < 400; ++block)
    {
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = noise (rng);
            right[i] = noise (rng);
        }
        float* channels[2] = { left.data(), right.data() };
        const bool link = cache.link;
        const bool midSide = cache.stereoMode == 1;
        BlockLevelMeter::measureInput (meters, left.data(), right.data(), 256, link, midSide);
        router.process (channels, 2, 256, cache, 0x10000u);
        BlockLevelMeter::measureOutput (meters, left.data(), right.data(), 256, link, midSide);
    }

    running = false;
    host.join();
    message.join();
    std::printf ("audio path race test done (meter sum %g)\n", static_cast<double> (sink));
    return 0;
}
