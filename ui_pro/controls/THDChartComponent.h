// Threads: message thread only, like every component; it paints from a snapshot the owner copied.
#pragma once

#include "ui_pro/controls/ChartLabel.h"
#include "ui_pro/controls/THDChartSnapshot.h"
#include "ui_pro/style/AccentColorRole.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace quarnwell::ui_pro::controls
{

/** A harmonic-distortion read-out: a header with THD in percent, the fundamental's
    frequency and level, and a bar chart of the first twelve harmonics on a 0 to
    -100 dB scale with an envelope through the bar tops. Every size, fonts included,
    is multiplied by the scale argument.

    All painting is in the static paintChart(); the component only stores the inputs. */
class THDChartComponent : public juce::Component
{
public:
    /** The chart's geometry for an area and scale. */
    struct Layout
    {
        juce::Rectangle<float> area, header;
        float plotTop = 0, plotHeight = 0, plotBottom = 0;
        float columnWidth = 0, barWidth = 0, dotRadius = 0;

        float columnCentreX (int column) const noexcept;
        float yForLevel (float db) const noexcept;
    };

    static constexpr float levelFloorDb = -100.0f;
    static constexpr float valueLabelThresholdDb = -70.0f;

    THDChartComponent();
    ~THDChartComponent() override;

    static void paintChart (juce::Graphics& g, juce::Rectangle<float> area, const THDChartSnapshot& snapshot,
                            style::AccentColorRole accentRole, float scale);
    /** The same, leaving out every label whose text meets one of the covered areas
        (marks an owner lays over the chart, in the same coordinates as area). */
    static void paintChart (juce::Graphics& g, juce::Rectangle<float> area, const THDChartSnapshot& snapshot,
                            style::AccentColorRole accentRole, float scale,
                            const std::vector<juce::Rectangle<float>>& covered);

    /** Every text paintChart draws for these inputs: the header's read-outs, the
        level scale, the harmonics' values and names. */
    static std::vector<ChartLabel> labelsFor (juce::Rectangle<float> area, const THDChartSnapshot& snapshot,
                                              float scale, const std::vector<juce::Rectangle<float>>& covered = {});
    /** The labels of the level scale that are drawn: every 20 dB while they stand at
        least one label height apart, else every 40 dB, else 0 and -100 dB, else 0 dB
        alone. They sit in the margin left of the area. */
    static std::vector<ChartLabel> levelScaleLabels (const Layout& layout, float scale);
    /** The envelope's corners: the tops of the bars, H1 to H12. */
    static std::array<juce::Point<float>, THDChartSnapshot::numLevels> envelopePoints (
        const Layout& layout, const THDChartSnapshot& snapshot);
    /** The value over harmonic j's dot: centred above it where the envelope
        leaves that free, else beside or higher, so the line never crosses it. */
    static ChartLabel harmonicValue (const Layout& layout, const THDChartSnapshot& snapshot, int j, float scale);
    /** The names H1 ... H12 under the columns. */
    static ChartLabel harmonicName (const Layout& layout, int j, float scale);

    static Layout layoutFor (juce::Rectangle<float> area, float scale);

    /** Level j as drawn: 0 for the fundamental's bar, else the harmonic clamped to
        -100..0 dB with non-finite values at the floor. */
    static float displayedLevel (const THDChartSnapshot& snapshot, int j);

    static juce::String thdText (const THDChartSnapshot& snapshot);
    static juce::String fundamentalText (float fundamentalHz);
    static juce::String amplitudeText (float fundamentalDb);
    /** The number drawn over a harmonic's dot, to a tenth of a dB; empty when none is drawn. */
    static juce::String valueLabel (int j, float displayedDb);

    void setSnapshot (const THDChartSnapshot& newSnapshot);
    void setAccentRole (style::AccentColorRole role);
    void setScale (float newScale);

    const THDChartSnapshot& getSnapshot() const noexcept { return snapshot; }
    style::AccentColorRole getAccentRole() const noexcept { return accentRole; }
    float getScale() const noexcept { return scale; }

    void paint (juce::Graphics& g) override;

private:
    struct HeaderLabels
    {
        ChartLabel thd, caption, fundamental, amplitude; // the last two only with data
    };
    static HeaderLabels headerLabels (const Layout& layout, const THDChartSnapshot& snapshot, float s);

    static void paintHeader (juce::Graphics& g, const Layout& layout, const THDChartSnapshot& snapshot,
                             juce::Colour accent, float s, const std::vector<juce::Rectangle<float>>& covered);
    static void paintGrid (juce::Graphics& g, const Layout& layout, float s,
                           const std::vector<juce::Rectangle<float>>& covered);
    static void paintHarmonics (juce::Graphics& g, const Layout& layout, const THDChartSnapshot& snapshot,
                                juce::Colour accent, float s, const std::vector<juce::Rectangle<float>>& covered);

    THDChartSnapshot snapshot;
    style::AccentColorRole accentRole = style::linkedLaneRole;
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (THDChartComponent)
};

} // namespace quarnwell::ui_pro::controls
