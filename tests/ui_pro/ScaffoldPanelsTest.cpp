/*
 * Checks three panels of the editor scaffold at their fixed pixel layouts. The lane stack turns a
 * lane mode into one or two lane frames with content areas, names, power buttons and enabled
 * labels. The global panel lays out switches and gain knobs in a 260 wide column, and holds a slot
 * for an extra control it does not own. The input/output panel shows or hides its gain rows
 * depending on the lane count and input auto gain. Each test builds its panel with the two lane
 * colours below and reads bounds, visibility, text and painted pixels back.
 */
#include "tests/support/ComponentImages.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/RepaintCounter.h"
#include "ui_pro/controls/GlobalIoPanel.h"
#include "ui_pro/controls/KnobControl.h"
#include "ui_pro/controls/InputOutputPanel.h"
#include "ui_pro/controls/LaneStackPanel.h"

#include <gtest/gtest.h>

namespace controls = quarnwell::ui_pro::controls;

using test_support::paintOf;
using test_support::RepaintCounter;
using R = juce::Rectangle<int>;

namespace
{
const juce::Colour orange (0xFFF67F2Du);
const juce::Colour cyan (0xFF20C7D8u);
} // namespace

TEST (LaneStackPanel, ModesGiveLaneFramesContentPanelsAndNames)
{
    struct Case
    {
        int mode;
        R laneA, laneB, contentA, contentB;
        const char *nameA, *nameB;
        bool laneBShown;
    };
    // At 1368 by 704 two lanes are 348 tall with an 8 pixel gap (348 + 8 + 348 = 704). Content is
    // inset 140 on the left and 8 on the other sides, so a lane 348 tall has content 332 tall. A
    // single lane spans 704 and gets content 688 tall.
    const Case cases[] = {
        { 0, { 0, 0, 1368, 704 }, {}, { 140, 8, 1220, 688 }, {}, "STEREO", "", false },
        { 1,
          { 0, 0, 1368, 348 },
          { 0, 356, 1368, 348 },
          { 140, 8, 1220, 332 },
          { 140, 364, 1220, 332 },
          "LEFT",
          "RIGHT",
          true },
        { 2,
          { 0, 0, 1368, 348 },
          { 0, 356, 1368, 348 },
          { 140, 8, 1220, 332 },
          { 140, 364, 1220, 332 },
          "MID",
          "SIDE",
          true },
        { 7, { 0, 0, 1368, 348 }, { 0, 356, 1368, 348 }, { 140, 8, 1220, 332 }, { 140, 364, 1220, 332 }, "", "", true },
    };

    for (const auto& c : cases)
    {
        controls::LaneStackPanel stack (orange, cyan);
        // The size is set before the mode, so the mode change lays out against the final bounds.
        stack.setSize (1368, 704);
        stack.setLaneMode (c.mode);
        EXPECT_EQ (stack.getLaneBounds (0), c.laneA) << c.mode;
        EXPECT_EQ (stack.getLaneBounds (1), c.laneB) << c.mode;
        EXPECT_EQ (stack.getLaneContentBounds (0), c.contentA) << c.mode;
        EXPECT_EQ (stack.getLaneContentBounds (1), c.contentB) << c.mode;
        EXPECT_EQ (stack.getNameLabel (0).getText(), c.nameA) << c.mode;
        EXPECT_EQ (stack.getNameLabel (1).getText(), c.nameB) << c.mode;
        EXPECT_EQ (stack.isLaneVisible (1), c.laneBShown) << c.mode;
        EXPECT_EQ (stack.getPowerButton (1).isVisible(), c.laneBShown) << c.mode;
        EXPECT_EQ (stack.getEnabledLabel (1).isVisible(), c.laneBShown) << c.mode;

        // The lane A controls sit at the same place in every mode. Lane B's copies are offset by
        // its top of 356, e.g. its power button at 58 + 356 = 414.
        EXPECT_EQ (stack.getNameLabel (0).getBounds(), R (30, 18, 104, 30)) << c.mode;
        EXPECT_EQ (stack.getPowerButton (0).getBounds(), R (32, 58, 26, 26)) << c.mode;
        EXPECT_EQ (stack.getEnabledLabel (0).getBounds(), R (62, 60, 72, 22)) << c.mode;
        if (c.laneBShown)
        {
            EXPECT_EQ (stack.getPowerButton (1).getBounds(), R (32, 414, 26, 26)) << c.mode;
        }

        // The gap between two lanes stays unpainted; one lane covers it.
        const auto gapPixel = paintOf (stack).getPixelAt (700, 352);
        // Row 352 falls inside the 8 pixel gap between y 348 and y 356, so it is transparent only
        // when lane B is shown.
        EXPECT_EQ (gapPixel.getAlpha() == 0, c.laneBShown) << c.mode;
    }
}

