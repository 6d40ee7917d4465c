/*
 * Tests the per-lane curve view of the editor: clicks on its tabs and legend chips, the static
 * helpers that map frequency, level and loop age onto the plot, and how choosing a band recolours
 * and rebinds the lane's knobs. It also covers overlay edits as undo steps, overlay syncing that
 * writes nothing, analyser switching tied to editor lifetime, and pixel changes once audio has
 * been processed. The CurveViews fixture sends each click through the hit test, as JUCE would. It
 * also takes unscaled snapshots so that pixel coordinates match the view's local coordinates.
 */
#include "tests/editor/ContentTestSupport.h"
#include "tests/support/ComponentImages.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/RepaintCounter.h"
#include "ui_pro/controls/SpectrumChartComponent.h"
#include "ui_pro/style/DesignTokens.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

using test_support::mouseAt;
using test_support::sameImages;
using Editor = TamberluneAudioProcessorEditor;
using Tab = Editor::CurveView::Tab;
using Band = quarnwell::ui_pro::controls::MultibandChartOverlay::Band;
namespace style = quarnwell::ui_pro::style;

namespace
{
class CurveViews : public tamberlune::testing::EditorContent
{
protected:
    Editor::CurveView& view (int lane = 0) { return editor.getCurveView (lane); }
    quarnwell::ui_pro::controls::MultibandChartOverlay& overlay (int lane = 0) { return view (lane).getOverlay(); }

    /** A click as JUCE delivers it: to the component under the point. */
    void clickView (juce::Point<int> p, int lane = 0)
    {
        // The click counts only if the view itself is under the point; a child such as the overlay
        // covering it fails the test instead of quietly giving the event to the view.
        auto* target = view (lane).getComponentAt (p);
        ASSERT_EQ (target, &view (lane)) << "the click would land on another component";
        view (lane).mouseDown (mouseAt (view (lane), (float) p.x, (float) p.y));
    }

    juce::Image paintView (int lane = 0)
    {
        // A scale of 1.0 keeps image pixels and local coordinates one to one, which
        // differingPixels and the plot rectangle rely on.
        return view (lane).createComponentSnapshot (view (lane).getLocalBounds(), true, 1.0f);
    }

    // Counts the pixels inside area whose colours differ; both images must cover area.
    static int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    ++n;
        return n;
    }

    // Centres of the three tab headers in view-local coordinates, all on row y 17.
    const juce::Point<int> spectrumTab { 86, 17 }, loopTab { 176, 17 }, thdTab { 266, 17 };
};
} // namespace

TEST_F (CurveViews, TabsSwitchOnClickAndTheLoopTabHidesTheOverlay)
{
    EXPECT_EQ (view().getTab(), Tab::Spectrum);
    EXPECT_TRUE (overlay().isVisible());
    EXPECT_EQ (overlay().getBounds(), juce::Rectangle<int> (36, 21, 1048, 513));

    // On the loop tab the overlay is hidden, so this point reaches the view.
    clickView (loopTab);
    EXPECT_EQ (view().getTab(), Tab::XYLoop);
    EXPECT_FALSE (overlay().isVisible());

    // Neither click may change the tab: the tab hit area ends beside x 400 and above y 29.
    clickView ({ 400, 17 }); // beside the tabs
    clickView ({ 176, 29 }); // under them
    EXPECT_EQ (view().getTab(), Tab::XYLoop);

    clickView (thdTab);
    EXPECT_EQ (view().getTab(), Tab::Thd);
    EXPECT_TRUE (overlay().isVisible());

    clickView (spectrumTab);
    EXPECT_EQ (view().getTab(), Tab::Spectrum);
}

