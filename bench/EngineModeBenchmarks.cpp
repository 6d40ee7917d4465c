// What following the engine mode costs: the audio thread's per-block transport
// check, and the message thread's look at the mode file after the watch saw it change.
#include "engine/settings/EngineModeController.h"
#include "engine/settings/EngineModeSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <benchmark/benchmark.h>

namespace
{
using namespace quarnwell::engine::settings;

// A play head whose only reported field is the playing flag, fixed at construction, so every
// block's check sees the same transport state and the loop times the check itself.
class FixedPlayHead : public juce::AudioPlayHead
{
public:
    explicit FixedPlayHead (bool isPlaying) : playing (isPlaying) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        return info;
    }

    bool playing;
};

void transportCheckPerBlock (benchmark::State& state)
{
    EngineModeController controller;
    // Argument 0 runs the check against a stopped transport and 1 against a playing one.
    FixedPlayHead playHead (state.range (0) != 0);

    for (auto _ : state)
    {
        controller.processTransportState (&playHead);
        // ClobberMemory makes the controller's writes count as observable, so the compiler cannot
        // drop the call as having no effect.
        benchmark::ClobberMemory();
    }
}
BENCHMARK (transportCheckPerBlock)->Arg (0)->Arg (1)->ArgName ("playing");

// Writes a small mode file into the temp directory for one benchmark and deletes it afterwards;
// getNonexistentChildFile picks an unused name so leftover files do not clash.
struct ModeFile
{
    ModeFile() { file.replaceWithText (R"({"engineMode": "mix", "revision": 12})"); }

    ~ModeFile() { file.deleteFile(); }

    // Member initialisers run before the constructor body, so file is set before replaceWithText
    // writes to it.
    juce::File file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("tamberlune-bench-enginemode", ".json", false);
};

void modeFileCheckUnchanged (benchmark::State& state)
{
    ModeFile modeFile;
    EngineModeSettings settings (modeFile.file);

    // The file never changes inside the loop, so this times the path where the check finds nothing
    // new.
    for (auto _ : state)
        settings.checkForChange();
}
BENCHMARK (modeFileCheckUnchanged);

void modeFileRead (benchmark::State& state)
{
    ModeFile modeFile;
    EngineModeSettings settings (modeFile.file);

    for (auto _ : state)
        benchmark::DoNotOptimize (settings.loadFromFile());
}
BENCHMARK (modeFileRead);
} // namespace

BENCHMARK_MAIN();
