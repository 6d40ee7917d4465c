// What the curve view's charts and the meters cost per frame with JUCE's software
// renderer: the spectrum (input, output and difference over 2048 bins), the THD
// read-out, the band overlay over a plot, and a meter update with its repaint.
#include "bench/GuiBenchmarkSupport.h"
#include "ui_pro/controls/MeterPair.h"
#include "ui_pro/controls/MeterStrip.h"
#include "ui_pro/controls/MultibandChartOverlay.h"
#include "ui_pro/controls/SpectrumChartComponent.h"
#include "ui_pro/controls/THDChartComponent.h"

#include <cmath>
#include <vector>

namespace
{
namespace controls = quarnwell::ui_pro::controls;
namespace style = quarnwell::ui_pro::style;
using tamberlune::bench::paintInto;

// The spectrum, THD and overlay benchmarks all paint into a plot of this size.
constexpr int plotWidth = 1100, plotHeight = 330;

// Synthetic bins: the input falls from -30 toward -50 across the bins plus up to 6 of noise, and
// the output adds a slow sine of ±4. The fixed seed gives every run the same data.
struct SpectrumData
{
    std::vector<float> in, out;

    explicit SpectrumData (size_t bins) : in (bins), out (bins)
    {
        juce::Random random (3);
        for (size_t i = 0; i < bins; ++i)
        {
            in[i] = -30.0f - 20.0f * (float) i / (float) bins + random.nextFloat() * 6.0f;
            out[i] = in[i] + 4.0f * std::sin ((float) i * 0.01f);
        }
    }
};

void spectrumPaint (benchmark::State& state)
{
    const auto bins = (size_t) state.range (0);
    SpectrumData data (bins);
    // The snapshot points into data's vectors, so data must outlive every paint below.
    const controls::SpectrumChartSnapshot snapshot { true, bins, data.in.data(), data.out.data(), {} };
    // A cleared ARGB image with the software image type, so each paint goes through JUCE's
    // software renderer.
    juce::Image image (juce::Image::ARGB, plotWidth, plotHeight, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        // Each iteration opens a new Graphics on the same image and paints over the last frame
        // without clearing it.
        juce::Graphics g (image);
        controls::SpectrumChartComponent::paintChart (g, image.getBounds().toFloat(), snapshot, {},
                                                      style::linkedLaneRole, 1.0f, {}, {});
        // Reading back a pixel keeps the paint from being optimised away.
        benchmark::DoNotOptimize (image.getPixelAt (plotWidth / 2, plotHeight / 2));
    }
}

void thdPaint (benchmark::State& state)
{
    controls::THDChartSnapshot snapshot;
    snapshot.hasData = true;
    snapshot.thdPercent = 0.8f;
    snapshot.fundamentalHz = 1000.0f;
    // Starts at 1, so harmonicDb[0] keeps its default; level j gets -20 - 7j, e.g. -27 for j = 2
    // and -34 for j = 3.
    for (int j = 1; j < controls::THDChartSnapshot::numLevels; ++j)
        snapshot.harmonicDb[j] = -20.0f - 7.0f * (float) j;
    juce::Image image (juce::Image::ARGB, plotWidth, plotHeight, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (image);
        // The left 40 pixels of the plot are trimmed off before painting.
        controls::THDChartComponent::paintChart (g, image.getBounds().toFloat().withTrimmedLeft (40.0f), snapshot,
                                                 style::linkedLaneRole, 1.0f);
        benchmark::DoNotOptimize (image.getPixelAt (plotWidth / 2, plotHeight / 2));
    }
}

void overlayPaint (benchmark::State& state)
{
    controls::MultibandChartOverlay overlay;
    overlay.setBounds (0, 0, plotWidth, plotHeight);
    // Crossovers at 200 Hz and 2500 Hz and band 0's mix at 60 give the overlay bands to draw.
    overlay.setCrossovers (200.0f, 2500.0f);
    overlay.setBandMix (0, 60.0f);
    juce::Image image (juce::Image::ARGB, plotWidth, plotHeight, true, juce::SoftwareImageType());

    for (auto _ : state)
        paintInto (overlay, image);
}

void meterStripUpdateAndPaint (benchmark::State& state)
{
    controls::MeterStrip strip;
    strip.setSize (90, 320);
    juce::Image image (juce::Image::ARGB, 90, 320, true, juce::SoftwareImageType());
    float gain = 0.0f;

    for (auto _ : state)
    {
        // The gain steps by 0.05 from 0 and drops back to 0 once it passes 1.5, so the level
        // differs on every iteration and each repaint has a change to show; the right level is
        // always 0.8 of the left.
        gain = gain > 1.5f ? 0.0f : gain + 0.05f;
        strip.setLevels (gain, gain * 0.8f);
        paintInto (strip, image);
    }
}

void meterPairUpdateAndPaint (benchmark::State& state)
{
    controls::MeterPair pair ("IN L", "IN R");
    pair.setSize (260, 44);
    juce::Image image (juce::Image::ARGB, 260, 44, true, juce::SoftwareImageType());
    float gain = 0.0f;

    for (auto _ : state)
    {
        // Same ramp as the strip, so both meter benchmarks see the same sequence of levels.
        gain = gain > 1.5f ? 0.0f : gain + 0.05f;
        pair.setLevels (gain, gain * 0.8f);
        paintInto (pair, image);
    }
}
} // namespace

// The argument is the bin count, so the two runs show how the spectrum's cost grows from 512 to
// 2048 bins.
BENCHMARK (spectrumPaint)->Arg (512)->Arg (2048)->Unit (benchmark::kMicrosecond);
BENCHMARK (thdPaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (overlayPaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (meterStripUpdateAndPaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (meterPairUpdateAndPaint)->Unit (benchmark::kMicrosecond);