TEST_F (CurveViews, LegendChipsToggleTracesThroughTheOverlay)
{
    // Taken from the same static helper the chart uses, so the chip rectangles match what is
    // painted.
    const auto chips = quarnwell::ui_pro::controls::SpectrumChartComponent::getLegendItemBounds (view().getPlotArea());

    clickView (chips[1].getCentre()); // "OUT"
    EXPECT_FALSE (view().isOutputShown());
    EXPECT_TRUE (view().isInputShown());
    EXPECT_EQ (view().getTab(), Tab::Spectrum);

    // Trace: chip 0 hides input, chip 2 flips the difference trace to hidden, and chip 1 shows
    // output again.
    clickView (chips[0].getCentre());
    clickView (chips[2].getCentre());
    clickView (chips[1].getCentre());
    EXPECT_FALSE (view().isInputShown());
    EXPECT_TRUE (view().isOutputShown());
    EXPECT_FALSE (view().isDifferenceShown());

    // On the THD tab there is no legend, and the overlay lies only over the
    // chart's bars: that point, in the read-out's header, stays with the view,
    // while the same column further down belongs to the overlay.
    clickView (thdTab);
    // The point where the OUT chip was on the spectrum tab.
    EXPECT_EQ (view().getComponentAt (chips[1].getCentre()), &view());
    EXPECT_EQ (view().getComponentAt (juce::Point<int> (chips[1].getCentreX(), view().getOverlayArea().getCentreY())),
               &overlay());
}

// Worked numbers for plot x 36, width 1000: 20 Hz maps to 36, 20 kHz to 1036, and the geometric
// mean of about 632 Hz to 536, so the axis is logarithmic.
TEST_F (CurveViews, PlotMapping)
{
    const juce::Rectangle<float> plot { 36.0f, 30.0f, 1000.0f, 500.0f };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    struct FrequencyCase
    {
        float hz, x;
    };
    // 10 Hz, zero, negative, NaN and infinity all land on the left edge, even infinity; 40 kHz
    // clamps to the right edge.
    for (const auto c : { FrequencyCase { 20.0f, 36.0f }, FrequencyCase { 20000.0f, 1036.0f },
                          FrequencyCase { std::sqrt (20.0f * 20000.0f), 536.0f }, FrequencyCase { 10.0f, 36.0f },
                          FrequencyCase { 40000.0f, 1036.0f }, FrequencyCase { 0.0f, 36.0f },
                          FrequencyCase { -5.0f, 36.0f }, FrequencyCase { nan, 36.0f }, FrequencyCase { inf, 36.0f } })
        EXPECT_NEAR (Editor::CurveView::frequencyToX (c.hz, plot), c.x, 0.01f) << c.hz;
    // A zero-width plot puts any frequency at its left edge.
    EXPECT_EQ (Editor::CurveView::frequencyToX (1000.0f, { 36.0f, 30.0f, 0.0f, 10.0f }), 36.0f);

    struct LevelCase
    {
        float value, min, max, y;
    };
    // Plot y 30, height 500: the max at the top (30), the min at the bottom (530), and -30 in
    // -60..0 half way at 280. Out-of-range values clamp to the nearest edge, and 0 in -1..1 gives
    // the middle.
    for (const auto c : { LevelCase { 0.0f, -60.0f, 0.0f, 30.0f }, LevelCase { -60.0f, -60.0f, 0.0f, 530.0f },
                          LevelCase { -30.0f, -60.0f, 0.0f, 280.0f }, LevelCase { 12.0f, -60.0f, 0.0f, 30.0f },
                          LevelCase { -200.0f, -100.0f, 0.0f, 530.0f }, LevelCase { 0.0f, -1.0f, 1.0f, 280.0f } })
        EXPECT_NEAR (Editor::CurveView::dbToY (c.value, plot, c.min, c.max), c.y, 0.01f) << c.value;

    // The first argument is the point's index and the second the count. The oldest point gets 0.07
    // and the newest 0.65, and a lone point counts as oldest.
    EXPECT_FLOAT_EQ (Editor::CurveView::loopPointAlpha (0, 2), 0.07f);
    EXPECT_FLOAT_EQ (Editor::CurveView::loopPointAlpha (1, 2), 0.65f);
    EXPECT_FLOAT_EQ (Editor::CurveView::loopPointAlpha (0, 1), 0.07f);
    EXPECT_FLOAT_EQ (Editor::CurveView::loopPointAlpha (1023, 1024), 0.65f);
}

