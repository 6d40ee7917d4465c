/*
 * Paints one lane's analysis view in three tabs (spectrum, X-Y loop, THD) under a crossover
 * overlay, reading the processor's analysers for lane 0 (the A set) or lane 1 (the B set).
 * refreshAnalysis runs on each tick. It compares analysisSignature with the signature paint last
 * recorded, and when they differ it repaints either the strips that analysisFootprint shows have
 * changed or the whole analysis area, collecting those rectangles in repaintedByTicks. paint
 * consumes that collection. It draws the grid, either through staticArt or directly, then the
 * tab's chart, where only the spectrum is drawn area by area, and it draws the tab buttons only
 * when the clip reaches them. updateOverlayBounds keeps the overlay's bounds and keep-clear areas
 * in line with the tab and size, and the overlay's marks in turn decide which THD labels are left
 * out.
 */
#include "editor/CurveView.h"

#include "engine/TamberluneAudioProcessor.h"
#include "ui_pro/controls/SpectrumChartComponent.h"
#include "ui_pro/controls/THDChartComponent.h"
#include "ui_pro/primitives/ClipRuns.h"
#include "ui_pro/primitives/PaintingPrimitives.h"
#include "ui_pro/style/DesignTokens.h"
#include "ui_pro/style/FontFactory.h"

#include <cmath>
#include <iterator>
#include <utility>

namespace controls = quarnwell::ui_pro::controls;
namespace style = quarnwell::ui_pro::style;

namespace
{
// Margins of the plot inside the view: 36 px left and right, 30 px above, and 32 px below, which
// leaves room for the 14 px frequency labels that gridLabels places 2 px under the plot.
constexpr float plotInsetX = 36.0f;
constexpr float plotInsetTop = 30.0f;
constexpr float plotInsetBottom = 32.0f;
constexpr float fontHeight = 10.0f;

// Vertical ranges per tab, as gridRange picks them. The spectrum spans 60 dB, which is more than
// 36, so its grid steps by 12 dB. The X-Y loop uses the sample range -1..1.
constexpr float spectrumMinDb = -60.0f, spectrumMaxDb = 0.0f;
constexpr float thdMinDb = -100.0f, thdMaxDb = 0.0f;
constexpr float loopMin = -1.0f, loopMax = 1.0f;
// Dot radius in pixels. It both sizes the painted loop dots and sets the reach of their footprint.
constexpr float loopDotRadius = 1.2f;

const juce::Colour backgroundTop { 0xFF0A0E12u };
const juce::Colour backgroundBottom { 0xFF05080Au };
const juce::Colour backgroundMiddle { 0xFF070A0Du };
const juce::Colour plotWash { 0xFF14202Au };
const juce::Colour minorGrid { 0x08FFFFFFu };
const juce::Colour majorGrid { 0x14FFFFFFu };
const juce::Colour loopAxes { 0x22FFFFFFu };
const juce::Colour loopDiagonal { 0x16FFFFFFu };
const juce::Colour inactiveTabFill { 0xFF070A0Du };

// A vertical grid line of the spectrum and the frequency it labels. Major lines are drawn in the
// brighter grid colour.
struct GridFrequency
{
    float hz;
    bool major;
};

// Three decades from 20 Hz to 20 kHz, which frequencyToX spans end to end: 20 Hz lands on the
// plot's left edge and 20 kHz on its right edge.
constexpr GridFrequency gridFrequencies[] = { { 20.0f, true },    { 50.0f, false },   { 100.0f, true },
                                              { 200.0f, false },  { 500.0f, false },  { 1000.0f, true },
                                              { 2000.0f, false }, { 5000.0f, false }, { 10000.0f, true },
                                              { 20000.0f, true } };
// Indexed by the Tab value. paintTabs and mouseDown cast between index and Tab, so this order must
// follow the Tab enumeration.
const char* const tabTexts[] = { "SPECTRUM", "X-Y LOOP", "THD" };

// Rounds to whole units: 500 gives "500", 2000 gives "2k" and 20000 gives "20k".
juce::String frequencyLabel (float f)
{
    return f >= 1000.0f ? juce::String (juce::roundToInt (f / 1000.0f)) + "k" : juce::String (juce::roundToInt (f));
}

// Only positive levels get a sign: 6 gives "+6", 0 gives "0" and -12 gives "-12".
juce::String levelLabel (float v)
{
    return v > 0.0f ? "+" + juce::String (juce::roundToInt (v)) : juce::String (juce::roundToInt (v));
}

juce::Colour accentColour (int role)
{
    return style::colourFor (static_cast<style::AccentColorRole> (role));
}
} // namespace

TamberluneAudioProcessorEditor::CurveView::CurveView()
{
    // The view is opaque exactly while static art is kept, because that path also paints the
    // view's four corners (see paint).
    setOpaque (keepStaticArt);
    addAndMakeVisible (overlay);

    // The tab buttons and the legend's chips reach into the overlay: they keep
    // their presses, ahead of its mix boxes and frequency tags.
    overlay.isClaimedBelow = [this] (juce::Point<int> p) { return isViewControlAt (p + overlay.getPosition()); };

    // The THD chart leaves out the labels under the tags and mix boxes: where
    // they moved away, the labels come back.
    overlay.onMarksMoved = [this]
    {
        if (tab == Tab::Thd)
            repaint();
    };
}

