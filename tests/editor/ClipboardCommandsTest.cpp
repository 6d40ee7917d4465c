// Needs an X display: the clipboard lives in the window system.
#include "tests/editor/ChromeTestFixture.h"

namespace
{
// allValues maps each parameter ID to its normalised value, so comparing two maps compares the
// whole state at once.
class ClipboardCommands : public ChromeFixture
{
protected:
    std::map<juce::String, float> allValues()
    {
        std::map<juce::String, float> values;
        for (auto* parameter : processor.getParameters())
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
                values[withId->getParameterID()] = parameter->getValue();
        return values;
    }
};
} // namespace

TEST_F (ClipboardCommands, CopyThenPasteKeepsEveryParameterAndClearsTheHistory)
{
    // Choosing a preset and a quality leaves undo history, so the test can show that pasting
    // clears it.
    editor->selectPreset (4);
    editor->setChoiceParameter ("quality", 3);
    const auto before = allValues();
    ASSERT_TRUE (undoManager().canUndo());

    const auto ctrl = juce::ModifierKeys::commandModifier;
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('c', ctrl, 0)));
    const auto text = juce::SystemClipboard::getTextFromClipboard();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Parameters"));
    EXPECT_TRUE (text.contains ("<PARAM id=\"drive\" value="));

    // drive is changed after the copy, so the paste has to restore it for the maps to match.
    setParameter ("drive", 9.0f);
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('v', ctrl, 0)));
    EXPECT_EQ (allValues(), before);
    EXPECT_FALSE (undoManager().canUndo());
    EXPECT_EQ (processor.getCore().getCache().quality.get(), 3);
}

TEST_F (ClipboardCommands, PasteIgnoresTextThatIsNotAParameterState)
{
    // The cases are empty text, plain words, an unclosed Parameters root and a well-formed
    // document with another root.
    const char* rejected[] = {
        "",
        "not xml at all",
        "<Parameters><PARAM id=\"drive\" value=\"9\"/>",
        "<TamberluneState><PARAM id=\"drive\" value=\"9\"/></TamberluneState>",
    };
    setParameter ("drive", 3.0f);
    // Closes the drive change as its own transaction, so the quality change below leaves an undo
    // step that a rejected paste must keep.
    undoManager().beginNewTransaction();
    editor->setChoiceParameter ("quality", 2);

    for (const auto* text : rejected)
    {
        SCOPED_TRACE (text);
        juce::SystemClipboard::copyTextToClipboard (text);
        editor->pasteStateFromClipboard();
        EXPECT_FLOAT_EQ (parameterValue ("drive"), 3.0f);
        EXPECT_TRUE (undoManager().canUndo());
    }
}

TEST_F (ClipboardCommands, PastedStateFillsGapsWithDefaultsAndRejectsNonFiniteValues)
{
    setParameter ("drive", 7.0f);
    setParameter ("bias", 0.5f);
    // getDefaultValue is normalised, and it is compared with getValue, which is normalised too.
    const float defaultDrive = processor.getValueTreeState().getParameter ("drive")->getDefaultValue();
    const float defaultBias = processor.getValueTreeState().getParameter ("bias")->getDefaultValue();

    juce::SystemClipboard::copyTextToClipboard (
        "<Parameters><PARAM id=\"bias\" value=\"nan\"/><PARAM id=\"quality\" value=\"3\"/></Parameters>");
    editor->pasteStateFromClipboard();

    EXPECT_FLOAT_EQ (processor.getValueTreeState().getParameter ("drive")->getValue(), defaultDrive);
    EXPECT_FLOAT_EQ (processor.getValueTreeState().getParameter ("bias")->getValue(), defaultBias);
    // The cached bias stays finite even though the pasted text gave it NaN.
    EXPECT_TRUE (std::isfinite (processor.getCore().getCache().bias.get()));
    EXPECT_FLOAT_EQ (parameterValue ("quality"), 3.0f);
}