// Setting the current mode again must skip layout and repaint. The label is moved by hand and then
// checked to stay where it was put.
TEST (LaneStackPanel, SameModeDoesNothingAndStereoKeepsLaneBBounds)
{
    controls::LaneStackPanel stack (orange, cyan);
    stack.setSize (1368, 704);
    stack.setLaneMode (1);
    const auto laneBToggle = stack.getPowerButton (1).getBounds();

    RepaintCounter repaints (stack);
    stack.getNameLabel (0).setBounds (1, 2, 3, 4);
    repaints.reset();
    stack.setLaneMode (1);
    EXPECT_EQ (stack.getNameLabel (0).getBounds(), R (1, 2, 3, 4)) << "no layout";
    EXPECT_EQ (repaints.count(), 0);

    // Going to a single lane hides lane B's controls but does not move them, while lane A is laid
    // out again.
    stack.setLaneMode (0);
    EXPECT_FALSE (stack.getPowerButton (1).isVisible());
    EXPECT_FALSE (stack.getNameLabel (1).isVisible());
    EXPECT_EQ (stack.getPowerButton (1).getBounds(), laneBToggle) << "hidden lane keeps its last bounds";
    EXPECT_EQ (stack.getNameLabel (0).getBounds(), R (30, 18, 104, 30));
}

TEST (LaneStackPanel, LaneColourReachesToggleAndLabels)
{
    // Both lane colours are given as the same value, so the next call changes nothing and must not
    // repaint.
    controls::LaneStackPanel stack (orange, orange);
    EXPECT_EQ (stack.getNameLabel (1).findColour (juce::Label::textColourId), orange);
    EXPECT_EQ (stack.getEnabledLabel (1).findColour (juce::Label::textColourId), orange);

    RepaintCounter repaints (stack);
    stack.setLaneColour (1, orange);
    EXPECT_EQ (repaints.count(), 0);

    // A new colour reaches lane B's power button accent and both of its label text colours, and
    // leaves lane A as it was.
    stack.setLaneColour (1, cyan);
    EXPECT_EQ (stack.getLaneColour (1), cyan);
    EXPECT_EQ (stack.getLaneColour (0), orange);
    EXPECT_EQ (stack.getPowerButton (1).getAccent(), cyan);
    EXPECT_EQ (stack.getNameLabel (1).findColour (juce::Label::textColourId), cyan);
    EXPECT_EQ (stack.getEnabledLabel (1).findColour (juce::Label::textColourId), cyan);

    // A lane index past the last lane is ignored instead of failing.
    stack.setLaneColour (5, cyan); // no such lane: ignored
    EXPECT_EQ (stack.getLaneColour (0), orange);
}

