// Threads: message thread only, like every component; it reads the message-thread side of its
// lane's analysers.
#pragma once

#include "editor/ClickThroughBandOverlay.h"
#include "editor/TamberluneAudioProcessorEditor.h"
#include "ui_pro/controls/ChartLabel.h"
#include "ui_pro/controls/SpectrumChartSnapshot.h"
#include "ui_pro/controls/THDChartSnapshot.h"
#include "ui_pro/primitives/MarkFootprint.h"
#include "ui_pro/primitives/StaticArtCache.h"

#include <functional>
#include <optional>
#include <vector>

/** One lane's analysis view with three tabs: the input/output spectrum, the
    X-Y loop of the gained input against the shaped signal, and the harmonic
    distortion read-out. The lane's crossover overlay lies over the spectrum
    tab's plot and the THD tab's bars; clicks on the tab buttons and the
    spectrum legend's chips pass through it to the view. The view reads its
    lane's analysers while it paints; without a processor it paints only the
    grid and the tabs.

    The view is opaque: it keeps what its window shows behind it, with its
    background and the current tab's grid over that, in one picture per size
    and tab, and paints only the analysis and the tabs over the picture. */
class TamberluneAudioProcessorEditor::CurveView : public juce::Component
{
public:
    enum class Tab : int
    {
        Spectrum = 0,
        XYLoop = 1,
        Thd = 2
    };

    static constexpr int numTabs = 3;
    static constexpr int tabWidth = 88;
    static constexpr int tabHeight = 22;
    static constexpr int tabTop = 6;
    static constexpr int tabPitch = 90;

    CurveView();
    ~CurveView() override;

    void setProcessor (TamberluneAudioProcessor* newProcessor);
    TamberluneAudioProcessor* getProcessor() const noexcept { return processor; }

    /** 0 reads the A analysers, 1 the B analysers; other values are clamped. */
    void setLane (int newLane);
    int getLane() const noexcept { return lane; }

    void setTab (Tab newTab);
    Tab getTab() const noexcept { return tab; }

    void setAccentRole (int role);
    int getAccentRole() const noexcept { return accentRole; }

    bool isInputShown() const noexcept { return showInput; }
    bool isOutputShown() const noexcept { return showOutput; }
    bool isDifferenceShown() const noexcept { return showDiff; }

    quarnwell::ui_pro::controls::MultibandChartOverlay& getOverlay() noexcept { return overlay; }

    /** Called on every display tick: repaints when what the current tab shows
        of the analysers changed since the last paint (new data, a reset, or
        data switched off); a tick that would paint the same picture does
        nothing, whatever the host streams. On the spectrum and X-Y loop tabs
        it repaints only the strips of the plot whose traces or dots moved
        since the last tick, over the rows they spanned then and span now. */
    void refreshAnalysis();
    /** The part of the view that new analysis data changes. */
    juce::Rectangle<int> getAnalysisArea() const;
    /** The strip width, in view pixels, of the parts of the plot that ticks repaint. */
    static constexpr int repaintStripWidth = 16;

    /** On (the default): opaque, with the picture of the static layer kept
        between paints. Off: see-through and everything painted anew each time,
        the same picture at far higher cost. */
    void setKeepsStaticArt (bool shouldKeep);
    bool keepsStaticArt() const noexcept { return keepStaticArt; }
    const quarnwell::ui_pro::primitives::StaticArtCache& getStaticArt() const noexcept { return staticArt; }

    /** The area the charts are drawn in, for the view's current bounds. */
    juce::Rectangle<float> getPlotArea() const;
    /** The clickable box of tab i (0..2) in view coordinates. */
    juce::Rectangle<int> getTabBounds (int i) const;
    /** True over a tab button or (on the spectrum tab) a legend chip: points
        the view keeps for itself even where the overlay lies above them. */
    bool isViewControlAt (juce::Point<int> p) const;
    /** The part of the plot the crossover overlay spans for the current tab
        (before its margins): the whole plot, or the THD chart's bars. */
    juce::Rectangle<int> getOverlayArea() const;

