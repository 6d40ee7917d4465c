// What the footer tiles cost to paint and to feed at the editor's 30 Hz tick,
// what the oversampling list and the support panel cost to paint, and what
// building the diagnostics report costs.
#include "bench/GuiBenchmarkSupport.h"
#include "tests/support/SupportPanelExampleInfo.h"
#include "ui_pro/controls/CpuUsageControl.h"
#include "ui_pro/controls/LatencyControl.h"
#include "ui_pro/controls/OutputModeControl.h"
#include "ui_pro/controls/OversamplingControl.h"
#include "ui_pro/controls/SampleRateControl.h"
#include "ui_pro/controls/SupportDiagnosticsPanel.h"

namespace
{
namespace controls = quarnwell::ui_pro::controls;
using tamberlune::bench::paintInto;

// The footer strip with its five tiles placed left to right, 8 px from the top and 8 px apart;
// quality holds the oversampling setting that os reads and writes through its callbacks, starting
// at 1.
struct FooterTiles
{
    juce::Component strip;
    controls::OversamplingControl os;
    controls::SampleRateControl rate;
    controls::LatencyControl latency;
    controls::CpuUsageControl cpu;
    controls::OutputModeControl mode;
    int quality = 1;

    FooterTiles()
    {
        strip.setSize (560, 60);
        tamberlune::bench::placeInRow (strip, { &os, &rate, &latency, &cpu, &mode }, 8, 8);
        // The getter casts the stored int to OversamplingQuality and the setter casts it back; the
        // third callback is left empty.
        os.setCallbacks ({ [this] { return static_cast<controls::OversamplingQuality> (quality); },
                           [this] (controls::OversamplingQuality q) { quality = static_cast<int> (q); },
                           {} });
        mode.setKnobVisible (false);
    }

    // The destructor body runs before any member is destroyed, so strip lets go of the tiles
    // before they are torn down; strip, declared first, is destroyed last.
    ~FooterTiles() { strip.removeAllChildren(); }
};

void footerTilesPaint (benchmark::State& state)
{
    FooterTiles tiles;
    // A fixed reading, so every iteration paints the same text.
    tiles.cpu.setCpuPercent (12.5f);
    // The image matches the strip's 560x60 and is reused, keeping allocation out of the timed
    // loop.
    juce::Image image (juce::Image::ARGB, tiles.strip.getWidth(), tiles.strip.getHeight(), true,
                       juce::SoftwareImageType());

    for (auto _ : state)
        paintInto (tiles.strip, image);
}

// One editor tick with unchanged telemetry: no tile asks for painting.
void footerSteadyTick (benchmark::State& state)
{
    FooterTiles tiles;
    for (auto _ : state)
    {
        // The same values arrive on every iteration, so after the first one each setter receives
        // what it already holds.
        tiles.cpu.setCpuPercent (12.5f);
        tiles.latency.setLatencyMs (0.9f);
        tiles.rate.setSampleRate (48000.0);
        tiles.mode.setMode (1);
        tiles.os.refresh();
    }
}

// Argument 0: the whole list over the host as on opening; 1: only the panel, as a hover change repaints it.
void oversamplingListPaint (benchmark::State& state)
{
    // A 1672x951 host with the strip placed at y 880, so the list opens from near the bottom of a
    // full-size area.
    juce::Component host;
    host.setSize (1672, 951);
    FooterTiles tiles;
    host.addAndMakeVisible (tiles.strip);
    tiles.strip.setTopLeftPosition (0, 880);
    tiles.os.showPopup();
    auto* popup = tiles.os.getPopup();
    juce::Image image (juce::Image::ARGB, host.getWidth(), host.getHeight(), true, juce::SoftwareImageType());

    const bool panelOnly = state.range (0) != 0;
    // The list bounds serve both as the clip for argument 1 and as the pixel sampled after each
    // paint.
    const auto panel = tiles.os.getListBounds();

    for (auto _ : state)
    {
        // A new Graphics each iteration starts unclipped, so the clip from reduceClipRegion does
        // not pile up across iterations.
        juce::Graphics g (image);
        if (panelOnly)
            g.reduceClipRegion (panel);
        popup->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (panel.getCentreX(), panel.getCentreY()));
    }

    // Closes the popup and detaches the strip before the locals go out of scope; tiles, declared
    // after host, is destroyed first.
    tiles.os.hidePopup();
    host.removeAllChildren();
}

// Argument: panel width in design units (1672 = scale 1).
void supportPanelPaint (benchmark::State& state)
{
    controls::SupportDiagnosticsPanel panel (quarnwell::ui_pro::testing::exampleSystemInfo());
    const auto width = static_cast<int> (state.range (0));
    // Height keeps the 941/1672 proportion in integer arithmetic: for width 836, 836 * 941 / 1672
    // = 470.5, which truncates to 470.
    panel.setSize (width, width * 941 / 1672);
    juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true, juce::SoftwareImageType());

    for (auto _ : state)
        paintInto (panel, image);
}

void diagnosticsReport (benchmark::State& state)
{
    controls::SupportDiagnosticsPanel panel (quarnwell::ui_pro::testing::exampleSystemInfo());
    // DoNotOptimize keeps the built report alive, so its construction is not optimised away.
    for (auto _ : state)
        benchmark::DoNotOptimize (panel.buildReport());
}
} // namespace

// Units follow each cost's scale, from nanoseconds for the steady tick to milliseconds for the
// full support panel.
BENCHMARK (footerTilesPaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (footerSteadyTick)->Unit (benchmark::kNanosecond);
BENCHMARK (oversamplingListPaint)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (supportPanelPaint)->Arg (836)->Arg (1672)->Unit (benchmark::kMillisecond);
BENCHMARK (diagnosticsReport)->Unit (benchmark::kMicrosecond);
