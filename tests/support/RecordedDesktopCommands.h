#pragma once

#include "ui_pro/controls/DesktopLauncher.h"

#include <vector>

namespace quarnwell::ui_pro::testing
{
/** While it lives, the desktop launcher records its commands instead of starting them. */
struct RecordedDesktopCommands
{
    RecordedDesktopCommands()
    {
        previous = controls::DesktopLauncher::setCommandRunner (
            [this] (const juce::StringArray& command)
            {
                commands.push_back (command);
                return true;
            });
    }

    ~RecordedDesktopCommands() { controls::DesktopLauncher::setCommandRunner (std::move (previous)); }

    std::vector<juce::StringArray> commands;
    controls::DesktopLauncher::CommandRunner previous;
};
} // namespace quarnwell::ui_pro::testing
