// A VST3 host that offers no run loop calls the controller and the component's state
// from its own thread while its audio thread processes, as many hosts do: linked
// values, latency changes and restored states move on both sides at once. The module
// keeps answering, and in a ThreadSanitizer build of module and host (point
// TAMBERLUNE_TEST_VST3_BINARY at that build's module and raise
// TAMBERLUNE_HOST_THREADS_SECONDS) no two of its threads race.
#include "tests/host/PlainVst3Module.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace tamberlune::hosttest;
using namespace Steinberg;

namespace
{
constexpr int blockSize = 256;

double stressSeconds()
{
    const auto* text = std::getenv ("TAMBERLUNE_HOST_THREADS_SECONDS");
    const auto seconds = text != nullptr ? std::atof (text) : 0.0;
    return seconds > 0.0 ? seconds : 1.0;
}

// A plain float, a choice that moves the latency, a member of a linked pair, and the switch that links the lanes.
const char* const titles[] = { "Drive", "Quality", "Input 1", "Input 2", "Link L/R" };
} // namespace

TEST (Vst3HostThreads, ControllerAndStateCallsBesideTheAudioThreadWithoutARunLoop)
{
    PlainVst3Module module { vst3BinaryPath() };
    ASSERT_TRUE (module.isLoaded());
    PlainVst3Instance instance { *module.factory, 48000.0, blockSize };
    ASSERT_TRUE (instance.isValid());
    ASSERT_TRUE (instance.joinController());

    std::vector<Vst::ParamID> ids;
    for (const auto* title : titles)
    {
        Vst::ParamID id {};
        ASSERT_TRUE (instance.findParameter (title, id)) << title;
        ids.push_back (id);
    }

    const auto savedState = instance.getState();
    ASSERT_FALSE (savedState.empty());

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };
    std::thread audio (
        [&]
        {
            for (int round = 0; running; ++round)
            {
                ParameterChanges in, out;
                int32 queueIndex = 0, pointIndex = 0;
                const auto id = ids[(size_t) round % ids.size()];
                in.addParameterData (id, queueIndex)
                    ->addPoint ((round * 37) % blockSize, (double) ((round * 7) % 11) / 10.0, pointIndex);
                instance.process (blockSize, 0.25f, &in, &out);

                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (instance.left[(size_t) i]) || ! std::isfinite (instance.right[(size_t) i]))
                        finite = false;

                ++blocks;
            }
        });

    // The host's own thread: the controller's values, their texts, and a state saved and restored now and then.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double> (stressSeconds());
    int restores = 0;
    for (int round = 0; std::chrono::steady_clock::now() < end; ++round)
    {
        for (size_t i = 0; i < ids.size(); ++i)
        {
            const auto value = (double) ((round * 13 + (int) i) % 11) / 10.0;
            instance.controller->setParamNormalized (ids[i], value);
            Vst::String128 text {};
            instance.controller->getParamStringByValue (ids[i], instance.controller->getParamNormalized (ids[i]), text);
        }

        if (round % 16 == 0)
        {
            const auto bytes = instance.getState();
            EXPECT_EQ (instance.setState (round % 32 == 0 ? savedState : bytes), kResultOk);
            MemoryStream stream { bytes };
            instance.controller->setComponentState (&stream);
            ++restores;
        }
    }

    running = false;
    audio.join();

    EXPECT_GT (blocks.load(), 0);
    EXPECT_GT (restores, 0);
    EXPECT_TRUE (finite.load());

    // The last restore comes back whole.
    ASSERT_EQ (instance.setState (savedState), kResultOk);
    EXPECT_EQ (instance.getState(), savedState);
}
