// Where the curve views' texts, legend chips, crossover tags and mix boxes land
// at every window size, lane layout and tab: nothing covers a label.
#include "ContentTestSupport.h"
#include "support/ComponentImages.h"

#include <algorithm>
#include <vector>

using Editor = TamberluneAudioProcessorEditor;
using Tab = Editor::CurveView::Tab;
using quarnwell::ui_pro::controls::ChartLabel;

namespace
{
struct Box
{
    juce::String what;
    juce::Rectangle<float> area; // in editor pixels
};

struct Collisions
{
    int overlappingLabels = 0, marksOverLabels = 0, truncatedLabels = 0;
    juce::StringArray examples;

    void note (int& counter, const juce::String& text)
    {
        ++counter;
        if (examples.size() < 12)
            examples.add (text);
    }
};

class ChartLabelLayout : public tamberlune::testing::EditorContent
{
protected:
    Editor::CurveView& view (int lane) { return editor.getCurveView (lane); }

    juce::Rectangle<float> inEditor (Editor::CurveView& v, juce::Rectangle<float> area)
    {
        return editor.getLocalArea (&v, area);
    }

    /** Labels and chips, then tags and mix boxes, of one view in editor pixels. */
    void collect (Editor::CurveView& v, std::vector<Box>& labels, std::vector<Box>& marks, Collisions& found)
    {
        for (const auto& label : v.getLabels())
        {
            labels.push_back ({ "\"" + label.text + "\"", inEditor (v, label.inkBounds()) });
            if (! label.fits())
                found.note (found.truncatedLabels, "\"" + label.text + "\" does not fit " + label.box.toString());
        }
        for (const auto& chip : v.getLegendChips())
            labels.push_back ({ "legend chip", inEditor (v, chip.toFloat()) });

        auto& overlay = v.getOverlay();
        if (! overlay.isVisible())
            return;
        const auto origin = overlay.getPosition().toFloat();
        for (int i = 0; i < 2; ++i)
            marks.push_back ({ "tag " + overlay.getTag (i).getBounds().toString(),
                               inEditor (v, overlay.getTag (i).getBounds().toFloat() + origin) });
        for (const auto& box : overlay.getShownMixBoxes())
            marks.push_back ({ "mix box " + box.toString(), inEditor (v, box + origin) });
    }

    Collisions sweep (const juce::String& where)
    {
        Collisions found;
        for (int lane = 0; lane < 2; ++lane)
        {
            auto& v = view (lane);
            if (! v.isVisible())
                continue;

            std::vector<Box> labels, marks;
            collect (v, labels, marks, found);
            const auto at = where + " lane " + juce::String (lane + 1) + ": ";

            for (size_t i = 0; i < labels.size(); ++i)
                for (size_t k = i + 1; k < labels.size(); ++k)
                    if (labels[i].area.intersects (labels[k].area))
                        found.note (found.overlappingLabels, at + labels[i].what + " overlaps " + labels[k].what);

            for (const auto& mark : marks)
                for (const auto& label : labels)
                    if (mark.area.intersects (label.area))
                        found.note (found.marksOverLabels, at + mark.what + " covers " + label.what);
        }
        return found;
    }
};
} // namespace

TEST_F (ChartLabelLayout, NoMarkOrLabelCoversALabelAtAnySizeLayoutOrTab)
{
    for (int tick = 0; tick < 30; ++tick) // the X-Y loop and the THD read-out have data
    {
        processSine (3);
        editor.timerCallback();
    }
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
    const Bands bandStates[] = {
        { "end stops", 20.0f, 20000.0f, 1.0f, 1.0f, 1.0f },
        { "250 Hz / 2.5 kHz", 250.0f, 2500.0f, 1.0f, 1.0f, 1.0f },
        { "120 Hz / 6 kHz, low mixes", 120.0f, 6000.0f, 0.0f, 0.5f, 0.0f },
    };
    const std::pair<int, int> sizes[] = { { 836, 434 }, { 1672, 868 }, { 3344, 1736 } };

    Collisions total;
    for (const auto& layout : layouts)
        for (const auto& bands : bandStates)
        {
            setPlain ("link", layout.link);
            setPlain ("stereoMode", layout.stereoMode);
            for (const char* suffix : { "1", "2" })
            {
                setPlain ((juce::String ("lowMidHz") + suffix).toRawUTF8(), bands.lowHz);
                setPlain ((juce::String ("midHighHz") + suffix).toRawUTF8(), bands.highHz);
                setPlain ((juce::String ("bandMixLo") + suffix).toRawUTF8(), bands.lowMix);
                setPlain ((juce::String ("bandMixMid") + suffix).toRawUTF8(), bands.midMix);
                setPlain ((juce::String ("bandMixHi") + suffix).toRawUTF8(), bands.highMix);
            }
            editor.refreshAll();

            for (const auto& [width, height] : sizes)
            {
                editor.setSize (width, height);
                for (const auto tab : { Tab::Spectrum, Tab::XYLoop, Tab::Thd })
                {
                    view (0).setTab (tab);
                    view (1).setTab (tab);
                    const auto where = juce::String (width) + "x" + juce::String (height) + " " + layout.name + ", "
                                       + bands.name + ", tab " + juce::String ((int) tab);
                    SCOPED_TRACE (where);

                    const auto found = sweep (where);
                    EXPECT_EQ (found.overlappingLabels, 0) << found.examples.joinIntoString ("\n");
                    EXPECT_EQ (found.marksOverLabels, 0) << found.examples.joinIntoString ("\n");
                    EXPECT_EQ (found.truncatedLabels, 0) << found.examples.joinIntoString ("\n");
                    total.overlappingLabels += found.overlappingLabels;
                    total.marksOverLabels += found.marksOverLabels;
                    total.truncatedLabels += found.truncatedLabels;
                }
            }
        }

    std::cout << "label sweep: " << total.overlappingLabels << " overlapping labels, " << total.marksOverLabels
              << " tags or mix boxes over labels, " << total.truncatedLabels << " truncated labels\n";
}
