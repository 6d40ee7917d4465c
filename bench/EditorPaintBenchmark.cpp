// Full paints of the editor at its design size into an image, with JUCE's
// software renderer: what a repaint of the whole window costs at 30 Hz, and
// what the first paint after a resize costs (the background drawn anew).
#include "GuiBenchmarkSupport.h"
#include "editor/TamberluneAudioProcessorEditor.h"
#include "engine/TamberluneAudioProcessor.h"

namespace
{
struct EditorUnderTest
{
    TamberluneAudioProcessor processor;
    TamberluneAudioProcessorEditor editor { processor };
    juce::Image image { juce::Image::ARGB, TamberluneAudioProcessorEditor::canvasWidth(),
                        TamberluneAudioProcessorEditor::canvasHeight(), true, juce::SoftwareImageType() };

    EditorUnderTest()
    {
        editor.setSize (TamberluneAudioProcessorEditor::canvasWidth(), TamberluneAudioProcessorEditor::canvasHeight());
    }

    void paint() { tamberlune::bench::paintInto (editor, image); }
};

void editorFullPaint (benchmark::State& state)
{
    EditorUnderTest under;
    under.paint();

    for (auto _ : state)
        under.paint();
}

void editorFirstPaintAfterResize (benchmark::State& state)
{
    EditorUnderTest under;
    const int width = TamberluneAudioProcessorEditor::canvasWidth();
    const int height = TamberluneAudioProcessorEditor::canvasHeight();
    bool wider = false;

    for (auto _ : state)
    {
        // Two pixels of width more or less: same scale, new background.
        wider = ! wider;
        under.editor.setSize (width + (wider ? 2 : 0), height);
        under.paint();
    }
}
} // namespace

BENCHMARK (editorFullPaint)->Unit (benchmark::kMillisecond);
BENCHMARK (editorFirstPaintAfterResize)->Unit (benchmark::kMillisecond);