TEST_F (CurveViews, AccentRolesShiftAroundTheFifteenHues)
{
    struct Case
    {
        int role, down, up;
    };
    // Roles 1..14 step to their neighbours with a wrap from 14 to 0. Roles 0, 15, 30 and -3 all
    // behave like hue 0, and 16 like hue 0 stepped up and down.
    for (const auto c : { Case { 16, 14, 1 }, Case { 19, 2, 4 }, Case { 22, 5, 7 }, Case { 25, 8, 10 },
                          Case { 28, 11, 13 }, Case { 1, 0, 2 }, Case { 14, 13, 0 }, Case { 29, 0, 2 },
                          Case { 0, 14, 1 }, Case { 15, 14, 1 }, Case { 30, 14, 1 }, Case { -3, 14, 1 } })
    {
        EXPECT_EQ (Editor::shiftAccentRole (c.role, -1), c.down) << c.role;
        EXPECT_EQ (Editor::shiftAccentRole (c.role, 1), c.up) << c.role;
    }
    // A shift of -31 equals -1 modulo fifteen, so shifts wrap rather than clamp.
    EXPECT_EQ (Editor::shiftAccentRole (16, -31), 14);
}

TEST_F (CurveViews, SelectingABandRebindsTheLaneKnobsAndRecoloursThem)
{
    auto& drive = editor.getProductControlArea (1).getKnob (0);

    // The selection and the callback are both invoked directly, as the overlay would do on a band
    // click.
    overlay().setSelectedBand (2);
    overlay().onBandSelected (Band::High);

    // Knob 0 of control area 1 now follows driveHi; writing the plain drive afterwards must leave
    // it unchanged.
    setPlain ("driveHi", 6.0f);
    EXPECT_FLOAT_EQ (drive.getValue(), parameter ("driveHi").getValue());
    const auto shown = drive.getValue();
    setPlain ("drive", 3.0f);
    EXPECT_FLOAT_EQ (drive.getValue(), shown);
    EXPECT_FLOAT_EQ (editor.getProductControlArea (0).getKnob (1).getValue(), parameter ("saturationHi").getValue());

    // The first three control areas take role 1, the high-band shift of the view's base role 16.
    // The band colours are 16 shifted down (14), the linked-lane colour for mid, and 16 shifted up
    // (1).
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (editor.getProductControlArea (i).getAccentRole(), 1);
    EXPECT_EQ (view().getAccentRole(), 16);
    EXPECT_EQ (overlay().getBandColour (0), style::colourFor (static_cast<style::AccentColorRole> (14)));
    EXPECT_EQ (overlay().getBandColour (1), style::colourFor (style::linkedLaneRole));
    EXPECT_EQ (overlay().getBandColour (2), style::colourFor (static_cast<style::AccentColorRole> (1)));

    // Lane 2, unlinked in stereo: its low band is "...Lo2" and hue 22 - 1.
    setPlain ("link", 0.0f);
    overlay (1).setSelectedBand (0);
    overlay (1).onBandSelected (Band::Low);
    setPlain ("couplingLo2", 0.3f);
    // Control area 5 belongs to lane 2; its knob 0 follows the low-band coupling.
    EXPECT_FLOAT_EQ (editor.getProductControlArea (5).getKnob (0).getValue(), parameter ("couplingLo2").getValue());
    EXPECT_EQ (editor.getProductControlArea (3).getAccentRole(), 5);
    EXPECT_EQ (editor.getProductControlArea (0).getAccentRole(), 4); // lane 1 role 19 on its high band

    // Back to the mid band: the plain lane-2 amounts.
    overlay (1).setSelectedBand (1);
    overlay (1).onBandSelected (Band::Mid);
    setPlain ("coupling2", 0.6f);
    EXPECT_FLOAT_EQ (editor.getProductControlArea (5).getKnob (0).getValue(), parameter ("coupling2").getValue());
    // Role 22 is lane 2's own base hue once the mid band is chosen again.
    EXPECT_EQ (editor.getProductControlArea (3).getAccentRole(), 22);
}

