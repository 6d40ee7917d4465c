// The editor's header commands: programs, undo/redo, A/B compare, copy/paste
// of the parameter state, the header menu and the keyboard shortcuts.

#include "editor/TamberluneAudioProcessorEditor.h"

#include "editor/FactoryPresetItems.h"
#include "editor/HeaderMenuItems.h"
#include "editor/PastedParameterText.h"
#include "editor/ProductInfo.h"
#include "engine/TamberluneAudioProcessor.h"
#include "ui_pro/controls/DesktopLauncher.h"
#include "ui_pro/style/DesignTokens.h"

namespace controls = quarnwell::ui_pro::controls;

// Places the five header controls and wires their callbacks. The undo/redo buttons work on the
// core's undo manager, and a successful undo or redo re-reads every display through refreshAll.
// Both A/B slots start as deep copies of the current state, so the first switch to B shows the
// same settings as A.
void TamberluneAudioProcessorEditor::setUpHeaderCommands()
{
    // Header rectangles come from the design tokens; copy/paste sits 6 units
    // right of the A/B switch at its preferred 44 x 32.
    const auto& layout = quarnwell::ui_pro::style::editorLayoutTokens();
    const auto& ab = layout.abControlBounds;
    headerBar.addItem (&presetSelector, layout.presetSelectorBounds);
    headerBar.addItem (&undoRedoControl, layout.undoRedoBounds);
    headerBar.addItem (&abControl, ab);
    // Copy/paste takes the A/B switch's top edge and starts 6 units to the right of it; for
    // example, a switch whose right edge is at 300 puts it at x 306.
    headerBar.addItem (&copyPasteControl, { ab.getRight() + 6, ab.getY(), 44, 32 });
    headerBar.addItem (&menuControl, layout.menuBounds);

    rebuildPresetList();

    // The browser opens on the canvas, so it is laid out in canvas units and
    // scaled with the rest of the content: it fits the window at every size.
    presetSelector.setBrowserHost (&canvas);
    presetSelector.onInit = [this] { loadInitPreset(); };
    // Steps back one program with wrap-around: with 10 programs and program 0 current, (0 + 10 -
    // 1) % 10 picks 9. The count > 0 guard keeps an empty program list from taking a modulo by
    // zero.
    presetSelector.onPrevious = [this]
    {
        const int count = tamberluneProcessor.getNumPrograms();
        if (count > 0)
            selectPreset ((tamberluneProcessor.getCurrentProgram() + count - 1) % count);
    };
    // Steps forward with wrap-around: with 10 programs and program 9 current, (9 + 1) % 10 picks
    // 0.
    presetSelector.onNext = [this]
    {
        const int count = tamberluneProcessor.getNumPrograms();
        if (count > 0)
            selectPreset ((tamberluneProcessor.getCurrentProgram() + 1) % count);
    };
    presetSelector.onPresetChosen = [this] (int key) { selectPreset (key); };

    auto& undoManager = tamberluneProcessor.getCore().getUndoManager();
    controls::EditorCommandController::Callbacks commands;
    commands.undoRedo.canUndo = [&undoManager] { return undoManager.canUndo(); };
    commands.undoRedo.canRedo = [&undoManager] { return undoManager.canRedo(); };
    // undo() returns false when there is nothing to undo, and then the displays are left as they
    // are.
    commands.undoRedo.undo = [this, &undoManager]
    {
        if (undoManager.undo())
            refreshAll();
    };
    commands.undoRedo.redo = [this, &undoManager]
    {
        if (undoManager.redo())
            refreshAll();
    };
    commands.undoRedo.undoTooltip = [&undoManager] { return undoManager.getUndoDescription(); };
    commands.undoRedo.redoTooltip = [&undoManager] { return undoManager.getRedoDescription(); };
    // Copy and paste are always offered; pasteStateFromClipboard decides on the spot whether the
    // clipboard text is usable.
    commands.copyPaste.canCopy = [] { return true; };
    commands.copyPaste.canPaste = [] { return true; };
    commands.copyPaste.copy = [this] { copyStateToClipboard(); };
    commands.copyPaste.paste = [this] { pasteStateFromClipboard(); };
    commands.copyPaste.copyTooltip = [] { return juce::String ("Copy"); };
    commands.copyPaste.pasteTooltip = [] { return juce::String ("Paste"); };
    commandController.attachControls (&undoRedoControl, &copyPasteControl);
    commandController.setCallbacks (std::move (commands));

    abSlots[0] = tamberluneProcessor.getValueTreeState().copyState().createCopy();
    // Slot B is a further copy of slot A, so the two trees share no nodes and an edit stored into
    // one cannot show up in the other.
    abSlots[1] = abSlots[0].createCopy();
    abControl.setCallbacks ({ [this] { return activeAbSlot != 0 ? controls::ABSlot::B : controls::ABSlot::A; },
                              [this] (controls::ABSlot slot) { selectAbSlot (slot); }, [] { return true; } });
    abControl.setActiveSlot (controls::ABSlot::A);

    menuControl.setScale (1.0f);
    rebuildHeaderMenu();
    menuControl.onItemSelected = [this] (const controls::MenuItem& item)
    {
        handleMenuItem (item);
        return false;
    };
}

