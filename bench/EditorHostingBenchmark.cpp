// The editor in a real desktop window, as a host shows it: the message thread
// runs its event loop for a few seconds while, optionally, a second thread
// feeds the processor blocks of audio at real-time pace (a tone, or the
// silence a host streams with its transport stopped). Reports the share of
// one core the message thread used (its own CPU clock over the wall time), at
// half, full and double the design size. Needs a display (Xvfb is enough)
// large enough for the biggest window. Also resizes of the window to sizes
// it had, as a user meets them: the window system's copy included, beside
// JUCE's resizable demo plug-in's editor (the control).
#include "bench/ControlEditor.h"
#include "editor/TamberluneAudioProcessorEditor.h"
#include "engine/TamberluneAudioProcessor.h"
#include "tests/support/ProgrammeMaterial.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <iterator>
#include <memory>
#include <thread>
#include <utility>

#include <time.h>

namespace juce::detail
{
// The step of JUCE's own Linux event loop (defined in juce_events).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double warmUpSeconds = 1.0;
constexpr double measuredSeconds = 4.0;

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) + 1e-9 * static_cast<double> (t.tv_nsec);
}

/** Plays material into a processor, one block per block period, until stopped. */
class RealTimeFeeder
{
public:
    RealTimeFeeder (juce::AudioProcessor& p, test_support::Material material)
        : processor (p),
          source (material, sampleRate)
    {
        thread = std::thread ([this] { run(); });
    }

    ~RealTimeFeeder()
    {
        running = false;
        thread.join();
    }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        const auto period = std::chrono::duration<double> (blockSize / sampleRate);
        auto next = std::chrono::steady_clock::now();

        while (running)
        {
            source.fill (buffer.getArrayOfWritePointers(), 2, blockSize);
            processor.processBlock (buffer, midi);

            next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period);
            std::this_thread::sleep_until (next);
        }
    }

    juce::AudioProcessor& processor;
    test_support::ProgrammeMaterial source;
    std::atomic<bool> running { true };
    std::thread thread;
};

/** Runs the message loop for a while; returns the message thread's CPU seconds in that time. */
double runMessageLoopFor (double seconds)
{
    const double cpuStart = threadCpuSeconds();
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);
    // The editor's 30 Hz timer keeps posting messages, so this never waits long.
    while (std::chrono::steady_clock::now() < end)
        juce::detail::dispatchNextMessageOnSystemQueue (false);
    return threadCpuSeconds() - cpuStart;
}

struct LoopCosts
{
    double cpu = 0.0, longest = 0.0, longestWall = 0.0;
};

/** Runs the message loop for a while; returns the message thread's CPU
    seconds in that time and those of its longest message (and that
    message's wall time). */
LoopCosts runMessageLoopMeasuring (double seconds)
{
    LoopCosts costs;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);
    while (std::chrono::steady_clock::now() < end)
    {
        const double start = threadCpuSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        juce::detail::dispatchNextMessageOnSystemQueue (false);
        const double spent = threadCpuSeconds() - start;
        costs.cpu += spent;
        costs.longest = std::max (costs.longest, spent);
        costs.longestWall = std::max (
            costs.longestWall, std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count());
    }
    return costs;
}

// A resize of the window on the screen to a size it had, as a host's
// setSize asks for it: the message thread's CPU from the size change until
// the window rests (its paints, ours once the size rested included, and the
// copies to the window system), less what the same time costs at rest, and
// the longest message in it. Arg 0: the size (3332, 2999 or 1998 wide); arg
// 1: the editor's kind (0 ours, 1 the control). The window is larger than
// a screen of 1920 x 1080: a larger Xvfb screen shows all of it.
void hostedEditorResizeToSizesSeenBefore (benchmark::State& state)
{
    constexpr double settleSeconds = 0.6; // the rest (150 ms) and the bands after it, with margin
    const std::pair<int, int> sizes[] = { { 3332, 1730 }, { 2999, 1557 }, { 1998, 1037 } };
    const auto target = static_cast<size_t> (state.range (0));
    const bool control = state.range (1) != 0;

    std::unique_ptr<juce::AudioProcessor> processor;
    if (control)
        processor = tamberlune::bench::makeControlProcessor();
    else
        processor = std::make_unique<TamberluneAudioProcessor>();
    processor->setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);

    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (
            control ? processor->createEditor()
                    : new TamberluneAudioProcessorEditor (static_cast<TamberluneAudioProcessor&> (*processor)));
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        for (const auto& [w, h] : sizes) // each size once, as a drag leaves it
        {
            editor->setSize (w, h);
            runMessageLoopFor (settleSeconds);
        }
        const double restCpu = runMessageLoopFor (settleSeconds);

        double cpu = 0.0, longest = 0.0, first = -1.0;
        size_t from = (target + 1) % std::size (sizes);
        for (auto _ : state)
        {
            editor->setSize (sizes[from].first, sizes[from].second);
            runMessageLoopFor (settleSeconds);
            from = from == (target + 1) % std::size (sizes) ? (target + 2) % std::size (sizes)
                                                            : (target + 1) % std::size (sizes);

            editor->setSize (sizes[target].first, sizes[target].second);
            const auto costs = runMessageLoopMeasuring (settleSeconds);
            const double step = std::max (0.0, costs.cpu - restCpu);
            if (first < 0.0)
                first = step;
            cpu += step;
            longest = std::max (longest, costs.longest);
            state.SetIterationTime (step);
        }

        const auto n = static_cast<double> (std::max<benchmark::IterationCount> (1, state.iterations()));
        state.counters["width"] = sizes[target].first;
        state.counters["step_cpu_ms"] = 1e3 * cpu / n;
        state.counters["first_return_cpu_ms"] = 1e3 * std::max (first, 0.0);
        state.counters["longest_message_ms"] = 1e3 * longest;
        editor->removeFromDesktop();
    }
    processor->releaseResources();
}

