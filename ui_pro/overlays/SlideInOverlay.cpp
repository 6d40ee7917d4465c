/*
 * Dims its own area and slides one panel in from the right, stepped by a 60 Hz timer. show adopts
 * a panel and starts the opening; hide starts the closing. A different panel asked for while one
 * is shown is queued and shown once the current one has closed. progress runs from 0, hidden, to
 * 1, fully in, and sets both the panel's x and the dim's alpha. PanelWatcher drops the current
 * panel at once if it is deleted or moved to another parent.
 */
#include "ui_pro/overlays/SlideInOverlay.h"

#include <cmath>

namespace quarnwell::ui_pro::overlays
{

namespace
{
constexpr double openingMs = 200.0;
constexpr double closingMs = 160.0;
constexpr int framesPerSecond = 60;
constexpr float dimAlpha = 0.55f;
} // namespace

SlideInOverlay::SlideInOverlay()
{
    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (true);
    addKeyListener (this);
    setVisible (false);
}

SlideInOverlay::~SlideInOverlay()
{
    // The timer stops first so no frame runs during teardown; the panel is removed as a child, not
    // deleted.
    stopTimer();
    removeKeyListener (this);
    if (auto* panel = current.getComponent())
    {
        panel->removeComponentListener (&watcher);
        removeChildComponent (panel);
    }
}

double SlideInOverlay::getCurrentTimeMs() const
{
    return juce::Time::getMillisecondCounterHiRes();
}

void SlideInOverlay::show (juce::Component* panel)
{
    if (panel == nullptr)
        return;

    if (auto* shown = current.getComponent())
    {
        if (panel == shown)
        {
            // The same panel, fully open and not moving, needs nothing; mid-animation it restarts
            // opening from its current progress.
            if (progress >= 1.0f && ! animating)
                return;
        }
        else
        {
            // The new panel waits until the current one finishes closing, and finishAnimation then
            // shows it; a later request before then replaces it.
            queued = panel;
            hide();
            return;
        }
    }

    if (panel->getParentComponent() != this)
    {
        // The panel is hidden while it is adopted, so it is not drawn at its old bounds before
        // placePanel moves it.
        panel->setVisible (false);
        addChildComponent (panel);
    }

    setCurrent (panel);
    queued = nullptr;
    panel->setVisible (true);
    setVisible (true);
    toFront (true);

    startAnimation (true);

    if (isShowing())
        grabKeyboardFocus();
}

void SlideInOverlay::hide()
{
    if (current == nullptr && ! animating)
        return;

    startAnimation (false);
}

float SlideInOverlay::progressAt (double nowMs) const
{
    // Opening eases out: halfway, at 100 ms, eased = 1 - 0.5^3 = 0.875 of the way in. Closing
    // eases in: at 80 ms only 0.125 of the way out. jmax guards a time before startTime.
    const double t = (nowMs - startTime) / (opening ? openingMs : closingMs);
    const float target = opening ? 1.0f : 0.0f;

    if (t >= 1.0)
        return target;

    const double clamped = juce::jmax (t, 0.0);
    const double eased = opening ? 1.0 - std::pow (1.0 - clamped, 3.0) : std::pow (clamped, 3.0);
    return juce::jlimit (0.0f, 1.0f, static_cast<float> (startProgress + (target - startProgress) * eased));
}

void SlideInOverlay::startAnimation (bool shouldOpen)
{
    const double now = getCurrentTimeMs();

    // A reversal starts from where the running animation is now, not from its last frame.
    if (animating)
        progress = progressAt (now);

    opening = shouldOpen;
    startTime = now;
    startProgress = progress;
    animating = true;
    startTimerHz (framesPerSecond);
    placePanel();
}

void SlideInOverlay::timerCallback()
{
    // A step that arrives after the animation was cut short has nothing to move.
    if (! animating)
        return;

    const double now = getCurrentTimeMs();
    progress = progressAt (now);

    // Ending is decided by elapsed time, so a reversal that starts near its target still runs its
    // full duration.
    if ((now - startTime) >= (opening ? openingMs : closingMs))
        finishAnimation();
    else
        placePanel();
}

void SlideInOverlay::finishAnimation()
{
    stopTimer();
    animating = false;
    placePanel();

    juce::Component* panel = current.getComponent();

    // Once open, the panel stays, onShown receives it and it takes the focus.
    if (opening)
    {
        if (onShown)
            onShown (panel);
        if (panel != nullptr && panel->isShowing())
            panel->grabKeyboardFocus();
        return;
    }

    // Everything about the closed panel is settled before onHidden, and nothing touches the panel
    // after it; only then is a queued panel shown.
    if (panel != nullptr)
        panel->setVisible (false);
    setCurrent (nullptr);
    setVisible (false);

    if (onHidden)
        onHidden (panel); // the handler may delete the panel

    if (auto* next = queued.getComponent())
    {
        queued = nullptr;
        show (next);
    }
}

void SlideInOverlay::placePanel()
{
    if (auto* panel = current.getComponent())
    {
        // The panel slides from the right edge: at progress 0.25 in a 400 px overlay, x = 300, and
        // at 1, x = 0.
        const int x = static_cast<int> ((1.0f - progress) * static_cast<float> (getWidth()));
        panel->setBounds (x, 0, getWidth(), getHeight());
    }
    repaint();
}

void SlideInOverlay::paint (juce::Graphics& g)
{
    if (progress > 0.0f)
        g.fillAll (juce::Colours::black.withAlpha (dimAlpha * progress));
}

void SlideInOverlay::resized()
{
    placePanel();
}

void SlideInOverlay::PanelWatcher::componentBeingDeleted (juce::Component& panel)
{
    // Only the current panel is watched for here; its deletion ends the animation at once.
    if (&panel == overlay.current.getComponent())
        overlay.dropLostPanel();
}

void SlideInOverlay::PanelWatcher::componentParentHierarchyChanged (juce::Component& panel)
{
    // A panel moved to any other parent is no longer the overlay's to slide.
    if (&panel == overlay.current.getComponent() && panel.getParentComponent() != &overlay)
        overlay.dropLostPanel();
}

void SlideInOverlay::setCurrent (juce::Component* panel)
{
    // The watcher follows only the current panel, so a former panel can change without effect.
    if (auto* previous = current.getComponent())
        previous->removeComponentListener (&watcher);

    current = panel;

    if (panel != nullptr)
        panel->addComponentListener (&watcher);
}

void SlideInOverlay::dropLostPanel()
{
    stopTimer();
    animating = false;
    // Unlike a finished closing, there is no onHidden call, and progress goes straight to 0 so the
    // dim vanishes at once.
    progress = 0.0f;
    setCurrent (nullptr);
    setVisible (false);
    repaint();

    if (auto* next = queued.getComponent())
    {
        queued = nullptr;
        show (next);
    }
}

void SlideInOverlay::mouseDown (const juce::MouseEvent& e)
{
    // Only a click on the backdrop itself closes the overlay.
    if (e.eventComponent == this)
        hide();
}

bool SlideInOverlay::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Other keys return false so they pass on to other listeners.
    if (key != juce::KeyPress::escapeKey)
        return false;

    hide();
    return true;
}

} // namespace quarnwell::ui_pro::overlays
