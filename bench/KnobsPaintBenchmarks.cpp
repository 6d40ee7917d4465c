// What one knob, the lane and I/O panels and the whole parameter-bound scaffold
// cost to paint with JUCE's software renderer, and what a full re-synchronisation
// of the scaffold from its parameters costs (run after every bulk change).
#include "bench/GuiBenchmarkSupport.h"
#include "engine/TamberluneAudioProcessor.h"
#include "editor/EditorParameterIds.h"
#include "ui_pro/controls/EffectEditorScaffold.h"
#include "ui_pro/controls/KnobControl.h"
#include "ui_pro/style/DesignTokens.h"

namespace
{
namespace controls = quarnwell::ui_pro::controls;
namespace style = quarnwell::ui_pro::style;
using tamberlune::bench::paintInto;

void knobPaint (benchmark::State& state)
{
    controls::KnobControl knob;
    knob.setValue (0.7f);
    knob.setValueText ("-3.0 dB");
    juce::Image image (juce::Image::ARGB, knob.getWidth(), knob.getHeight(), true, juce::SoftwareImageType());

    for (auto _ : state)
        paintInto (knob, image);
}

struct ScaffoldUnderTest
{
    TamberluneAudioProcessor processor;
    controls::EffectEditorScaffold scaffold { processor.getValueTreeState(), tamberlune::scaffoldParameterIds(),
                                              style::colourFor (style::linkedLaneRole),
                                              style::colourFor (style::cyanRole), nullptr };

    ScaffoldUnderTest()
    {
        scaffold.setSize (1636, 704);
        auto* link = processor.getValueTreeState().getParameter ("link");
        link->setValueNotifyingHost (0.0f); // two lanes: the busier picture
    }
};

void scaffoldFullPaint (benchmark::State& state)
{
    ScaffoldUnderTest under;
    juce::Image image (juce::Image::ARGB, 1636, 704, true, juce::SoftwareImageType());

    for (auto _ : state)
        paintInto (under.scaffold, image);
}

void scaffoldRefresh (benchmark::State& state)
{
    ScaffoldUnderTest under;

    for (auto _ : state)
        under.scaffold.refresh();
}
} // namespace

BENCHMARK (knobPaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (scaffoldFullPaint)->Unit (benchmark::kMillisecond);
BENCHMARK (scaffoldRefresh)->Unit (benchmark::kMicrosecond);
