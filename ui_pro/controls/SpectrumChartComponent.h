// Threads: message thread only, like every component; it paints from a snapshot the owner copied.
#pragma once

#include "ui_pro/controls/SpectrumChartSnapshot.h"
#include "ui_pro/primitives/MarkFootprint.h"
#include "ui_pro/style/AccentColorRole.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

namespace quarnwell::ui_pro::controls
{

/** A lane's spectrum: input and output level traces, their difference, extra traces
    and a legend whose chips toggle the traces. Frequency runs logarithmically from
    20 Hz at the left edge to 20 kHz at the right edge.

    All painting is in the static paintChart(), so a host view can draw the chart
    inside its own paint() and hit-test the legend with hitTestLegend(). The
    component itself only stores the same inputs and toggles traces on legend clicks. */
class SpectrumChartComponent : public juce::Component
{
public:
    struct LegendEntry
    {
        juce::String label;
        juce::Colour colour;
        bool visible = true;
        size_t index = 0; // 0 input, 1 output, 2 difference, 3 + i extra trace i
    };

    static constexpr size_t maxBins = 2048;
    static constexpr float minFrequency = 20.0f;
    static constexpr float maxFrequency = 20000.0f;
    static constexpr float levelFloorDb = -84.0f;
    static constexpr float levelCeilingDb = 24.0f;
    static constexpr float differenceRangeDb = 18.0f;
    static constexpr float silenceThresholdDb = -83.75f;
    static constexpr float tiltDbPerOctave = 4.3f;
    static constexpr float differenceGateDb = -72.0f;
    static constexpr int legendChipHeight = 18;
    static constexpr int legendChipGap = 4;
    static constexpr int legendTopOffset = 28;

    SpectrumChartComponent();
    ~SpectrumChartComponent() override;

    std::function<void (SpectrumChartVisibility)> onVisibilityChanged;
    std::function<void (size_t index, bool visible)> onExtraTraceVisibilityChanged;

    //==============================================================================
    /** repaintedAreas, when given, are the areas (not overlapping) a host view
        asked to repaint since it last painted: where they hold all of g's
        clip, the traces are painted over each of them in turn (see
        primitives::forEachClipRun()). */
    static void paintChart (juce::Graphics& g, juce::Rectangle<float> area, const SpectrumChartSnapshot& snapshot,
                            SpectrumChartVisibility visibility, style::AccentColorRole accentRole, float scale,
                            SpectrumChartTraceConfig config, const std::vector<SpectrumChartExtraTrace>& extraTraces,
                            const juce::RectangleList<int>* repaintedAreas = nullptr);

    /** Where the traces paintChart() draws for these inputs lie, in strips of
        stripWidth columns: a host view that kept the footprint of what it
        painted last repaints only the changedAreas() of the next one. */
    static primitives::MarkFootprint traceFootprint (juce::Rectangle<float> area, const SpectrumChartSnapshot& snapshot,
                                                     SpectrumChartVisibility visibility,
                                                     style::AccentColorRole accentRole,
                                                     const SpectrumChartTraceConfig& config,
                                                     const std::vector<SpectrumChartExtraTrace>& extraTraces,
                                                     int stripWidth);

    /** The index of the legend chip under p, or -1. */
    static int hitTestLegend (juce::Point<int> p, juce::Rectangle<float> area);
    static int hitTestLegend (juce::Point<int> p, juce::Rectangle<float> area, SpectrumChartTraceConfig config);
    static int hitTestLegend (juce::Point<int> p, juce::Rectangle<float> area, SpectrumChartTraceConfig config,
                              const std::vector<SpectrumChartExtraTrace>& extraTraces);

    /** The first three chips without extra traces; missing chips are empty. */
    static std::array<juce::Rectangle<int>, 3> getLegendItemBounds (juce::Rectangle<float> area,
                                                                    SpectrumChartTraceConfig config = {});

    //==============================================================================
    // The painter's pure helpers.
    static float defaultBinFrequency (size_t i, size_t n);
    static float frequencyToX (float frequency, juce::Rectangle<float> area);
    static float levelToY (float value, juce::Rectangle<float> area, float lo, float hi);
    static float highFrequencyFade (float frequency);
    static float signedDifference (float difference, float frequency);
    static float positiveDifference (float difference, float frequency);
    static bool isSilentTrace (const float* values, size_t n);
    static int legendChipWidth (const juce::String& label);

