// Threads: message thread only, like every component.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quarnwell::ui_pro::controls
{

/** The two compare slots of an editor. */
enum class ABSlot
{
    A = 0,
    B = 1
};

/** A two-segment "A" / "B" switch. It shows which compare slot the owner
    reports as active and asks the owner to switch when a segment is clicked;
    it knows nothing about what the slots hold. */
class ABControl : public juce::Component
{
public:
    struct Callbacks
    {
        /** The owner's active slot; when empty the control keeps its own value. */
        std::function<ABSlot()> getActiveSlot;
        /** Called for every click on a segment, also on the active one. */
        std::function<void (ABSlot)> onSlotSelected;
        /** Whether switching is allowed; empty counts as allowed. */
        std::function<bool()> isEnabled;
    };

    ABControl();
    ~ABControl() override;

    void setCallbacks (Callbacks newCallbacks);

    /** Re-reads the enabled state and, when available, the active slot. */
    void refresh();

    /** Shows a slot without telling anybody. */
    void setActiveSlot (ABSlot slot);

    /** The click action: switch to a slot when switching is allowed. */
    void selectSlot (ABSlot slot);
    void selectA() { selectSlot (ABSlot::A); }
    void selectB() { selectSlot (ABSlot::B); }

    int getActiveSlotIndex() const noexcept { return activeSlot; }
    bool isSwitchEnabled() const noexcept { return switchEnabled; }

    static juce::Rectangle<int> getSegmentABounds() { return { 0, 0, 28, 32 }; }
    static juce::Rectangle<int> getSeparatorBounds() { return { 28, 0, 14, 32 }; }
    static juce::Rectangle<int> getSegmentBBounds() { return { 42, 0, 28, 32 }; }
    static juce::Rectangle<int> getPreferredBounds() { return { 0, 0, 70, 32 }; }

    /** 1 for segment A, 2 for segment B, 0 elsewhere (local coordinates). */
    static int segmentAt (juce::Point<int> position);

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    void paintSegment (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& letter, int slot,
                       bool hovered);

    Callbacks callbacks;
    int activeSlot = 0;
    bool switchEnabled = true;
    int hoveredSegment = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ABControl)
};

} // namespace quarnwell::ui_pro::controls
