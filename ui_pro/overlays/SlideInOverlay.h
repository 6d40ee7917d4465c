// Threads: message thread only, like every component; its animation timer runs there too.
#pragma once

#include "ui_pro/overlays/KeyboardFocusKeeper.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quarnwell::ui_pro::overlays
{

/** Covers its parent's content and slides one panel in from the right edge
    over a dimmed background, and out again. Only one panel shows at a time:
    showing another one first slides the current one out. Panels are not
    owned; a panel becomes a child when first shown and stays one until its
    owner deletes it. A click on the dimmed area or Escape slides it out. */
class SlideInOverlay : public juce::Component, public juce::Timer, public juce::KeyListener
{
public:
    SlideInOverlay();
    ~SlideInOverlay() override;

    /** Slides a panel in (after the current one has left, when another shows). */
    void show (juce::Component* panel);

    /** Slides the current panel out. */
    void hide();

    juce::Component* getCurrentPanel() const noexcept { return current.getComponent(); }
    juce::Component* getQueuedPanel() const noexcept { return queued.getComponent(); }
    float getProgress() const noexcept { return progress; }
    bool isAnimating() const noexcept { return animating; }
    bool isOpening() const noexcept { return opening; }

    /** One animation step; the timer calls it at 60 Hz while animating. */
    void timerCallback() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;

    /** Escape slides the current panel out and is consumed; other keys pass on. */
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    using juce::Component::keyPressed;

    std::function<void (juce::Component*)> onShown;
    /** Fired after a panel has slid out. When the panel on show or sliding is
        deleted (or taken off the overlay) by its owner instead, the dim layer
        goes at once, nothing is fired for it, and a queued panel slides in. */
    std::function<void (juce::Component*)> onHidden;

protected:
    /** Milliseconds on the high-resolution counter; the animation clock. */
    virtual double getCurrentTimeMs() const;

private:
    /** Tells the overlay when its current panel is deleted or moved elsewhere. */
    struct PanelWatcher : juce::ComponentListener
    {
        explicit PanelWatcher (SlideInOverlay& o) : overlay (o) {}
        void componentBeingDeleted (juce::Component& panel) override;
        void componentParentHierarchyChanged (juce::Component& panel) override;
        SlideInOverlay& overlay;
    };

    PanelWatcher watcher { *this };
    KeyboardFocusKeeper focusKeeper { *this };
    juce::Component::SafePointer<juce::Component> current;
    juce::Component::SafePointer<juce::Component> queued;
    float progress = 0.0f;
    bool animating = false;
    bool opening = false;
    double startTime = 0.0;
    float startProgress = 0.0f;

    float progressAt (double nowMs) const;
    void startAnimation (bool shouldOpen);
    void finishAnimation();
    void placePanel();
    void setCurrent (juce::Component* panel);
    void dropLostPanel();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlideInOverlay)
};

} // namespace quarnwell::ui_pro::overlays
