/*
 * Tests the editor scaffold that binds a lane-stack panel, a global panel and an input/output
 * panel to the test processor's parameter state through a set of parameter ids. Each test first
 * calls build with an id set, because the scaffold pointer stays null until then. It then drives
 * parameters either with setPlain, as host automation would, or with clicks and mouse events on
 * the controls. Finally it checks lane mode, colours, visibility, written values and gesture
 * counts. ParameterLog counts begin/end gesture pairs while it is in scope, and the fixture
 * counters record every onLayoutChanged and onAutoGainChanged call.
 */
#include "tests/support/MouseEvents.h"
#include "tests/support/ParameterValues.h"
#include "tests/support/RepaintCounter.h"
#include "tests/ui_pro/ScaffoldTestProcessor.h"
#include "ui_pro/controls/EffectEditorScaffold.h"
#include "ui_pro/style/DesignTokens.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace controls = quarnwell::ui_pro::controls;
namespace style = quarnwell::ui_pro::style;

using controls::EffectEditorScaffold;
using quarnwell::ui_pro::testing::scaffoldTestIds;
using quarnwell::ui_pro::testing::ScaffoldTestProcessor;
using test_support::click;
using test_support::mouseAt;
using R = juce::Rectangle<int>;

namespace
{
/** Counts a parameter's gestures and changes. */
struct ParameterLog : juce::AudioProcessorParameter::Listener
{
    // Registers itself on construction and unregisters in the destructor, so a log must be
    // declared after build and go out of scope before the processor does; a fixture member
    // processor always outlives a log made in a test body.
    explicit ParameterLog (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~ParameterLog() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override { ++changes; }
    // A starting flag counts a begin and a finishing one counts an end, so one complete gesture
    // shows as begins 1 and ends 1.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    juce::AudioProcessorParameter& parameter;
    int changes = 0, begins = 0, ends = 0;
};

struct ScaffoldFixture : ::testing::Test
{
    // Any earlier scaffold is replaced. The counters are hooked up after construction, so nothing
    // the constructor fires is counted. 1636 by 704 is the size the layout test measures against.
    void build (const EffectEditorScaffold::ParameterIds& ids)
    {
        scaffold = std::make_unique<EffectEditorScaffold> (processor.state, ids, juce::Colour (0xFFF67F2Du),
                                                           juce::Colour (0xFF20C7D8u), nullptr);
        scaffold->onLayoutChanged = [this] { ++layoutChanges; };
        scaffold->onAutoGainChanged = [this] { ++autoGainChanges; };
        scaffold->setSize (1636, 704);
    }

    // Dereferences the lookup without a null check, so only ids that the test processor defines
    // may be passed.
    juce::RangedAudioParameter& parameter (const char* id) { return *processor.state.getParameter (id); }
    // Reads the plain value, not the normalised one: inputGain2 at knob value 0.75 reads 12.0
    // here.
    float plain (const char* id) { return processor.state.getRawParameterValue (id)->load(); }
    void setPlain (const char* id, float value) { test_support::setPlain (processor, id, value); }

    controls::LaneStackPanel& lanes() { return scaffold->getLaneStack(); }
    controls::GlobalIoPanel& global() { return scaffold->getGlobalIoPanel(); }
    controls::InputOutputPanel& io() { return scaffold->getInputOutputPanel(); }

