// Where the curve views' texts, legend chips, crossover tags and mix boxes land
// at every window size, lane layout and tab: nothing covers a label.
#include "tests/editor/ContentTestSupport.h"
#include "tests/support/ComponentImages.h"
#include "ui_pro/controls/THDChartComponent.h"

#include <algorithm>
#include <vector>

using Editor = TamberluneAudioProcessorEditor;
using Tab = Editor::CurveView::Tab;
using quarnwell::ui_pro::controls::ChartLabel;
using THDChart = quarnwell::ui_pro::controls::THDChartComponent;

namespace
{
// Checks, in editor pixels, that no label or legend chip on the curve views overlaps another, is
// covered by a crossover tag, a mix box or a THD envelope segment, or is truncated. For each
// visible lane, collect puts labels and chips in one list and tags, mix boxes and envelope
// segments in others, all mapped into editor coordinates. sweep then compares these lists pairwise
// within the lane and tallies hits in a Collisions record. The first test feeds audio and then
// walks every combination of lane layout, crossover state, window size and tab. The second test
// checks, by label text and by snapshot pixels, which tabs draw the frequency and level axes.
struct Box
{
    // Text used only in failure messages, so a reported collision names both parties.
    juce::String what;
    juce::Rectangle<float> area; // in editor pixels
};

struct Line
{
    juce::String what;
    juce::Line<float> line; // in editor pixels
};

struct Collisions
{
    // The three counters are incremented separately, and each test expectation checks one of them.
    int overlappingLabels = 0, marksOverLabels = 0, truncatedLabels = 0;
    // Holds at most 12 messages across all counters, so a failing case prints a short list while
    // the counts stay exact.
    juce::StringArray examples;

    // Always bumps the given counter, but keeps the text only while fewer than 12 examples are
    // stored.
    void note (int& counter, const juce::String& text)
    {
        ++counter;
        if (examples.size() < 12)
            examples.add (text);
    }
};

// Uses EditorContent's processor and editor, which open at the 1672x868 design size until a test
// resizes them.
class ChartLabelLayout : public tamberlune::testing::EditorContent
{
protected:
    Editor::CurveView& view (int lane) { return editor.getCurveView (lane); }

    // Labels, chips and overlay parts come from different components; mapping them all into editor
    // space lets rectangles from one lane be compared directly.
    juce::Rectangle<float> inEditor (Editor::CurveView& v, juce::Rectangle<float> area)
    {
        return editor.getLocalArea (&v, area);
    }

    /** Labels and chips, then tags, mix boxes and the THD envelope's lines, of one view in editor pixels. */
    void collect (Editor::CurveView& v, std::vector<Box>& labels, std::vector<Box>& marks, std::vector<Line>& lines,
                  Collisions& found)
    {
        for (const auto& label : v.getLabels())
        {
            labels.push_back ({ "\"" + label.text + "\"", inEditor (v, label.inkBounds()) });
            // A label that does not fit is still added to the overlap lists above, so it can count
            // both as truncated and as overlapping.
            if (! label.fits())
                found.note (found.truncatedLabels, "\"" + label.text + "\" does not fit " + label.box.toString());
        }
        // Chips join the label list, so a chip over a label or another chip is caught by the same
        // pairwise check.
        for (const auto& chip : v.getLegendChips())
            labels.push_back ({ "legend chip", inEditor (v, chip.toFloat()) });

        if (v.getTab() == Tab::Thd)
        {
            // The envelope through the bar tops, segment by segment.
            const auto chart = THDChart::layoutFor (v.getPlotArea(), 1.0f);
            // n envelope points give n - 1 segments named from 1, e.g. three points give "envelope
            // H1-H2" and "envelope H2-H3".
            const auto points = THDChart::envelopePoints (chart, v.thdRecord());
            for (size_t j = 1; j < points.size(); ++j)
                lines.push_back (
                    { "envelope H" + juce::String (j) + "-H" + juce::String (j + 1),
                      { editor.getLocalPoint (&v, points[j - 1]), editor.getLocalPoint (&v, points[j]) } });
        }

        auto& overlay = v.getOverlay();
        // Envelope segments were already added above, so a hidden overlay still leaves them
        // checked against the labels.
        if (! overlay.isVisible())
            return;
        // Tag and mix box bounds are relative to the overlay; adding its position moves them into
        // the view's space before inEditor maps them to the editor.
        const auto origin = overlay.getPosition().toFloat();
        for (int i = 0; i < 2; ++i)
            marks.push_back ({ "tag " + overlay.getTag (i).getBounds().toString(),
                               inEditor (v, overlay.getTag (i).getBounds().toFloat() + origin) });
        for (const auto& box : overlay.getShownMixBoxes())
            marks.push_back ({ "mix box " + box.toString(), inEditor (v, box + origin) });
    }

