// Threads: message thread only, like every component.
#pragma once

#include "ui_pro/controls/CommandButtonPair.h"

#include <functional>

namespace quarnwell::ui_pro::controls
{

/** Two icon buttons, undo and redo. The owner supplies the actions and the
    predicates; the buttons ask them again on every click and refresh. */
class UndoRedoControl : public CommandButtonPair
{
public:
    struct Callbacks
    {
        std::function<bool()> canUndo;
        std::function<bool()> canRedo;
        std::function<void()> undo;
        std::function<void()> redo;
        std::function<juce::String()> undoTooltip;
        std::function<juce::String()> redoTooltip;
    };

    UndoRedoControl();
    ~UndoRedoControl() override;

    void setCallbacks (Callbacks newCallbacks);
    void refreshEnabledState() override;

    bool isUndoEnabled() const noexcept { return undoEnabled; }
    bool isRedoEnabled() const noexcept { return redoEnabled; }

    void triggerUndo() { triggerButton (1); }
    void triggerRedo() { triggerButton (2); }

    juce::String getUndoTooltip() const { return callbacks.undoTooltip ? callbacks.undoTooltip() : juce::String(); }
    juce::String getRedoTooltip() const { return callbacks.redoTooltip ? callbacks.redoTooltip() : juce::String(); }

    juce::Rectangle<int> getPreferredBounds() const { return { 0, 0, getWidth(), getHeight() }; }

    juce::Rectangle<int> getButtonBounds (int which) const override;
    bool isButtonEnabled (int which) const override { return which == 1 ? undoEnabled : redoEnabled; }

protected:
    /** Any mouse button clicks undo and redo. */
    bool acceptsClick (const juce::MouseEvent&) const override { return true; }
    void runAction (int which) override;
    void paintIcon (juce::Graphics& g, int which, juce::Rectangle<int> area, juce::Colour colour) const override;

private:
    Callbacks callbacks;
    bool undoEnabled = false;
    bool redoEnabled = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoRedoControl)
};

} // namespace quarnwell::ui_pro::controls