    static juce::Path buildTracePath (juce::Rectangle<float> area, const float* values, size_t count,
                                      const std::function<float (size_t)>& binFrequency, int kind, bool tilt);
    /** The difference trace between a snapshot's output and input over its first len bins. */
    static juce::Path buildDifferencePath (juce::Rectangle<float> area, const SpectrumChartSnapshot& snapshot,
                                           size_t len);
    static std::vector<LegendEntry> buildLegendEntries (SpectrumChartVisibility visibility, juce::Colour accent,
                                                        const SpectrumChartTraceConfig& config,
                                                        const std::vector<SpectrumChartExtraTrace>& extraTraces);
    static std::vector<juce::Rectangle<int>> layoutLegend (juce::Rectangle<float> area,
                                                           const std::vector<LegendEntry>& entries);

    //==============================================================================
    void setSnapshot (SpectrumChartSnapshot&& newSnapshot);
    void setVisibility (SpectrumChartVisibility newVisibility);
    void setTraceConfig (SpectrumChartTraceConfig newConfig);
    void setExtraTraces (std::vector<SpectrumChartExtraTrace>&& traces);
    void clearExtraTraces();
    void setExtraTraceVisible (size_t index, bool visible);
    void setInputEnabled (bool enabled);
    void setOutputEnabled (bool enabled);
    void setDiffEnabled (bool enabled);
    void setInputColour (juce::Colour colour);
    void setOutputColour (juce::Colour colour);
    void setDiffColour (juce::Colour colour);
    void setAccentRole (style::AccentColorRole role);
    void setScale (float newScale);

    SpectrumChartVisibility getVisibility() const noexcept { return visibility; }
    const std::vector<SpectrumChartExtraTrace>& getExtraTraces() const noexcept { return extraTraces; }
    style::AccentColorRole getAccentRole() const noexcept { return accentRole; }
    float getScale() const noexcept { return scale; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    /** One trace as paintChart() draws it: its line, stroked, over an optional
        fill from the line down to fillBase. */
    struct PaintedTrace
    {
        juce::Path line;
        /** The line's points, left to right. */
        std::vector<juce::Point<float>> points;
        juce::Colour colour;
        bool filled = false;
        float fillBase = 0.0f;
        float alpha = 1.0f;
        float strokeWidth = 1.0f;
    };

    /** The traces paintChart() draws for these inputs, in painting order. */
    static std::vector<PaintedTrace> tracesFor (juce::Rectangle<float> area, const SpectrumChartSnapshot& snapshot,
                                                SpectrumChartVisibility visibility, style::AccentColorRole accentRole,
                                                const SpectrumChartTraceConfig& config,
                                                const std::vector<SpectrumChartExtraTrace>& extraTraces);
    static void paintTrace (juce::Graphics& g, juce::Rectangle<float> area, const PaintedTrace& trace);
    /** Paints a trace whose fill closes at the edges of `closing`, its shading
        spread over `area`. */
    static void paintTrace (juce::Graphics& g, juce::Rectangle<float> closing, const PaintedTrace& trace,
                            juce::Rectangle<float> area);
    /** The fill under a trace's line, closed at the edges of `closing`. */
    static void fillUnder (juce::Graphics& g, juce::Rectangle<float> closing, const PaintedTrace& trace,
                           juce::Rectangle<float> area);
    /** Strokes line (the trace's or a part of it) as the trace's line is stroked. */
    static void strokeLine (juce::Graphics& g, const juce::Path& line, const PaintedTrace& trace);
    /** Paints the part of a trace that reaches into `run`, an area of the
        chart, from the points around it alone. */
    static void paintTraceWithin (juce::Graphics& g, juce::Rectangle<float> area, const PaintedTrace& trace,
                                  juce::Rectangle<int> run);
    static void paintLegend (juce::Graphics& g, juce::Rectangle<float> area, const std::vector<LegendEntry>& entries,
                             float scale);

    SpectrumChartSnapshot snapshot;
    SpectrumChartVisibility visibility;
    SpectrumChartTraceConfig traceConfig;
    std::vector<SpectrumChartExtraTrace> extraTraces;
    style::AccentColorRole accentRole = style::linkedLaneRole;
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumChartComponent)
};

} // namespace quarnwell::ui_pro::controls
