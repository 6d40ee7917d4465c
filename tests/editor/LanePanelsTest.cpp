/*
 * Checks the editor's lane panels through the test fixture's editor and processor: bounds in
 * linked and unlinked modes, the shared row layout of each lane's control areas, knob titles and
 * labels, accent roles, undo grouping of knob and switch gestures, parameter wiring and the outer
 * panel's painting. Each test drives the editor with synthetic mouse events on real controls, or
 * sets plain parameter values and then calls the editor's timer or refresh hook. It then reads the
 * results back from component bounds, visibility and parameter state.
 */
#include "tests/editor/ContentTestSupport.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/RepaintCounter.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

using test_support::click;
using test_support::mouseAt;
using Editor = TamberluneAudioProcessorEditor;

namespace
{
class LanePanels : public tamberlune::testing::EditorContent
{
protected:
    // Areas are indexed 0 to 5; the tests treat 0 to 2 as the first lane and 3 to 5 as the second.
    Editor::ProductControlArea& area (int i) { return editor.getProductControlArea (i); }
    juce::Rectangle<int> bounds (int areaIndex) { return area (areaIndex).getBounds(); }

    quarnwell::ui_pro::controls::GlobalIoPanel& global() { return editor.getScaffold().getGlobalIoPanel(); }

    /** Drags a knob upwards by some pixels between one press and one release. */
    static void drag (quarnwell::ui_pro::controls::KnobControl& knob, float pixelsUp)
    {
        // The press and the release frame a single gesture, and the midpoint drag gives the knob
        // an intermediate move; a negative pixelsUp drags downwards instead.
        knob.mouseDown (mouseAt (knob, 20.0f, 100.0f));
        knob.mouseDrag (mouseAt (knob, 20.0f, 100.0f - pixelsUp * 0.5f));
        knob.mouseDrag (mouseAt (knob, 20.0f, 100.0f - pixelsUp));
        knob.mouseUp (mouseAt (knob, 20.0f, 100.0f - pixelsUp));
    }
};
} // namespace

