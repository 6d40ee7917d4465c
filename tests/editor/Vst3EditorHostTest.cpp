// The built Tamberlune.vst3 loaded as a host loads it: its editor opens in a
// desktop window and closes again, twice; a program loaded with a click in the
// editor becomes the host's program; and a host that destroys its window before
// it detaches the editor lives on. Needs a display.
// GoogleTest first: Xlib's macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "tests/support/HostedPlugin.h"
#include "tests/support/RealXInput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

using tamberlune::testing::HostedPlugin;

namespace juce::detail
{
// The step of JUCE's own Linux event loop (defined in juce_events).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

namespace
{
void runMessagesFor (std::chrono::milliseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end)
        juce::detail::dispatchNextMessageOnSystemQueue (true);
}

using XErrorHandler = int (*) (::Display*, XErrorEvent*);
XErrorHandler xlibDefaultHandler = nullptr;

// This host's own teardown meets its destroyed windows too: it lets its own
// connection's errors pass and leaves every other error to Xlib's default
// handler, which ends the process, as a host without a handler of its own does.
int hostErrorHandler (::Display* display, XErrorEvent* event)
{
    if (display == juce::XWindowSystem::getInstance()->getDisplay())
        return 0;
    return xlibDefaultHandler (display, event);
}

/** Opens the module's editor in a window, destroys the window in the X server
    and only then closes the editor, as a host that tears its window down first. */
void closeTheEditorAfterItsWindowIsGone()
{
    auto* x = juce::X11Symbols::getInstance();
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    xlibDefaultHandler = x->xSetErrorHandler (hostErrorHandler);

    auto plugin = HostedPlugin::create (48000.0, 512);
    if (plugin == nullptr)
        std::_Exit (2);

    std::unique_ptr<juce::AudioProcessorEditor> window (plugin->createEditorIfNeeded());
    if (window == nullptr)
        std::_Exit (3);
    window->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    window->setVisible (true);
    runMessagesFor (std::chrono::milliseconds (300));

    // Every window inside it, the module's own among them, goes with it.
    x->xDestroyWindow (display, (::Window) window->getPeer()->getNativeHandle());
    x->xSync (display, False);
    runMessagesFor (std::chrono::milliseconds (100));

    window.reset();
    plugin->releaseResources();
    plugin.reset();
    runMessagesFor (std::chrono::milliseconds (100));
    std::_Exit (0);
}
} // namespace

TEST (Vst3Editor, OpensInAWindowAndClosesTwice)
{
    juce::String error;
    auto plugin = HostedPlugin::create (48000.0, 512, &error);
    ASSERT_NE (plugin, nullptr) << error;
    ASSERT_TRUE (plugin->hasEditor());

    for (int round = 0; round < 2; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> window (plugin->createEditorIfNeeded());
        ASSERT_NE (window, nullptr) << "round " << round;
        EXPECT_EQ (plugin->getActiveEditor(), window.get());

        // The module's editor opens at half its design canvas.
        EXPECT_EQ (window->getWidth(), 836) << "round " << round;
        EXPECT_EQ (window->getHeight(), 434) << "round " << round;

        window->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        window->setVisible (true);
        EXPECT_TRUE (window->isOnDesktop());
        EXPECT_EQ (window->getWidth(), 836);
        EXPECT_GT (window->getNumChildComponents(), 0) << "the module's view is embedded";

        window.reset();
        EXPECT_EQ (plugin->getActiveEditor(), nullptr);
    }

    plugin->releaseResources();
}

// A user's click on the preset selector's ">" in the hosted editor loads the next program, as
// the browser does; the host's program (its program-change parameter) follows each load.
TEST (Vst3Editor, AProgramLoadedInTheEditorBecomesTheHostsProgram)
{
    test_support::RealXInput input;
    ASSERT_TRUE (input.available());
    juce::String error;
    auto plugin = HostedPlugin::create (48000.0, 512, &error);
    ASSERT_NE (plugin, nullptr) << error;
    ASSERT_GE (plugin->getNumPrograms(), 3);
    ASSERT_EQ (plugin->getCurrentProgram(), 0);

    std::unique_ptr<juce::AudioProcessorEditor> window (plugin->createEditorIfNeeded());
    ASSERT_NE (window, nullptr);
    window->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    window->setVisible (true);
    test_support::runMessagesFor (std::chrono::milliseconds (300));

    // The selector spans x 1108-1394, y 18-50 of the 1672 x 868 canvas; its ">" is the last
    // 34 units. The window shows the canvas at half size.
    const auto next = test_support::RealXInput::screenPosition (*window, { (1394 - 17) / 2, 34 / 2 });

    for (const int expected : { 1, 2 })
    {
        SCOPED_TRACE (expected);
        input.click (next);
        EXPECT_TRUE (test_support::runMessagesUntil ([&] { return plugin->getCurrentProgram() == expected; }))
            << plugin->getCurrentProgram();
    }

    window.reset();
    plugin->releaseResources();
}

TEST (Vst3EditorDeathTest, AHostThatDestroysItsWindowBeforeClosingTheEditorLivesOn)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (closeTheEditorAfterItsWindowIsGone(), ::testing::ExitedWithCode (0), "");
}
