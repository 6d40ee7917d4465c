// Needs an X display: the clipboard lives in the window system.
#include "ChromeTestFixture.h"

namespace
{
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
    editor->selectPreset (4);
    editor->setChoiceParameter ("quality", 3);
    const auto before = allValues();
    ASSERT_TRUE (undoManager().canUndo());

    const auto ctrl = juce::ModifierKeys::commandModifier;
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('c', ctrl, 0)));
    const auto text = juce::SystemClipboard::getTextFromClipboard();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Parameters"));
    EXPECT_TRUE (text.contains ("<PARAM id=\"drive\" value="));

    setParameter ("drive", 9.0f);
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('v', ctrl, 0)));
    EXPECT_EQ (allValues(), before);
    EXPECT_FALSE (undoManager().canUndo());
    EXPECT_EQ (processor.getCore().getCache().quality.get(), 3);
}

TEST_F (ClipboardCommands, PasteIgnoresTextThatIsNotAParameterState)
{
    const char* rejected[] = {
        "",
        "not xml at all",
        "<Parameters><PARAM id=\"drive\" value=\"9\"/>",
        "<TamberluneState><PARAM id=\"drive\" value=\"9\"/></TamberluneState>",
    };
    setParameter ("drive", 3.0f);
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
    const float defaultDrive = processor.getValueTreeState().getParameter ("drive")->getDefaultValue();
    const float defaultBias = processor.getValueTreeState().getParameter ("bias")->getDefaultValue();

    juce::SystemClipboard::copyTextToClipboard (
        "<Parameters><PARAM id=\"bias\" value=\"nan\"/><PARAM id=\"quality\" value=\"3\"/></Parameters>");
    editor->pasteStateFromClipboard();

    EXPECT_FLOAT_EQ (processor.getValueTreeState().getParameter ("drive")->getValue(), defaultDrive);
    EXPECT_FLOAT_EQ (processor.getValueTreeState().getParameter ("bias")->getValue(), defaultBias);
    EXPECT_TRUE (std::isfinite (processor.getCore().getCache().bias.get()));
    EXPECT_FLOAT_EQ (parameterValue ("quality"), 3.0f);
}
