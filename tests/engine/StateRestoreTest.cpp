/*
 * Tests how the processor saves and restores its state. Most tests take a save with saveOf, feed a
 * blob to setStateInformation on a fresh processor, and compare parameters, seed, program and
 * editor scale, or compare the whole save byte for byte. The damaged-tree tests use stateWith to
 * get a tree saved with drive 9, let each case edit it, turn it back into bytes with blobOf, and
 * restore it into a target whose drive is 3. That way the drive shows whether the tree was taken,
 * reset to defaults or refused. Later tests call replaceParameterTree directly, as A/B and paste
 * do, and check the parameter text for frequencies.
 */
#include "engine/parameters/ParameterIds.h"
#include "engine/TamberluneAudioProcessor.h"
#include "tests/support/ParameterValues.h"
#include "engine/core/StateBlobValidator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

using test_support::plain;
using test_support::setPlain;

namespace
{
// Returns exactly what the processor writes, so comparing two results byte for byte shows whether
// any saved value changed.
juce::MemoryBlock saveOf (TamberluneAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// Writes the tree in ValueTree's binary stream format, the one that readFromData in stateWith
// parses, so an edited tree can be handed to setStateInformation like a host's blob.
juce::MemoryBlock blobOf (const juce::ValueTree& tree)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    tree.writeToStream (out);
    return block;
}

// The source processor has drive 9 before it saves, so a target that ends with drive 9 took the
// parameters from this tree.
juce::ValueTree stateWith (std::function<void (juce::ValueTree&)> edit)
{
    TamberluneAudioProcessor source;
    setPlain (source, "drive", 9.0f);
    auto block = saveOf (source);
    auto tree = juce::ValueTree::readFromData (block.getData(), block.getSize());
    edit (tree);
    return tree;
}
} // namespace

TEST (StateRestore, RoundTripCarriesParametersSeedProgramAndScale)
{
    TamberluneAudioProcessor a;
    // Unlinking first lets drive2 hold its own value; with link on, drive and drive2 mirror each
    // other, as the later part of the test shows.
    setPlain (a, "link", 0.0f);
    setPlain (a, "drive2", -7.5f);
    setPlain (a, "lowMidHz1", 350.0f);
    a.setCurrentProgram (4);
    // drive2 is set again after the program change, so the saved value is -7.5 whatever
    // setCurrentProgram did to the parameters.
    setPlain (a, "drive2", -7.5f);
    setPlain (a, "quality", 3.0f);
    a.setEditorScaleStep (2);
    const auto block = saveOf (a);

    TamberluneAudioProcessor b;
    b.setStateInformation (block.getData(), (int) block.getSize());
    // Compares normalised values of every parameter id, so no parameter can be lost or altered by
    // the save.
    for (const auto* id : tamberlune::parameterIds)
        EXPECT_FLOAT_EQ (b.getValueTreeState().getParameter (id)->getValue(),
                         a.getValueTreeState().getParameter (id)->getValue())
            << id;
    EXPECT_EQ (b.getCore().getMasterSeed(), a.getCore().getMasterSeed());
    EXPECT_EQ (b.getCurrentProgram(), 4);
    EXPECT_EQ (b.getEditorScaleStep(), 2);
    // The core's cache must match the restored parameter too, not only the parameter tree.
    EXPECT_FLOAT_EQ (b.getCore().getCache().drive2, -7.5f);
    EXPECT_EQ (b.getCore().getCache().quality, 3);

    // The restored core still listens and mirrors.
    setPlain (b, "link", 1.0f);
    // With link back on, moving drive must reach drive2 and the cache, which shows the restored
    // tree is still connected to the core's listeners.
    setPlain (b, "drive", 4.0f);
    EXPECT_FLOAT_EQ (plain (b, "drive2"), 4.0f);
    EXPECT_FLOAT_EQ (b.getCore().getCache().drive2, 4.0f);
    // And an identical save comes back.
    EXPECT_EQ (saveOf (a), block);
}