void hostedEditorMessageThread (benchmark::State& state)
{
    const double scale = static_cast<double> (state.range (0)) / 100.0;
    const auto audio = state.range (1); // 0 none, 1 a tone, 2 silence

    TamberluneAudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    {
        TamberluneAudioProcessorEditor editor (processor);
        editor.setSize (juce::roundToInt (TamberluneAudioProcessorEditor::canvasWidth() * scale),
                        juce::roundToInt (TamberluneAudioProcessorEditor::canvasHeight() * scale));
        editor.setTopLeftPosition (0, 0);
        editor.addToDesktop (0);
        editor.setVisible (true);

        std::unique_ptr<RealTimeFeeder> feeder;
        if (audio != 0)
            feeder = std::make_unique<RealTimeFeeder> (processor, audio == 1 ? test_support::Material::steadyTone
                                                                             : test_support::Material::silence);

        runMessageLoopFor (warmUpSeconds);

        double cpu = 0.0, wall = 0.0;
        for (auto _ : state)
        {
            const auto start = std::chrono::steady_clock::now();
            cpu += runMessageLoopFor (measuredSeconds);
            const double elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
            wall += elapsed;
            state.SetIterationTime (elapsed);
        }

        feeder.reset();
        state.counters["width"] = editor.getWidth();
        state.counters["height"] = editor.getHeight();
        state.counters["message_cpu_pct"] = wall > 0.0 ? 100.0 * cpu / wall : 0.0;
        editor.removeFromDesktop();
    }

    processor.releaseResources();
}
/** Ours (0) or the control (1), JUCE's resizable demo plug-in, playing material at real-time pace. */
struct HostedWindow
{
    std::unique_ptr<juce::AudioProcessor> processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<RealTimeFeeder> feeder;