TEST_F (LanePanels, LinkedShowsOneTallLaneAndUnlinkingShowsTheSecondAtOnce)
{
    // The fixture starts linked, and every expected bound before the click holds only for that
    // state.
    ASSERT_TRUE (editor.getBoolParameter ("link"));

    // Index 0 among its siblings puts the scaffold behind the lane panels that overlap it.
    EXPECT_EQ (editor.getScaffold().getBounds(), juce::Rectangle<int> (12, 78, 1636, 704));
    EXPECT_EQ (editor.getScaffold().getParentComponent()->getIndexOfChildComponent (&editor.getScaffold()), 0);
    EXPECT_EQ (global().getExtraControl(), &editor.getMixKnob());

    // When linked, the first lane fills the scaffold's full 704-pixel height and leaves 268 pixels
    // of its width to the right.
    EXPECT_EQ (editor.getLaneOuterPanel (0).getBounds(), juce::Rectangle<int> (12, 78, 1368, 704));
    EXPECT_EQ (editor.getInsetPlate (0).getBounds(), juce::Rectangle<int> (160, 88, 1210, 557));
    EXPECT_EQ (editor.getCurveView (0).getBounds(), juce::Rectangle<int> (160, 88, 1120, 557));
    // The row is centred under the 1120-wide curve view: row width min(1120 / 3, 378) = 373, so x
    // = 160 + (1120 - 373) / 2 = 533, and y = 88 + 557 + 4 = 649, four pixels below the plate; the
    // widths 146 + 4 + 112 + 4 + 107 fill the 373.
    EXPECT_EQ (bounds (0), juce::Rectangle<int> (533, 649, 146, 128));
    EXPECT_EQ (bounds (1), juce::Rectangle<int> (683, 649, 112, 128));
    EXPECT_EQ (bounds (2), juce::Rectangle<int> (799, 649, 107, 128));
    for (auto* lane2 :
         std::initializer_list<juce::Component*> { &editor.getLaneOuterPanel (1), &editor.getInsetPlate (1),
                                                   &editor.getCurveView (1), &area (3), &area (4), &area (5) })
        EXPECT_FALSE (lane2->isVisible());

    // The click both clears the parameter and relays out the lanes at once, with no timer tick in
    // between.
    click (global().linkButton); // the scaffold's "LINK L/R" switch

    EXPECT_FALSE (editor.getBoolParameter ("link"));
    // Unlinked, the 704 height splits into two 348-pixel lanes with an 8-pixel gap: 78 + 348 + 8 =
    // 434.
    EXPECT_EQ (editor.getLaneOuterPanel (0).getBounds(), juce::Rectangle<int> (12, 78, 1368, 348));
    EXPECT_EQ (editor.getLaneOuterPanel (1).getBounds(), juce::Rectangle<int> (12, 434, 1368, 348));
    EXPECT_EQ (editor.getInsetPlate (0).getBounds(), juce::Rectangle<int> (160, 88, 1210, 201));
    EXPECT_EQ (editor.getInsetPlate (1).getBounds(), juce::Rectangle<int> (160, 444, 1210, 201));
    EXPECT_EQ (editor.getCurveView (1).getBounds(), juce::Rectangle<int> (160, 444, 1120, 201));
    // The first lane's row moves up with its shorter plate (88 + 201 + 4 = 293), while the second
    // lane's row lands on the old y of 649 (444 + 201 + 4).
    EXPECT_EQ (bounds (0).getY(), 293);
    EXPECT_EQ (bounds (3), juce::Rectangle<int> (533, 649, 146, 128));
    for (auto* lane2 :
         std::initializer_list<juce::Component*> { &editor.getLaneOuterPanel (1), &editor.getInsetPlate (1),
                                                   &editor.getCurveView (1), &area (3), &area (4), &area (5) })
        EXPECT_TRUE (lane2->isVisible());
    // Once unlinked, the two lanes take different accent roles; the full table is checked in
    // LaneColoursFollowLinkAndStereoMode.
    EXPECT_EQ (area (0).getAccentRole(), 19);
    EXPECT_EQ (area (3).getAccentRole(), 22);
}

TEST_F (LanePanels, ControlAreaRowsShareTheViewWidth)
{
    struct Case
    {
        int viewWidth;
        int w1, w2, w3;
    };
    // Widths fill min(viewWidth / 3, 378) from left to right with 4-pixel gaps, capped at 146, 112
    // and 112. For example, width 600 gives a row of 200 = 146 + 4 + 50, width 2000 reaches the
    // full 378, width 300 leaves only the first area's 100, and width 0 collapses all three.
    for (const auto c : { Case { 1120, 146, 112, 107 }, Case { 300, 100, 0, 0 }, Case { 420, 140, 0, 0 },
                          Case { 600, 146, 50, 0 }, Case { 2000, 146, 112, 112 }, Case { 0, 0, 0, 0 } })
    {
        SCOPED_TRACE (c.viewWidth);
        Editor::ProductControlArea a1 ("A", 16, "X", "", "", 1), a2 ("B", 16, "X", "", "", 1),
            a3 ("C", 16, "X", "", "", 1);
        // The row is placed 4 pixels below the given rectangle's bottom edge: 20 + 100 + 4 = 124.
        Editor::layoutControlAreaRow ({ 10, 20, c.viewWidth, 100 }, a1, a2, a3);

        // The expected x is recomputed from the same formula, so every case checks the centring as
        // well as the widths.
        const int rowWidth = std::min (c.viewWidth / 3, 378);
        EXPECT_EQ (a1.getBounds(), juce::Rectangle<int> (10 + (c.viewWidth - rowWidth) / 2, 124, c.w1, 128));
        EXPECT_EQ (a2.getBounds(), juce::Rectangle<int> (a1.getRight() + 4, 124, c.w2, 128));
        EXPECT_EQ (a3.getBounds(), juce::Rectangle<int> (a2.getRight() + 4, 124, c.w3, 128));
    }
}