TEST_F (CurveViews, OverlayEditsAreSingleUndoSteps)
{
    undoManager().clearUndoHistory();

    // Each crossover call becomes one separate undo step named "Change parameter".
    overlay().onLowCrossoverChanged (500.0f);
    EXPECT_NEAR (plain ("lowMidHz1"), 500.0f, 0.5f);
    overlay().onLowCrossoverChanged (600.0f);
    EXPECT_NEAR (plain ("lowMidHz1"), 600.0f, 0.5f);
    EXPECT_EQ (undoSteps(), 2);
    EXPECT_EQ (undoManager().getUndoDescriptions()[0], "Change parameter");

    // NaN and infinity are ignored: the value stays at 600 Hz and no undo step is added.
    overlay().onLowCrossoverChanged (std::numeric_limits<float>::quiet_NaN());
    overlay().onHighCrossoverChanged (std::numeric_limits<float>::infinity());
    EXPECT_NEAR (plain ("lowMidHz1"), 600.0f, 0.5f);
    EXPECT_EQ (undoSteps(), 2);

    struct MixCase
    {
        int lane;
        Band band;
        float percent;
        const char* id;
        float stored;
    };
    // Percent is stored as a fraction clamped to 0..1: 130 gives 1.0, 50 gives 0.5, -20 gives 0.0.
    for (const auto c :
         { MixCase { 0, Band::Low, 130.0f, "bandMixLo1", 1.0f }, MixCase { 0, Band::High, 50.0f, "bandMixHi1", 0.5f },
           MixCase { 1, Band::Mid, -20.0f, "bandMixMid2", 0.0f },
           MixCase { 1, Band::Low, 25.0f, "bandMixLo2", 0.25f } })
    {
        // Starting at 0.7 keeps every expected result different from the value before the edit.
        setPlain (c.id, 0.7f);
        overlay (c.lane).onMixChanged (c.band, c.percent);
        EXPECT_NEAR (plain (c.id), c.stored, 1.0e-4f) << c.id;
    }

    overlay (1).onHighCrossoverChanged (5000.0f);
    EXPECT_NEAR (plain ("midHighHz2"), 5000.0f, 1.0f);

    // One undo takes lane 2's high crossover back to 20000 Hz, the value it held before the edit.
    ASSERT_TRUE (undoManager().undo());
    EXPECT_NEAR (plain ("midHighHz2"), 20000.0f, 1.0f);
}

TEST_F (CurveViews, SyncingTheOverlaysWritesNoParameters)
{
    setPlain ("lowMidHz1", 300.0f);
    setPlain ("bandMixMid1", 0.4f);
    setPlain ("midHighHz2", 4000.0f);
    (void) processor.getValueTreeState().copyState();
    undoManager().clearUndoHistory();
    const auto before = processor.getValueTreeState().copyState().toXmlString();

    // refreshAll pulls the parameters into the overlays; a stored mix of 0.4 shows as 40 percent.
    editor.refreshAll();

    EXPECT_NEAR (overlay().getLowCrossover(), 300.0f, 0.5f);
    EXPECT_NEAR (overlay().getBandMix (1), 40.0f, 0.01f);
    EXPECT_NEAR (overlay (1).getHighCrossover(), 4000.0f, 1.0f);
    // Syncing must not go through the undo manager or change the saved state in any way.
    EXPECT_EQ (undoSteps(), 0);
    EXPECT_EQ (processor.getValueTreeState().copyState().toXmlString(), before);
}