    // Declared before scaffold, so members are destroyed in reverse order and the scaffold, which
    // is built on processor.state, goes first.
    ScaffoldTestProcessor processor;
    std::unique_ptr<EffectEditorScaffold> scaffold;
    int layoutChanges = 0, autoGainChanges = 0;
};
} // namespace

// At 1636 wide the right column is 260 wide at x 1376 (1636 - 260), and the lane stack takes the
// rest minus an 8 px gap: 1376 - 8 = 1368. The column splits into 348 + 8 + 348 = 704. At 200 by
// 300 nothing rescales: the lane width clamps to 0, the column keeps its 260 px width at x -60,
// and the lower panel keeps y 356 with its height clamped to 0.
TEST_F (ScaffoldFixture, LaysOutTheLaneStackAndTheRightColumn)
{
    build (scaffoldTestIds());
    EXPECT_EQ (lanes().getBounds(), R (0, 0, 1368, 704));
    EXPECT_EQ (global().getBounds(), R (1376, 0, 260, 348));
    EXPECT_EQ (io().getBounds(), R (1376, 356, 260, 348));

    juce::Component mix;
    // The extra control is expected to be reparented into the global panel, not the scaffold
    // itself.
    scaffold->setGlobalExtraControl (&mix);
    EXPECT_EQ (mix.getParentComponent(), &global());

    scaffold->setSize (200, 300);
    EXPECT_EQ (lanes().getBounds(), R (0, 0, 0, 300));
    EXPECT_EQ (io().getBounds(), R (-60, 356, 260, 0));
}

// With link on, lane mode is 0 (one STEREO lane) whatever stereoMode is, as rows one and four
// show. With link off, stereoMode 0 picks left/right (mode 1) and stereoMode 1 picks mid/side
// (mode 2). Colours, names, accent roles and the visibility of the second-lane controls all follow
// that mode.
TEST_F (ScaffoldFixture, LinkAndStereoModeChooseLaneModeColoursAndRows)
{
    build (scaffoldTestIds());
    struct Case
    {
        bool link;
        int stereoMode;
        int laneMode;
        style::AccentColorRole roleA, roleB;
        const char *nameA, *nameB;
    };
    const Case cases[] = {
        { true, 0, 0, style::linkedLaneRole, style::linkedLaneRole, "STEREO", "" },
        { false, 0, 1, style::leftLaneRole, style::rightLaneRole, "LEFT", "RIGHT" },
        { false, 1, 2, style::midLaneRole, style::sideLaneRole, "MID", "SIDE" },
        { true, 1, 0, style::linkedLaneRole, style::linkedLaneRole, "STEREO", "" },
    };

    for (const auto& c : cases)
    {
        setPlain ("stereoMode", static_cast<float> (c.stereoMode));
        setPlain ("link", c.link ? 1.0f : 0.0f);
        // refresh is called explicitly, so the checks hold after a forced resync whatever the
        // listeners did for the two writes.
        scaffold->refresh();

        EXPECT_EQ (lanes().getLaneMode(), c.laneMode);
        EXPECT_EQ (lanes().getLaneColour (0), style::colourFor (c.roleA));
        EXPECT_EQ (lanes().getLaneColour (1), style::colourFor (c.roleB));
        EXPECT_EQ (lanes().getNameLabel (0).getText(), c.nameA);
        EXPECT_EQ (lanes().getNameLabel (1).getText(), c.nameB);
        EXPECT_EQ (io().inputGainA.getAccentRole(), c.roleA);
        EXPECT_EQ (io().outputGainB.getAccentRole(), c.roleB);
        EXPECT_EQ (io().isSingleLane(), c.laneMode == 0);
        EXPECT_EQ (global().isSingleLane(), c.laneMode == 0);
        EXPECT_EQ (io().inputGainB.isVisible(), c.laneMode != 0);
        EXPECT_EQ (io().inputLinkButton.isVisible(), c.laneMode != 0);
        EXPECT_EQ (global().linkButton.getToggleState(), c.link);
        EXPECT_EQ (global().msModeButton.getToggleState(), c.stereoMode == 1);
    }
}

// The power button shows the inverse of the bypass: laneABypass 0 means powered. A click writes
// bypass 1 inside exactly one gesture and fires one layout change. A host write to laneBBypass
// only moves the toggle and fires no layout change.
TEST_F (ScaffoldFixture, LanePowerToggleWritesTheInvertedBypassAsOneGesture)
{
    build (scaffoldTestIds());
    auto& power = lanes().getPowerButton (0);
    EXPECT_TRUE (power.getToggleState()) << "laneABypass 0 shows the lane powered";

    ParameterLog log (parameter ("laneABypass"));
    click (power);
    EXPECT_EQ (plain ("laneABypass"), 1.0f);
    EXPECT_EQ (log.begins, 1);
    EXPECT_EQ (log.ends, 1);
    EXPECT_EQ (layoutChanges, 1);

    // Host automation moves the toggle silently.
    setPlain ("laneBBypass", 1.0f);
    EXPECT_FALSE (lanes().getPowerButton (1).getToggleState());
    EXPECT_EQ (layoutChanges, 1);
}

// When an enable id is given, the power button reads and writes that parameter directly, not
// inverted, and leaves laneABypass at 0.
TEST_F (ScaffoldFixture, DirectEnableIdWinsOverTheBypass)
{
    auto ids = scaffoldTestIds();
    ids.laneAEnableId = "laneAEnable";
    build (ids);
    auto& power = lanes().getPowerButton (0);
    EXPECT_FALSE (power.getToggleState()) << "laneAEnable 0 shows the lane off";

    click (power);
    EXPECT_EQ (plain ("laneAEnable"), 1.0f);
    EXPECT_EQ (plain ("laneABypass"), 0.0f);
}

// Turning input auto-gain on hides the whole input gain row, including the link button and its
// label, and fires only the auto-gain callback. The output row stays visible, and toggling the
// output link is what fires a layout change.
TEST_F (ScaffoldFixture, AutoGainHidesItsRowAndFiresItsOwnCallback)
{
    build (scaffoldTestIds());
    click (io().inputAutoGainButton);
    EXPECT_EQ (plain ("autoGainIn"), 1.0f);
    EXPECT_EQ (autoGainChanges, 1);
    EXPECT_EQ (layoutChanges, 0);
    EXPECT_TRUE (io().isInputAutoGain());
    EXPECT_FALSE (io().inputGainA.isVisible());
    EXPECT_FALSE (io().inputGainB.isVisible());
    EXPECT_FALSE (io().inputLinkButton.isVisible());
    EXPECT_FALSE (io().inputLinkLabel.isVisible());
    EXPECT_TRUE (io().outputGainA.isVisible());

    click (io().outputLinkButton);
    EXPECT_EQ (plain ("outGainLink"), 1.0f);
    EXPECT_EQ (layoutChanges, 1);
}

// The expected numbers fit a linear plain range of -24 to 24 for inputGain2: normalised 0.5 gives
// 0, 0.75 gives 12, and 0.55 gives 2.4. A 28 px downward drag from 0.75 moves by -0.2 to 0.55,
// that is 2.4 plain. The displayed text comes from the parameter's getText.
TEST_F (ScaffoldFixture, KnobsFollowTheirParametersAndSendGestures)
{
    build (scaffoldTestIds());
    auto& knob = io().inputGainB;
    auto& gain = parameter ("inputGain2");
    EXPECT_EQ (knob.getValue(), 0.5f);
    EXPECT_EQ (knob.getDisplayedValueText(), gain.getText (0.5f, 0)) << "the parameter's text, not a percentage";

    setPlain ("inputGain2", 12.0f); // automation: the knob follows
    EXPECT_FLOAT_EQ (knob.getValue(), 0.75f);
    EXPECT_EQ (knob.getDisplayedValueText(), gain.getText (0.75f, 0));

    ParameterLog log (gain);
    knob.mouseDown (mouseAt (knob, 40, 100));
    knob.mouseDrag (mouseAt (knob, 40, 128)); // 28 down: -0.2
    knob.mouseUp (mouseAt (knob, 40, 128));
    EXPECT_NEAR (plain ("inputGain2"), 2.4f, 1.0e-4f);
    EXPECT_EQ (log.begins, 1);
    EXPECT_EQ (log.ends, 1);

    // Double click returns to the default in one gesture; at the default it sends none.
    knob.mouseDoubleClick (mouseAt (knob, 40, 100, 2));
    EXPECT_EQ (plain ("inputGain2"), 0.0f);
    EXPECT_EQ (knob.getDisplayedValueText(), gain.getText (0.5f, 0));
    EXPECT_EQ (log.begins, 2);
    EXPECT_EQ (log.ends, 2);
    knob.mouseDoubleClick (mouseAt (knob, 40, 100, 2));
    EXPECT_EQ (log.begins, 2);
    EXPECT_EQ (layoutChanges, 0) << "knobs never change the layout";
}

// Only inputGainA resolves; every other id is either left at its default or names no parameter.
// Controls without a parameter must stay visible but disabled. Link and mid/side then read as off,
// which gives lane mode 1, and auto-gain reads as off.
TEST_F (ScaffoldFixture, AbsentIdsDisableTheirControlsAndReadAsOff)
{
    EffectEditorScaffold::ParameterIds ids;
    ids.inputGainAId = "inputGain1";
    ids.inputGainBId = "noSuchParameter";
    build (ids);

    for (auto* c : std::initializer_list<juce::Component*> {
             &global().bypassButton, &global().linkButton, &global().msModeButton, &lanes().getPowerButton (0),
             &lanes().getPowerButton (1), &io().inputLinkButton, &io().outputLinkButton, &io().inputAutoGainButton,
             &io().outputAutoGainButton, &io().inputGainB, &io().outputGainA, &io().outputGainB })
    {
        EXPECT_FALSE (c->isEnabled()) << c->getName();
        EXPECT_TRUE (c->isVisible()) << c->getName();
    }
    EXPECT_TRUE (io().inputGainA.isEnabled());
    EXPECT_EQ (lanes().getLaneMode(), 1) << "link and mid/side read as off";
    EXPECT_FALSE (io().isInputAutoGain());

    auto& knobB = io().inputGainB;
    // An unbound knob ignores press, drag and double click, so its displayed percentage text stays
    // unchanged.
    knobB.mouseDown (mouseAt (knobB, 40, 100)); // unbound: nothing to call
    knobB.mouseDrag (mouseAt (knobB, 40, 50));
    knobB.mouseDoubleClick (mouseAt (knobB, 40, 50, 2));
    knobB.mouseUp (mouseAt (knobB, 40, 50));
    EXPECT_EQ (knobB.getDisplayedValueText(), "86%");
}

// A host write to a switch parameter runs the same chain as a click. Link on gives lane mode 0,
// single-lane panels and one layout change. autoGainOut fires the auto-gain callback. A two-entry
// stereoMode choice acts as the mid/side switch. Clicking link off while mid/side is on lands on
// lane mode 2 and makes the third layout change.
TEST_F (ScaffoldFixture, HostAutomationOfASwitchRunsItsClickChain)
{
    build (scaffoldTestIds());
    setPlain ("link", 1.0f);
    EXPECT_TRUE (global().linkButton.getToggleState());
    EXPECT_EQ (lanes().getLaneMode(), 0);
    EXPECT_TRUE (io().isSingleLane());
    EXPECT_EQ (layoutChanges, 1);

    setPlain ("autoGainOut", 1.0f);
    EXPECT_TRUE (io().isOutputAutoGain());
    EXPECT_EQ (autoGainChanges, 1);

    setPlain ("stereoMode", 1.0f); // a two-entry choice binds like a switch
    EXPECT_TRUE (global().msModeButton.getToggleState());
    EXPECT_EQ (layoutChanges, 2);

    ParameterLog log (parameter ("link"));
    click (global().linkButton);
    EXPECT_EQ (plain ("link"), 0.0f);
    EXPECT_EQ (log.begins, 1);
    EXPECT_EQ (lanes().getLaneMode(), 2);
    EXPECT_EQ (layoutChanges, 3);
}

// For a choice with more than two entries, the mid/side switch is on only while the value equals
// midSideChoiceIndex (1 here). Turning it on writes 1. A host write of 2 reads as off and falls
// back to left/right lane mode 1. Turning it off writes entry 0.
TEST_F (ScaffoldFixture, StereoModeChoiceWithMoreEntriesUsesTheMidSideIndex)
{
    auto ids = scaffoldTestIds();
    ids.stereoModeId = "stereoWidthMode";
    ids.midSideChoiceIndex = 1;
    build (ids);
    EXPECT_FALSE (global().msModeButton.getToggleState());

    click (global().msModeButton);
    EXPECT_EQ (plain ("stereoWidthMode"), 1.0f);
    EXPECT_EQ (lanes().getLaneMode(), 2);
    // At least one layout change is required here, not exactly one.
    EXPECT_GE (layoutChanges, 1);

    const int before = layoutChanges;
    setPlain ("stereoWidthMode", 2.0f); // "Wide" is not mid/side
    EXPECT_FALSE (global().msModeButton.getToggleState());
    EXPECT_EQ (lanes().getLaneMode(), 1);
    EXPECT_EQ (layoutChanges, before + 1);

    click (global().msModeButton);
    click (global().msModeButton);
    EXPECT_EQ (plain ("stereoWidthMode"), 0.0f) << "off writes entry 0";
}

// The choice is written before build so the scaffold reads it at construction. The table implies
// this mapping from entries to switches: 0 is link on with mid/side off, 1 is both off, 2 is both
// on, and 3 is link off with mid/side on. Lane mode is 0 whenever link is on; otherwise it is 2
// with mid/side on and 1 with it off.
TEST_F (ScaffoldFixture, LaneModeChoiceDrivesBothSwitches)
{
    auto ids = scaffoldTestIds();
    ids.laneModeChoiceId = "laneMode";
    setPlain ("laneMode", 1.0f);
    build (ids);

    auto& link = global().linkButton;
    auto& ms = global().msModeButton;
    EXPECT_FALSE (link.getToggleState());
    EXPECT_FALSE (ms.getToggleState());
    EXPECT_EQ (lanes().getLaneMode(), 1);

    struct Step
    {
        juce::Button& button;
        float written;
        bool linkOn, msOn;
        int laneMode;
    };
    const Step steps[] = {
        { ms, 3.0f, false, true, 2 },
        { link, 2.0f, true, true, 0 },
        { ms, 0.0f, true, false, 0 },
        { link, 1.0f, false, false, 1 },
    };
    for (const auto& step : steps)
    {
        click (step.button);
        EXPECT_EQ (plain ("laneMode"), step.written);
        EXPECT_EQ (link.getToggleState(), step.linkOn);
        EXPECT_EQ (ms.getToggleState(), step.msOn);
        EXPECT_EQ (lanes().getLaneMode(), step.laneMode);
    }

    // With a lane-mode choice in use, the separate link parameter no longer drives the button, so
    // this write leaves it off.
    setPlain ("link", 1.0f); // not bound while the choice drives the switches
    EXPECT_FALSE (link.getToggleState());
}

// An id that names no parameter disables both switches. The choice then reads as index 0, which
// the mapping above treats as linked, hence lane mode 0.
TEST_F (ScaffoldFixture, UnknownLaneModeChoiceDisablesBothSwitches)
{
    auto ids = scaffoldTestIds();
    ids.laneModeChoiceId = "noSuchChoice";
    build (ids);
    EXPECT_FALSE (global().linkButton.isEnabled());
    EXPECT_FALSE (global().msModeButton.isEnabled());
    EXPECT_EQ (lanes().getLaneMode(), 0) << "an absent choice reads as index 0, the linked entry";
}