// Puts the current program's index, the program count and its name in the selector field, shows
// the name as the header status, and rebuilds the browser list from the factory items.
void TamberluneAudioProcessorEditor::rebuildPresetList()
{
    const int count = tamberluneProcessor.getNumPrograms();
    const int current = tamberluneProcessor.getCurrentProgram();
    const auto name = tamberluneProcessor.getProgramName (current);

    presetSelector.setCurrentPreset (current, count, name);
    headerBar.setStatusText (name);
    presetSelector.setPresets (tamberlune::makeFactoryPresetItems (tamberluneProcessor));
}

// Called from the timer. It rebuilds only on a mismatch, so a steady program costs one pass over
// the list. For example, if the host moves from program 3 to 5, getCurrentIndex() still returns 3
// and the list is rebuilt. A renamed program or a list item whose current mark disagrees with its
// key also triggers a rebuild.
void TamberluneAudioProcessorEditor::followCurrentProgram()
{
    const int count = tamberluneProcessor.getNumPrograms();
    const int current = tamberluneProcessor.getCurrentProgram();

    bool listMarksCurrent = true;
    for (const auto& item : presetSelector.getItems())
        if (item.isCurrent != (item.key == current))
            listMarksCurrent = false;

    if (presetSelector.getCurrentIndex() != current || presetSelector.getCount() != count || ! listMarksCurrent
        || presetSelector.getCurrentName() != tamberluneProcessor.getProgramName (current))
        rebuildPresetList();
}

// The index is passed to the processor unchecked; refreshAll then brings every parameter-driven
// display in line with the program.
void TamberluneAudioProcessorEditor::selectPreset (int programIndex)
{
    tamberluneProcessor.setCurrentProgram (programIndex);
    refreshAll();
}

void TamberluneAudioProcessorEditor::loadInitPreset()
{
    // Program 0 is the INIT program.
    selectPreset (0);
}

void TamberluneAudioProcessorEditor::resetToInit()
{
    tamberluneProcessor.resetAllParametersToDefaults();
    refreshAll();
}

// Before switching, the live state is stored into the slot being left, so switching back later
// restores any edits made there. The core receives a copy of the target slot, so later edits never
// alter the stored slot. Choosing the slot that is already active only re-marks the control.
void TamberluneAudioProcessorEditor::selectAbSlot (controls::ABSlot slot)
{
    const int target = slot == controls::ABSlot::B ? 1 : 0;

    if (target == activeAbSlot)
    {
        abControl.setActiveSlot (slot);
        return;
    }

    auto& state = tamberluneProcessor.getValueTreeState();
    tamberluneProcessor.getCore().flushLinkedWrites(); // the tree holds every linked value
    abSlots[(size_t) activeAbSlot] = state.copyState().createCopy();

    // A slot that holds no valid tree takes the current state, so switching to it changes no
    // values.
    if (! abSlots[(size_t) target].isValid())
        abSlots[(size_t) target] = state.copyState().createCopy();

    activeAbSlot = target;
    tamberluneProcessor.getCore().replaceParameterTree (abSlots[(size_t) target].createCopy());

    abControl.setActiveSlot (slot);
    refreshAll();
}