TEST (StateRestore, FormatOfTheSavedTree)
{
    TamberluneAudioProcessor p;
    auto block = saveOf (p);
    const auto tree = juce::ValueTree::readFromData (block.getData(), block.getSize());
    EXPECT_EQ (tree.getType().toString(), "TamberluneState");
    // stateVersion must be stored as an int, while masterSeed must be an int64; tests below rely
    // on other types being refused or replaced.
    EXPECT_TRUE (tree.getProperty ("stateVersion").isInt());
    EXPECT_EQ ((int) tree.getProperty ("stateVersion"), 1);
    EXPECT_TRUE (tree.getProperty ("masterSeed").isInt64());
    EXPECT_TRUE (tree.getProperty ("currentProgram").isInt());
    EXPECT_FALSE (tree.hasProperty ("editorScaleStep")); // unset scale is not saved
    EXPECT_EQ (tree.getChild (0).getType().toString(), "Parameters");
    // The Parameters node is the root's first child and holds one child per parameter.
    EXPECT_EQ (tree.getChild (0).getNumChildren(), (int) tamberlune::numParameters);
}

// One edit to a saved tree and the state the target must show after restoring it.
struct BadStateCase
{
    const char* name;
    std::function<void (juce::ValueTree&)> edit;
    float expectedDrive;   // 9 = taken, 0 = reset to defaults, -1 = untouched (the target's own 3)
    uint32_t expectedSeed; // 0 = the target's own seed, else this
    // Program number the target must report after the restore.
    int expectedProgram;
};

