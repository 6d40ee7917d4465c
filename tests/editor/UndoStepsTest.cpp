// One undo step per user gesture: knob drags, clicks in the global column, whole
// drags on the band charts and program loads; automation and the engine-mode
// follower never open or join a step.
#include "tests/editor/ContentTestSupport.h"
#include "tests/support/MouseEvents.h"

#include <functional>
#include <vector>

using test_support::click;
using test_support::mouseAt;

namespace
{
class UndoSteps : public tamberlune::testing::EditorContent
{
protected:
    // Shortcuts to the scaffold's global column and to the band-chart overlay of the first curve
    // view, which the gestures below drive.
    quarnwell::ui_pro::controls::GlobalIoPanel& global() { return editor.getScaffold().getGlobalIoPanel(); }
    quarnwell::ui_pro::controls::MultibandChartOverlay& overlay() { return editor.getCurveView (0).getOverlay(); }

    // Presses at (20, 100), moves up by pixelsUp in four equal steps and releases, so the whole
    // drag is one press-to-release gesture. A negative pixelsUp drags down, e.g. -35 moves 8.75 px
    // down per step.
    static void drag (quarnwell::ui_pro::controls::KnobControl& knob, float pixelsUp)
    {
        knob.mouseDown (mouseAt (knob, 20.0f, 100.0f));
        for (int i = 1; i <= 4; ++i)
            knob.mouseDrag (mouseAt (knob, 20.0f, 100.0f - pixelsUp * (float) i / 4.0f));
        knob.mouseUp (mouseAt (knob, 20.0f, 100.0f - pixelsUp));
    }

    /** Drags the low crossover handle to the right through 40 positions. */
    void dragLowCrossover (int moves)
    {
        // The handle is pressed at its own x and moved 6 px right per move, so 40 moves end 240 px
        // to the right.
        auto& handle = overlay().getHandle (0);
        const float x0 = (float) handle.getHandleX();
        handle.mouseDown (mouseAt (handle, x0, 10.0f));
        for (int i = 1; i <= moves; ++i)
            handle.mouseDrag (mouseAt (handle, x0 + 6.0f * (float) i, 10.0f));
        handle.mouseUp (mouseAt (handle, x0 + 6.0f * (float) moves, 10.0f));
    }

    /** Drags the mid band's mix box down through some positions. */
    void dragMidMix (int moves)
    {
        auto& o = overlay();
        // The mid band's mix box is placed between the two crossover handles' x positions. The
        // drag starts at its centre and goes down 3 px per move.
        const auto box = o.mixBoxBounds (1, o.getHandle (0).getHandleX(), o.getHandle (1).getHandleX()).getCentre();
        o.mouseDown (mouseAt (o, box.x, box.y));
        for (int i = 1; i <= moves; ++i)
            o.mouseDrag (mouseAt (o, box.x, box.y + 3.0f * (float) i));
        o.mouseUp (mouseAt (o, box.x, box.y + 3.0f * (float) moves));
    }