    // Counts from both lanes go into one Collisions, and a lane whose view is hidden adds nothing.
    Collisions sweep (const juce::String& where)
    {
        Collisions found;
        for (int lane = 0; lane < 2; ++lane)
        {
            auto& v = view (lane);
            if (! v.isVisible())
                continue;

            std::vector<Box> labels, marks;
            std::vector<Line> lines;
            collect (v, labels, marks, lines, found);
            const auto at = where + " lane " + juce::String (lane + 1) + ": ";

            // k starts after i, so each unordered pair is tested once and one overlap counts once.
            for (size_t i = 0; i < labels.size(); ++i)
                for (size_t k = i + 1; k < labels.size(); ++k)
                    if (labels[i].area.intersects (labels[k].area))
                        found.note (found.overlappingLabels, at + labels[i].what + " overlaps " + labels[k].what);

            // Marks are tested only against labels; tags and mix boxes overlapping each other are
            // not counted.
            for (const auto& mark : marks)
                for (const auto& label : labels)
                    if (mark.area.intersects (label.area))
                        found.note (found.marksOverLabels, at + mark.what + " covers " + label.what);

            // Envelope crossings add to marksOverLabels as well, so that single expectation covers
            // tags, mix boxes and lines.
            for (const auto& line : lines) // half a stroke wide
                for (const auto& label : labels)
                    if (label.area.expanded (0.5f).intersects (line.line))
                        found.note (found.marksOverLabels, at + line.what + " crosses " + label.what);
        }
        return found;
    }
};
} // namespace

TEST_F (ChartLabelLayout, NoMarkOrLabelCoversALabelAtAnySizeLayoutOrTab)
{
    for (int tick = 0; tick < 30; ++tick) // the X-Y loop and the THD read-out have data
    {
        // Thirty rounds of three sine blocks, each followed by one timer tick.
        processSine (3);
        editor.timerCallback();
    }
    // Guards against a vacuous sweep: with no labels, every collision count would be zero anyway.
    ASSERT_FALSE (view (0).getLabels().empty());

    struct LaneLayout
    {
        const char* name;
        float link, stereoMode;
    };
    struct Bands
    {
        const char* name;
        float lowHz, highHz, lowMix, midMix, highMix;
    };
    const LaneLayout layouts[] = { { "linked", 1.0f, 0.0f }, { "left/right", 0.0f, 0.0f }, { "mid/side", 0.0f, 1.0f } };
    // Each entry sets both crossovers and all three band mixes; the last one sets the low and high
    // mixes to 0 and the mid mix to 0.5.
    const Bands bandStates[] = {
        { "end stops", 20.0f, 20000.0f, 1.0f, 1.0f, 1.0f },
        { "250 Hz / 2.5 kHz", 250.0f, 2500.0f, 1.0f, 1.0f, 1.0f },
        { "120 Hz / 6 kHz, low mixes", 120.0f, 6000.0f, 0.0f, 0.5f, 0.0f },
    };
    // Half, full and double the design size.
    const std::pair<int, int> sizes[] = { { 836, 434 }, { 1672, 868 }, { 3344, 1736 } };

    Collisions total;
    for (const auto& layout : layouts)
        for (const auto& bands : bandStates)
        {
            setPlain ("link", layout.link);
            setPlain ("stereoMode", layout.stereoMode);
            // Both lanes get the same bands, so in the left/right and mid/side layouts each lane's
            // view is tested with the same crossovers.
            for (const char* suffix : { "1", "2" })
            {
                setPlain ((juce::String ("lowMidHz") + suffix).toRawUTF8(), bands.lowHz);
                setPlain ((juce::String ("midHighHz") + suffix).toRawUTF8(), bands.highHz);
                setPlain ((juce::String ("bandMixLo") + suffix).toRawUTF8(), bands.lowMix);
                setPlain ((juce::String ("bandMixMid") + suffix).toRawUTF8(), bands.midMix);
                setPlain ((juce::String ("bandMixHi") + suffix).toRawUTF8(), bands.highMix);
            }
            // Runs after all parameter writes and before any resize, so every size and tab sees
            // the new state.
            editor.refreshAll();

            for (const auto& [width, height] : sizes)
            {
                // The size is set before the tabs loop, so each tab is laid out at that size
                // before it is swept.
                editor.setSize (width, height);
                for (const auto tab : { Tab::Spectrum, Tab::XYLoop, Tab::Thd })
                {
                    view (0).setTab (tab);
                    view (1).setTab (tab);
                    // For example "836x434 linked, end stops, tab " followed by the tab enum's
                    // integer value.
                    const auto where = juce::String (width) + "x" + juce::String (height) + " " + layout.name + ", "
                                       + bands.name + ", tab " + juce::String ((int) tab);
                    SCOPED_TRACE (where);

                    const auto found = sweep (where);
                    EXPECT_EQ (found.overlappingLabels, 0) << found.examples.joinIntoString ("\n");
                    EXPECT_EQ (found.marksOverLabels, 0) << found.examples.joinIntoString ("\n");
                    EXPECT_EQ (found.truncatedLabels, 0) << found.examples.joinIntoString ("\n");
                    // Accumulated only for the summary printed below; the pass or fail decision
                    // comes from the per-case expectations.
                    total.overlappingLabels += found.overlappingLabels;
                    total.marksOverLabels += found.marksOverLabels;
                    total.truncatedLabels += found.truncatedLabels;
                }
            }
        }

    std::cout << "label sweep: " << total.overlappingLabels << " overlapping labels, " << total.marksOverLabels
              << " tags or mix boxes over labels, " << total.truncatedLabels << " truncated labels\n";
}