TEST_F (ClipboardCommands, PastedTextsLeaveACleanStateThatReloads)
{
    // Repeats the element bytes / length times. The element is 46 characters long, so 10 MB gives
    // 227951 copies, 14 bytes short.
    const auto junkElements = [] (std::size_t bytes)
    {
        const juce::String element ("<PARAM id=\"junk\" value=\"1\"><a><b/></a></PARAM>");
        return "<Parameters>" + juce::String::repeatedString (element, (int) (bytes / (size_t) element.length()))
               + "</Parameters>";
    };

    const struct
    {
        const char* name;
        juce::String text;
        bool accepted;
        std::vector<std::pair<const char*, float>> values; // the rest at their defaults
    } cases[] = {
        { "empty", "", false, {} },
        { "plain words", "hello", false, {} },
        { "other root", "<TamberluneState><PARAM id=\"drive\" value=\"9\"/></TamberluneState>", false, {} },
        { "truncated", "<Parameters><PARAM id=\"drive\" value=\"9\"/><PARAM id=\"bi", false, {} },
        { "entity payload",
          "<!DOCTYPE Parameters [ <!ENTITY a0 \"AAAAAAAAAA\"> <!ENTITY a1 \"&a0;&a0;&a0;&a0;&a0;\"> ]> "
          "<Parameters x=\"&a1;\"/>",
          false,
          {} },
        { "10 MB of elements", junkElements (10 * 1024 * 1024), false, {} },
        { "NaN values",
          "<Parameters><PARAM id=\"drive\" value=\"NaN\"/><PARAM id=\"bias\" value=\"0.5\"/></Parameters>",
          true,
          { { "bias", 0.5f } } },
        { "unknown IDs",
          "<Parameters><PARAM id=\"drive\" value=\"5\"/>"
              + juce::String::repeatedString ("<PARAM id=\"junk\" value=\"1\"/>", 2000) + "</Parameters>",
          true,
          { { "drive", 5.0f } } },
        { "nested junk",
          "<Parameters><PARAM id=\"drive\" value=\"2\"><a><b><c><d/></c></b></a></PARAM>"
          "<PARAM id=\""
              + juce::String::repeatedString ("x", 1100) + "\" value=\"1\"/></Parameters>",
          true,
          { { "drive", 2.0f } } },
        { "one valid PARAM",
          "<Parameters><PARAM id=\"lowMidHz1\" value=\"350\"/></Parameters>",
          true,
          { { "lowMidHz1", 350.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case starts from the init state with drive at 3 and one undo step for quality, so a
        // rejected paste is visible as no change.
        editor->resetToInit();
        setParameter ("drive", 3.0f);
        undoManager().beginNewTransaction();
        editor->setChoiceParameter ("quality", 2);
        const auto before = allValues();

        juce::SystemClipboard::copyTextToClipboard (c.text);
        // Stops the case if the clipboard did not hold the exact text, since the paste result
        // would then test something else.
        ASSERT_EQ (juce::SystemClipboard::getTextFromClipboard(), c.text);
        editor->pasteStateFromClipboard();

        if (! c.accepted)
        {
            EXPECT_EQ (allValues(), before);
            EXPECT_TRUE (undoManager().canUndo());
        }
        else
        {
            EXPECT_FALSE (undoManager().canUndo());
            for (const auto* id : tamberlune::parameterIds)
            {
                auto* parameter = processor.getValueTreeState().getParameter (id);
                // parameterValue reads plain values, so the normalised default is converted to
                // plain before comparison.
                float expected = parameter->convertFrom0to1 (parameter->getDefaultValue());
                for (const auto& [valueId, value] : c.values)
                    if (juce::String (valueId) == id)
                        expected = value;
                EXPECT_FLOAT_EQ (parameterValue (id), expected) << id;
            }
        }

        // The state saves as 69 plain entries and reopens with every value.
        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        const auto tree = juce::ValueTree::readFromData (saved.getData(), saved.getSize());
        const auto parameters = tree.getChildWithName ("Parameters");
        EXPECT_EQ (parameters.getNumChildren(), (int) tamberlune::numParameters);
        EXPECT_EQ (parameters.getNumProperties(), 0);

        // A fresh processor shows whether the saved data alone restores every value, whether the
        // paste was accepted or rejected.
        TamberluneAudioProcessor reopened;
        reopened.setStateInformation (saved.getData(), (int) saved.getSize());
        for (auto* parameter : processor.getParameters())
        {
            const auto id = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter)->getParameterID();
            // Compares normalised values parameter by parameter, so a mismatch names its ID.
            EXPECT_FLOAT_EQ (reopened.getValueTreeState().getParameter (id)->getValue(), parameter->getValue()) << id;
        }
    }
}