// Tab buttons count on every tab. Legend chips count only on the spectrum tab, where hitTestLegend
// returns a chip index of 0 or more and -1 style negatives for a miss.
bool TamberluneAudioProcessorEditor::CurveView::isViewControlAt (juce::Point<int> p) const
{
    for (int i = 0; i < numTabs; ++i)
        if (getTabBounds (i).contains (p))
            return true;

    return tab == Tab::Spectrum && controls::SpectrumChartComponent::hitTestLegend (p, getPlotArea()) >= 0;
}

TamberluneAudioProcessorEditor::CurveView::~CurveView() = default;

void TamberluneAudioProcessorEditor::CurveView::setProcessor (TamberluneAudioProcessor* newProcessor)
{
    if (newProcessor == processor)
        return;
    processor = newProcessor;
    // A new processor means new analysers, so the last footprint no longer matches what is shown.
    // Resetting it makes the next tick repaint the whole analysis area.
    shownFootprint.reset();
    repaint();
}

void TamberluneAudioProcessorEditor::CurveView::setLane (int newLane)
{
    // Only lanes 0 and 1 exist, so for example 2 becomes 1 and -1 becomes 0.
    newLane = juce::jlimit (0, 1, newLane);
    if (newLane == lane)
        return;
    lane = newLane;
    shownFootprint.reset();
    repaint();
}

void TamberluneAudioProcessorEditor::CurveView::setTab (Tab newTab)
{
    tab = newTab;
    shownFootprint.reset();
    // Hides the overlay on the X-Y loop tab and resizes it, because on THD it covers only the
    // bars. Both steps run before the repaint.
    updateOverlayVisibility();
    updateOverlayBounds();
    repaint();
}

void TamberluneAudioProcessorEditor::CurveView::setAccentRole (int role)
{
    if (role == accentRole)
        return;
    accentRole = role;
    repaint();
}

void TamberluneAudioProcessorEditor::CurveView::setKeepsStaticArt (bool shouldKeep)
{
    if (shouldKeep == keepStaticArt)
        return;
    keepStaticArt = shouldKeep;
    // The cached art is dropped so that it is redrawn under the new mode. Opacity then follows the
    // same rule as in the constructor.
    staticArt.invalidate();
    setOpaque (keepStaticArt);
    repaint();
}

void TamberluneAudioProcessorEditor::CurveView::refreshAnalysis()
{
    // A host that streams silence updates the analysers on every tick, but
    // their pictures come to rest: only a change of what is shown repaints. A
    // hidden view paints anyway when it is shown again.
    if (! isVisible() || analysisSignature() == paintedSignature)
        return;

    // A tone moves a few strips of the traces: what lies above and below the
    // marks of the other strips keeps its pixels. Against the footprint of the
    // last tick, not of the last paint: a repaint still pending covers the
    // difference to what the window shows.
    auto footprint = analysisFootprint();
    // Strips are compared only when both ticks produced footprints that MarkFootprint accepts as
    // comparable. Otherwise, for example after setTab or on every THD tick, where
    // analysisFootprint gives nullopt, the whole analysis area repaints.
    if (footprint.has_value() && shownFootprint.has_value() && footprint->isComparableWith (*shownFootprint))
    {
        for (const auto& area : footprint->changedAreas (*shownFootprint))
        {
            // Each area is also remembered so that paint can draw its costly layers one area at a
            // time.
            repaintedByTicks.add (area);
            repaint (area);
        }
    }
    else
    {
        repaintedByTicks.add (getAnalysisArea());
        repaint (getAnalysisArea());
    }
    // Ticks that no paint follows (a window not shown) leave one area.
    if (repaintedByTicks.getNumRectangles() > maxRepaintedAreas)
        repaintedByTicks = repaintedByTicks.getBounds();
    // Stored even when strips went unrepainted, because the next tick is compared with this tick's
    // marks.
    shownFootprint = std::move (footprint);
}