TEST_F (LanePanels, AreasHoldTheirTitledKnobGroups)
{
    const char* titles[] = { "MAGNETIC DETAIL", "HYSTERESIS CORE", "TEXTURE" };
    const std::vector<std::vector<juce::String>> labels { { "BIAS", "SAT", "MEM" },
                                                          { "DRIVE", "HYST" },
                                                          { "COUP", "BARK" } };

    // Both lanes carry the same three groups, so i % 3 selects the title and labels for areas in
    // either lane.
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE (i);
        auto& a = area (i);
        EXPECT_EQ (a.getTitle(), titles[i % 3]);
        EXPECT_EQ (a.getKnobCount(), (int) labels[(size_t) (i % 3)].size());
        // An area's only child components are its knobs, so the title is not a child.
        EXPECT_EQ (a.getNumChildComponents(), a.getKnobCount());
        for (int k = 0; k < a.getKnobCount(); ++k)
            EXPECT_EQ (a.getKnob (k).getLabel(), labels[(size_t) (i % 3)][(size_t) k]);
    }

    // Three knobs 44 apart, 42 wide, under an 18-unit title row.
    EXPECT_EQ (area (0).getKnob (0).getBounds(), juce::Rectangle<int> (8, 21, 42, 104));
    // 8 + 2 * 44 = 96, and 96 + 42 = 138 leaves an 8-pixel margin on each side of the 146-wide
    // area.
    EXPECT_EQ (area (0).getKnob (2).getBounds(), juce::Rectangle<int> (96, 21, 42, 104));
    // Two knobs 50 apart, 48 wide.
    EXPECT_EQ (area (1).getKnob (0).getBounds(), juce::Rectangle<int> (7, 21, 48, 104));
    // 57 + 48 = 105, leaving 7 pixels on each side of the 112-wide area.
    EXPECT_EQ (area (1).getKnob (1).getBounds(), juce::Rectangle<int> (57, 21, 48, 104));

    // Out-of-range counts and knob indices are clamped.
    Editor::ProductControlArea none ("", 16, "A", "B", "C", 0), many ("T", 16, "A", "B", "C", 9);
    // A count of 0 becomes 1 and 9 becomes 3, and knob indices below or above that range resolve
    // to the first or last knob.
    EXPECT_EQ (none.getKnobCount(), 1);
    EXPECT_EQ (many.getKnobCount(), 3);
    EXPECT_EQ (&many.getKnob (7), &many.getKnob (2));
    EXPECT_EQ (&many.getKnob (-1), &many.getKnob (0));
}

TEST_F (LanePanels, LaneColoursFollowLinkAndStereoMode)
{
    struct Case
    {
        bool link;
        int stereoMode;
        int lane1, lane2;
    };
    // Linked, both lanes share one role whatever the stereo mode; unlinked, each stereo mode gives
    // its own pair of roles.
    for (const auto c :
         { Case { true, 0, 16, 16 }, Case { true, 1, 16, 16 }, Case { false, 0, 19, 22 }, Case { false, 1, 25, 28 } })
    {
        SCOPED_TRACE (juce::String (c.link ? "link " : "unlinked ") + juce::String (c.stereoMode));
        setPlain ("link", c.link ? 1.0f : 0.0f);
        setPlain ("stereoMode", (float) c.stereoMode);
        // The editor picks parameter changes up on its timer, so the tick is needed before the
        // areas, knobs and curve views show the new roles.
        editor.timerCallback();

        // The static role function is checked against the same table as the components that use
        // it.
        EXPECT_EQ (Editor::laneAccentRole (c.link, c.stereoMode == 1, 0), c.lane1);
        EXPECT_EQ (Editor::laneAccentRole (c.link, c.stereoMode == 1, 1), c.lane2);
        for (int i = 0; i < 6; ++i)
        {
            const int role = i < 3 ? c.lane1 : c.lane2;
            EXPECT_EQ (area (i).getAccentRole(), role);
            for (int k = 0; k < area (i).getKnobCount(); ++k)
                EXPECT_EQ (area (i).getKnob (k).getAccentRole(), role);
        }
        EXPECT_EQ (editor.getCurveView (0).getAccentRole(), c.lane1);
        EXPECT_EQ (editor.getCurveView (1).getAccentRole(), c.lane2);
    }
}