TEST_F (ChartLabelLayout, OnlyTheSpectrumTabDrawsTheFrequencyAndLevelAxes)
{
    const juce::StringArray axisTexts { "20", "50", "100", "200", "500", "1k", "2k", "5k", "10k", "20k", "-12", "-36" };
    struct Case
    {
        Tab tab;
        bool axes;
    };
    // The spectrum is the only case expected to show the axis texts and the 1 kHz grid line.
    for (const auto c : { Case { Tab::Spectrum, true }, Case { Tab::XYLoop, false }, Case { Tab::Thd, false } })
    {
        SCOPED_TRACE ("tab " + juce::String ((int) c.tab));
        auto& v = view (0);
        v.setTab (c.tab);
        const auto plot = v.getPlotArea();

        juce::StringArray texts;
        for (const auto& label : v.getLabels())
            texts.add (label.text);
        for (const auto& text : axisTexts)
            EXPECT_EQ (texts.contains (text), c.axes) << text;

        // The 1 kHz grid line: its column differs from the one beside it only
        // where a line is drawn (the lower half of the plot holds nothing else
        // there on any tab without audio).
        const auto image = v.createComponentSnapshot (v.getLocalBounds(), true, 1.0f);
        // The 1 kHz column is compared with the column 4 pixels to its right.
        const int x = juce::roundToInt (Editor::CurveView::frequencyToX (1000.0f, plot));
        int differing = 0;
        // Starts 10 pixels below the plot's centre and stops 10 pixels above its bottom.
        for (int y = juce::roundToInt (plot.getCentreY()) + 10; y < juce::roundToInt (plot.getBottom()) - 10; ++y)
            differing += image.getPixelAt (x, y) != image.getPixelAt (x + 4, y) ? 1 : 0;
        // Any row that differs counts as a drawn line, so the spectrum case passes once a single
        // row differs.
        EXPECT_EQ (differing > 0, c.axes) << differing << " rows differ";
    }

    // The X-Y loop labels each end of its two axes once: one "+1" at the top.
    view (0).setTab (Tab::XYLoop);
    // A "+1" counts as the top one when its ink centre lies less than 14 pixels below the plot's
    // top.
    const auto plot = view (0).getPlotArea();
    int topPlusOnes = 0;
    juce::StringArray loopTexts;
    for (const auto& label : view (0).getLabels())
    {
        if (label.text == "-1" || label.text == "+1")
            loopTexts.add (label.text);
        if (label.text == "+1" && label.inkBounds().getCentreY() < plot.getY() + 14.0f)
            ++topPlusOnes;
    }
    EXPECT_EQ (topPlusOnes, 1);
    // Checks both the count and the order in which getLabels returns the loop's end labels.
    EXPECT_EQ (loopTexts.joinIntoString (" "), "-1 +1 +1 -1");
}
