/*
 * Tests the factory programs against a value table typed in from the documentation. The checks
 * cover names and indices, the code's table row by row, and the values each load leaves. They also
 * cover what loads do to the undo history, to the link between lanes and to the program the saved
 * state names. Loads go through setCurrentProgram, and out-of-range indices must change nothing. A
 * listener stands in for a plug-in format layer and records each program-change announcement, so
 * that loads, Reset to Init and their undo and redo can be checked to be announced once each.
 */
#include "engine/TamberluneAudioProcessor.h"
#include "tests/support/ParameterValues.h"
#include "engine/parameters/FactoryPresets.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

using test_support::plain;
using test_support::setPlain;

TEST (FactoryPrograms, NamesAndIndices)
{
    TamberluneAudioProcessor p;
    const char* names[] = { "Init",       "Soft Tape Kiss",   "Warm Console",      "Magnetic Bass",   "Drum Chew",
                            "Vocal Iron", "Stereo Push-Pull", "Mid Grit Side Air", "Barkhausen Dust", "Broken Magnet" };
    ASSERT_EQ (p.getNumPrograms(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (p.getProgramName (i), names[i]);
    // Names outside 0-9 come back empty.
    EXPECT_EQ (p.getProgramName (10), "");
    EXPECT_EQ (p.getProgramName (-1), "");
}

namespace
{
// The programs' values as the product's documentation lists them, typed in here
// apart from the code's table: one row per parameter, in the order a program sets
// them, one column per program (0 Init ... 9 Broken Magnet).
struct WrittenRow
{
    const char* id;
    float values[10];
};

// Rows cover only the parameters a program sets. The crossover frequencies are not among them, so
// a load leaves them alone unless the link copies them.
const WrittenRow writtenPrograms[] = {
    { "enabled", { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 } },
    { "bypass", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
    { "dcBlock", { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 } },
    { "quality", { 1, 1, 1, 2, 2, 1, 2, 2, 2, 3 } },
    { "link", { 1, 1, 1, 1, 1, 1, 0, 0, 1, 0 } },
    { "stereoMode", { 0, 0, 0, 0, 0, 0, 0, 1, 0, 0 } },
    { "inGainLink", { 1, 1, 1, 1, 1, 1, 1, 0, 1, 1 } },
    { "outGainLink", { 1, 1, 1, 1, 1, 1, 1, 0, 1, 1 } },
    { "autoGainIn", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
    { "autoGainOut", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
    { "laneABypass", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
    { "laneBBypass", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
    { "mix", { 1, 0.38f, 0.55f, 0.72f, 0.64f, 0.48f, 0.58f, 0.52f, 0.42f, 0.82f } },
    { "inputGain1", { 0, 1.5f, 2, 3.5f, 5, 2.5f, 3, 4, 1, 6 } },
    { "inputGain2", { 0, 1.5f, 2, 3.5f, 5, 2.5f, 3, 0.5f, 1, 6 } },
    { "outputTrim", { 0, -1, -1.5f, -2, -3, -1.5f, -2, -2, -1, -5 } },
    { "outputTrim2", { 0, -1, -1.5f, -2, -3, -1.5f, -2, -0.5f, -1, -5 } },
    { "drive", { 0, 3, 5, 7.5f, 10, 6, 8, 9, 4, 13 } },
    { "drive2", { 0, 3, 5, 7.5f, 10, 6, 8, 3, 4, 11 } },
    { "bias", { 0, 0.03f, 0.08f, -0.04f, 0.12f, 0.1f, 0.16f, 0.07f, 0, 0.24f } },
    { "bias2", { 0, 0.03f, 0.08f, -0.04f, 0.12f, 0.1f, -0.16f, -0.04f, 0, -0.2f } },
    { "hysteresis", { 0.5f, 0.56f, 0.6f, 0.68f, 0.75f, 0.58f, 0.66f, 0.72f, 0.57f, 0.86f } },
    { "hysteresis2", { 0.5f, 0.56f, 0.6f, 0.68f, 0.75f, 0.58f, 0.66f, 0.54f, 0.57f, 0.8f } },
    { "saturation", { 0.5f, 0.58f, 0.64f, 0.72f, 0.78f, 0.62f, 0.68f, 0.75f, 0.6f, 0.86f } },
    { "saturation2", { 0.5f, 0.58f, 0.64f, 0.72f, 0.78f, 0.62f, 0.68f, 0.56f, 0.6f, 0.82f } },
    { "memory", { 0.5f, 0.46f, 0.52f, 0.62f, 0.38f, 0.5f, 0.54f, 0.58f, 0.7f, 0.75f } },
    { "memory2", { 0.5f, 0.46f, 0.52f, 0.62f, 0.38f, 0.5f, 0.54f, 0.42f, 0.7f, 0.68f } },
    { "coupling", { 0.15f, 0.12f, 0.18f, 0.24f, 0.2f, 0.16f, 0.22f, 0.26f, 0.28f, 0.36f } },
    { "coupling2", { 0.15f, 0.12f, 0.18f, 0.24f, 0.2f, 0.16f, 0.22f, 0.1f, 0.28f, 0.3f } },
    { "barkhausen", { 0, 0, 0.02f, 0.03f, 0.05f, 0.015f, 0.025f, 0.035f, 0.16f, 0.12f } },
    { "barkhausen2", { 0, 0, 0.02f, 0.03f, 0.05f, 0.015f, 0.025f, 0.01f, 0.16f, 0.1f } },
};
} // namespace

TEST (FactoryPrograms, TheCodesTableHoldsTheWrittenValuesInTheWrittenOrder)
{
    // The typed table must have as many rows as each coded program has values, so the row loop
    // below reaches every coded value.
    ASSERT_EQ (std::size (writtenPrograms), tamberlune::numPresetValues);
    for (std::size_t program = 0; program < tamberlune::numFactoryPresets; ++program)
        for (std::size_t row = 0; row < tamberlune::numPresetValues; ++row)
        {
            const auto& coded = tamberlune::factoryPresets[program].values[row];
            SCOPED_TRACE (std::string (tamberlune::factoryPresets[program].name) + " " + writtenPrograms[row].id);
            EXPECT_STREQ (coded.parameterID, writtenPrograms[row].id);
            // Exact equality: each coded float must be the written literal, not merely close to
            // it.
            EXPECT_EQ (coded.plainValue, writtenPrograms[row].values[program]);
        }
}

TEST (FactoryPrograms, EveryProgramEndsWithExactlyItsWrittenValues)
{
    TamberluneAudioProcessor p;
    // The order jumps around and repeats program 7, so a value left over from the previous load
    // would show. Each load is checked against every written row.
    for (int index : { 7, 0, 9, 6, 1, 2, 3, 4, 5, 8, 7 })
    {
        p.setCurrentProgram (index);
        EXPECT_EQ (p.getCurrentProgram(), index);
        for (const auto& row : writtenPrograms)
            EXPECT_NEAR (plain (p, row.id), row.values[index], 1e-4f) << index << " " << row.id;
    }
}

TEST (FactoryPrograms, OutOfRangeIndicesChangeNothing)
{
    TamberluneAudioProcessor p;
    p.setCurrentProgram (3);
    auto& undo = p.getCore().getUndoManager();
    const auto transactions = undo.getNumberOfUnitsTakenUpByStoredCommands();
    // An automated drive write after the load. Loads of -1, 10 and 1000 must leave program 3, this
    // drive value and the last undo step, the load of Magnetic Bass, as they are.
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
    // Link is off and the two lanes get different crossover values. Program 0 turns link on, which
    // copies lane 1's 300 Hz onto lane 2.
    setPlain (p, "link", 0.0f);
    setPlain (p, "lowMidHz1", 300.0f);
    setPlain (p, "lowMidHz2", 900.0f);
    p.setCurrentProgram (0); // "link" off -> on
    EXPECT_NEAR (plain (p, "lowMidHz2"), 300.0f, 0.01f);

    // A restored tree may hold linked lanes with different band values; a program that
    // keeps "link" on copies nothing.
    auto tree = p.getValueTreeState().copyState();
    // Lane 2's crossover is set to 1500 Hz directly in a copied tree, and replaceParameterTree
    // installs it with link still on.
    tree.getChildWithProperty ("id", "lowMidHz2").setProperty ("value", 1500.0, nullptr);
    ASSERT_TRUE (p.getCore().replaceParameterTree (tree));
    ASSERT_TRUE (p.getCore().getCache().link);
    // Program 0 keeps link on, so nothing is copied and the lanes keep 300 and 1500 Hz.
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
    // The normalised value of every parameter before the load, to compare after the undo.
    for (const auto* id : tamberlune::parameterIds)
        before.push_back (p.getValueTreeState().getParameter (id)->getValue());

    p.setCurrentProgram (7); // "Mid Grit Side Air": link off, lane 2 on its own values
    EXPECT_EQ (undo.getUndoDescription(), "Load preset: Mid Grit Side Air");
    ASSERT_TRUE (undo.undo());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_FLOAT_EQ (p.getValueTreeState().getParameter (tamberlune::parameterIds[i])->getValue(), before[i])
            << tamberlune::parameterIds[i];
    // The whole load must be one step, so after undoing it the history is empty again.
    EXPECT_FALSE (undo.canUndo());

    ASSERT_TRUE (undo.redo());
    // Redo must reapply every value in program 7's coded table.
    for (const auto& v : tamberlune::factoryPresets[7].values)
        EXPECT_NEAR (plain (p, v.parameterID), v.plainValue, 1e-4f) << v.parameterID;
}

TEST (FactoryPrograms, UndoAndRedoOfALoadRestoreTheProgramTheStateNames)
{
    TamberluneAudioProcessor p;
    auto& undo = p.getCore().getUndoManager();
    // Reads the program number the saved state stores, or -1 if the property is missing.
    const auto savedProgram = [&p]
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return static_cast<int> (
            juce::ValueTree::readFromData (block.getData(), block.getSize()).getProperty ("currentProgram", -1));
    };

    p.setCurrentProgram (3);
    p.setCurrentProgram (7);
    ASSERT_EQ (savedProgram(), 7);

    struct Step
    {
        bool undoIt;
        int program;
    };
    // Starting from 0, the loads of 3 and 7 are two steps. Undo goes back to 3 and then 0, and
    // redo goes forward to 3 and 7. Both the current program and the saved one must follow each
    // step.
    for (const auto& step : { Step { true, 3 }, Step { true, 0 }, Step { false, 3 }, Step { false, 7 } })
    {
        ASSERT_TRUE (step.undoIt ? undo.undo() : undo.redo());
        EXPECT_EQ (p.getCurrentProgram(), step.program) << (step.undoIt ? "undo" : "redo");
        EXPECT_EQ (savedProgram(), step.program) << (step.undoIt ? "undo" : "redo");
    }

    // A knob gesture after the load is its own step and leaves the program alone.
    auto* drive = p.getValueTreeState().getParameter ("drive");
    // The explicit gesture around the drive write makes it an undo step of its own, and undoing it
    // must not touch the program.
    drive->beginChangeGesture();
    setPlain (p, "drive", 1.0f);
    drive->endChangeGesture();
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (p.getCurrentProgram(), 7);
}

namespace
{
/** What a plug-in format layer hears: each announced program change, with the program
    the processor names at that moment. */
struct ProgramAnnouncements final : juce::AudioProcessorListener
{
    // Registers in the constructor and unregisters in the destructor, so registration lasts
    // exactly as long as the object.
    explicit ProgramAnnouncements (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~ProgramAnnouncements() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        // Only program changes are recorded, with the program the processor reports at that
        // moment. A change announced before the new program is current would show up as the old
        // number.
        if (details.programChanged)
            programs.push_back (processor.getCurrentProgram());
    }

    juce::AudioProcessor& processor;
    std::vector<int> programs;
};
} // namespace

// A format layer keeps its host's program list in step with the processor: every change
// of the current program that the editor makes (a load, Reset to Init, undo and redo of
// them) is announced once, with the new program already current; a load of the program
// that is already current announces nothing.
TEST (FactoryPrograms, TheEditorsProgramChangesAreAnnouncedToTheFormatLayer)
{
    TamberluneAudioProcessor p;
    auto& undo = p.getCore().getUndoManager();
    // The history is cleared so that undo and redo below reach only this test's load and reset.
    undo.clearUndoHistory();
    ProgramAnnouncements heard (p);

    struct Step
    {
        const char* what;
        std::function<void()> act;
        std::vector<int> announced;
    };
    const Step steps[] = {
        { "load program 4", [&p] { p.setCurrentProgram (4); }, { 4 } },
        { "load program 4 again", [&p] { p.setCurrentProgram (4); }, {} },
        { "Reset to Init", [&p] { p.resetAllParametersToDefaults(); }, { 0 } },
        { "undo the reset", [&undo] { undo.undo(); }, { 4 } },
        { "redo the reset", [&undo] { undo.redo(); }, { 0 } },
    };
    // Each step's announcements are gathered afresh and must match exactly: one entry per change,
    // and none for the repeated load of program 4.
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        heard.programs.clear();
        step.act();
        EXPECT_EQ (heard.programs, step.announced);
    }
}
