// Threads: the benchmark's own thread only. Nothing here fails.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

/** What a routing or quality switch costs the audio thread, block by block: thread CPU time
    (preemption on a busy machine does not count) and the counters the switch benchmarks report. */
namespace switchcost
{
inline double threadMicroseconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) * 1e6 + static_cast<double> (t.tv_nsec) * 1e-3;
}

inline double median (std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::nth_element (values.begin(), values.begin() + static_cast<long> (values.size() / 2), values.end());
    return values[values.size() / 2];
}

inline double minimum (const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::min_element (values.begin(), values.end());
}

/** perSteady: the blocks from the one that asks for the switch on, each against a steady block.
    Counts the dearest, the asking block, and the run of blocks in which both lane sets play (from
    the first block dearer than 1.3 steady until the cost falls back), in milliseconds. */
inline void countSwitch (benchmark::State& state, const std::string& suffix, const std::vector<double>& perSteady,
                         int blockSize, double sampleRate)
{
    state.counters["worst_block_per_steady" + suffix] = *std::max_element (perSteady.begin(), perSteady.end());
    state.counters["switch_block_per_steady" + suffix] = perSteady.front();
    const auto dear = [] (double ratio) { return ratio >= 1.3; };
    const auto firstDear = std::find_if (perSteady.begin(), perSteady.end(), dear);
    const auto firstCheap = std::find_if_not (firstDear, perSteady.end(), dear);
    state.counters["dear_run_ms" + suffix] =
        1000.0 * static_cast<double> (firstCheap - firstDear) * blockSize / sampleRate;
}
} // namespace switchcost
