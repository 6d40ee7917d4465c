/*
 * Routes undo/redo and copy/paste from on-screen buttons and from keyboard shortcuts into one set
 * of callbacks. The controller stores the callbacks and copies them into whichever controls
 * attachControls supplied. It also adds one key listener across a component tree; every key it
 * hears goes to handleKeyPress. That function maps the key to a perform call, which runs the
 * action if allowed and then refreshes both controls. Listened components are held by weak
 * reference, so detaching skips those already deleted.
 */
#include "ui_pro/controls/EditorCommandController.h"

namespace quarnwell::ui_pro::controls
{

bool EditorCommandController::KeyForwarder::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    return owner.handleKeyPress (key);
}

EditorCommandController::EditorCommandController() = default;

EditorCommandController::~EditorCommandController()
{
    // Listeners are removed first, so no component keeps a pointer to keyForwarder after it is
    // destroyed; the stored callbacks are then dropped.
    detach();
    listenedComponents.clear();
    callbacks.copyPaste = {};
    callbacks.undoRedo = {};
}

void EditorCommandController::attachControls (UndoRedoControl* undoRedo, CopyPasteControl* copyPaste)
{
    undoRedoControl = undoRedo;
    copyPasteControl = copyPaste;
    // Newly attached controls get the current callbacks at once, so their enabled states are right
    // before the next setCallbacks.
    pushCallbacksToControls();
}

void EditorCommandController::setCallbacks (Callbacks newCallbacks)
{
    callbacks = std::move (newCallbacks);
    pushCallbacksToControls();
}

void EditorCommandController::pushCallbacksToControls()
{
    // setCallbacks refreshes each control's enabled state.
    if (undoRedoControl != nullptr)
        undoRedoControl->setCallbacks (callbacks.undoRedo);
    if (copyPasteControl != nullptr)
        copyPasteControl->setCallbacks (callbacks.copyPaste);
}

void EditorCommandController::refreshControls()
{
    if (undoRedoControl != nullptr)
        undoRedoControl->refreshEnabledState();
    if (copyPasteControl != nullptr)
        copyPasteControl->refreshEnabledState();
}

bool EditorCommandController::perform (const std::function<void()>& action, const std::function<bool()>& predicate)
{
    if (allowed (action, predicate))
    {
        const auto run = action; // the action may replace the callbacks
        run();
    }

    // Refreshes even when nothing ran, since predicates may have changed. Returning true marks the
    // shortcut as handled.
    refreshControls();
    return true;
}

juce::juce_wchar EditorCommandController::controlCharacterToLetter (juce::juce_wchar character)
{
    switch (character)
    {
        case 3: return 'c';
        case 22: return 'v';
        case 25: return 'y';
        case 26: return 'z';
        default: return 0;
    }
}

juce::juce_wchar EditorCommandController::normaliseCommandKey (const juce::KeyPress& key)
{
    // Ctrl plus a letter may arrive as a control character, as the letter itself, or only as a key
    // code; they are tried in that order. Text character 3 gives 'c'; text character 0 with key
    // code 'Z' gives 'z'.
    const auto character = juce::CharacterFunctions::toLowerCase (key.getTextCharacter());

    if (const auto letter = controlCharacterToLetter (character); letter != 0)
        return letter;

    // Printable characters are taken as typed, so a layout's own letter wins over the key code.
    if (character >= 32)
        return character;

    const auto code = juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) key.getKeyCode());

    if (const auto letter = controlCharacterToLetter (code); letter != 0)
        return letter;

    return code;
}

bool EditorCommandController::handleKeyPress (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers().withoutMouseButtons();

    // Only combinations with the command modifier count; any combination that includes Alt is left
    // to other handlers.
    if (! modifiers.isCommandDown() || modifiers.isAltDown())
        return false;

    const bool shift = modifiers.isShiftDown();

    switch (normaliseCommandKey (key))
    {
        case 'z': return shift ? performRedo() : performUndo();
        case 'y': return performRedo();
        // Shift with C or V is not consumed, so those keys stay available to other listeners.
        case 'c': return shift ? false : performCopy();
        case 'v': return shift ? false : performPaste();
        default: return false;
    }
}

void EditorCommandController::attachTo (juce::Component* newRoot)
{
    // Re-attaching the same root does not rescan, so children added since the first attach get no
    // listener.
    if (newRoot == root)
        return;

    removeForwarderEverywhere();
    root = newRoot;

    if (root == nullptr)
        return;

    root->setWantsKeyboardFocus (true);
    addForwarderRecursively (*root);
}

void EditorCommandController::detach()
{
    removeForwarderEverywhere();
    root = nullptr;
}

void EditorCommandController::removeForwarderEverywhere()
{
    for (auto& reference : listenedComponents)
        if (auto* component = reference.get())
            component->removeKeyListener (&keyForwarder);

    listenedComponents.clear();
}

void EditorCommandController::addForwarderRecursively (juce::Component& component)
{
    // Text editors keep their own meaning of Ctrl+C and Ctrl+V.
    if (dynamic_cast<juce::TextEditor*> (&component) == nullptr)
    {
        component.addKeyListener (&keyForwarder);
        listenedComponents.add (&component);
    }

    // Children of a text editor are still visited and get the forwarder.
    for (auto* child : component.getChildren())
        addForwarderRecursively (*child);
}

} // namespace quarnwell::ui_pro::controls
