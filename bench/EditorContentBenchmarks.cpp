// The editor's lane content: painting one curve view per tab with settled
// analysers, the 30 Hz timer tick after a block of audio, the per-tick lane
// recolouring, and rebinding a lane's seven knobs to another band.
#include "bench/GuiBenchmarkSupport.h"
#include "editor/CurveView.h"
#include "editor/TamberluneAudioProcessorEditor.h"
#include "engine/TamberluneAudioProcessor.h"

#include <cmath>

namespace
{
// A processor with its editor whose analysers already hold audio. The constructor sizes the editor
// to its canvas, prepares stereo at 48 kHz in blocks of 512, and runs 40 timer ticks with 3 blocks
// before each, 61 440 samples in all, about 1.3 s.
struct EditorWithAudio
{
    static constexpr int blockSize = 512;
    static constexpr double sampleRate = 48000.0;

    // Declared before the editor, so it is built first and destroyed last, because the editor is
    // built from it.
    TamberluneAudioProcessor processor;
    TamberluneAudioProcessorEditor editor { processor };
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi;
    double phase = 0.0;

    EditorWithAudio()
    {
        editor.setSize (TamberluneAudioProcessorEditor::canvasWidth(), TamberluneAudioProcessorEditor::canvasHeight());
        processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        for (int tick = 0; tick < 40; ++tick)
        {
            processBlocks (3);
            editor.timerCallback();
        }
    }

    // Pairs with the prepareToPlay in the constructor.
    ~EditorWithAudio() { processor.releaseResources(); }

    void processBlocks (int blocks)
    {
        // A 220 Hz sine on both channels. The phase is kept in the member, so the signal runs on
        // unbroken across calls and benchmarks.
        const double step = juce::MathConstants<double>::twoPi * 220.0 / sampleRate;
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < blockSize; ++i, phase += step)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, 0.4f * static_cast<float> (std::sin (phase)));
            // Processes in place; the next block overwrites the buffer with fresh input.
            processor.processBlock (buffer, midi);
        }
    }
};

void curveViewPaint (benchmark::State& state)
{
    EditorWithAudio under;
    auto& view = under.editor.getCurveView (0);
    // The benchmark argument (0, 1 or 2) is cast straight to a tab.
    view.setTab (static_cast<TamberluneAudioProcessorEditor::CurveView::Tab> (state.range (0)));
    juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true, juce::SoftwareImageType());

    for (auto _ : state)
        tamberlune::bench::paintInto (view, image);
}

// The same view without a processor: background, grid, labels and tabs only.
void curveViewGridOnly (benchmark::State& state)
{
    // A bare view with no editor to lay it out, so its bounds are set by hand before painting.
    TamberluneAudioProcessorEditor::CurveView view;
    view.setBounds (0, 0, 1120, 557);
    view.setTab (static_cast<TamberluneAudioProcessorEditor::CurveView::Tab> (state.range (0)));
    juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true, juce::SoftwareImageType());

    for (auto _ : state)
        tamberlune::bench::paintInto (view, image);
}

void editorTickAfterAudio (benchmark::State& state)
{
    EditorWithAudio under;
    for (auto _ : state)
    {
        // Only the tick is timed. Three blocks are 1536 samples, 32 ms at 48 kHz, close to one 33
        // ms tick at 30 Hz.
        state.PauseTiming();
        under.processBlocks (3); // about one tick's worth of audio at 48 kHz
        state.ResumeTiming();
        under.editor.timerCallback();
    }
}

void editorIdleTick (benchmark::State& state)
{
    EditorWithAudio under;
    // No audio runs between ticks, so each tick finds nothing new since the last.
    for (auto _ : state)
        under.editor.timerCallback();
}

void laneRecolouring (benchmark::State& state)
{
    EditorWithAudio under;
    for (auto _ : state)
        under.editor.refreshLaneAppearance();
}

void rebindLaneKnobs (benchmark::State& state)
{
    EditorWithAudio under;
    int band = 0;
    for (auto _ : state)
    {
        // The band cycles 0, 1, 2, so each call binds lane 0's knobs to a different band from the
        // call before.
        band = (band + 1) % 3;
        under.editor.bindLaneKnobsToBand (0, band);
    }
}
} // namespace

BENCHMARK (curveViewPaint)->Arg (0)->Arg (1)->Arg (2)->ArgName ("tab")->Unit (benchmark::kMillisecond);
BENCHMARK (curveViewGridOnly)->Arg (0)->Arg (1)->Arg (2)->ArgName ("tab")->Unit (benchmark::kMillisecond);
BENCHMARK (editorTickAfterAudio)->Unit (benchmark::kMicrosecond);
BENCHMARK (editorIdleTick)->Unit (benchmark::kMicrosecond);
BENCHMARK (laneRecolouring)->Unit (benchmark::kMicrosecond);
BENCHMARK (rebindLaneKnobs)->Unit (benchmark::kMicrosecond);
