/*
 * Tests the header: stepping through and listing presets, undo and redo by shortcut and by
 * control, clamped choice writes, the A/B slots, the header layout, the menu's rows and actions,
 * reset to the defaults, the Init program, and which link addresses are opened. The fixture reads
 * parameters by id through the value tree state as normalised values and compares them with the
 * defaults. editEveryParameter moves every parameter away from its default inside one user step
 * named "Edit", so that one undo returns to the edited state as a whole.
 */
#include "tests/editor/ChromeTestFixture.h"

#include "editor/HeaderMenuItems.h"
#include "engine/parameters/FactoryPresets.h"
#include "tests/support/RecordedDesktopCommands.h"

#include <functional>
#include <set>

using quarnwell::ui_pro::controls::ABSlot;
using quarnwell::ui_pro::controls::MenuItem;

namespace
{
class HeaderCommands : public ChromeFixture
{
protected:
    // Normalised values of every id in the parameter list, keyed by id.
    std::map<juce::String, float> allValues()
    {
        std::map<juce::String, float> values;
        for (const auto* id : tamberlune::parameterIds)
            values[id] = processor.getValueTreeState().getParameter (id)->getValue();
        return values;
    }

    /** Moves every parameter away from its default, switches flipped, and returns the values. */
    std::map<juce::String, float> editEveryParameter()
    {
        {
            // The scoped step groups every write below into one undo step called "Edit", which
            // ends when this inner scope closes.
            const tamberlune::TamberluneCore::ScopedUserStep step (processor.getCore(), "Edit");
            for (const auto* id : tamberlune::parameterIds)
            {
                auto* parameter = processor.getValueTreeState().getParameter (id);
                // 0.8 when the default is below 0.5, otherwise 0.2, so each value lands on the far
                // side of its default. For a switch the round trip turns this into the opposite
                // state.
                const float away = parameter->getDefaultValue() < 0.5f ? 0.8f : 0.2f;
                parameter->beginChangeGesture();
                // Going to plain values and back snaps the target onto a value the parameter can
                // hold, such as a choice step.
                parameter->setValueNotifyingHost (parameter->convertTo0to1 (parameter->convertFrom0to1 (away)));
                parameter->endChangeGesture();
            }
        }
        // The flush comes after the step has closed and before the values are read back.
        processor.getCore().flushLinkedWrites();
        return allValues();
    }

    std::map<juce::String, float> defaultValues()
    {
        std::map<juce::String, float> values;
        for (const auto* id : tamberlune::parameterIds)
            values[id] = processor.getValueTreeState().getParameter (id)->getDefaultValue();
        return values;
    }

    // Every current value must match; at() throws when the expected map lacks one of the ids.
    void expectValues (const std::map<juce::String, float>& expected)
    {
        for (const auto& [id, value] : allValues())
            EXPECT_FLOAT_EQ (value, expected.at (id)) << id;
    }
};

enum class PresetAction
{
    previous,
    next,
    init,
    choose
};

// The program to start from, the action, the index for choose only, and the program expected
// afterwards.
struct PresetCase
{
    int start;
    PresetAction action;
    int chosen;
    int expected;
};
} // namespace

TEST_F (HeaderCommands, PresetSelectorStepsAroundTheProgramsAndRecordsTheLoad)
{
    // Ten programs that wrap: previous from 0 goes to 9 and next from 9 to 0. Init goes to 0 from
    // anywhere, and choose goes straight to its index.
    const PresetCase cases[] = {
        { 0, PresetAction::previous, 0, 9 }, { 9, PresetAction::next, 0, 0 }, { 3, PresetAction::next, 0, 4 },
        { 4, PresetAction::previous, 0, 3 }, { 5, PresetAction::init, 0, 0 }, { 2, PresetAction::choose, 7, 7 },
    };
    auto& selector = editor->getPresetSelector();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.start) + " -> " + juce::String (c.expected));
        editor->selectPreset (c.start);
        ASSERT_EQ (processor.getCurrentProgram(), c.start);

        switch (c.action)
        {
            case PresetAction::previous: selector.onPrevious(); break;
            case PresetAction::next: selector.onNext(); break;
            case PresetAction::init: selector.onInit(); break;
            case PresetAction::choose: selector.choosePreset (c.chosen); break;
        }

        const auto name = processor.getProgramName (c.expected);
        EXPECT_EQ (processor.getCurrentProgram(), c.expected);
        EXPECT_EQ (selector.getCurrentIndex(), c.expected);
        EXPECT_EQ (selector.getCount(), 10);
        EXPECT_EQ (selector.getCurrentName(), name);
        EXPECT_EQ (editor->getHeaderBar().getStatusText(), name);
        EXPECT_EQ (undoManager().getUndoDescription(), "Load preset: " + name);

        // An item marked current adds 1 when its key is the expected program and 100 otherwise, so
        // a total of 1 means exactly one current item, and the right one.
        int currentItems = 0;
        for (const auto& item : selector.getItems())
            currentItems += item.isCurrent ? (item.key == c.expected ? 1 : 100) : 0;
        EXPECT_EQ (currentItems, 1);
    }
}