    void undo()
    {
        ASSERT_TRUE (undoManager().undo());
        // Pending linked writes are flushed, so values mirrored onto lane 2 have settled before
        // any check reads them.
        processor.getCore().flushLinkedWrites();
    }
};

TEST_F (UndoSteps, EachGestureIsOneStepAndNothingElseIs)
{
    // Each case is a gesture sequence with the undo steps it must leave and the plain values that
    // must hold after undoing only the newest step.
    struct Case
    {
        const char* name;
        std::function<void()> gestures; // leaves the history to check
        int steps;
        std::vector<std::pair<const char*, float>> afterOneUndo; // plain values
    };

    const std::vector<Case> cases = {
        { "MIX drag, then BYPASS click: one undo reverts the click only",
          [this]
          {
              // From default values this drag down leaves mix at 0.75, which undoing the later
              // click must keep.
              drag (editor.getMixKnob(), -35.0f);
              click (global().bypassButton);
          },
          2,
          { { "bypass", 0.0f }, { "mix", 0.75f } } },
        { "automation between two knob drags joins neither",
          [this]
          {
              drag (editor.getMixKnob(), -35.0f);
              // Automation writes come without a gesture, so they neither make a step nor join the
              // drags on either side. After one undo they keep their values.
              setPlain ("drive", 6.0f);
              setPlain ("outputTrim", -3.0f); // mirrored onto "outputTrim2" by the link
              processor.getCore().flushLinkedWrites();
              drag (editor.getMixKnob(), -35.0f);
          },
          2,
          { { "mix", 0.75f }, { "drive", 6.0f }, { "outputTrim2", -3.0f } } },
        { "automation alone makes no step",
          [this]
          {
              setPlain ("drive", 6.0f);
              setPlain ("link", 0.0f);
          },
          0,
          {} },
        { "the engine-mode follower makes no step and joins none",
          [this]
          {
              click (global().bypassButton);
              // Switching the engine mode sets quality to 3 outside any gesture, so undoing the
              // bypass click leaves it there.
              processor.setQualityFromEngineMode (quarnwell::engine::settings::EngineMode::Master);
          },
          1,
          { { "bypass", 0.0f }, { "quality", 3.0f } } },
        { "one crossover drag of 40 moves",
          [this] { dragLowCrossover (40); },
          1,
          { { "lowMidHz1", 20.0f }, { "lowMidHz2", 20.0f } } },
        { "one band-mix drag", [this] { dragMidMix (10); }, 1, { { "bandMixMid1", 1.0f }, { "bandMixMid2", 1.0f } } },
        { "a LINK L/R click with the lane-2 values it copies",
          [this]
          {
              click (global().linkButton); // off
              setPlain ("drive2", 9.0f);   // automation while unlinked
              // The two link clicks are two steps. Undoing the second leaves link off and lane 2's
              // automated drive of 9 as it was before the copy.
              click (global().linkButton); // on: copies "drive" onto "drive2"
          },
          2,
          { { "link", 0.0f }, { "drive2", 9.0f } } },
        { "a program load", [this] { editor.selectPreset (3); }, 1, { { "drive", 0.0f }, { "mix", 1.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Every case starts from default values, settled links, an empty history and controls
        // refreshed to match, so no case sees another's steps.
        for (const auto* id : tamberlune::parameterIds)
            parameter (id).setValueNotifyingHost (parameter (id).getDefaultValue());
        processor.getCore().flushLinkedWrites();
        undoManager().clearUndoHistory();
        editor.refreshAll();

        c.gestures();
        processor.getCore().flushLinkedWrites();
        EXPECT_EQ (undoSteps(), c.steps);
        // A case that expects no step has nothing to undo.
        if (c.steps == 0)
            continue;

        undo();
        for (const auto& [id, value] : c.afterOneUndo)
            EXPECT_NEAR (plain (id), value, 1.0e-3f * std::max (1.0f, std::abs (value))) << id;
    }
}

TEST_F (UndoSteps, UndoAndRedoRestoreExactValues)
{
    undoManager().clearUndoHistory();
    const float mixBefore = parameter ("mix").getValue();
    // A crossover drag and then a mix drag make two steps. The exact normalised values they leave
    // are kept to compare after redo.
    dragLowCrossover (17);
    drag (editor.getMixKnob(), -23.0f);
    const float lowMid = parameter ("lowMidHz1").getValue();
    const float mix = parameter ("mix").getValue();
    ASSERT_EQ (undoSteps(), 2);

    undo();
    EXPECT_EQ (parameter ("mix").getValue(), mixBefore);
    undo();
    // Both lanes' crossover values return to their defaults, since the drag moved both.
    EXPECT_EQ (parameter ("lowMidHz1").getValue(), parameter ("lowMidHz1").getDefaultValue());
    EXPECT_EQ (parameter ("lowMidHz2").getValue(), parameter ("lowMidHz2").getDefaultValue());

    // Redo must bring back the bit-exact values, lane 2's crossover included.
    ASSERT_TRUE (undoManager().redo());
    ASSERT_TRUE (undoManager().redo());
    EXPECT_EQ (parameter ("lowMidHz1").getValue(), lowMid);
    EXPECT_EQ (parameter ("lowMidHz2").getValue(), lowMid);
    EXPECT_EQ (parameter ("mix").getValue(), mix);
}

TEST_F (UndoSteps, FortyDragsKeepTheHistoryAtItsLimitWithTheNewest)
{
    undoManager().clearUndoHistory();
    std::vector<float> mixAfter;
    for (int i = 0; i < 40; ++i)
    {
        // Drags alternate down and up, with lengths growing from 10 to 49 px. The value each drag
        // leaves is recorded.
        drag (editor.getMixKnob(), (i % 2 == 0 ? -1.0f : 1.0f) * (float) (10 + i));
        mixAfter.push_back (parameter ("mix").getValue());
    }
    // Forty gestures leave exactly maxUndoSteps in the history, with the oldest ones dropped.
    EXPECT_EQ (undoSteps(), tamberlune::TamberluneCore::maxUndoSteps);

    // The newest 30 steps are all there: each undo lands on the value the drag before left.
    for (int i = 39; i > 39 - tamberlune::TamberluneCore::maxUndoSteps; --i)
    {
        ASSERT_TRUE (undoManager().undo()) << i;
        // Undoing drag i must restore what drag i - 1 left, e.g. the first undo (i = 39) gives
        // mixAfter[38].
        EXPECT_EQ (parameter ("mix").getValue(), mixAfter[(size_t) i - 1]) << i;
    }
    // After maxUndoSteps undos, nothing older is left.
    EXPECT_FALSE (undoManager().canUndo());
}
} // namespace
