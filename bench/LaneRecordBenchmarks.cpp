// What the audio thread pays, once a sub-block, to make both lanes' parameter records
// from the cache (before the lanes clamp them).
#include "engine/lane/LaneRouter.h"
#include "engine/parameters/ParameterCache.h"

#include <benchmark/benchmark.h>

#include <cstdint>

using tamberlune::LaneRouter;
using tamberlune::ParameterCache;

static void BM_LaneRecordsFromTheCache (benchmark::State& state)
{
    ParameterCache cache;
    std::uint32_t seed = 0x10000;
    for (auto _ : state)
    {
        const auto first = LaneRouter::makeLaneParameters (cache, seed++);
        const auto second = LaneRouter::makeSecondLaneParameters (cache, first);
        benchmark::DoNotOptimize (first);
        benchmark::DoNotOptimize (second);
    }
}
BENCHMARK (BM_LaneRecordsFromTheCache);

// Both records in the one pass over the table that the router makes for every sub-block.
static void BM_BothLaneRecordsInOnePass (benchmark::State& state)
{
    ParameterCache cache;
    std::uint32_t seed = 0x10000;
    tamberlune::LaneParameters first, second;
    for (auto _ : state)
    {
        LaneRouter::makeLaneRecords (cache, seed++, first, second);
        benchmark::DoNotOptimize (first);
        benchmark::DoNotOptimize (second);
    }
}
BENCHMARK (BM_BothLaneRecordsInOnePass);