    /** Every text the view lays out for the current tab, in view coordinates:
        the tab names, the axis labels and the chart's own read-outs. */
    std::vector<quarnwell::ui_pro::controls::ChartLabel> getLabels() const;
    /** The spectrum legend's chips (none on the other tabs), in view coordinates. */
    std::vector<juce::Rectangle<int>> getLegendChips() const;

    /** x of a frequency on the 20 Hz - 20 kHz log axis of the plot. */
    static float frequencyToX (float frequency, juce::Rectangle<float> plot);
    /** y of a level clamped to min..max, max at the top of the plot. */
    static float dbToY (float value, juce::Rectangle<float> plot, float min, float max);
    /** Opacity of X-Y point i of n: older points fade out. */
    static float loopPointAlpha (int i, int n);

    /** The lane's THD result as the chart takes it (needs the processor). */
    quarnwell::ui_pro::controls::THDChartSnapshot thdRecord() const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    static constexpr float cornerRadius = 3.0f;

    void paintGrid (juce::Graphics& g, juce::Rectangle<float> plot, float min, float max);
    /** The axis labels of the current tab's grid. */
    std::vector<quarnwell::ui_pro::controls::ChartLabel> gridLabels (juce::Rectangle<float> plot, float min,
                                                                     float max) const;
    std::vector<quarnwell::ui_pro::controls::ChartLabel> loopLabels (juce::Rectangle<float> plot) const;
    quarnwell::ui_pro::controls::ChartLabel tabLabel (int i) const;
    juce::Range<float> gridRange() const;
    /** The overlay's tags and mix boxes in view coordinates; none while it is hidden. */
    std::vector<juce::Rectangle<float>> overlayMarks() const;
    void paintTabs (juce::Graphics& g);
    void paintSpectrum (juce::Graphics& g, juce::Rectangle<float> plot, const juce::RectangleList<int>* repainted);
    void paintXYLoop (juce::Graphics& g, juce::Rectangle<float> plot);
    void paintThd (juce::Graphics& g, juce::Rectangle<float> plot);
    void updateOverlayVisibility();
    void updateOverlayBounds();
    /** What the current tab shows of the analysers, to tell whether it changed:
        the same data give the same value. */
    juce::int64 analysisSignature() const;
    /** Where the current tab's moving marks lie (the spectrum's traces, the
        loop's dots); none for the harmonics' read-out or without a processor. */
    std::optional<quarnwell::ui_pro::primitives::MarkFootprint> analysisFootprint() const;
    /** Calls use with the lane's spectrum as the chart takes it, while the
        analyser holds its traces in place. */
    void readSpectrum (
        const std::function<void (const quarnwell::ui_pro::controls::SpectrumChartSnapshot&,
                                  const quarnwell::ui_pro::controls::SpectrumChartTraceConfig&)>& use) const;
    /** The centre of the loop's dot for the point (x, y), each in -1..1 (clamped). */
    static juce::Point<float> loopPointPosition (float x, float y, juce::Rectangle<float> plot);

    TamberluneAudioProcessor* processor = nullptr;
    int lane = 0;
    Tab tab = Tab::Spectrum;
    int accentRole = 16;
    bool showInput = true;
    bool showOutput = true;
    bool showDiff = true;
    tamberlune::ClickThroughBandOverlay overlay;
    bool keepStaticArt = true;
    quarnwell::ui_pro::primitives::StaticArtCache staticArt;
    juce::int64 paintedSignature = -1;
    /** The footprint of the analysis at the last tick that repainted it. */
    std::optional<quarnwell::ui_pro::primitives::MarkFootprint> shownFootprint;
    /** The areas ticks asked to repaint since the last paint (not overlapping). */
    juce::RectangleList<int> repaintedByTicks;
    static constexpr int maxRepaintedAreas = 64;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveView)
};