// Keys run 0..9 in list order. Program 0 ("Init") has its own description and tags; every other
// program has the shared ones.
TEST_F (HeaderCommands, PresetListDescribesEveryFactoryProgram)
{
    const auto& items = editor->getPresetSelector().getItems();
    ASSERT_EQ (items.size(), 10u);

    for (int i = 0; i < 10; ++i)
    {
        const auto& item = items[(size_t) i];
        EXPECT_EQ (item.key, i);
        EXPECT_EQ (item.name, processor.getProgramName (i));
        EXPECT_EQ (item.source, 1);
        EXPECT_EQ (item.category, "Factory");
        EXPECT_EQ (item.author, "Quarnwell");
        EXPECT_EQ (item.mode, "Hysteresis");
        EXPECT_FALSE (item.favourite || item.recent);
        EXPECT_EQ (item.description,
                   i == 0 ? "Default neutral parameter state." : "Factory Tamberlune starting point.");
        EXPECT_EQ (item.tags.joinIntoString (","), i == 0 ? "init,default,factory" : "factory,hysteresis,saturation");
    }
    EXPECT_EQ (items.front().name, "Init");
    EXPECT_EQ (items.back().name, "Broken Magnet");
}

TEST_F (HeaderCommands, UndoAndRedoFollowTheHistoryAndRefreshTheHeader)
{
    auto& commands = editor->getCommandController();
    auto& undoRedo = editor->getUndoRedoControl();
    EXPECT_FALSE (undoRedo.isUndoEnabled());

    // Nothing to undo: the shortcut is consumed and changes nothing.
    const auto ctrl = juce::ModifierKeys::commandModifier;
    // commandModifier is Cmd on macOS and Ctrl elsewhere. The shortcut is reported as handled even
    // when there is nothing to undo.
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('z', ctrl, 0)));
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    editor->selectPreset (6);
    // The undo control's state is checked only after a tick.
    editor->timerCallback();
    EXPECT_TRUE (undoRedo.isUndoEnabled());
    EXPECT_FALSE (undoRedo.isRedoEnabled());
    EXPECT_EQ (undoRedo.getUndoTooltip(), "Load preset: " + processor.getProgramName (6));

    const float loadedDrive = parameterValue ("drive");
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('z', ctrl, 0)));
    EXPECT_NE (parameterValue ("drive"), loadedDrive);
    EXPECT_TRUE (undoRedo.isRedoEnabled());

    // Shift with the same shortcut redoes, bringing drive back to the loaded value.
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('z', ctrl | juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ (parameterValue ("drive"), loadedDrive);

    // Alt turns the shortcut off.
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress ('z', ctrl | juce::ModifierKeys::altModifier, 0)));
    EXPECT_EQ (parameterValue ("drive"), loadedDrive);
    EXPECT_TRUE (commands.canPerformUndo());
}

