/*
 * Checks web links, mail links and folders, then starts xdg-open on them through a swappable
 * command runner. isOpenableLink filters an address before openLink passes the trimmed form as one
 * argv entry, and revealFolder requires an existing directory. run consults a function-local
 * static runner on every call and falls back to runDetached when that runner is empty.
 * setCommandRunner swaps the stored runner.
 */
#include "ui_pro/controls/DesktopLauncher.h"

#include <cerrno>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace quarnwell::ui_pro::controls
{

namespace
{
DesktopLauncher::CommandRunner& currentRunner()
{
    // Constructed on first use and empty until setCommandRunner stores a runner, so by default run
    // goes to runDetached.
    static DesktopLauncher::CommandRunner runner;
    return runner;
}

bool run (const juce::StringArray& command)
{
    auto& runner = currentRunner();
    return runner ? runner (command) : DesktopLauncher::runDetached (command);
}

bool hasWhiteSpaceOrControl (const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        // Refuses C0 controls, DEL, C1 controls (0x80 to 0x9F), anything JUCE counts as white
        // space, and the Unicode line and paragraph separators, so the link stays one unbroken
        // token.
        if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0) || juce::CharacterFunctions::isWhitespace (c)
            || c == 0x2028 || c == 0x2029)
            return true;
    }
    return false;
}
} // namespace

bool DesktopLauncher::isOpenableLink (const juce::String& address)
{
    const auto link = address.trim();
    if (link.isEmpty() || hasWhiteSpaceOrControl (link))
        return false;

    if (link.startsWithIgnoreCase ("https://"))
    {
        const auto rest = link.substring (8);
        const auto host = rest.upToFirstOccurrenceOf ("/", false, false)
                              .upToFirstOccurrenceOf ("?", false, false)
                              .upToFirstOccurrenceOf ("#", false, false);
        return host.isNotEmpty();
    }
    if (link.startsWithIgnoreCase ("mailto:"))
        return link.length() > 7;
    return false;
}

bool DesktopLauncher::openLink (const juce::String& address)
{
    if (! isOpenableLink (address))
        return false;
    // Trimmed again because isOpenableLink judged the trimmed form, not the raw address.
    return run ({ "xdg-open", address.trim() });
}

bool DesktopLauncher::revealFolder (const juce::File& folder)
{
    if (folder == juce::File() || ! folder.isDirectory())
        return false;
    return run ({ "xdg-open", folder.getFullPathName() });
}

DesktopLauncher::CommandRunner DesktopLauncher::setCommandRunner (CommandRunner runner)
{
    auto previous = std::move (currentRunner());
    currentRunner() = std::move (runner);
    return previous;
}

bool DesktopLauncher::runDetached (const juce::StringArray& command)
{
    if (command.isEmpty() || command[0].isEmpty())
        return false;

    // Everything the children need is prepared here: after fork only exec and _exit run.
    std::vector<std::string> arguments;
    for (const auto& argument : command)
        arguments.push_back (argument.toStdString());
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back (argument.data());
    argv.push_back (nullptr);

    // Two forks: the middle child exits at once and is reaped here, the grandchild
    // runs the program as a child of init, which reaps it in turn.
    const pid_t middle = fork();
    if (middle < 0)
        return false;
    if (middle == 0)
    {
        const pid_t grandchild = fork();
        if (grandchild == 0)
        {
            // execvp searches PATH and returns only on failure. The 127 exit code goes to init,
            // not to this process, which is why the header says a failed start is not seen.
            execvp (argv[0], argv.data());
            _exit (127);
        }
        // The middle child's status is the only result the parent gets: 0 when the grandchild was
        // forked, 1 when that fork failed.
        _exit (grandchild < 0 ? 1 : 0);
    }

    int status = 0;
    // Retries a wait that a signal interrupted; any other error reports failure.
    while (waitpid (middle, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

} // namespace quarnwell::ui_pro::controls