TEST_F (CurveViews, AnalysersRunWhileAnEditorIsOpen)
{
    const auto analysersOn = [this]
    {
        auto& p = processor;
        // The order is A's spectrum, loop and THD analysers, then B's.
        return std::vector<bool> { p.spectrumA.isEnabled(), p.xyLoopA.isEnabled(), p.thdA.isEnabled(),
                                   p.spectrumB.isEnabled(), p.xyLoopB.isEnabled(), p.thdB.isEnabled() };
    };
    const std::vector<bool> allOn (6, true), allOff (6, false);

    EXPECT_EQ (analysersOn(), allOn);
    {
        // The expectations show that destroying this second editor switches all six off, even with
        // the fixture's editor still open. Constructing a third turns them on again.
        auto second = std::make_unique<Editor> (processor);
        EXPECT_EQ (analysersOn(), allOn);
        second.reset();
    }
    EXPECT_EQ (analysersOn(), allOff);

    Editor third (processor);
    EXPECT_EQ (analysersOn(), allOn);
}

TEST_F (CurveViews, ViewsPaintTheirLanesAnalysisOnceAudioArrived)
{
    const auto plot = view().getPlotArea().toNearestInt();
    std::array<juce::Image, 3> silent, playing;

    for (int t = 0; t < 3; ++t)
    {
        // The cast relies on the Tab values 0..2 being the three tabs.
        view().setTab (static_cast<Tab> (t));
        silent[(size_t) t] = paintView();
    }

    // A tick after the audio moves the analysis into the view; without it the snapshots would
    // match the silent ones.
    processSine (60);
    editor.timerCallback();

    for (int t = 0; t < 3; ++t)
    {
        view().setTab (static_cast<Tab> (t));
        playing[(size_t) t] = paintView();
        EXPECT_GT (differingPixels (silent[(size_t) t], playing[(size_t) t], plot), 500) << "tab " << t;
    }
}

// After audio, hiding the input or output trace must change at least one pixel per plot column
// outside the legend. Showing it again must give back the exact image.
TEST_F (CurveViews, EachSpectrumTraceOwnsThePixelsItDraws)
{
    processSine (60);
    editor.timerCallback();
    view().setTab (Tab::Spectrum);

    const auto plotArea = view().getPlotArea();
    const auto chips = quarnwell::ui_pro::controls::SpectrumChartComponent::getLegendItemBounds (plotArea);
    // The pixels of the plot outside the legend, whose chips change look when toggled.
    const auto tracePixelsChanged = [&] (const juce::Image& a, const juce::Image& b)
    {
        int n = 0;
        const auto plot = plotArea.toNearestInt();
        for (int y = plot.getY(); y < plot.getBottom(); ++y)
            for (int x = plot.getX(); x < plot.getRight(); ++x)
            {
                const juce::Point<int> point { x, y };
                // Each chip is grown by 4 pixels so its changed look when toggled is not counted
                // as trace pixels.
                const bool onLegend = std::any_of (chips.begin(), chips.end(),
                                                   [point] (auto chip) { return chip.expanded (4).contains (point); });
                if (! onLegend && a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    ++n;
            }
        return n;
    };

    const auto withAllTraces = paintView();
    struct Case
    {
        const char* trace;
        int chip;
    };
    for (const auto& c : { Case { "input", 0 }, Case { "output", 1 } })
    {
        SCOPED_TRACE (c.trace);
        clickView (chips[(size_t) c.chip].getCentre());
        const auto withoutTrace = paintView();
        clickView (chips[(size_t) c.chip].getCentre());
        // A spectrum trace spans the plot's width: at least one pixel per column is its own.
        EXPECT_GE (tracePixelsChanged (withAllTraces, withoutTrace), plotArea.toNearestInt().getWidth());
        EXPECT_TRUE (sameImages (withAllTraces, paintView())) << "switching it on again restores the picture";
    }
}