TEST_F (HeaderCommands, ChoiceParameterIsOneClampedUndoableStep)
{
    struct Case
    {
        const char* id;
        int index;
        float expectedNormalised;
    };
    // The index is clamped to the choice range: for quality, 2 gives 2/3 and 7 gives 1, so index 3
    // is its last choice, and -4 gives 0. stereoMode is clamped the same way.
    const Case cases[] = {
        { "quality", 2, 2.0f / 3.0f }, { "quality", 7, 1.0f },     { "quality", -4, 0.0f },
        { "stereoMode", 5, 1.0f },     { "stereoMode", -1, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.index));
        undoManager().clearUndoHistory();
        editor->setChoiceParameter (c.id, c.index);
        EXPECT_FLOAT_EQ (processor.getValueTreeState().getParameter (c.id)->getValue(), c.expectedNormalised);
        EXPECT_EQ (undoManager().getUndoDescription(), "Change parameter");
        EXPECT_TRUE (editor->getUndoRedoControl().isUndoEnabled());
    }

    undoManager().clearUndoHistory();
    // An unknown id writes nothing and adds no undo step.
    editor->setChoiceParameter ("noSuchParameter", 1);
    EXPECT_FALSE (undoManager().canUndo());
}

// Selecting the active slot changes nothing, history included. Switching slots loads that slot's
// stored state and clears the history. B starts as the state the editor opened with, and each slot
// keeps its own edits: A has drive 7 and quality 3, B has drive 2.
TEST_F (HeaderCommands, AbSlotsKeepEachSidesEditsAndClearTheHistory)
{
    auto& ab = editor->getAbControl();
    const float openingDrive = parameterValue ("drive");

    setParameter ("drive", 7.0f);
    editor->setChoiceParameter ("quality", 3);
    ASSERT_TRUE (undoManager().canUndo());

    // Choosing the active slot keeps everything, history included.
    ab.selectA();
    EXPECT_EQ (editor->getActiveAbSlot(), 0);
    EXPECT_TRUE (undoManager().canUndo());
    EXPECT_FLOAT_EQ (parameterValue ("drive"), 7.0f);

    // B starts as the state the editor opened with.
    ab.selectB();
    EXPECT_EQ (editor->getActiveAbSlot(), 1);
    EXPECT_EQ (ab.getActiveSlotIndex(), 1);
    EXPECT_FALSE (undoManager().canUndo());
    EXPECT_FLOAT_EQ (parameterValue ("drive"), openingDrive);

    setParameter ("drive", 2.0f);
    ab.selectA();
    EXPECT_FLOAT_EQ (parameterValue ("drive"), 7.0f);
    EXPECT_FLOAT_EQ (parameterValue ("quality"), 3.0f);
    // The core's cache follows the slot switch as well, holding quality as the integer 3.
    EXPECT_EQ (processor.getCore().getCache().quality.get(), 3);

    ab.selectB();
    EXPECT_FLOAT_EQ (parameterValue ("drive"), 2.0f);
}

// Header positions at the design size, relative to the header bar. The command controller must
// listen to both the preset selector and the editor.
TEST_F (HeaderCommands, HeaderControlsSitInTheHeaderBar)
{
    const struct
    {
        const juce::Component* control;
        juce::Rectangle<int> bounds;
    } cases[] = {
        { &editor->getPresetSelector(), { 1108, 18, 286, 32 } },
        { &editor->getUndoRedoControl(), { 1406, 18, 78, 32 } },
        { &editor->getAbControl(), { 1498, 18, 70, 32 } },
        { &editor->getCopyPasteControl(), { 1574, 18, 44, 32 } },
        { &editor->getMenuControl(), { 1620, 18, 38, 32 } },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.control->getParentComponent(), &editor->getHeaderBar());
        EXPECT_EQ (c.control->getBounds(), c.bounds);
    }
    EXPECT_TRUE (editor->getCommandController().isListeningTo (&editor->getPresetSelector()));
    EXPECT_TRUE (editor->getCommandController().isListeningTo (editor.get()));
}

TEST_F (HeaderCommands, MenuRowsAndActions)
{
    const auto& items = editor->getMenuControl().getItems();
    juce::StringArray ids;
    for (const auto& item : items)
        ids.add (item.id);
    // Index 6 is "website" in this order, and the header row at index 0 is disabled.
    EXPECT_EQ (ids.joinIntoString (","), "tl,reset,sep,manual,quickstart,support,website,eula,about");
    EXPECT_EQ (items[0].kind, MenuItem::Header);
    EXPECT_FALSE (items[0].enabled);
    EXPECT_EQ (items[6].description, "Open quarnwell.com");
    EXPECT_EQ (items[6].group, "Help");
    EXPECT_EQ (items[6].url, tamberlune::getProductInfo().websiteUrl);

    auto product = tamberlune::getProductInfo();
    product.websiteUrl = {};
    // A product with no website address gets no "website" row.
    for (const auto& item : tamberlune::makeHeaderMenuItems (product))
        EXPECT_NE (item.id, "website");

    editor->selectPreset (4);
    // Reset loads program 0 as one undo step named "Reset to Init", and the status reads "Init".
    EXPECT_TRUE (editor->getMenuControl().selectItemById ("reset"));
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (undoManager().getUndoDescription(), "Reset to Init");
    EXPECT_EQ (editor->getHeaderBar().getStatusText(), "Init");

    editor->getMenuControl().selectItemById ("support");
    EXPECT_NE (editor->getSupportPanel(), nullptr);
}