TEST (GlobalIoPanel, LaysOutTheGlobalBlockAt260)
{
    // The panel sizes itself to 260 by 704 when it is built, with no setSize call needed.
    controls::GlobalIoPanel panel (orange, cyan);
    EXPECT_EQ (panel.getWidth(), 260);
    EXPECT_EQ (panel.getHeight(), 704);

    struct Case
    {
        const char* what;
        juce::Component& child;
        R bounds;
    };
    // The upper block holds the title, the bypass and a switch column from x 157 (labels) and x
    // 166 (buttons). The lower block starts at 356 with the input and output gain rows.
    const Case cases[] = {
        { "upper panel", panel.upperPanel, { 0, 0, 260, 348 } },
        { "lower panel", panel.lowerPanel, { 0, 356, 260, 348 } },
        { "title", panel.globalTitle, { 14, 12, 232, 22 } },
        { "bypass label", panel.masterBypassLabel, { 14, 236, 143, 14 } },
        { "bypass", panel.bypassButton, { 25, 254, 120, 32 } },
        { "link label", panel.linkLabel, { 157, 42, 89, 14 } },
        { "link", panel.linkButton, { 166, 60, 70, 32 } },
        { "M/S label", panel.msModeLabel, { 157, 126, 89, 14 } },
        { "M/S", panel.msModeButton, { 166, 144, 70, 32 } },
        { "input title", panel.inputTitle, { 12, 368, 236, 22 } },
        { "input knob A", panel.inputGainA, { 70, 394, 86, 104 } },
        { "output knob B", panel.outputGainB, { 160, 566, 86, 104 } },
        { "output auto gain", panel.outputAutoGainButton, { 106, 674, 104, 28 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.child.getBounds(), c.bounds) << c.what;

    EXPECT_EQ (panel.masterBypassLabel.getText(), "MASTER BYPASS");
    EXPECT_EQ (panel.bypassButton.getText(), "BYPASS");
    EXPECT_EQ (panel.msModeButton.getText(), "M/S");
    EXPECT_EQ (panel.inputGainA.getLabel(), "GAIN");
    EXPECT_EQ (panel.inputGainA.getMaxKnobDiameter(), 60);
    EXPECT_EQ (panel.linkButton.getAccent(), orange);
    // The extra control slot takes the left 170 pixels from y 42, with a default height of 180.
    EXPECT_EQ (panel.getExtraControlBounds(), R (0, 42, 170, 180));

    // The divider of the upper panel runs down the column split.
    const auto image = paintOf (panel.upperPanel);
    // x 157 is where the switch column starts. A pixel on the divider there should differ from one
    // 7 pixels to its left.
    EXPECT_NE (image.getPixelAt (157, 200), image.getPixelAt (150, 200));
}

// The panel parents and places a control it is given but never deletes it, and lets go of it when
// given nullptr.
TEST (GlobalIoPanel, ExtraControlSlotNeverOwnsItsControl)
{
    controls::GlobalIoPanel panel (orange, cyan);
    const auto bypassBefore = panel.bypassButton.getBounds();
    const auto othersBefore = panel.linkButton.getBounds();

    juce::Component mix;
    panel.setExtraControl (&mix);
    EXPECT_EQ (mix.getParentComponent(), &panel);
    EXPECT_TRUE (mix.isVisible());
    EXPECT_EQ (mix.getBounds(), R (0, 42, 170, 180));

    // Heights below 180 are raised to 180.
    panel.setExtraControlHeight (100);
    EXPECT_EQ (panel.getExtraControlHeight(), 180) << "never below 180";

    // At 250 the slot is 70 taller than the 180 minimum, so the bypass below it moves down 70. The
    // switches beside it stay put.
    panel.setExtraControlHeight (250);
    EXPECT_EQ (mix.getBounds(), R (0, 42, 170, 250));
    EXPECT_EQ (panel.bypassButton.getBounds(), bypassBefore.translated (0, 70));
    EXPECT_EQ (panel.linkButton.getBounds(), othersBefore);

    panel.setExtraControl (nullptr);
    EXPECT_EQ (mix.getParentComponent(), nullptr);
    EXPECT_EQ (panel.getExtraControl(), nullptr);
    // Removing the control leaves the switch column where it was.
    EXPECT_EQ (panel.linkButton.getBounds(), othersBefore);
}

TEST (GlobalIoPanel, SwitchesKeepThePressesWhereTheExtraControlReachesUnderThem)
{
    controls::GlobalIoPanel panel (orange, cyan);
    panel.setVisible (true);
    // The link button starts at x 166, so a 170 wide slot overlaps it by 4 pixels.
    controls::KnobControl mix; // 170 wide: its slot runs 4 units into the switch column
    panel.setExtraControl (&mix);
    ASSERT_GT (mix.getRight(), panel.linkButton.getX());

    // Every fourth row of each overlapped column must hit the switch and not the control, so the
    // switches stay above it in z-order.
    for (auto* button :
         { static_cast<juce::Button*> (&panel.linkButton), static_cast<juce::Button*> (&panel.msModeButton) })
        for (int x = button->getX(); x < mix.getRight(); ++x)
            for (int y = button->getY(); y < button->getBottom(); y += 4)
                EXPECT_EQ (panel.getComponentAt (x, y), button) << button->getName() << " at " << x << ", " << y;

    // Away from the switches, the extra control still receives clicks.
    EXPECT_EQ (panel.getComponentAt (mix.getBounds().getCentre()), &mix);

    // Swapped for another control, the new one goes below the switches too.
    controls::KnobControl other;
    // Setting a new control must put it under the switches again, because a later child would
    // otherwise cover them.
    panel.setExtraControl (&other);
    EXPECT_EQ (panel.getComponentAt (panel.linkButton.getX(), panel.linkButton.getBounds().getCentreY()),
               &panel.linkButton);
}

TEST (GlobalIoPanel, ForgetsAnExtraControlDeletedByItsOwner)
{
    controls::GlobalIoPanel panel (orange, cyan);
    auto mix = std::make_unique<juce::Component>();
    panel.setExtraControl (mix.get());
    // Deleting the control through its owner has to clear the slot without any call on the panel.
    mix.reset();

    EXPECT_EQ (panel.getExtraControl(), nullptr);
    panel.setExtraControlHeight (240); // lays out again without touching the deleted control
    // Only the panel's own 21 children should remain, with no dangling entry for the deleted
    // control.
    EXPECT_EQ (panel.getNumChildComponents(), 21) << "the panel's own children only";
}

TEST (InputOutputPanel, GainRowsFollowSingleLaneAndAutoGain)
{
    struct Case
    {
        const char* what;
        bool singleLane, inputAuto;
        bool linkShown, knobAShown, knobBShown;
        R knobA, autoGain;
    };
    // Auto gain hides the link row and both knobs. A single lane hides the link row and knob B and
    // widens knob A to 90 at x 85. The auto gain button moves from x 106 to 78 whenever only it or
    // a single knob is left.
    const Case cases[] = {
        { "two lanes", false, false, true, true, true, { 70, 38, 86, 104 }, { 106, 146, 104, 28 } },
        { "single lane", true, false, false, true, false, { 85, 38, 90, 104 }, { 78, 146, 104, 28 } },
        { "auto gain", false, true, false, false, false, { 70, 38, 86, 104 }, { 78, 146, 104, 28 } },
        { "single lane, auto gain", true, true, false, false, false, { 85, 38, 90, 104 }, { 78, 146, 104, 28 } },
    };

    for (const auto& c : cases)
    {
        controls::InputOutputPanel panel (orange, cyan);
        // The panel builds itself at 260 by 348, the size of one block of the global panel.
        EXPECT_EQ (panel.getBounds(), R (0, 0, 260, 348));
        panel.setSingleLane (c.singleLane);
        panel.setInputAutoGain (c.inputAuto);

        EXPECT_EQ (panel.inputLinkLabel.isVisible(), c.linkShown) << c.what;
        EXPECT_EQ (panel.inputLinkButton.isVisible(), c.linkShown) << c.what;
        EXPECT_EQ (panel.inputGainA.isVisible(), c.knobAShown) << c.what;
        EXPECT_EQ (panel.inputGainB.isVisible(), c.knobBShown) << c.what;
        EXPECT_TRUE (panel.inputAutoGainButton.isVisible()) << c.what;
        EXPECT_TRUE (panel.inputTitle.isVisible()) << c.what;
        EXPECT_EQ (panel.inputGainA.getBounds(), c.knobA) << c.what;
        EXPECT_EQ (panel.inputAutoGainButton.getBounds(), c.autoGain) << c.what;

        // The output row only follows the lane count.
        EXPECT_EQ (panel.outputGainB.isVisible(), ! c.singleLane) << c.what;
        // The output title and the auto gain row keep the same places in every case.
        EXPECT_EQ (panel.outputTitle.getBounds(), R (12, 184, 236, 22)) << c.what;
        EXPECT_EQ (panel.outputAutoGainButton.getBounds().getY(), 318) << c.what;
    }
}

TEST (InputOutputPanel, SingleLaneKeepsKnobBBoundsAndTheLinkRowSits)
{
    controls::InputOutputPanel panel (orange, cyan);
    EXPECT_EQ (panel.inputLinkLabel.getBounds(), R (14, 80, 50, 14));
    EXPECT_EQ (panel.inputLinkButton.getBounds(), R (23, 98, 32, 24));
    const auto knobB = panel.inputGainB.getBounds();
    panel.setSingleLane (true);
    // Hiding knob B leaves its bounds as they were, so showing it again needs no stored layout.
    EXPECT_EQ (panel.inputGainB.getBounds(), knobB);
    EXPECT_EQ (panel.inputAutoGainButton.getText(), "AUTO GAIN");
}