bool TamberluneAudioProcessorEditor::isParametersTree (const juce::ValueTree& tree)
{
    // Only the tree's type is checked here; which parameters it holds is not.
    return tree.isValid() && tree.hasType ("Parameters");
}

// The linked writes are flushed first so the XML carries every linked value. If createXml yields
// nothing, the clipboard is left untouched.
void TamberluneAudioProcessorEditor::copyStateToClipboard()
{
    tamberluneProcessor.getCore().flushLinkedWrites(); // the tree holds every linked value
    if (auto xml = tamberluneProcessor.getValueTreeState().copyState().createXml())
        juce::SystemClipboard::copyTextToClipboard (xml->toString());
}

void TamberluneAudioProcessorEditor::pasteStateFromClipboard()
{
    // Only the known parameters come across, each finite and inside its range; text
    // that is too large, declares entities or is not a parameter state changes nothing.
    const auto pasted = tamberlune::PastedParameterText::toParametersTree (
        juce::SystemClipboard::getTextFromClipboard(), tamberluneProcessor.getValueTreeState());
    // The displays are refreshed only when the core accepted the tree; a rejected paste leaves
    // both the parameters and the displays unchanged.
    if (isParametersTree (pasted) && tamberluneProcessor.getCore().replaceParameterTree (pasted))
        refreshAll();
}

void TamberluneAudioProcessorEditor::rebuildHeaderMenu()
{
    menuControl.setItems (tamberlune::makeHeaderMenuItems (tamberlune::getProductInfo()));
}

// The IDs are checked before the kind, so "reset" and "support" behave the same whatever their
// kind. An item that matches neither ID and is not a link does nothing.
void TamberluneAudioProcessorEditor::handleMenuItem (const controls::MenuItem& item)
{
    if (item.id == "reset")
        resetToInit();
    else if (item.id == "support")
        openSupportPanel();
    else if (item.kind == controls::MenuItem::Link)
        controls::DesktopLauncher::openLink (item.url);
}

// An unknown ID returns before any undo transaction is opened, so it leaves no empty step behind.
void TamberluneAudioProcessorEditor::setChoiceParameter (const juce::String& parameterID, int index)
{
    auto& state = tamberluneProcessor.getValueTreeState();
    auto* parameter = state.getParameter (parameterID);
    if (parameter == nullptr)
        return;

    // A choice's range runs from its first index to its last.
    const auto& range = parameter->getNormalisableRange();
    // An out-of-range index is clamped first. For example, with three choices (range 0 to 2),
    // index 5 becomes 2 and is written as 1.0.
    const float value = parameter->convertTo0to1 (juce::jlimit (range.start, range.end, (float) index));

    // The new transaction is begun before the gesture, so this change forms its own undo step
    // instead of joining the previous one.
    tamberluneProcessor.getCore().getUndoManager().beginNewTransaction ("Change parameter");
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (value);
    parameter->endChangeGesture();
    // Taking a copy writes the new value into the state tree inside the transaction.
    juce::ignoreUnused (state.copyState());
    // Refreshes the undo/redo and copy/paste controls so they reflect the new undo step.
    commandController.refreshControls();
}

bool TamberluneAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    // The command controller gets the key first, so its shortcuts take precedence over Escape
    // handling.
    if (commandController.handleKeyPress (key))
        return true;

    // Escape that reaches the window rather than the open popup (another
    // component in the window took the focus) still closes it.
    return key == juce::KeyPress (juce::KeyPress::escapeKey) && closeOpenPopup();
}

bool TamberluneAudioProcessorEditor::closeOpenPopup()
{
    // The support overlay counts as open when it has a panel and is not in a closing animation. An
    // overlay that is already sliding out is left to finish, and the check moves on to the browser
    // and the menus.
    if (overlay.getCurrentPanel() != nullptr && ! (overlay.isAnimating() && ! overlay.isOpening()))
    {
        overlay.hide();
        return true;
    }
    if (presetSelector.isBrowserOpen())
    {
        presetSelector.closeBrowser();
        return true;
    }
    if (menuControl.isPopupOpen())
    {
        menuControl.hidePopup();
        return true;
    }
    if (oversamplingControl.isPopupOpen())
    {
        oversamplingControl.hidePopup();
        return true;
    }
    return false;
}
