/*
 * Tests the four footer read-out tiles: CPU usage, latency, sample rate and output mode. Values go
 * in through each tile's setter, and results are read back as a summary text made of a caption, a
 * newline and the formatted value. Further checks cover the cleaning of bad input, repaints that
 * happen only when the shown text changes, dimmed painting of disabled tiles, and the fixed place
 * of the knob inside the output-mode tile. The summaryAfter helper also checks that each tile's
 * value text matches its static formatValue for the same input.
 */
#include "tests/support/ComponentImages.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/RepaintCounter.h"
#include "ui_pro/controls/CpuUsageControl.h"
#include "ui_pro/controls/LatencyControl.h"
#include "ui_pro/controls/OutputModeControl.h"
#include "ui_pro/controls/SampleRateControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace controls = quarnwell::ui_pro::controls;
using test_support::countPixelsNear;
using test_support::paintOf;
using test_support::RepaintCounter;

namespace
{
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

/** Sets a value on a fresh read-out and returns its summary text. */
template <typename Readout, typename Value>
juce::String summaryAfter (void (Readout::*setter) (Value), double value)
{
    // A fresh tile for every call, so no earlier value can hide or force a change.
    Readout readout;
    (readout.*setter) (static_cast<Value> (value));
    EXPECT_EQ (Readout::formatValue (static_cast<Value> (value)), readout.getValueText());
    return readout.getSummaryText();
}

// Returns the highest perceived brightness in the area, or 0 for an empty area. The area must lie
// inside the image.
float brightestIn (const juce::Image& image, juce::Rectangle<int> area)
{
    float best = 0.0f;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = juce::jmax (best, image.getPixelAt (x, y).getPerceivedBrightness());
    return best;
}

juce::String cpu (double v)
{
    return summaryAfter (&controls::CpuUsageControl::setCpuPercent, v);
}
juce::String latency (double v)
{
    return summaryAfter (&controls::LatencyControl::setLatencyMs, v);
}
juce::String rate (double v)
{
    return summaryAfter (&controls::SampleRateControl::setSampleRate, v);
}
} // namespace

// New tiles start at 0.0 for CPU and latency, 48.0 kHz for sample rate and Stereo for output mode.
// Each tile is sized to its preferred bounds on construction, with widths 72, 86, 82 and 174 and
// height 44, and none of them takes keyboard focus.
TEST (FooterReadouts, NewTilesShowTheirCaptionsInitialValuesAndSizes)
{
    controls::CpuUsageControl cpuTile;
    controls::LatencyControl latencyTile;
    controls::SampleRateControl rateTile;
    controls::OutputModeControl modeTile;

    EXPECT_EQ (cpuTile.getSummaryText(), "CPU:\n0.0%");
    EXPECT_EQ (latencyTile.getSummaryText(), "LATENCY\n0.0 ms");
    EXPECT_EQ (rateTile.getSummaryText(), "SR\n48.0 kHz");
    EXPECT_EQ (modeTile.getSummaryText(), "OUT:\nStereo");

    const std::pair<juce::Component*, juce::Rectangle<int>> sizes[] = {
        { &cpuTile, cpuTile.getPreferredBounds() },
        { &latencyTile, latencyTile.getPreferredBounds() },
        { &rateTile, rateTile.getPreferredBounds() },
        { &modeTile, modeTile.getPreferredBounds() },
    };
    const int widths[] = { 72, 86, 82, 174 };
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (sizes[i].second, juce::Rectangle<int> (0, 0, widths[i], 44));
        EXPECT_EQ (sizes[i].first->getLocalBounds(), sizes[i].second);
        EXPECT_FALSE (sizes[i].first->getWantsKeyboardFocus());
    }
}

