#include "CoreTestSupport.h"
#include "FactoryPresets.h"

#include <gtest/gtest.h>

using tamberlune::testing::plain;
using tamberlune::testing::setPlain;

TEST (FactoryPrograms, NamesAndIndices)
{
    TamberluneAudioProcessor p;
    const char* names[] = { "Init", "Soft Tape Kiss", "Warm Console", "Magnetic Bass", "Drum Chew",
                            "Vocal Iron", "Stereo Push-Pull", "Mid Grit Side Air", "Barkhausen Dust", "Broken Magnet" };
    ASSERT_EQ (p.getNumPrograms(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (p.getProgramName (i), names[i]);
    EXPECT_EQ (p.getProgramName (10), "");
    EXPECT_EQ (p.getProgramName (-1), "");
}

TEST (FactoryPrograms, EveryProgramEndsWithExactlyItsValues)
{
    TamberluneAudioProcessor p;
    for (int index : { 7, 0, 9, 6, 1, 2, 3, 4, 5, 8, 7 })
    {
        p.setCurrentProgram (index);
        EXPECT_EQ (p.getCurrentProgram(), index);
        for (const auto& v : tamberlune::factoryPresets[(size_t) index].values)
            EXPECT_NEAR (plain (p, v.parameterID), v.plainValue, 1e-4f) << index << " " << v.parameterID;
    }
}

TEST (FactoryPrograms, OutOfRangeIndicesChangeNothing)
{
    TamberluneAudioProcessor p;
    p.setCurrentProgram (3);
    auto& undo = p.getCore().getUndoManager();
    const auto transactions = undo.getNumberOfUnitsTakenUpByStoredCommands();
    setPlain (p, "drive", 1.0f);
    for (int index : { -1, 10, 1000 })
        p.setCurrentProgram (index);
    EXPECT_EQ (p.getCurrentProgram(), 3);
    EXPECT_FLOAT_EQ (plain (p, "drive"), 1.0f);
    EXPECT_EQ (undo.getUndoDescription(), "Load preset: Magnetic Bass");
    juce::ignoreUnused (transactions);
}

TEST (FactoryPrograms, LinkingProgramCopiesBandParametersOnlyWhenLinkTurnsOn)
{
    TamberluneAudioProcessor p;
    setPlain (p, "link", 0.0f);
    setPlain (p, "lowMidHz1", 300.0f);
    setPlain (p, "lowMidHz2", 900.0f);
    p.setCurrentProgram (0); // "link" off -> on
    EXPECT_NEAR (plain (p, "lowMidHz2"), 300.0f, 0.01f);

    // A restored tree may hold linked lanes with different band values; a program that
    // keeps "link" on copies nothing.
    auto tree = p.getValueTreeState().copyState();
    tree.getChildWithProperty ("id", "lowMidHz2").setProperty ("value", 1500.0, nullptr);
    ASSERT_TRUE (p.getCore().replaceParameterTree (tree));
    ASSERT_TRUE (p.getCore().getCache().link);
    p.setCurrentProgram (0);
    EXPECT_NEAR (plain (p, "lowMidHz1"), 300.0f, 0.01f);
    EXPECT_NEAR (plain (p, "lowMidHz2"), 1500.0f, 0.05f);
}

TEST (FactoryPrograms, OneUndoRestoresTheWholeProgramAndRedoReappliesIt)
{
    TamberluneAudioProcessor p;
    auto& undo = p.getCore().getUndoManager();
    setPlain (p, "drive", 2.0f);
    setPlain (p, "mix", 0.9f);
    juce::ignoreUnused (p.getValueTreeState().copyState()); // the tree catches up with the parameters
    undo.clearUndoHistory();

    std::vector<float> before;
    for (const auto* id : tamberlune::parameterIds)
        before.push_back (p.getValueTreeState().getParameter (id)->getValue());

    p.setCurrentProgram (7); // "Mid Grit Side Air": link off, lane 2 on its own values
    EXPECT_EQ (undo.getUndoDescription(), "Load preset: Mid Grit Side Air");
    ASSERT_TRUE (undo.undo());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_FLOAT_EQ (p.getValueTreeState().getParameter (tamberlune::parameterIds[i])->getValue(), before[i])
            << tamberlune::parameterIds[i];
    EXPECT_FALSE (undo.canUndo());

    ASSERT_TRUE (undo.redo());
    for (const auto& v : tamberlune::factoryPresets[7].values)
        EXPECT_NEAR (plain (p, v.parameterID), v.plainValue, 1e-4f) << v.parameterID;
}

TEST (FactoryPrograms, UndoAndRedoOfALoadRestoreTheProgramTheStateNames)
{
    TamberluneAudioProcessor p;
    auto& undo = p.getCore().getUndoManager();
    const auto savedProgram = [&p]
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return static_cast<int> (juce::ValueTree::readFromData (block.getData(), block.getSize())
                                     .getProperty ("currentProgram", -1));
    };

    p.setCurrentProgram (3);
    p.setCurrentProgram (7);
    ASSERT_EQ (savedProgram(), 7);

    struct Step { bool undoIt; int program; };
    for (const auto& step : { Step { true, 3 }, Step { true, 0 }, Step { false, 3 }, Step { false, 7 } })
    {
        ASSERT_TRUE (step.undoIt ? undo.undo() : undo.redo());
        EXPECT_EQ (p.getCurrentProgram(), step.program) << (step.undoIt ? "undo" : "redo");
        EXPECT_EQ (savedProgram(), step.program) << (step.undoIt ? "undo" : "redo");
    }

    // A knob gesture after the load is its own step and leaves the program alone.
    auto* drive = p.getValueTreeState().getParameter ("drive");
    drive->beginChangeGesture();
    setPlain (p, "drive", 1.0f);
    drive->endChangeGesture();
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (p.getCurrentProgram(), 7);
}