std::optional<quarnwell::ui_pro::primitives::MarkFootprint> TamberluneAudioProcessorEditor::CurveView::
    analysisFootprint() const
{
    // Returns where each strip's marks lie on this tick, so that refreshAnalysis can diff two
    // ticks. nullopt means no diff is possible, either because there is no processor or because
    // the tab is THD.
    if (processor == nullptr)
        return std::nullopt;

    const auto plot = getPlotArea();
    switch (tab)
    {
        case Tab::Spectrum:
        {
            std::optional<quarnwell::ui_pro::primitives::MarkFootprint> footprint;
            // Built under readSpectrum's lock with the same plot, flags, accent and trace colours
            // that paintSpectrum hands to paintChart, so the footprint matches what paint draws.
            readSpectrum (
                [&] (const controls::SpectrumChartSnapshot& snapshot, const controls::SpectrumChartTraceConfig& traces)
                {
                    footprint = controls::SpectrumChartComponent::traceFootprint (
                        plot, snapshot, { showInput, showOutput, showDiff },
                        static_cast<style::AccentColorRole> (accentRole), traces, {}, repaintStripWidth);
                });
            return footprint;
        }
        case Tab::XYLoop:
        {
            const auto& capture = lane == 0 ? processor->xyLoopA : processor->xyLoopB;
            tamberlune::XYLoopCapture::Snapshot snapshot;
            capture.copySnapshot (snapshot);
            // Clamps the published count to the buffer, so a count that is negative or too large
            // never reads outside it.
            const int n = juce::jlimit (0, (int) snapshot.points.size(), snapshot.numPoints);

            // A dot's edge reaches a pixel beyond its radius, two at half scale.
            constexpr float reach = loopDotRadius + 2.5f;
            quarnwell::ui_pro::primitives::MarkFootprint footprint;
            footprint.reset (plot.expanded (reach).getSmallestIntegerContainer(), repaintStripWidth, n > 0 ? 1 : 0);
            const auto accent = accentColour (accentRole);
            // Each dot becomes a zero-length line of width reach, tagged with the colour and alpha
            // that paintXYLoop gives it, so a dot that moves or changes alpha changes the
            // footprint.
            for (int i = 0; i < n; ++i)
            {
                const auto& point = snapshot.points[(size_t) i];
                const auto p = loopPointPosition (point.x, point.y, plot);
                footprint.addLine (p, p, reach, (int) accent.withAlpha (loopPointAlpha (i, n)).getARGB());
            }
            return footprint;
        }
        case Tab::Thd: break;
    }
    return std::nullopt;
}

juce::Rectangle<int> TamberluneAudioProcessorEditor::CurveView::getAnalysisArea() const
{
    // The spectrum and the loop stay inside the plot, and the overlay reaches a
    // little above and below it; the harmonic read-out also labels its margins.
    if (tab == Tab::Thd)
        return getLocalBounds();
    return overlay.getBounds().getUnion (getPlotArea().getSmallestIntegerContainer());
}