TEST_F (HeaderCommands, ResetRestoresEveryParameterAsOneUndoStep)
{
    // Two ways to reset: the menu's "reset" row and the support panel's reset-DSP button. Both
    // must restore every default as one undo step.
    const std::function<void()> resets[] = {
        [this] { editor->getMenuControl().selectItemById ("reset"); },
        [this]
        {
            editor->openSupportPanel();
            editor->getSupportPanel()
                ->getButton (quarnwell::ui_pro::controls::SupportDiagnosticsPanel::resetDspAction)
                ->onClick();
        },
    };

    for (const auto& reset : resets)
    {
        // Starting from program 5 and editing every parameter makes sure each value differs from
        // its default before the reset.
        editor->selectPreset (5);
        const auto edited = editEveryParameter();
        for (const auto& [id, value] : edited)
            ASSERT_NE (value, defaultValues()[id]) << id;

        reset();
        expectValues (defaultValues());
        // The core's cached crossover follows the reset too, not only the parameter.
        EXPECT_EQ (processor.getCore().getCache().lowMidHz1.get(), 20.0f);
        EXPECT_EQ (processor.getCurrentProgram(), 0);
        EXPECT_EQ (editor->getHeaderBar().getStatusText(), "Init");
        EXPECT_EQ (undoManager().getUndoDescription(), "Reset to Init");

        // One step back returns every edited value, one forward the defaults again.
        ASSERT_TRUE (undoManager().undo());
        expectValues (edited);
        EXPECT_EQ (undoManager().getUndoDescription(), "Edit");
        ASSERT_TRUE (undoManager().redo());
        expectValues (defaultValues());
    }
}

// After every parameter is edited, Init changes only the ids listed in factory program 0; every
// other id keeps its edited value.
TEST_F (HeaderCommands, InitProgramSetsOnlyItsOwnParameters)
{
    const auto edited = editEveryParameter();
    editor->getPresetSelector().onInit();

    std::set<juce::String> programIds;
    for (const auto& value : tamberlune::factoryPresets[0].values)
        programIds.insert (value.parameterID);
    // The set has as many ids as the program has values, so no id is listed twice.
    ASSERT_EQ (programIds.size(), tamberlune::numPresetValues);

    for (const auto& [id, value] : allValues())
    {
        if (programIds.count (id) == 0)
        {
            EXPECT_EQ (value, edited.at (id)) << id;
        }
    }
    EXPECT_EQ (undoManager().getUndoDescription(), "Load preset: Init");
}

// Only the https address is handed to the desktop, once, as one command with the URL as its own
// argument. The file, javascript and smb addresses, and an https address holding "$(", run
// nothing. Selecting the row still reports true in every case.
TEST_F (HeaderCommands, MenuLinksOpenOnlyAllowedAddresses)
{
    const struct
    {
        const char* url;
        bool opened;
    } cases[] = {
        { "https://quarnwell.com/manual", true }, { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },         { "smb://server/share", false },
        { "https://x.y/$(touch pwned)", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.url);
        // A new recorder for each case, so it holds only the commands from that case's selection.
        quarnwell::ui_pro::testing::RecordedDesktopCommands recorded;
        MenuItem link;
        link.id = "link";
        link.kind = MenuItem::Link;
        link.label = "Link";
        link.url = c.url;
        editor->getMenuControl().setItems ({ link });
        EXPECT_TRUE (editor->getMenuControl().selectItemById ("link"));
        ASSERT_EQ (recorded.commands.size(), c.opened ? 1u : 0u);
        if (c.opened)
        {
            EXPECT_EQ (recorded.commands[0], juce::StringArray ("xdg-open", c.url));
        }
    }
}
