// What a host's scan costs: creating, initialising and destroying one instance
// (a CLAP validator allows 100 ms for it). Through the built CLAP module, in a
// module that already made an instance and in one freshly loaded (its first
// instance also starts JUCE), and through the processor alone.
#include "tests/host/PlainClapModule.h"
#include "tests/host/PlainVst3Module.h"
#include "engine/TamberluneAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
using tamberlune::hosttest::PlainClapModule;

void clapInstanceInLoadedModule (benchmark::State& state)
{
    PlainClapModule module (tamberlune::hosttest::clapBinaryPath());
    if (! module.isLoaded() || ! module.createInitDestroy())
    {
        state.SkipWithError ("the CLAP module does not load");
        return;
    }
    for (auto _ : state)
        if (! module.createInitDestroy())
            state.SkipWithError ("no instance");
}

void clapFirstInstanceOfFreshModule (benchmark::State& state)
{
    for (auto _ : state)
    {
        PlainClapModule module (tamberlune::hosttest::clapBinaryPath());
        if (! module.isLoaded() || ! module.createInitDestroy())
            state.SkipWithError ("the CLAP module does not load");
        state.PauseTiming();
        module.unload();
        state.ResumeTiming();
    }
}

void processorCreateDestroy (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto processor = std::make_unique<TamberluneAudioProcessor>();
        benchmark::DoNotOptimize (processor.get());
    }
}
} // namespace

BENCHMARK (clapInstanceInLoadedModule)->Unit (benchmark::kMillisecond)->MinTime (1.0);
BENCHMARK (clapFirstInstanceOfFreshModule)->Unit (benchmark::kMillisecond)->Iterations (20);
BENCHMARK (processorCreateDestroy)->Unit (benchmark::kMillisecond)->MinTime (1.0);