namespace
{
/** FNV-1a over the bytes of a value, continuing from hash. */
template <typename Value>
juce::uint64 hashBytes (juce::uint64 hash, const Value* values, size_t count)
{
    // Hashes raw object bytes. Equal floats with different bits, such as 0.0 and -0.0, therefore
    // hash differently, which costs at most an extra repaint.
    const auto* bytes = reinterpret_cast<const unsigned char*> (values);
    for (size_t i = 0; i < count * sizeof (Value); ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// The 64-bit FNV offset basis that every signature starts from.
constexpr juce::uint64 hashStart = 14695981039346656037ull;
} // namespace

juce::int64 TamberluneAudioProcessorEditor::CurveView::analysisSignature() const
{
    if (processor == nullptr)
        return 0;

    // The tab and lane, then what the tab shows: the spectrum analyser counts
    // only frames that changed its traces (a reset one counts from zero again
    // and shows no data); the loop and the harmonics publish on every update
    // with new samples, so their shown content is hashed instead.
    const auto prefix = static_cast<juce::uint64> (static_cast<int> (tab) * 2 + lane + 1);
    juce::uint64 hash = hashBytes (hashStart, &prefix, 1);
    switch (tab)
    {
        case Tab::Spectrum:
        {
            const auto& analyser = lane == 0 ? processor->spectrumA : processor->spectrumB;
            const auto view = analyser.getSnapshotView();
            // The low bit marks that bins exist. Frame 5 with bins hashes 11, while no bins hashes
            // 0, so an analyser that has been reset never matches a shown frame.
            const auto shown = view.numBins > 0 ? (static_cast<juce::uint64> (view.frameCount) << 1) + 1 : 0;
            hash = hashBytes (hash, &shown, 1);
            break;
        }
        case Tab::XYLoop:
        {
            const auto& capture = lane == 0 ? processor->xyLoopA : processor->xyLoopB;
            tamberlune::XYLoopCapture::Snapshot snapshot;
            capture.copySnapshot (snapshot);
            const int n = juce::jlimit (0, static_cast<int> (snapshot.points.size()), snapshot.numPoints);
            // The sequence counts only as "published or not"; the hashed points carry the actual
            // change.
            const int counts[] = { n, snapshot.clippedCount, snapshot.sequence > 0 ? 1 : 0 };
            hash = hashBytes (hash, counts, std::size (counts));
            hash = hashBytes (hash, snapshot.points.data(), static_cast<size_t> (n));
            break;
        }
        case Tab::Thd:
        {
            const auto& analyser = lane == 0 ? processor->thdA : processor->thdB;
            tamberlune::THDAnalyser::Snapshot result;
            analyser.copySnapshot (result);
            const int n = juce::jlimit (0, static_cast<int> (result.historyPercent.size()), result.historyCount);
            // Validity, history length and whether anything was published, followed by every shown
            // value. Any change in a level, a harmonic or the history repaints.
            const int shown[] = { result.valid ? 1 : 0, n, result.sequence > 0 ? 1 : 0 };
            const float levels[] = { result.thdPercent, result.fundamentalHz, result.fundamentalDb };
            hash = hashBytes (hash, shown, std::size (shown));
            hash = hashBytes (hash, levels, std::size (levels));
            hash = hashBytes (hash, result.harmonicsDb.data(), result.harmonicsDb.size());
            hash = hashBytes (hash, result.historyPercent.data(), static_cast<size_t> (n));
            break;
        }
    }
    // Never the -1 a view starts with before its first paint.
    return static_cast<juce::int64> (hash & 0x7fffffffffffffffull);
}

juce::Rectangle<float> TamberluneAudioProcessorEditor::CurveView::getPlotArea() const
{
    const auto b = getLocalBounds().toFloat();
    // Example: a 600x300 view gives a plot at (36, 30) that is 528x238. A view narrower than 72 px
    // gets zero width rather than a negative one.
    return { b.getX() + plotInsetX, b.getY() + plotInsetTop, juce::jmax (b.getWidth() - 2.0f * plotInsetX, 0.0f),
             juce::jmax (b.getHeight() - plotInsetTop - plotInsetBottom, 0.0f) };
}

juce::Rectangle<int> TamberluneAudioProcessorEditor::CurveView::getTabBounds (int i) const
{
    // Tabs sit side by side, tabPitch apart, with the first 42 px from the left edge. For example,
    // tab 2 starts at 42 + 2 * tabPitch.
    const int left = juce::roundToInt (static_cast<float> (getLocalBounds().getX()) + 42.0f) + tabPitch * i;
    return { left, tabTop, tabWidth, tabHeight };
}

float TamberluneAudioProcessorEditor::CurveView::frequencyToX (float frequency, juce::Rectangle<float> plot)
{
    // Non-finite or non-positive frequencies, and an empty plot, all land on the left edge.
    if (! std::isfinite (frequency) || frequency <= 0.0f || plot.getWidth() <= 0.0f)
        return plot.getX();

    // Log scale over three decades from 20 Hz: 20 Hz gives 0, about 632 Hz gives 0.5 and 20 kHz
    // gives 1. Positions outside that range are clamped to the edges.
    const auto position = std::log (frequency / 20.0f) / std::log (1000.0f);
    return plot.getX() + juce::jlimit (0.0f, 1.0f, position) * plot.getWidth();
}

float TamberluneAudioProcessorEditor::CurveView::dbToY (float value, juce::Rectangle<float> plot, float min, float max)
{
    // Linear and clamped. On the spectrum's -60..0 range, -30 dB lands at mid-height and -80 dB on
    // the bottom edge.
    return plot.getBottom() - (juce::jlimit (min, max, value) - min) / (max - min) * plot.getHeight();
}

float TamberluneAudioProcessorEditor::CurveView::loopPointAlpha (int i, int n)
{
    // Alpha rises linearly along the points, from 0.07 at index 0 to 0.65 at index n-1. With n = 1
    // the jmax keeps the divisor at 1.
    return 0.07f + 0.58f * static_cast<float> (i) / static_cast<float> (juce::jmax (n - 1, 1));
}

void TamberluneAudioProcessorEditor::CurveView::paint (juce::Graphics& g)
{
    const auto plot = getPlotArea();
    const auto range = gridRange();

    // A tick's paint shows only the areas it repainted: each costly layer is
    // painted over them one at a time, as JUCE clips a picture or a path to a
    // clip of many rectangles at a cost that grows with the gaps between them.
    const auto repainted = std::exchange (repaintedByTicks, {});
    const bool byTickAreas =
        ! repainted.isEmpty() && quarnwell::ui_pro::primitives::paintsAreaByArea (g, repainted, getLocalBounds());

    if (keepStaticArt)
    {
        // The grid's rounded fill covers all but the view's corners: only
        // there does what lies behind show, so only there is it painted.
        const int corner = juce::jmin (static_cast<int> (std::ceil (cornerRadius)) + 1, getWidth(), getHeight());
        juce::RectangleList<int> corners;
        for (const auto x : { 0, getWidth() - corner })
            for (const auto y : { 0, getHeight() - corner })
                corners.add ({ x, y, corner, corner });
        const auto drawArt = [&]
        {
            staticArt.draw (
                *this, g, static_cast<int> (tab),
                [this, plot, range] (juce::Graphics& art) { paintGrid (art, plot, range.getStart(), range.getEnd()); },
                &corners);
        };
        // When split, each repainted area gets its own saved and clipped draw of the static art;
        // areas outside the clip draw nothing.
        if (byTickAreas)
        {
            for (const auto& area : repainted)
            {
                const juce::Graphics::ScopedSaveState saved (g);
                if (g.reduceClipRegion (area))
                    drawArt();
            }
        }
        else
            drawArt();
    }
    else
        paintGrid (g, plot, range.getStart(), range.getEnd());
    updateOverlayVisibility();

    // Recorded from the same analysers just before the chart is drawn, so refreshAnalysis skips
    // ticks whose content matches this paint.
    paintedSignature = analysisSignature();
    switch (tab)
    {
        // Only the spectrum receives the repainted areas. The loop and THD charts draw in full
        // under whatever clip the paint has.
        case Tab::Spectrum: paintSpectrum (g, plot, byTickAreas ? &repainted : nullptr); break;
        case Tab::XYLoop: paintXYLoop (g, plot); break;
        case Tab::Thd: paintThd (g, plot); break;
    }

    // A tick repaints only the analysis area: the tabs' text need not be laid out then.
    if (g.clipRegionIntersects (getTabBounds (0).getUnion (getTabBounds (numTabs - 1))))
        paintTabs (g);
}

void TamberluneAudioProcessorEditor::CurveView::paintGrid (juce::Graphics& g, juce::Rectangle<float> plot, float min,
                                                           float max)
{
    const auto& palette = style::palette();
    const auto view = getLocalBounds().toFloat();

    juce::ColourGradient background (backgroundTop, view.getCentreX(), view.getY(), backgroundBottom, view.getCentreX(),
                                     view.getBottom(), false);
    background.addColour (0.55, backgroundMiddle);
    const juce::ColourGradient wash (plotWash.withAlpha (0.06f), plot.getX(), plot.getY(), plotWash.withAlpha (0.0f),
                                     plot.getX(), plot.getBottom(), false);

    namespace primitives = quarnwell::ui_pro::primitives;
    // When rows meet whole pixels, plain colour fills per row replace the gradient fills.
    // Otherwise the gradients are filled directly, with the wash over the plot after the shadow.
    if (primitives::rowsMeetOnPixels (g))
    {
        // Row by row in plain colours: the plot's rows are the background's
        // under the wash, so the wash costs no fill of its own.
        using primitives::colourAtHeight;
        primitives::fillRowsRoundedRectangle (g, view, cornerRadius,
                                              [&] (float y) { return colourAtHeight (background, y); });
        if (! plot.isEmpty())
            primitives::fillRowsRoundedRectangle (
                g, plot, 0.0f,
                [&] (float y) { return colourAtHeight (background, y).overlaidWith (colourAtHeight (wash, y)); });
        primitives::paintInnerShadow (g, plot, 2.0f, 0.4f);
    }
    else
    {
        g.setGradientFill (background);
        g.fillRoundedRectangle (view, cornerRadius);
        primitives::paintInnerShadow (g, plot, 2.0f, 0.4f);
        if (! plot.isEmpty())
        {
            g.setGradientFill (wash);
            g.fillRect (plot);
        }
    }

    // Only the spectrum has a frequency and a dB axis: the X-Y loop draws its
    // own axes and the THD chart its own level scale and harmonic names.
    const bool spectrumAxes = tab == Tab::Spectrum;
    for (const auto& line : gridFrequencies)
    {
        if (! spectrumAxes)
            break;
        g.setColour (line.major ? majorGrid : minorGrid);
        g.drawVerticalLine (juce::roundToInt (frequencyToX (line.hz, plot)), plot.getY(), plot.getBottom());
    }

    // The grid steps by 6 dB for ranges up to 36 dB and by 12 dB otherwise, so the spectrum gets
    // lines at 0, -12, -24, and so on down to -60. The 0.01 slack keeps the last line despite
    // float error.
    const float step = max - min <= 36.0f ? 6.0f : 12.0f;
    for (float v = max; spectrumAxes && v >= min - 0.01f; v -= step)
    {
        // Levels 0 and multiples of 24 are major: on the spectrum these are 0, -24 and -48.
        const bool major = std::abs (v) < 0.01f || std::fmod (std::abs (v), 24.0f) < 0.01f;
        g.setColour (major ? majorGrid : minorGrid);
        g.drawHorizontalLine (juce::roundToInt (dbToY (v, plot, min, max)), plot.getX(), plot.getRight());
    }

    // The labels come from gridLabels, the same list that updateOverlayBounds keeps the overlay
    // clear of.
    g.setColour (palette.textPrimary.withAlpha (0.8f));
    for (const auto& label : gridLabels (plot, min, max))
        label.draw (g);

    g.setColour (palette.border.withAlpha (0.55f));
    g.drawRect (plot, 0.7f);
}

juce::Range<float> TamberluneAudioProcessorEditor::CurveView::gridRange() const
{
    return tab == Tab::Spectrum ? juce::Range<float> (spectrumMinDb, spectrumMaxDb)
           : tab == Tab::Thd    ? juce::Range<float> (thdMinDb, thdMaxDb)
                                : juce::Range<float> (loopMin, loopMax);
}

std::vector<controls::ChartLabel> TamberluneAudioProcessorEditor::CurveView::gridLabels (juce::Rectangle<float> plot,
                                                                                         float min, float max) const
{
    std::vector<controls::ChartLabel> labels;
    if (tab != Tab::Spectrum)
        return labels;

    const auto font = style::sansFont (fontHeight);
    for (const auto& line : gridFrequencies)
    {
        const auto x = frequencyToX (line.hz, plot);
        // Each label is a 32 px box centred on its line and clamped inside the view. For example,
        // 20 Hz on a plot starting at x = 36 gets a box starting at x = 20.
        const int labelX = juce::jlimit (0, juce::jmax (getWidth() - 32, 0), juce::roundToInt (x - 16.0f));
        labels.push_back ({ frequencyLabel (line.hz),
                            { labelX, juce::roundToInt (plot.getBottom() + 2.0f), 32, 14 },
                            juce::Justification::centred,
                            font });
    }

    // Measuring a text lays it out: measure each label once.
    std::vector<juce::Rectangle<float>> frequencyInk;
    for (const auto& label : labels)
        frequencyInk.push_back (label.inkBounds());

    // Uses the same step and loop as paintGrid, so every level label sits on a grid line.
    const float step = max - min <= 36.0f ? 6.0f : 12.0f;
    for (float v = max; v >= min - 0.01f; v -= step)
    {
        const auto y = dbToY (v, plot, min, max);
        controls::ChartLabel label { levelLabel (v),
                                     { 0, juce::roundToInt (y - 7.0f), juce::roundToInt (plot.getX() - 4.0f), 14 },
                                     juce::Justification::centredRight,
                                     font };

        // The lowest level meets the 20 Hz label in the corner: lift it clear.
        auto ink = label.inkBounds();
        for (const auto& other : frequencyInk)
        {
            if (! ink.intersects (other))
                continue;
            // Lifts by the rounded-up overlap. An ink bottom 5.4 px below the frequency label's
            // top gives a 6 px lift, applied to both box and ink so that later checks use the
            // moved ink.
            const auto lift = (int) std::ceil (ink.getBottom() - other.getY());
            label.box.translate (0, -lift);
            ink.translate (0.0f, (float) -lift);
        }
        labels.push_back (label);
    }
    return labels;
}

std::vector<controls::ChartLabel> TamberluneAudioProcessorEditor::CurveView::loopLabels (
    juce::Rectangle<float> plot) const
{
    const auto font = style::sansFont (fontHeight);
    const auto left = juce::Justification::centredLeft;
    const auto right = juce::Justification::centredRight;
    const int midX = juce::roundToInt (plot.getCentreX()), midY = juce::roundToInt (plot.getCentreY());
    const int plotX = juce::roundToInt (plot.getX()), plotY = juce::roundToInt (plot.getY());
    const int plotRight = juce::roundToInt (plot.getRight()), plotBottom = juce::roundToInt (plot.getBottom());

    // Axis ends: -1 and +1 for x just below the horizontal axis at the left and right, and +1 and
    // -1 for y just left of the vertical axis at the top and bottom.
    return { { "-1", { plotX + 2, midY + 2, 24, 12 }, left, font },
             { "+1", { plotRight - 26, midY + 2, 24, 12 }, right, font },
             { "+1", { midX - 28, plotY + 2, 24, 12 }, right, font },
             { "-1", { midX - 28, plotBottom - 14, 24, 12 }, right, font } };
}

controls::ChartLabel TamberluneAudioProcessorEditor::CurveView::tabLabel (int i) const
{
    return { tabTexts[i], getTabBounds (i), juce::Justification::centred, style::sansFont (fontHeight, true) };
}

controls::THDChartSnapshot TamberluneAudioProcessorEditor::CurveView::thdRecord() const
{
    controls::THDChartSnapshot record;
    if (processor == nullptr)
        return record;

    const auto& analyser = lane == 0 ? processor->thdA : processor->thdB;
    tamberlune::THDAnalyser::Snapshot result;
    analyser.copySnapshot (result);

    // harmonicDb[0] holds the fundamental and harmonicsDb[h] moves to index h + 1, so the record's
    // array must hold harmonicsDb.size() + 1 entries.
    record.hasData = result.valid;
    record.thdPercent = result.thdPercent;
    record.fundamentalHz = result.fundamentalHz;
    record.harmonicDb[0] = result.fundamentalDb;
    for (size_t h = 0; h < result.harmonicsDb.size(); ++h)
        record.harmonicDb[h + 1] = result.harmonicsDb[h];
    return record;
}

// Every label the view shows. These are the grid and tab labels, plus, depending on the tab, the
// loop's axis labels or the THD chart's labels, which make room for the overlay's marks.
std::vector<controls::ChartLabel> TamberluneAudioProcessorEditor::CurveView::getLabels() const
{
    const auto plot = getPlotArea();
    const auto range = gridRange();
    auto labels = gridLabels (plot, range.getStart(), range.getEnd());

    for (int i = 0; i < numTabs; ++i)
        labels.push_back (tabLabel (i));

    if (tab == Tab::XYLoop && processor != nullptr)
        for (auto& label : loopLabels (plot))
            labels.push_back (std::move (label));

    if (tab == Tab::Thd && processor != nullptr)
        for (auto& label : controls::THDChartComponent::labelsFor (plot, thdRecord(), 1.0f, overlayMarks()))
            labels.push_back (std::move (label));

    return labels;
}

std::vector<juce::Rectangle<int>> TamberluneAudioProcessorEditor::CurveView::getLegendChips() const
{
    if (tab != Tab::Spectrum)
        return {};
    // Chips exist only on the spectrum tab; they are copied into a vector for the keep-clear list.
    const auto chips = controls::SpectrumChartComponent::getLegendItemBounds (getPlotArea());
    return { chips.begin(), chips.end() };
}

void TamberluneAudioProcessorEditor::CurveView::updateOverlayVisibility()
{
    // Hidden on the X-Y loop tab only. While hidden it yields no marks (see overlayMarks).
    overlay.setVisible (tab != Tab::XYLoop);
}

void TamberluneAudioProcessorEditor::CurveView::paintTabs (juce::Graphics& g)
{
    const auto& palette = style::palette();
    const auto accent = accentColour (accentRole);
    for (int i = 0; i < numTabs; ++i)
    {
        const auto box = getTabBounds (i);
        const auto outline = box.toFloat().reduced (0.5f);
        // The active tab uses the accent colour for its fill and outline, draws a thicker stroke
        // and uses the primary text colour.
        const bool active = i == static_cast<int> (tab);

        g.setColour (active ? accent.withAlpha (0.18f) : inactiveTabFill.withAlpha (0.82f));
        g.fillRoundedRectangle (box.toFloat(), 3.0f);

        g.setColour (active ? accent.withAlpha (0.85f) : palette.border.withAlpha (0.7f));
        g.drawRoundedRectangle (outline, 3.0f, active ? 1.2f : 0.8f);

        g.setColour (active ? palette.textPrimary : palette.textMuted);
        tabLabel (i).draw (g);
    }
}

void TamberluneAudioProcessorEditor::CurveView::readSpectrum (
    const std::function<void (const controls::SpectrumChartSnapshot&, const controls::SpectrumChartTraceConfig&)>& use)
    const
{
    const auto& analyser = lane == 0 ? processor->spectrumA : processor->spectrumB;
    // The traces must stay in place while they are read.
    const auto lock = analyser.lockSnapshot();
    const auto view = analyser.getSnapshotView();

    controls::SpectrumChartSnapshot snapshot;
    snapshot.numBins = view.numBins;
    // hasData needs a published frame, at least two bins, a trace array and a first channel. The
    // output trace is null when there is only one channel.
    snapshot.hasData = view.frameCount > 0 && view.numBins > 1 && view.traces != nullptr && view.numChannels > 0
                       && view.traces[0].magnitudesDb != nullptr;
    if (snapshot.hasData)
    {
        snapshot.inputDb = view.traces[0].magnitudesDb;
        snapshot.outputDb = view.numChannels >= 2 ? view.traces[1].magnitudesDb : nullptr;
    }
    // Captures analyser by reference, so it is meant for use only inside use, while the lock is
    // still held.
    snapshot.binFrequency = [&analyser] (size_t bin) { return analyser.getBinFrequency (bin); };

    controls::SpectrumChartTraceConfig traces;
    traces.inputColour = juce::Colour (0xFF6F777Bu);
    traces.outputColour = juce::Colour (0xFF4A5256u);
    traces.diffColour = juce::Colour (0x00000000u);
    use (snapshot, traces);
}

void TamberluneAudioProcessorEditor::CurveView::paintSpectrum (juce::Graphics& g, juce::Rectangle<float> plot,
                                                               const juce::RectangleList<int>* repainted)
{
    if (processor == nullptr)
        return;

    // When repainted is given, paintChart draws the traces area by area, as paint decided.
    readSpectrum (
        [&] (const controls::SpectrumChartSnapshot& snapshot, const controls::SpectrumChartTraceConfig& traces)
        {
            controls::SpectrumChartComponent::paintChart (g, plot, snapshot, { showInput, showOutput, showDiff },
                                                          static_cast<style::AccentColorRole> (accentRole), 1.0f,
                                                          traces, {}, repainted);
        });
}

void TamberluneAudioProcessorEditor::CurveView::paintXYLoop (juce::Graphics& g, juce::Rectangle<float> plot)
{
    if (processor == nullptr)
        return;

    const auto& capture = lane == 0 ? processor->xyLoopA : processor->xyLoopB;
    tamberlune::XYLoopCapture::Snapshot snapshot;
    capture.copySnapshot (snapshot);

    const auto midX = plot.getCentreX();
    const auto midY = plot.getCentreY();

    // Axes run through the centre, plus the rising diagonal where points with equal x and y fall.
    g.setColour (loopAxes);
    g.drawLine (plot.getX(), midY, plot.getRight(), midY, 1.0f);
    g.drawLine (midX, plot.getY(), midX, plot.getBottom(), 1.0f);
    g.setColour (loopDiagonal);
    g.drawLine (plot.getX(), plot.getBottom(), plot.getRight(), plot.getY(), 1.0f);

    g.setColour (style::palette().textMuted.withAlpha (0.75f));
    for (const auto& label : loopLabels (plot))
        label.draw (g);

    const int n = juce::jlimit (0, (int) snapshot.points.size(), snapshot.numPoints);
    if (n <= 0)
    {
        // Drawn in the muted label colour, so the centre notice matches the axis labels.
        g.drawText ("WAITING FOR AUDIO", plot.toNearestInt(), juce::Justification::centred, true);
        return;
    }

    const auto accent = accentColour (accentRole);
    for (int i = 0; i < n; ++i)
    {
        const auto& point = snapshot.points[(size_t) i];
        const auto p = loopPointPosition (point.x, point.y, plot);
        g.setColour (accent.withAlpha (loopPointAlpha (i, n)));
        g.fillEllipse (p.x - loopDotRadius, p.y - loopDotRadius, 2.0f * loopDotRadius, 2.0f * loopDotRadius);
    }
}

juce::Point<float> TamberluneAudioProcessorEditor::CurveView::loopPointPosition (float x, float y,
                                                                                 juce::Rectangle<float> plot)
{
    // Clamps to -1..1 and flips y so that +1 is at the top. For example, (0, 0) maps to the plot's
    // centre and (1, 1) to its top-right corner.
    return { plot.getX() + (juce::jlimit (-1.0f, 1.0f, x) + 1.0f) * 0.5f * plot.getWidth(),
             plot.getY() + (1.0f - (juce::jlimit (-1.0f, 1.0f, y) + 1.0f) * 0.5f) * plot.getHeight() };
}

void TamberluneAudioProcessorEditor::CurveView::paintThd (juce::Graphics& g, juce::Rectangle<float> plot)
{
    if (processor == nullptr)
        return;

    const auto record = thdRecord();
    // overlayMarks lets the chart leave out labels that the overlay's tags and mix boxes would
    // cover.
    controls::THDChartComponent::paintChart (g, plot, record, static_cast<style::AccentColorRole> (accentRole), 1.0f,
                                             overlayMarks());
}

void TamberluneAudioProcessorEditor::CurveView::resized()
{
    // The overlay follows the plot, which follows the view's size.
    updateOverlayBounds();
}

juce::Rectangle<int> TamberluneAudioProcessorEditor::CurveView::getOverlayArea() const
{
    // On the THD tab the overlay covers only the chart's bars, so that its mix
    // boxes and tags leave the read-out header with its caption in view.
    auto area = getPlotArea();
    if (tab == Tab::Thd)
    {
        // On the THD tab the overlay spans only from chart.plotTop through plotHeight, which is
        // the bar area of the chart's layout.
        const auto chart = controls::THDChartComponent::layoutFor (area, 1.0f);
        area = area.withTop (chart.plotTop).withHeight (chart.plotHeight);
    }
    return area.toNearestInt();
}

void TamberluneAudioProcessorEditor::CurveView::updateOverlayBounds()
{
    // The plot widened by the overlay's margins above and below, so that the
    // handles reach beyond its edges.
    const auto area = getOverlayArea();
    const int margin = controls::MultibandChartOverlay::margin;
    // Example: off the THD tab, with the 528x238 plot at (36, 30) and margin m, the overlay is 528
    // wide and 238 + 2m tall, starting at y = 30 - m.
    overlay.setBounds (area.getX(), area.getY() - margin, juce::jmax (area.getWidth(), 0),
                       juce::jmax (area.getHeight() + 2 * margin, 0));

    // The overlay's tags and mix boxes keep off the tab buttons, the legend's
    // chips and the axis labels; labels that change with the analysis (the THD
    // values) give way to them instead.
    std::vector<juce::Rectangle<float>> keepClear;
    // Keep-clear areas are in overlay coordinates, so each rectangle taken from the view is
    // shifted by the overlay's position.
    const auto origin = overlay.getPosition().toFloat();
    for (int i = 0; i < numTabs; ++i)
        keepClear.push_back (getTabBounds (i).toFloat() - origin);
    for (const auto& chip : getLegendChips())
        keepClear.push_back (chip.toFloat() - origin);

    const auto plot = getPlotArea();
    const auto range = gridRange();
    auto axisLabels = gridLabels (plot, range.getStart(), range.getEnd());
    // On THD, gridLabels returns nothing, so the chart's level scale and harmonic names take its
    // place. Both are computed from the full plot, as paintThd lays them out.
    if (tab == Tab::Thd)
    {
        const auto chart = controls::THDChartComponent::layoutFor (plot, 1.0f);
        axisLabels = controls::THDChartComponent::levelScaleLabels (chart, 1.0f);
        for (int j = 0; j < controls::THDChartSnapshot::numLevels; ++j)
            axisLabels.push_back (controls::THDChartComponent::harmonicName (chart, j, 1.0f));
    }
    for (const auto& label : axisLabels)
        keepClear.push_back (label.inkBounds() - origin);

    overlay.setKeepClearAreas (std::move (keepClear));
}

std::vector<juce::Rectangle<float>> TamberluneAudioProcessorEditor::CurveView::overlayMarks() const
{
    std::vector<juce::Rectangle<float>> marks;
    // A hidden overlay, as on the loop tab, marks nothing.
    if (! overlay.isVisible())
        return marks;

    const auto origin = overlay.getPosition().toFloat();
    // Both tags are always marked. Marks are converted from overlay coordinates back to view
    // coordinates.
    for (int i = 0; i < 2; ++i)
        marks.push_back (overlay.getTag (i).getBounds().toFloat() + origin);
    for (const auto& box : overlay.getShownMixBoxes())
        marks.push_back (box + origin);
    return marks;
}

void TamberluneAudioProcessorEditor::CurveView::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();

    if (tab == Tab::Spectrum)
    {
        // On the spectrum tab a legend chip toggles its trace (0 input, 1 output, 2 difference)
        // and repaints. Any other point falls through to the tab buttons.
        switch (controls::SpectrumChartComponent::hitTestLegend (p, getPlotArea()))
        {
            case 0:
                showInput = ! showInput;
                repaint();
                return;
            case 1:
                showOutput = ! showOutput;
                repaint();
                return;
            case 2:
                showDiff = ! showDiff;
                repaint();
                return;
            default: break;
        }
    }

    for (int i = 0; i < numTabs; ++i)
    {
        if (getTabBounds (i).contains (p))
        {
            // Switches to the pressed tab even if it is already active, which also resets the
            // footprint and forces a full repaint.
            setTab (static_cast<Tab> (i));
            return;
        }
    }
}
