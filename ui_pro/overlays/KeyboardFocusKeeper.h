#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarnwell::ui_pro::overlays
{

/** Keeps the keyboard focus on a popup while it shows, so that its keys
    (Escape) reach it. A window that gains the system's focus only after the
    popup opened, as a plug-in's window inside a host's does on the click that
    opens the popup, gives the focus to its top component or to the component
    that had it before; when the focus lands anywhere else in the popup's
    window, the popup takes it back. Focus that moves into the popup's own
    children, or to another window, is left alone.

    Message thread only. Listens to the desktop's focus changes for its lifetime. */
class KeyboardFocusKeeper : private juce::FocusChangeListener
{
public:
    explicit KeyboardFocusKeeper (juce::Component& popupToKeepFocused);
    ~KeyboardFocusKeeper() override;

    KeyboardFocusKeeper (const KeyboardFocusKeeper&) = delete;
    KeyboardFocusKeeper& operator= (const KeyboardFocusKeeper&) = delete;

private:
    void globalFocusChanged (juce::Component* focusedComponent) override;

    juce::Component& popup;
};

} // namespace quarnwell::ui_pro::overlays
