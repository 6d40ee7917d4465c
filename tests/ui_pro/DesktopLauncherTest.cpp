/*
 * Tests DesktopLauncher's three ways of passing work to the desktop: opening links, revealing
 * folders and running a program detached. RecordedDesktopCommands collects the argument lists the
 * launcher issues while it is in scope, so the first two tests compare exact commands. The last
 * test runs a real touch process and inspects the file system afterwards.
 */
#include "tests/support/RecordedDesktopCommands.h"
#include "ui_pro/controls/DesktopLauncher.h"

#include <gtest/gtest.h>

using quarnwell::ui_pro::controls::DesktopLauncher;
using quarnwell::ui_pro::testing::RecordedDesktopCommands;

// The table shows the accepted form: scheme matched case-insensitively, only https and mailto,
// outer spaces trimmed, a non-empty body after the scheme, and no whitespace or control character
// inside.
TEST (DesktopLauncher, OpensOnlyHttpsAndMailLinksAsOneArgument)
{
    const struct
    {
        const char* address;
        bool opened;
    } cases[] = {
        { "https://quarnwell.com/manual", true },
        { "HTTPS://quarnwell.com", true },
        { "  https://quarnwell.com/a?b=c#d  ", true },
        { "mailto:support@quarnwell.com", true },
        { "MailTo:support@quarnwell.com?subject=Hi", true },
        { "https://quarnwell.com/$(touch%20x)", true }, // harmless: no shell ever sees it
        { "", false },
        { "   ", false },
        { "https://", false },
        { "https:///etc/passwd", false },
        { "mailto:", false },
        { "http://quarnwell.com", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "smb://server/share", false },
        { "ftp://quarnwell.com", false },
        { "/usr/bin/xterm", false },
        { "--help", false },
        { "quarnwell.com", false },
        { "https://quarnwell.com/a b", false },
        { "https://quarnwell.com/\n--new-window", false },
        { "https://quarnwell.com/\tx", false },
        { "mailto:a@b.c\r\nBcc:x@y.z", false },
        { "https://quarnwell.com/\x7f", false },
    };

    for (const auto& c : cases)
    {
        // The address is quoted in the trace so that spaces and control characters are visible
        // when a case fails.
        SCOPED_TRACE (juce::String (c.address).quoted().toStdString());
        // A fresh recorder for each case keeps commands from one case out of the next.
        RecordedDesktopCommands recorded;
        EXPECT_EQ (DesktopLauncher::isOpenableLink (c.address), c.opened);
        // openLink must reach the same verdict as isOpenableLink.
        EXPECT_EQ (DesktopLauncher::openLink (c.address), c.opened);
        if (c.opened)
        {
            ASSERT_EQ (recorded.commands.size(), 1u);
            // The trimmed address is passed as the single argument after xdg-open, never joined
            // into one command string.
            EXPECT_EQ (recorded.commands[0], juce::StringArray ("xdg-open", juce::String (c.address).trim()));
        }
        else
        {
            // A rejected address issues no command at all.
            EXPECT_TRUE (recorded.commands.empty());
        }
    }

    // U+2028 (a line separator) inside an address.
    EXPECT_FALSE (DesktopLauncher::isOpenableLink (juce::String::fromUTF8 ("https://a.b/\xe2\x80\xa8x")));
}

TEST (DesktopLauncher, RevealsOnlyFoldersThatExist)
{
    RecordedDesktopCommands recorded;
    const juce::TemporaryFile plainFile;
    ASSERT_TRUE (plainFile.getFile().replaceWithText ("x"));
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);

    // An empty File, a plain file and a missing path are all rejected before any command is
    // issued.
    EXPECT_FALSE (DesktopLauncher::revealFolder (juce::File()));
    EXPECT_FALSE (DesktopLauncher::revealFolder (plainFile.getFile()));
    EXPECT_FALSE (DesktopLauncher::revealFolder (plainFile.getFile().getChildFile ("missing")));
    EXPECT_TRUE (recorded.commands.empty());

    EXPECT_TRUE (DesktopLauncher::revealFolder (folder));
    ASSERT_EQ (recorded.commands.size(), 1u);
    // The folder's full path goes to xdg-open as one argument.
    EXPECT_EQ (recorded.commands[0], juce::StringArray ("xdg-open", folder.getFullPathName()));
}

TEST (DesktopLauncher, RunsTheProgramWithoutAShell)
{
    // A real program gets an argument full of shell syntax as one literal argument.
    const juce::TemporaryFile scratch;
    // A folder named after the unique temporary file avoids clashes between runs; it is deleted at
    // the end.
    const auto folder = scratch.getFile().getSiblingFile (scratch.getFile().getFileName() + "-launch");
    ASSERT_TRUE (folder.createDirectory());
    // The name holds $( ), backticks and a semicolon. If a shell parsed it, touch would create
    // other files, such as injected.
    const auto target = folder.getChildFile ("a $(touch injected) `touch ticks`; touch semi b");

    // runDetached takes the program and its arguments as a list, program first.
    ASSERT_TRUE (DesktopLauncher::runDetached ({ "touch", target.getFullPathName() }));

    // The program runs detached: wait for its file to appear (at most 10 s).
    for (int i = 0; i < 1000 && ! target.existsAsFile(); ++i)
        juce::Thread::sleep (10);
    // The loop waits up to 1000 × 10 ms = 10 s for the detached process.
    EXPECT_TRUE (target.existsAsFile());
    // Exactly one entry in the folder shows the whole name arrived as one argument.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("injected").exists());
    // An empty argument list is refused.
    EXPECT_FALSE (DesktopLauncher::runDetached ({}));

    folder.deleteRecursively();
}
