// Writes pictures of the charts, the band overlay and the meters into the folder
// given on the command line, for a look by eye.
#include "tests/support/ComponentImages.h"
#include "ui_pro/controls/MeterPair.h"
#include "ui_pro/controls/MeterStrip.h"
#include "ui_pro/controls/MultibandChartOverlay.h"
#include "ui_pro/controls/SpectrumChartComponent.h"
#include "ui_pro/controls/THDChartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <vector>

namespace controls = quarnwell::ui_pro::controls;
namespace style = quarnwell::ui_pro::style;
using test_support::writeImage;

namespace
{
// Same value as the palette background token.
const juce::Colour backdrop (0xFF0A0D0Fu);

// Fills the image with the backdrop, so snapshots show on an opaque base rather than transparency.
juce::Image canvas (int w, int h)
{
    juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    juce::Graphics (image).fillAll (backdrop);
    return image;
}

// The origin is shifted by the component's position so it paints where its bounds place it.
// Passing true to paintEntireComponent ignores the component's alpha level.
juce::Image snapshotOf (juce::Component& c, int w, int h)
{
    auto image = canvas (w, h);
    juce::Graphics g (image);
    g.setOrigin (c.getPosition());
    c.paintEntireComponent (g, true);
    return image;
}
} // namespace

int main (int argc, char** argv)
{
    // JUCE must be initialised before images, fonts or components are used, because main is not a
    // JUCE application.
    juce::ScopedJuceInitialiser_GUI gui;
    const auto folder = test_support::snapshotFolder (argc, argv);
    // Each write result is ANDed in, so one failed write still lets the later images be written
    // but makes the exit code 1.
    bool ok = true;

    // Spectrum with input, output and difference, then the band overlay on top.
    const size_t bins = 1024;
    std::vector<float> in (bins), out (bins);
    // The fixed seed gives the same noise, and so the same pictures, on every run.
    juce::Random random (7);
    for (size_t i = 0; i < bins; ++i)
    {
        const float f = controls::SpectrumChartComponent::defaultBinFrequency (i, bins);
        // The level falls with frequency by 4.3 dB per octave around 1 kHz and 9 dB per decade
        // from 20 Hz, plus up to 4 dB of noise. At 1000 Hz: -28 - 0 - 9 * log10 (50) ≈ -43.3 dB
        // before the noise.
        in[i] = -28.0f - 4.3f * std::log2 (f / 1000.0f) - 9.0f * std::log10 (f / 20.0f) + random.nextFloat() * 4.0f;
        // Output adds a ripple of ±6 dB whose period is about 524 bins (2π / 0.012), plus 3 dB
        // above 3 kHz.
        out[i] = in[i] + 6.0f * std::sin ((float) i * 0.012f) + (f > 3000.0f ? 3.0f : 0.0f);
    }
    controls::SpectrumChartSnapshot snapshot { true, bins, in.data(), out.data(), {} };

    auto spectrum = canvas (760, 300);
    {
        juce::Graphics g (spectrum);
        controls::SpectrumChartComponent::paintChart (g, { 20.0f, 10.0f, 720.0f, 280.0f }, snapshot,
                                                      { true, true, true }, style::linkedLaneRole, 1.0f, {}, {});
    }
    ok &= writeImage (spectrum, folder, "spectrum-chart");

    auto waiting = canvas (760, 300);
    {
        juce::Graphics g (waiting);
        // An empty snapshot paints the chart's state with no data.
        controls::SpectrumChartComponent::paintChart (g, { 20.0f, 10.0f, 720.0f, 280.0f }, {}, { true, false, true },
                                                      style::leftLaneRole, 1.0f, {}, {});
    }
    ok &= writeImage (waiting, folder, "spectrum-chart-waiting");

    // The overlay is painted onto the spectrum image, which was already written, so this picture
    // shows the bands over the chart. Its bounds equal the chart rectangle, so the two line up.
    controls::MultibandChartOverlay overlay;
    overlay.setBounds (20, 10, 720, 280);
    overlay.setCrossovers (180.0f, 3200.0f);
    overlay.setBandMix (0, 40.0f);
    overlay.setBandMix (2, 75.0f);
    overlay.setSelectedBand (1);
    {
        juce::Graphics g (spectrum);
        g.setOrigin (overlay.getPosition());
        overlay.paintEntireComponent (g, true);
    }
    ok &= writeImage (spectrum, folder, "multiband-overlay");

    // THD read-out with a margin for its grid labels.
    controls::THDChartSnapshot thd;
    thd.hasData = true;
    thd.thdPercent = 1.274f;
    thd.fundamentalHz = 999.6f;
    const float levels[] = { -6.02f, -32.0f, -41.5f, -55.0f, -61.0f,  -69.9f,
                             -72.0f, -80.0f, -88.0f, -95.0f, -120.0f, -50.0f };
    // Copies the twelve levels, so harmonicDb must hold at least 12 values.
    std::copy (std::begin (levels), std::end (levels), thd.harmonicDb);
    auto thdImage = canvas (760, 320);
    {
        juce::Graphics g (thdImage);
        controls::THDChartComponent::paintChart (g, { 40.0f, 10.0f, 700.0f, 300.0f }, thd, style::rightLaneRole, 1.0f);
    }
    ok &= writeImage (thdImage, folder, "thd-chart");

    // Meters: a strip with and without the gain-reduction column, and a footer pair.
    controls::MeterStrip strip;
    strip.setBounds (0, 0, 90, 320);
    strip.setLevels (1.0f, 2.2f);
    ok &= writeImage (snapshotOf (strip, 90, 320), folder, "meter-strip");
    // The same strip is snapped again, now with gain reduction set.
    strip.setGainReduction (-9.0f);
    ok &= writeImage (snapshotOf (strip, 90, 320), folder, "meter-strip-gain-reduction");

    controls::MeterPair pair ("OUT L", "OUT R");
    pair.setBounds (0, 0, 260, 44);
    pair.setLevels (0.35f, 1.8f);
    ok &= writeImage (snapshotOf (pair, 260, 44), folder, "meter-pair");

    // Nonzero when any image failed to write.
    return ok ? 0 : 1;
}
