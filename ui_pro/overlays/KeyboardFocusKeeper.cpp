/*
 * Listens to every desktop focus change while it lives. It hands the focus back to the popup when
 * the focus moves to some other component in the popup's own window and the popup can take it.
 */
#include "ui_pro/overlays/KeyboardFocusKeeper.h"

namespace quarnwell::ui_pro::overlays
{

KeyboardFocusKeeper::KeyboardFocusKeeper (juce::Component& popupToKeepFocused) : popup (popupToKeepFocused)
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

KeyboardFocusKeeper::~KeyboardFocusKeeper()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void KeyboardFocusKeeper::globalFocusChanged (juce::Component* focusedComponent)
{
    if (focusedComponent == nullptr || focusedComponent == &popup || popup.isParentOf (focusedComponent)
        || focusedComponent->getTopLevelComponent() != popup.getTopLevelComponent())
        return;

    // Visible in a window, asked without isShowing(), which would ask the X server.
    if (popup.getPeer() == nullptr || ! popup.getWantsKeyboardFocus())
        return;
    // The popup and each parent up to the window must be visible before it takes the focus.
    for (const juce::Component* c = &popup; c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return;

    popup.grabKeyboardFocus();
}

} // namespace quarnwell::ui_pro::overlays