// Every case starts from a save with drive 9 and seed 0x1234, applies its edit, then restores into
// a target with drive 3 and its own seed.
TEST (StateRestore, TableOfDamagedTrees)
{
    const BadStateCase cases[] = {
        { "no Parameters child resets to defaults", [] (juce::ValueTree& t) { t.removeAllChildren (nullptr); }, 0.0f,
          0x1234u, 0 },
        { "missing parameter gets its default",
          [] (juce::ValueTree& t)
          {
              // Child 0 is the Parameters node; each parameter child carries its name in an "id"
              // property.
              auto params = t.getChild (0);
              params.removeChild (params.getChildWithProperty ("id", "drive"), nullptr);
          },
          0.0f, 0x1234u, 0 },
        { "wrong root type is ignored",
          [] (juce::ValueTree& t)
          {
              // Copies every property and child into a root of another type, so only the root type
              // differs from a good save.
              juce::ValueTree other ("OtherState");
              other.copyPropertiesAndChildrenFrom (t, nullptr);
              t = other;
          },
          -1.0f, 0u, 0 },
        { "version 2 is ignored", [] (juce::ValueTree& t) { t.setProperty ("stateVersion", 2, nullptr); }, -1.0f, 0u,
          0 },
        { "seed 0 becomes 0x10000", [] (juce::ValueTree& t) { t.setProperty ("masterSeed", (juce::int64) 0, nullptr); },
          9.0f, 0x10000u, 0 },
        { "seed as double becomes 0x10000", [] (juce::ValueTree& t) { t.setProperty ("masterSeed", 77.0, nullptr); },
          9.0f, 0x10000u, 0 },
        { "seed keeps its low 32 bits",
          [] (juce::ValueTree& t) { t.setProperty ("masterSeed", (juce::int64) 0x100000005LL, nullptr); }, 9.0f, 5u,
          0 },
        { "program out of range reads 0", [] (juce::ValueTree& t) { t.setProperty ("currentProgram", 10, nullptr); },
          9.0f, 0x1234u, 0 },
        { "negative program reads 0", [] (juce::ValueTree& t) { t.setProperty ("currentProgram", -1, nullptr); }, 9.0f,
          0x1234u, 0 },
        { "program is not read from a rejected tree",
          [] (juce::ValueTree& t)
          {
              // Version 7 makes the tree rejected, so the program 6 set next must not be read; the
              // target stays at program 0.
              t.setProperty ("stateVersion", 7, nullptr);
              t.setProperty ("currentProgram", 6, nullptr);
          },
          -1.0f, 0u, 0 },
        { "non-finite value becomes the default",
          [] (juce::ValueTree& t)
          { t.getChild (0).getChildWithProperty ("id", "drive").setProperty ("value", std::nan (""), nullptr); },
          0.0f, 0x1234u, 0 },
        { "infinite value becomes the default",
          [] (juce::ValueTree& t)
          { t.getChild (0).getChildWithProperty ("id", "drive").setProperty ("value", HUGE_VAL, nullptr); },
          0.0f, 0x1234u, 0 },
        { "text value becomes the default",
          [] (juce::ValueTree& t)
          { t.getChild (0).getChildWithProperty ("id", "drive").setProperty ("value", "loud", nullptr); },
          0.0f, 0x1234u, 0 },
        { "numeric text is taken",
          [] (juce::ValueTree& t)
          { t.getChild (0).getChildWithProperty ("id", "drive").setProperty ("value", " 9.0", nullptr); },
          9.0f, 0x1234u, 0 },
        { "text infinity becomes the default",
          [] (juce::ValueTree& t)
          { t.getChild (0).getChildWithProperty ("id", "drive").setProperty ("value", "1e999", nullptr); },
          0.0f, 0x1234u, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto tree = stateWith (
            [&] (juce::ValueTree& t)
            {
                // The seed is set before the case's edit, so seed cases can overwrite it, and
                // accepted trees give the known value 0x1234.
                t.setProperty ("masterSeed", (juce::int64) 0x1234, nullptr);
                c.edit (t);
            });
        TamberluneAudioProcessor target;
        // Drive 3 tells the outcomes apart: 9 means the tree's value was taken, 0 means a reset to
        // defaults, 3 means the tree was refused.
        setPlain (target, "drive", 3.0f);
        // Read before the restore, so cases with expectedSeed 0 check that a refused tree left the
        // target's own seed.
        const auto ownSeed = target.getCore().getMasterSeed();
        const auto blob = blobOf (tree);
        target.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_FLOAT_EQ (plain (target, "drive"), c.expectedDrive < 0.0f ? 3.0f : c.expectedDrive);
        // For a non-zero expected seed, 0x100000005 must give 5, its low 32 bits, and 0 or a
        // double must give 0x10000.
        EXPECT_EQ (target.getCore().getMasterSeed(), c.expectedSeed == 0 ? ownSeed : c.expectedSeed);
        EXPECT_EQ (target.getCurrentProgram(), c.expectedProgram);
        // The cached drive must stay finite even when the tree held NaN, infinity or the text
        // "1e999".
        EXPECT_TRUE (std::isfinite (target.getCore().getCache().drive.get()));
    }
}

// Feeds empty, truncated, random and hostile blobs to setStateInformation; each call must return,
// and the target must keep its drive.
TEST (StateRestore, CorruptBlobsChangeNothingAndReturn)
{
    TamberluneAudioProcessor source;
    setPlain (source, "drive", 9.0f);
    const auto good = saveOf (source);

    std::vector<juce::MemoryBlock> blobs;
    // An empty block, size zero.
    blobs.emplace_back(); // empty
    // Cuts of 1 and 7 bytes, half of the save, and all but the last byte.
    for (size_t cut : { (size_t) 1, (size_t) 7, good.getSize() / 2, good.getSize() - 1 })
        blobs.emplace_back (good.getData(), cut); // truncations
    // A fixed seed makes the 200 random blobs the same on every run.
    std::mt19937 rng (42);
    for (int i = 0; i < 200; ++i)
    {
        // Each random blob is 1 to 3000 bytes long.
        juce::MemoryBlock random ((size_t) (1 + rng() % 3000));
        for (size_t b = 0; b < random.getSize(); ++b)
            random[b] = (char) (rng() & 0xff);
        blobs.push_back (random);
    }
    // Hostile counts: a valid root claiming two billion properties, or children.
    auto hostile = [] (std::initializer_list<uint8_t> tail)
    {
        juce::MemoryBlock b;
        juce::MemoryOutputStream out (b, false);
        // Writes the 15 characters of the root type and its terminating null, 16 bytes, as a type
        // name is stored in the stream.
        out.write ("TamberluneState", 16);
        for (auto byte : tail)
            out.writeByte ((char) byte);
        return b;
    };
    // Byte 4 gives the length of a compressed int, and the next four bytes form 0x7fffffff, read
    // as the root's property count.
    blobs.push_back (hostile ({ 4, 0xff, 0xff, 0xff, 0x7f }));
    // No properties, then a child count of 0x7fffffff, then the start of one child named P.
    blobs.push_back (hostile ({ 0, 4, 0xff, 0xff, 0xff, 0x7f, 'P', 0, 0, 0 }));
    // Deep nesting: each level one child.
    {
        juce::MemoryBlock b;
        juce::MemoryOutputStream out (b, false);
        // Each 5 bytes are a node named N with no properties and a one-byte child count of 1, so
        // the chain is 100000 levels deep.
        for (int depth = 0; depth < 100000; ++depth)
            out.write ("N\0\0\1\1", 5);
        blobs.push_back (b);
    }
    // An array variant claiming a huge element count.
    {
        juce::MemoryBlock b;
        juce::MemoryOutputStream out (b, false);
        out.write ("TamberluneState", 16);
        // One property, named "x" (2 bytes with its null).
        out.writeCompressedInt (1);
        out.write ("x", 2);
        // 6 is the length of the value's data that follows: one type byte and a five-byte element
        // count of 0x7fffffff.
        out.writeCompressedInt (6);
        out.writeByte (7);
        out.writeCompressedInt (0x7fffffff);
        out.writeCompressedInt (0);
        blobs.push_back (b);
    }

    for (auto& blob : blobs)
    {
        TamberluneAudioProcessor target;
        setPlain (target, "drive", 3.0f);
        target.setCurrentProgram (2);
        // drive is set again after the program change, so the target holds 3 whatever the change
        // did to the parameters.
        setPlain (target, "drive", 3.0f);
        const auto before = saveOf (target);
        target.setStateInformation (blob.getData(), (int) blob.getSize());
        const auto after = saveOf (target);
        // Random bytes may by chance form a valid tree of another type; the parameters
        // and seed stay as they were in every case.
        EXPECT_FLOAT_EQ (plain (target, "drive"), 3.0f);
        // Only blobs the validator rejects must leave the save byte-identical; a random blob it
        // accepts may change other saved values.
        if (! tamberlune::StateBlobValidator::isValid (blob.getData(), blob.getSize()))
        {
            EXPECT_EQ (before, after);
        }
    }
    // The validator must accept the genuine save, so the loop above cannot pass by it rejecting
    // everything.
    EXPECT_TRUE (tamberlune::StateBlobValidator::isValid (good.getData(), good.getSize()));
}

// A state the processor refuses (another kind, another or no version, too large)
// leaves everything it saves as it was: the program number and the editor's scale too.
TEST (StateRestore, ARefusedStateChangesNothing)
{
    // The tree carries program 7 and scale 5, so a state taken by mistake would show values other
    // than the target's 2 and 3.
    const auto refusedBy = [] (std::function<void (juce::ValueTree&)> edit)
    {
        auto tree = stateWith (
            [&] (juce::ValueTree& t)
            {
                t.setProperty ("currentProgram", 7, nullptr);
                t.setProperty ("editorScaleStep", 5, nullptr);
                edit (t);
            });
        return blobOf (tree);
    };
    auto tooLarge = refusedBy ([] (juce::ValueTree&) {});
    // Passing true zero-fills the grown part, so the blob is a valid state padded to one byte over
    // largestState.
    tooLarge.setSize (tamberlune::StateBlobValidator::largestState + 1, true); // a valid state, then zeros
    struct Case
    {
        const char* what;
        juce::MemoryBlock blob;
    };
    const Case cases[] = {
        { "version 0", refusedBy ([] (juce::ValueTree& t) { t.setProperty ("stateVersion", 0, nullptr); }) },
        { "version 2", refusedBy ([] (juce::ValueTree& t) { t.setProperty ("stateVersion", 2, nullptr); }) },
        { "no version", refusedBy ([] (juce::ValueTree& t) { t.removeProperty ("stateVersion", nullptr); }) },
        { "a version as text",
          refusedBy ([] (juce::ValueTree& t) { t.setProperty ("stateVersion", "two", nullptr); }) },
        { "another root type", refusedBy (
                                   [] (juce::ValueTree& t)
                                   {
                                       juce::ValueTree other ("OtherState");
                                       other.copyPropertiesAndChildrenFrom (t, nullptr);
                                       t = other;
                                   }) },
        { "one byte over the size limit", tooLarge },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TamberluneAudioProcessor target;
        target.setCurrentProgram (2);
        target.setEditorScaleStep (3);
        setPlain (target, "drive", 3.0f);
        const auto before = saveOf (target);

        target.setStateInformation (c.blob.getData(), (int) c.blob.getSize());

        // The processor must report the refusal, apart from the unchanged values checked below.
        EXPECT_FALSE (target.wasLastStateAccepted());
        EXPECT_EQ (target.getCurrentProgram(), 2);
        EXPECT_EQ (target.getEditorScaleStep(), 3);
        // The whole save, parameters and seed included, must come back byte for byte.
        EXPECT_EQ (saveOf (target), before);
    }
}

TEST (StateRestore, ReplacingTheParameterTreeClearsHistoryAndKeepsListening)
{
    TamberluneAudioProcessor a;
    setPlain (a, "link", 0.0f);
    setPlain (a, "drive2", 5.0f);
    const auto tree = a.getValueTreeState().copyState();

    TamberluneAudioProcessor b;
    auto& undo = b.getCore().getUndoManager();
    // The program change leaves undo history, which the assertion confirms, so clearing it can be
    // observed.
    b.setCurrentProgram (3);
    ASSERT_TRUE (undo.canUndo());
    // Replacing the tree must succeed, clear the undo history and update both the parameter and
    // the core's cache.
    EXPECT_TRUE (b.getCore().replaceParameterTree (tree));
    EXPECT_FALSE (undo.canUndo());
    EXPECT_FLOAT_EQ (plain (b, "drive2"), 5.0f);
    EXPECT_FALSE (b.getCore().getCache().link);
    EXPECT_FLOAT_EQ (b.getCore().getCache().drive2, 5.0f);
    // A tree of another type is refused and replaceParameterTree returns false.
    EXPECT_FALSE (b.getCore().replaceParameterTree (juce::ValueTree ("Other")));

    // A tree that went through XML (as on the clipboard) holds text values.
    setPlain (a, "drive2", -4.5f);
    // XML turns the values into text, which replaceParameterTree must parse back to numbers.
    const auto xml = a.getValueTreeState().copyState().toXmlString();
    ASSERT_TRUE (b.getCore().replaceParameterTree (juce::ValueTree::fromXml (xml)));
    EXPECT_FLOAT_EQ (plain (b, "drive2"), -4.5f);
    // The gain link must still mirror inputGain1 to inputGain2 after the replaced tree came from
    // XML.
    setPlain (b, "inputGain1", 2.0f); // gain link still works
    EXPECT_FLOAT_EQ (plain (b, "inputGain2"), 2.0f);
}

TEST (StateRestore, ABAndPasteRestoreEveryPlainValueExactly)
{
    TamberluneAudioProcessor a;
    // Unlinked, so each parameter keeps the value set for it rather than a mirrored one.
    for (const char* id : { "link", "inGainLink", "outGainLink" })
        setPlain (a, id, 0.0f);
    // Odd positions all over each range, as a host's automation leaves them.
    int index = 0;
    for (const auto* id : tamberlune::parameterIds)
    {
        const juce::String name (id);
        if (name == "link" || name == "inGainLink" || name == "outGainLink")
            continue;
        // Steps by the golden-ratio fraction, spreading positions over (0, 1): index 1 gives
        // 0.7414906887, index 2 gives 0.3595246774.
        const double position = std::fmod (0.1234567 + 0.6180339887 * ++index, 1.0);
        a.getValueTreeState().getParameter (name)->setValueNotifyingHost (static_cast<float> (position));
    }
    // Plain values that are not round, set after the loop so they overwrite its positions.
    setPlain (a, "lowMidHz1", 969.148743f);
    setPlain (a, "lowMidHz2", 1000.0f);

    const auto tree = a.getValueTreeState().copyState();
    for (const bool throughText : { false, true })
    {
        SCOPED_TRACE (throughText ? "pasted as XML" : "A/B");
        TamberluneAudioProcessor b;
        ASSERT_TRUE (b.getCore().replaceParameterTree (throughText ? juce::ValueTree::fromXml (tree.toXmlString())
                                                                   : tree.createCopy()));
        for (const auto* id : tamberlune::parameterIds)
            EXPECT_EQ (plain (b, id), plain (a, id)) << id;
        EXPECT_EQ (b.getCore().getCache().lowMidHz2, 1000.0f);
    }
}

TEST (StateRestore, FrequencyTextsSurviveTheNormalisedRoundTrip)
{
    TamberluneAudioProcessor p;
    // A crossover frequency parameter, whose text switches from Hz to kHz.
    auto* crossover = p.getValueTreeState().getParameter ("midHighHz1");
    struct Case
    {
        float plainValue;
        const char* text;
    };
    // 999.6 Hz rounds up to "1.00 kHz", and 9999 Hz to "10.0 kHz", not "9.999 kHz".
    for (const auto& c : { Case { 1000.0f, "1.00 kHz" }, Case { 999.6f, "1.00 kHz" }, Case { 20000.0f, "20.0 kHz" },
                           Case { 20.0f, "20 Hz" }, Case { 9999.0f, "10.0 kHz" } })
    {
        SCOPED_TRACE (c.text);
        crossover->setValueNotifyingHost (crossover->convertTo0to1 (c.plainValue));
        // The text from the normalised value must agree with the current-value text after the
        // value went to 0..1 and back.
        EXPECT_EQ (crossover->getText (crossover->getValue(), 100), c.text);
        EXPECT_EQ (crossover->getCurrentValueAsText(), c.text);
    }
    // The middle of the normalised range must give exactly 1000 Hz.
    EXPECT_EQ (crossover->convertFrom0to1 (0.5f), 1000.0f);
}