// Unknown or empty IDs read as false or 0 rather than failing, while a known choice reads its
// plain index.
TEST_F (LanePanels, ParameterReadersTolerateUnknownIds)
{
    setPlain ("stereoMode", 1.0f);
    EXPECT_EQ (editor.getChoiceParameter ("stereoMode"), 1);
    EXPECT_TRUE (editor.getBoolParameter ("link"));
    EXPECT_FALSE (editor.getBoolParameter ("noSuchParameter"));
    EXPECT_EQ (editor.getChoiceParameter ("noSuchParameter"), 0);
    EXPECT_FALSE (editor.getBoolParameter (""));
}

TEST_F (LanePanels, KnobDragIsOneUndoStepAndDoubleClickAnother)
{
    auto& drive = area (1).getKnob (0);
    ASSERT_EQ (drive.getLabel(), "DRIVE");
    EXPECT_FLOAT_EQ (drive.getValue(), parameter ("drive").getValue());
    // The history is cleared so that the step counts below start from zero.
    undoManager().clearUndoHistory();

    drag (drive, 35.0f);
    const auto dragged = plain ("drive");
    EXPECT_GT (dragged, 0.0f);
    // The press, two drags and release make exactly one undo step, not one per drag event.
    EXPECT_EQ (undoSteps(), 1);
    // The knob's text comes from the parameter's own text conversion at its current normalised
    // value.
    EXPECT_EQ (drive.getDisplayedValueText(), parameter ("drive").getText (parameter ("drive").getValue(), 0));

    // A click count of 2 marks these events as a double-click, whose reset to the default is
    // recorded as a second step.
    drive.mouseDown (mouseAt (drive, 20.0f, 50.0f, 2));
    drive.mouseDoubleClick (mouseAt (drive, 20.0f, 50.0f, 2));
    drive.mouseUp (mouseAt (drive, 20.0f, 50.0f, 2));
    EXPECT_FLOAT_EQ (parameter ("drive").getValue(), parameter ("drive").getDefaultValue());
    EXPECT_EQ (undoSteps(), 2);

    ASSERT_TRUE (undoManager().undo());
    // Undo returns the parameter to the dragged value, and the knob follows it, within float
    // tolerance.
    EXPECT_NEAR (plain ("drive"), dragged, 1.0e-4f);
    EXPECT_NEAR (drive.getValue(), parameter ("drive").getValue(), 1.0e-6f);
}

TEST_F (LanePanels, MixKnobAndTheScaffoldSwitchesAreUndoableSteps)
{
    auto& mix = editor.getMixKnob();
    EXPECT_EQ (mix.getLabel(), "MIX");
    EXPECT_EQ (mix.getLayoutStyle(), 1);
    EXPECT_EQ (mix.getMaxKnobDiameter(), 80);
    undoManager().clearUndoHistory();

    // A negative amount drags the mix knob downwards.
    drag (mix, -35.0f);
    EXPECT_NEAR (plain ("mix"), 0.75f, 1.0e-3f);
    EXPECT_EQ (undoSteps(), 1);

    // The scaffold's bypass switch records its change in the same undo history as the knob
    // gestures.
    click (global().bypassButton);
    EXPECT_TRUE (editor.getBoolParameter ("bypass"));
    EXPECT_EQ (undoSteps(), 2);
}

