#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quarnwell::ui_pro::controls
{

/** Hands web links, mail links and folders to the desktop's opener (xdg-open).

    Only "https:" and "mailto:" addresses are opened, and only folders that exist.
    The address or path goes to the opener as one argument of its own, never
    through a shell, so nothing in it is ever interpreted as a command.

    Message thread only. A refused address, a missing folder or an opener that
    cannot be started returns false; nothing is reported to the user from here. */
class DesktopLauncher
{
public:
    /** Runs a command (program name first, then its arguments) without waiting
        for it; true when the process for it could be created (a program that then
        fails to start is not seen here). */
    using CommandRunner = std::function<bool (const juce::StringArray& command)>;

    /** True for "https://" followed by a host, or "mailto:" followed by an address
        (schemes in any case, surrounding white space ignored), with no white space
        or control character inside. */
    static bool isOpenableLink (const juce::String& address);

    /** Opens an address that isOpenableLink accepts; returns whether the opener was started. */
    static bool openLink (const juce::String& address);

    /** Shows a folder that exists in the file manager; returns whether the opener was started. */
    static bool revealFolder (const juce::File& folder);

    /** Replaces the command runner (an empty one restores the real one) and returns the
        previous; lets tests see the commands without starting anything. */
    static CommandRunner setCommandRunner (CommandRunner runner);

    /** The real runner: starts the program detached from this process (it becomes a
        child of init), so this process neither waits for it nor leaves a zombie behind. */
    static bool runDetached (const juce::StringArray& command);
};

} // namespace quarnwell::ui_pro::controls