    HostedWindow (bool control, int lanes, int width, int height)
    {
        if (control)
            processor = tamberlune::bench::makeControlProcessor();
        else
            processor = std::make_unique<TamberluneAudioProcessor>();
        processor->setPlayConfigDetails (2, 2, sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
        if (auto* ours = dynamic_cast<TamberluneAudioProcessor*> (processor.get()); ours != nullptr && lanes == 2)
            if (auto* link = ours->getValueTreeState().getParameter ("link"))
                link->setValueNotifyingHost (0.0f);

        editor.reset (control
                          ? processor->createEditor()
                          : new TamberluneAudioProcessorEditor (static_cast<TamberluneAudioProcessor&> (*processor)));
        editor->setSize (width, height);
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    void play (test_support::Material material) { feeder = std::make_unique<RealTimeFeeder> (*processor, material); }

    ~HostedWindow()
    {
        feeder.reset();
        editor->removeFromDesktop();
        editor.reset();
        processor->releaseResources();
    }
};

juce::Point<int> designSizeAt (double scale)
{
    return { juce::roundToInt (TamberluneAudioProcessorEditor::canvasWidth() * scale),
             juce::roundToInt (TamberluneAudioProcessorEditor::canvasHeight() * scale) };
}

// The message thread's share of a core with the editor in a window while
// material that moves the whole spectrum plays (music does; a steady sine
// leaves most of it still), beside the control at the same size in the same
// run. Args: size in percent of the design canvas; the material; one lane
// (linked) or two; the editor's kind (0 ours, 1 the control).
void hostedEditorPlayingMaterial (benchmark::State& state)
{
    const auto size = designSizeAt (static_cast<double> (state.range (0)) / 100.0);
    const auto material = static_cast<test_support::Material> (state.range (1));
    const auto lanes = static_cast<int> (state.range (2));
    const bool control = state.range (3) != 0;

    HostedWindow window (control, lanes, size.x, size.y);
    window.play (material);
    runMessageLoopFor (warmUpSeconds);

    double cpu = 0.0, wall = 0.0, longest = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        const auto costs = runMessageLoopMeasuring (measuredSeconds);
        const double elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        cpu += costs.cpu;
        longest = std::max (longest, costs.longest);
        wall += elapsed;
        state.SetIterationTime (elapsed);
    }
    state.SetLabel (test_support::materialName (material));
    state.counters["width"] = window.editor->getWidth();
    state.counters["message_cpu_pct"] = wall > 0.0 ? 100.0 * cpu / wall : 0.0;
    state.counters["longest_message_ms"] = 1e3 * longest;
}

// A corner drag of the window on the screen from 1000 to 3300 wide and back
// in 600 steps, one every 16 ms (a pointer's pace), while a tone plays: the
// message thread's share of a core over the drag and its rest at each end,
// and its longest message (CPU ms) and longest wait between two steps (wall
// ms: a stall a user sees). Arg: the editor's kind (0 ours, 1 the control).
void hostedEditorCornerDragWithTone (benchmark::State& state)
{
    const bool control = state.range (0) != 0;
    constexpr int steps = 600;
    constexpr double stepSeconds = 0.016;
    const auto heightFor = [] (int width)
    {
        return juce::roundToInt (width * static_cast<double> (TamberluneAudioProcessorEditor::canvasHeight())
                                 / TamberluneAudioProcessorEditor::canvasWidth());
    };
    HostedWindow window (control, 1, 1000, heightFor (1000));
    window.play (test_support::Material::steadyTone);
    runMessageLoopFor (warmUpSeconds);

    double cpu = 0.0, wall = 0.0, longest = 0.0, longestWall = 0.0, longestGap = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        auto lastStep = start;
        for (int i = 1; i <= steps; ++i)
        {
            const int half = steps / 2;
            const int w = i <= half ? 1000 + 2300 * i / half : 3300 - 2300 * (i - half) / half;
            const auto now = std::chrono::steady_clock::now();
            longestGap = std::max (longestGap, std::chrono::duration<double> (now - lastStep).count());
            lastStep = now;
            const double before = threadCpuSeconds();
            window.editor->setSize (w, heightFor (w));
            const double spent = threadCpuSeconds() - before;
            longest = std::max (longest, spent);
            longestWall =
                std::max (longestWall, std::chrono::duration<double> (std::chrono::steady_clock::now() - now).count());
            cpu += spent;
            const auto costs = runMessageLoopMeasuring (stepSeconds);
            cpu += costs.cpu;
            longest = std::max (longest, costs.longest);
            longestWall = std::max (longestWall, costs.longestWall);
            if (i == half || i == steps)
            {
                // The pointer rests at the end for a moment.
                const auto rest = runMessageLoopMeasuring (0.5);
                cpu += rest.cpu;
                longest = std::max (longest, rest.longest);
                longestWall = std::max (longestWall, rest.longestWall);
                lastStep = std::chrono::steady_clock::now();
            }
        }
        const double elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        wall += elapsed;
        state.SetIterationTime (elapsed);
    }
    state.counters["steps"] = steps;
    state.counters["message_cpu_pct"] = wall > 0.0 ? 100.0 * cpu / wall : 0.0;
    state.counters["longest_message_cpu_ms"] = 1e3 * longest;
    state.counters["longest_message_wall_ms"] = 1e3 * longestWall;
    state.counters["longest_step_gap_ms"] = 1e3 * longestGap;
}
} // namespace

// Args: window size in percent of the design canvas; audio: a tone (1), none
// (0), or silence streamed with the transport stopped (2).
BENCHMARK (hostedEditorMessageThread)
    ->ArgsProduct ({ { 50, 100, 200 }, { 1, 0, 2 } })
    ->ArgNames ({ "size_pct", "audio" })
    ->Iterations (1)
    ->UseManualTime()
    ->Unit (benchmark::kSecond);
// Args: the size (3332, 2999 or 1998 wide); the editor's kind (0 ours, 1 the control).
BENCHMARK (hostedEditorResizeToSizesSeenBefore)
    ->ArgsProduct ({ { 0, 1, 2 }, { 0, 1 } })
    ->ArgNames ({ "size", "kind" })
    ->Iterations (4)
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond);

// Args: size in percent of the design canvas; the material (2 tones with
// noise, 1 the pure tone pair, 3 pink noise, 4 drum bursts); lanes; the
// editor's kind (0 ours, 1 the control).
BENCHMARK (hostedEditorPlayingMaterial)
    ->ArgsProduct ({ { 50, 100, 200 }, { 2, 3, 4 }, { 1 }, { 0, 1 } })
    ->Args ({ 100, 1, 1, 0 })
    ->Args ({ 100, 1, 1, 1 })
    ->Args ({ 100, 2, 2, 0 })
    ->Args ({ 100, 2, 2, 1 })
    ->ArgNames ({ "size_pct", "material", "lanes", "kind" })
    ->Iterations (1)
    ->UseManualTime()
    ->Unit (benchmark::kSecond);
// Arg: the editor's kind (0 ours, 1 the control).
BENCHMARK (hostedEditorCornerDragWithTone)
    ->Arg (0)
    ->Arg (1)
    ->ArgNames ({ "kind" })
    ->Iterations (1)
    ->UseManualTime()
    ->Unit (benchmark::kSecond);
