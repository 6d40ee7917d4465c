// Threads: message thread only (key presses and the controls it drives live there).
#pragma once

#include "ui_pro/controls/CopyPasteControl.h"
#include "ui_pro/controls/UndoRedoControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarnwell::ui_pro::controls
{

/** Holds an editor's undo/redo and copy/paste actions once, hands copies to
    the two button controls, keeps their enabled states current and turns
    Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y, Ctrl+C and Ctrl+V into the same actions.
    Not a component: its key forwarder is added to a component tree. */
class EditorCommandController
{
public:
    struct Callbacks
    {
        UndoRedoControl::Callbacks undoRedo;
        CopyPasteControl::Callbacks copyPaste;
    };

    /** Passes every key of the components it is added to on to the controller. */
    class KeyForwarder : public juce::KeyListener
    {
    public:
        explicit KeyForwarder (EditorCommandController& ownerToUse) : owner (ownerToUse) {}

        bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

    private:
        EditorCommandController& owner;
    };

    EditorCommandController();
    ~EditorCommandController();

    /** The controls (not owned, either may be null) that show the commands. */
    void attachControls (UndoRedoControl* undoRedo, CopyPasteControl* copyPaste);

    void setCallbacks (Callbacks newCallbacks);
    void clearCallbacks() { setCallbacks ({}); }

    /** Recomputes the enabled states of the attached controls. */
    void refreshControls();

    /** The shortcut handler: true for the four shortcuts, even when nothing was done. */
    bool handleKeyPress (const juce::KeyPress& key);

    /** Adds the key forwarder to root and every component inside it except text editors. */
    void attachTo (juce::Component* newRoot);
    /** Removes the key forwarder from every component it was added to. */
    void detach();

    bool performUndo() { return perform (callbacks.undoRedo.undo, callbacks.undoRedo.canUndo); }
    bool performRedo() { return perform (callbacks.undoRedo.redo, callbacks.undoRedo.canRedo); }
    bool performCopy() { return perform (callbacks.copyPaste.copy, callbacks.copyPaste.canCopy); }
    bool performPaste() { return perform (callbacks.copyPaste.paste, callbacks.copyPaste.canPaste); }

    bool canPerformUndo() const { return allowed (callbacks.undoRedo.undo, callbacks.undoRedo.canUndo); }
    bool canPerformRedo() const { return allowed (callbacks.undoRedo.redo, callbacks.undoRedo.canRedo); }
    bool canPerformCopy() const { return allowed (callbacks.copyPaste.copy, callbacks.copyPaste.canCopy); }
    bool canPerformPaste() const { return allowed (callbacks.copyPaste.paste, callbacks.copyPaste.canPaste); }

    /** The letter that Ctrl plus a letter types as a control character: 3 c, 22 v, 25 y, 26 z; else 0. */
    static juce::juce_wchar controlCharacterToLetter (juce::juce_wchar character);

    /** The key's letter in lower case, reading control characters and falling back to the key code. */
    static juce::juce_wchar normaliseCommandKey (const juce::KeyPress& key);

    juce::Component* getRoot() const noexcept { return root; }
    int getNumListenedComponents() const noexcept { return listenedComponents.size(); }
    bool isListeningTo (const juce::Component* component) const
    {
        for (const auto& reference : listenedComponents)
            if (reference.get() == component)
                return true;
        return false;
    }
    KeyForwarder& getKeyForwarder() noexcept { return keyForwarder; }

private:
    static bool allowed (const std::function<void()>& action, const std::function<bool()>& predicate)
    {
        return action && (! predicate || predicate());
    }

    bool perform (const std::function<void()>& action, const std::function<bool()>& predicate);
    void pushCallbacksToControls();
    void removeForwarderEverywhere();
    void addForwarderRecursively (juce::Component& component);

    Callbacks callbacks;
    UndoRedoControl* undoRedoControl = nullptr;
    CopyPasteControl* copyPasteControl = nullptr;
    KeyForwarder keyForwarder { *this };
    juce::Component* root = nullptr;
    juce::Array<juce::WeakReference<juce::Component>> listenedComponents;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorCommandController)
};

} // namespace quarnwell::ui_pro::controls
