/*
 * Re-parents popups: moveToHost detaches a popup from any old parent and adds it to the host, and
 * coverHost then fills the host with it and brings it forward.
 */
#include "ui_pro/overlays/PopupHosting.h"

namespace quarnwell::ui_pro::overlays
{

void moveToHost (juce::Component& popup, juce::Component& host)
{
    if (popup.getParentComponent() == &host)
        return;

    if (auto* oldParent = popup.getParentComponent())
        oldParent->removeChildComponent (&popup);

    host.addAndMakeVisible (popup);
}

void coverHost (juce::Component& popup, juce::Component& host)
{
    moveToHost (popup, host);
    popup.setBounds (host.getLocalBounds());
    popup.toFront (false);

    // toFront is passed false, so it does not take the focus; the focus is taken here instead, but
    // only once the popup is on screen.
    if (popup.isShowing())
        popup.grabKeyboardFocus();
}

} // namespace quarnwell::ui_pro::overlays