TEST (FooterReadouts, ValuesAreCleanedBeforeTheyAreShown)
{
    const struct
    {
        std::function<juce::String (double)> show;
        double input;
        const char* expected;
    } cases[] = {
        { cpu, 12.5, "CPU:\n12.5%" },
        { cpu, notANumber, "CPU:\n0.0%" },
        { cpu, -5.0, "CPU:\n0.0%" },
        { cpu, inf, "CPU:\n0.0%" },
        { cpu, -0.0, "CPU:\n0.0%" },
        { cpu, 1500.0, "CPU:\n999.9%" },
        { cpu, 999.94, "CPU:\n999.9%" },
        { latency, 1.5, "LATENCY\n1.5 ms" },
        { latency, 1500.0, "LATENCY\n999.9 ms" },
        { latency, -inf, "LATENCY\n0.0 ms" },
        { latency, notANumber, "LATENCY\n0.0 ms" },
        { rate, 44100.0, "SR\n44.1 kHz" },
        { rate, 0.0, "SR\n48.0 kHz" },
        { rate, -44100.0, "SR\n48.0 kHz" },
        { rate, notANumber, "SR\n48.0 kHz" },
        { rate, inf, "SR\n48.0 kHz" },
        { rate, 500.0, "SR\n1.0 kHz" },
        { rate, 400000.0, "SR\n384.0 kHz" },
        { rate, 96000.0, "SR\n96.0 kHz" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.show (c.input), c.expected) << "input " << c.input;

    // getMode keeps any integer as it was given, but only 0 to 2 have names; 3 and -1 show an
    // empty value after the caption.
    const std::pair<int, const char*> modes[] = {
        { 0, "Mono" }, { 1, "Stereo" }, { 2, "Multi" }, { 3, "" }, { -1, "" }
    };
    for (const auto& [mode, text] : modes)
    {
        controls::OutputModeControl tile;
        tile.setMode (mode);
        EXPECT_EQ (tile.getMode(), mode);
        EXPECT_EQ (tile.getSummaryText(), juce::String ("OUT:\n") + text);
    }
}

// Each expected count follows the shown text. -1 and NaN both show the initial 0.0%, so no
// repaint. 12.5 twice gives one repaint. 2000 and 999.9 both show 999.9%, so that pair adds one
// more, for 2 in total. 48000 and 0 both show the default 48.0 kHz, so no repaint. Mode 1 is the
// initial Stereo, and mode 3 twice repaints once.
TEST (FooterReadouts, SettersRepaintOnlyWhenTheShownValueChanges)
{
    controls::CpuUsageControl cpuTile;
    RepaintCounter cpuProbe (cpuTile);
    cpuTile.setCpuPercent (-1.0f);
    cpuTile.setCpuPercent (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (cpuProbe.count(), 0);
    cpuTile.setCpuPercent (12.5f);
    cpuTile.setCpuPercent (12.5f);
    EXPECT_EQ (cpuProbe.count(), 1);
    cpuTile.setCpuPercent (2000.0f);
    cpuTile.setCpuPercent (999.9f);
    EXPECT_EQ (cpuProbe.count(), 2);

    controls::LatencyControl latencyTile;
    RepaintCounter latencyProbe (latencyTile);
    latencyTile.setLatencyMs (1.0f);
    latencyTile.setLatencyMs (1.0f);
    EXPECT_EQ (latencyProbe.count(), 1);

    controls::SampleRateControl rateTile;
    RepaintCounter rateProbe (rateTile);
    rateTile.setSampleRate (48000.0);
    rateTile.setSampleRate (0.0);
    EXPECT_EQ (rateProbe.count(), 0);
    rateTile.setSampleRate (44100.0);
    rateTile.setSampleRate (44100.0);
    EXPECT_EQ (rateProbe.count(), 1);

    controls::OutputModeControl modeTile;
    RepaintCounter modeProbe (modeTile);
    modeTile.setMode (1);
    EXPECT_EQ (modeProbe.count(), 0);
    modeTile.setMode (3);
    modeTile.setMode (3);
    EXPECT_EQ (modeProbe.count(), 1);
}

TEST (FooterReadouts, DisabledTilesPaintDimFacesAndText)
{
    controls::CpuUsageControl enabledTile, disabledTile;
    enabledTile.setCpuPercent (88.8f);
    disabledTile.setCpuPercent (88.8f);

    juce::Component parent;
    parent.addAndMakeVisible (disabledTile);
    // Disabling the parent is enough, because isEnabled also looks at the parent chain.
    parent.setEnabled (false);
    ASSERT_FALSE (disabledTile.isEnabled());

    const auto on = paintOf (enabledTile);
    const auto off = paintOf (disabledTile);
    const juce::Rectangle<int> caption (8, 6, 56, 14), value (8, 20, 56, 18);
    const juce::Colour captionColour (0xFFAAB2BA), valueColour (0xFFF2F4F6), dimColour (0xFF4A535B);

    // Enabled lines reach their own colours; disabled ones never get brighter than the dim colour.
    EXPECT_NEAR (brightestIn (on, caption), captionColour.getPerceivedBrightness(), 0.05f);
    EXPECT_GT (countPixelsNear (on, value, valueColour), 0);
    EXPECT_NEAR (brightestIn (off, caption), dimColour.getPerceivedBrightness(), 0.05f);
    EXPECT_NEAR (brightestIn (off, value), dimColour.getPerceivedBrightness(), 0.03f);

    // The face under the text line turns darker.
    const auto faceOn = on.getPixelAt (60, 40), faceOff = off.getPixelAt (60, 40);
    EXPECT_NE (faceOn, faceOff);
    EXPECT_LT (faceOff.getPerceivedBrightness(), faceOn.getPerceivedBrightness());

    parent.removeAllChildren();
}

// The knob stays at (76, 0, 96, 44) even after the tile grows to 300 by 60. It starts with its
// value shown, its label hidden and layout style 0. setKnobVisible repaints only on a real change:
// showing an already visible knob costs nothing, and hiding twice repaints only once.
TEST (OutputModeControl, EmbeddedKnobKeepsItsCompactPlaceAndVisibility)
{
    controls::OutputModeControl tile;
    ASSERT_EQ (tile.knob.getParentComponent(), &tile);
    EXPECT_TRUE (tile.knob.isVisible());
    EXPECT_FALSE (tile.knob.isLabelVisible());
    EXPECT_TRUE (tile.knob.isValueVisible());
    EXPECT_EQ (tile.knob.getLayoutStyle(), 0);
    EXPECT_FLOAT_EQ (tile.knob.getValue(), 0.5f);
    EXPECT_EQ (tile.knob.getBounds(), juce::Rectangle<int> (76, 0, 96, 44));

    tile.setSize (300, 60);
    EXPECT_EQ (tile.knob.getBounds(), juce::Rectangle<int> (76, 0, 96, 44));

    RepaintCounter probe (tile);
    tile.setKnobVisible (true);
    EXPECT_EQ (probe.count(), 0);
    tile.setKnobVisible (false);
    EXPECT_FALSE (tile.knob.isVisible());
    const int afterHiding = probe.count();
    EXPECT_GE (afterHiding, 1);
    tile.setKnobVisible (false);
    EXPECT_EQ (probe.count(), afterHiding);
}
