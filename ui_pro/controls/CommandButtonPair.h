// Threads: message thread only, like every component.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarnwell::ui_pro::controls
{

/** The shared body of the header's two-button command controls (undo/redo,
    copy/paste): hover tracking, the hit test, the click rule and the button
    face. A subclass supplies the two rectangles, the enabled flags, the
    actions and the icons. Buttons are numbered 1 (first) and 2 (second). */
class CommandButtonPair : public juce::Component
{
public:
    ~CommandButtonPair() override;

    /** Recomputes both enabled flags from the callbacks and repaints. */
    virtual void refreshEnabledState() = 0;

    virtual juce::Rectangle<int> getButtonBounds (int which) const = 0;
    virtual bool isButtonEnabled (int which) const = 0;

    /** 1 or 2 for a point inside that button, 0 elsewhere (also in the gap). */
    int buttonAt (juce::Point<int> position) const;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

protected:
    CommandButtonPair();

    /** The click action of one button, without the hit test: refresh, run the
        action when the button is enabled and the action is set, refresh again. */
    void triggerButton (int which);

    virtual bool acceptsClick (const juce::MouseEvent& event) const = 0;
    /** Runs the button's action when it is set. */
    virtual void runAction (int which) = 0;
    virtual void paintIcon (juce::Graphics& g, int which, juce::Rectangle<int> area, juce::Colour colour) const = 0;

private:
    void paintCommandButton (juce::Graphics& g, juce::Rectangle<int> area, int which, bool enabled) const;

    int hoveredButton = 0;

    JUCE_DECLARE_NON_COPYABLE (CommandButtonPair)
};

} // namespace quarnwell::ui_pro::controls