TEST_F (LanePanels, KnobsFollowAutomationAndKeepTheirParameterWhenRewiredToAnUnknownId)
{
    quarnwell::ui_pro::controls::KnobControl knob;
    std::unique_ptr<juce::ParameterAttachment> slot;

    // The first wiring to a known ID fills the empty slot with an attachment.
    editor.wireKnob (knob, slot, "saturation");
    ASSERT_NE (slot, nullptr);
    auto* const first = slot.get();
    // Neither an unknown ID nor null replaces the existing attachment, so the knob keeps following
    // saturation.
    editor.wireKnob (knob, slot, "noSuchParameter");
    editor.wireKnob (knob, slot, nullptr);
    EXPECT_EQ (slot.get(), first);

    // A parameter change made without any mouse input must still move the knob and its text.
    setPlain ("saturation", 0.25f);
    EXPECT_FLOAT_EQ (knob.getValue(), parameter ("saturation").getValue());
    EXPECT_EQ (knob.getDisplayedValueText(), parameter ("saturation").getText (parameter ("saturation").getValue(), 0));

    // The lane-2 group follows the lane-2 parameter.
    setPlain ("hysteresis2", 0.7f);
    EXPECT_FLOAT_EQ (area (4).getKnob (1).getValue(), parameter ("hysteresis2").getValue());
    // Releases the attachment while the knob it drives still exists.
    slot.reset();
}

TEST_F (LanePanels, BulkChangesReachTheScaffoldAndTheLayout)
{
    // Captured before the changes below, so the two copies differ in their link and bypass values.
    auto tree = processor.getValueTreeState().copyState();
    setPlain ("link", 0.0f);
    setPlain ("bypass", 1.0f);
    auto unlinked = processor.getValueTreeState().copyState();
    ASSERT_TRUE (processor.getCore().replaceParameterTree (tree));
    // refreshAll after each replacement makes the editor reread the whole state into the scaffold
    // buttons and lane layout.
    editor.refreshAll();
    EXPECT_TRUE (global().linkButton.getToggleState());
    EXPECT_FALSE (editor.getCurveView (1).isVisible());

    ASSERT_TRUE (processor.getCore().replaceParameterTree (unlinked));
    editor.refreshAll();
    EXPECT_FALSE (global().linkButton.getToggleState());
    EXPECT_TRUE (global().bypassButton.getToggleState());
    EXPECT_TRUE (editor.getLaneOuterPanel (1).isVisible());
    // 201 is the unlinked plate height, showing that the layout changed along with the visibility.
    EXPECT_EQ (editor.getInsetPlate (0).getHeight(), 201);
}

TEST_F (LanePanels, LaneOuterPanelLetsClicksThroughAndPaintsRightOfTheStrip)
{
    auto& panel = editor.getLaneOuterPanel (0);
    bool self = true, children = true;
    // Both flags start true so the check proves the call sets each of them to false.
    panel.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    Editor::LaneOuterPanel lone;
    lone.setSize (400, 100);
    // The image starts fully transparent, so any pixel the panel leaves unpainted reads alpha 0.
    juce::Image image (juce::Image::ARGB, 400, 100, true);
    {
        juce::Graphics g (image);
        lone.paint (g);
    }
    // The left strip stays transparent while the panel body to its right is painted fully opaque.
    EXPECT_EQ (image.getPixelAt (70, 50).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (270, 50).getAlpha(), 255);
}

TEST_F (LanePanels, LaneOuterPanelPaintsEveryPixelOfWhatItSaysItCovers)
{
    for (const auto& size :
         { juce::Rectangle<int> (1368, 704), juce::Rectangle<int> (1368, 348), juce::Rectangle<int> (300, 40) })
    {
        SCOPED_TRACE (size.toString());
        Editor::LaneOuterPanel lone;
        lone.setSize (size.getWidth(), size.getHeight());
        juce::Image image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
        {
            juce::Graphics g (image);
            lone.paint (g);
        }

        // Every pixel inside the reported opaque area must be painted at alpha 255, and that area
        // must stay clear of the left strip of laneStripWidth pixels, for each tested size down to
        // 300 by 40.
        const auto covered = lone.getOpaqueArea();
        EXPECT_FALSE (covered.isEmpty());
        int seeThrough = 0;
        for (const auto& area : covered)
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    seeThrough += image.getPixelAt (x, y).getAlpha() < 255 ? 1 : 0;
        EXPECT_EQ (seeThrough, 0);
        EXPECT_FALSE (covered.intersectsRectangle ({ 0, 0, Editor::LaneOuterPanel::laneStripWidth, size.getHeight() }));
    }
}
