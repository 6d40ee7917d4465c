// What the editor shows follows the processor's state, however the state
// changed: host automation, link mirroring, a host's program change, undo of a
// program load and A/B switches, all driven through the processor.
#include "tests/editor/ContentTestSupport.h"

namespace juce::detail
{
// JUCE's own message dispatch on Linux: runs what was posted to the message thread.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

using quarnwell::ui_pro::controls::ABSlot;
using quarnwell::ui_pro::controls::MultibandChartOverlay;

namespace
{
class DisplayFollowsState : public tamberlune::testing::EditorContent
{
protected:
    MultibandChartOverlay& overlay (int lane) { return editor.getCurveView (lane).getOverlay(); }
    quarnwell::ui_pro::controls::PresetSelector& selector() { return editor.getPresetSelector(); }

    void tick() { editor.timerCallback(); }

    /** Runs posted messages until the condition holds or a second has passed. */
    template <typename Condition>
    bool settle (Condition condition)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 1000;
        while (! condition() && juce::Time::getMillisecondCounter() < deadline)
            if (! juce::detail::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        return condition();
    }

    int currentItemKey()
    {
        int key = -1;
        for (const auto& item : selector().getItems())
            if (item.isCurrent)
                key = item.key;
        return key;
    }

    int savedProgram()
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return juce::ValueTree::readFromData (block.getData(), block.getSize()).getProperty ("currentProgram", -1);
    }

    /** The selector's field, its list's current entry and the header all show program p. */
    void expectProgramShown (int p)
    {
        const auto name = processor.getProgramName (p);
        EXPECT_EQ (selector().getDisplayText(), juce::String (p + 1).paddedLeft ('0', 2) + "  " + name);
        EXPECT_EQ (currentItemKey(), p);
        EXPECT_EQ (editor.getHeaderBar().getStatusText(), name);
    }
};
} // namespace

TEST_F (DisplayFollowsState, AutomatedBandParametersShowOnTheNextTick)
{
    struct Case
    {
        const char* id;
        float value;
        int lane;
        float (*shown) (MultibandChartOverlay&);
        float expected;
    };
    const Case cases[] = {
        { "lowMidHz1", 333.0f, 0, [] (MultibandChartOverlay& o) { return o.getLowCrossover(); }, 333.0f },
        { "midHighHz1", 6000.0f, 0, [] (MultibandChartOverlay& o) { return o.getHighCrossover(); }, 6000.0f },
        { "bandMixHi1", 0.25f, 0, [] (MultibandChartOverlay& o) { return o.getBandMix (2); }, 25.0f },
        { "lowMidHz2", 250.0f, 1, [] (MultibandChartOverlay& o) { return o.getLowCrossover(); }, 250.0f },
        { "bandMixLo2", 0.6f, 1, [] (MultibandChartOverlay& o) { return o.getBandMix (0); }, 60.0f },
    };
    setPlain ("link", 0.0f); // lanes on their own, so no value is mirrored

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        setPlain (c.id, c.value);
        tick();
        EXPECT_NEAR (c.shown (overlay (c.lane)), c.expected, 0.05f);
    }
}

TEST_F (DisplayFollowsState, AMirroredCrossoverShowsOnLaneTwo)
{
    setPlain ("link", 1.0f);
    setPlain ("lowMidHz1", 250.0f);
    ASSERT_TRUE (settle ([this] { return std::abs (plain ("lowMidHz2") - 250.0f) < 0.05f; }));

    tick();
    EXPECT_NEAR (overlay (1).getLowCrossover(), 250.0f, 0.05f);

    // Shown again once the lanes are apart.
    setPlain ("link", 0.0f);
    tick();
    EXPECT_NEAR (overlay (1).getLowCrossover(), 250.0f, 0.05f);
}

TEST_F (DisplayFollowsState, AHostsProgramChangeShowsOnTheNextTick)
{
    expectProgramShown (0);
    for (const int program : { 3, 9, 0 })
    {
        SCOPED_TRACE (program);
        processor.setCurrentProgram (program); // as a VST3 host's program list does
        tick();
        expectProgramShown (program);
        EXPECT_EQ (savedProgram(), program);
    }
}

TEST_F (DisplayFollowsState, UndoingAProgramLoadShowsAndSavesTheProgramBefore)
{
    editor.selectPreset (2);
    editor.selectPreset (5);
    expectProgramShown (5);

    // Undo from the editor shows at once.
    const auto ctrlZ = juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0);
    ASSERT_TRUE (editor.keyPressed (ctrlZ));
    expectProgramShown (2);
    EXPECT_EQ (savedProgram(), 2);

    // Undo and redo through the core's undo manager show on the next tick.
    ASSERT_TRUE (undoManager().undo());
    tick();
    expectProgramShown (0);
    EXPECT_EQ (savedProgram(), 0);

    ASSERT_TRUE (undoManager().redo());
    tick();
    expectProgramShown (2);
    EXPECT_EQ (savedProgram(), 2);
}

TEST_F (DisplayFollowsState, ABSwitchesShowEachSlotsCrossovers)
{
    struct Step
    {
        ABSlot slot;
        float low, high; // set on arrival when above 0, else only checked
        float shownLow, shownHigh;
    };
    const Step steps[] = {
        { ABSlot::A, 100.0f, 200.0f, 100.0f, 200.0f },
        { ABSlot::B, 1000.0f, 4000.0f, 1000.0f, 4000.0f },
        { ABSlot::A, 0.0f, 0.0f, 100.0f, 200.0f },   // both down, past each other's old place
        { ABSlot::B, 0.0f, 0.0f, 1000.0f, 4000.0f }, // and both up
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (juce::String (s.slot == ABSlot::A ? "A " : "B ") + juce::String (s.shownLow));
        editor.selectAbSlot (s.slot);
        if (s.low > 0.0f)
        {
            setPlain ("lowMidHz1", s.low);
            setPlain ("midHighHz1", s.high);
            tick();
        }
        EXPECT_NEAR (plain ("lowMidHz1"), s.shownLow, 0.05f);
        EXPECT_NEAR (overlay (0).getLowCrossover(), s.shownLow, 0.05f);
        EXPECT_NEAR (overlay (0).getHighCrossover(), s.shownHigh, 0.5f);
    }
}
