// What the editor's header and footer cost on the message thread: one 30 Hz
// tick's footer refresh, an A/B switch there and back, and a program load
// with its full refresh.
#include "editor/TamberluneAudioProcessorEditor.h"
#include "engine/TamberluneAudioProcessor.h"

#include "bench/GuiBenchmarkSupport.h"

namespace
{
struct EditorUnderTest
{
    TamberluneAudioProcessor processor;
    TamberluneAudioProcessorEditor editor { processor };
};

void footerTelemetryRefresh (benchmark::State& state)
{
    EditorUnderTest under;
    for (auto _ : state)
        under.editor.refreshTelemetry();
}

void abSwitchThereAndBack (benchmark::State& state)
{
    EditorUnderTest under;
    for (auto _ : state)
    {
        under.editor.selectAbSlot (quarnwell::ui_pro::controls::ABSlot::B);
        under.editor.selectAbSlot (quarnwell::ui_pro::controls::ABSlot::A);
    }
}

void programLoadWithFullRefresh (benchmark::State& state)
{
    EditorUnderTest under;
    int program = 0;
    for (auto _ : state)
    {
        program = (program + 1) % 10;
        under.editor.selectPreset (program);
    }
}
} // namespace

BENCHMARK (footerTelemetryRefresh)->Unit (benchmark::kMicrosecond);
BENCHMARK (abSwitchThereAndBack)->Unit (benchmark::kMicrosecond);
BENCHMARK (programLoadWithFullRefresh)->Unit (benchmark::kMicrosecond);
