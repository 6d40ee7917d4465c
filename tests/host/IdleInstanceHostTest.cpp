// An idle Tamberlune.vst3 in JUCE's VST3 hosting (no editor, no audio) wakes the host's
// run loop not at all: no timer of its own or of JUCE's, no posted call. Every message
// the module posts reaches the host through the file descriptors it registers on the
// host's run loop, so the test watches its message queue there and counts how often it
// becomes ready.
// (Some hosts' run loops race with instance deletion when a module's message is
// ready in the same round; a module that posts nothing while idle never meets it.)
#include "tests/support/HostedPlugin.h"

#include <juce_events/native/juce_EventLoopInternal_linux.h>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <vector>

namespace juce::detail
{
// The host's own message dispatch (JUCE's, on Linux); the hosted module's events arrive through it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

using tamberlune::testing::HostedPlugin;

namespace
{
std::vector<int> hostRunLoopFds()
{
    auto fds = juce::LinuxEventLoopInternal::getRegisteredFds();
    std::sort (fds.begin(), fds.end());
    return fds;
}

/** Whether the descriptor is one end of an unnamed socket pair: JUCE's message queue. The
    module's connection to the X server (when it has one) is named after the display and
    carries the window manager's events, which are none of the module's doing. */
bool isSocketPair (int fd)
{
    sockaddr_un peer {};
    socklen_t length = sizeof (peer);
    return ::getpeername (fd, reinterpret_cast<sockaddr*> (&peer), &length) == 0 && peer.sun_family == AF_UNIX
           && length <= sizeof (sa_family_t);
}

/** The message queues the module registered on the host's run loop since `before`. */
std::vector<int> addedSince (const std::vector<int>& before)
{
    std::vector<int> added;
    const auto now = hostRunLoopFds();
    std::set_difference (now.begin(), now.end(), before.begin(), before.end(), std::back_inserter (added));
    added.erase (std::remove_if (added.begin(), added.end(), [] (int fd) { return ! isSocketPair (fd); }), added.end());
    return added;
}

/** Serves the host's run loop for the given time and counts how often one of the
    module's descriptors was ready (each time the module had posted something). */
int wakeUpsWithin (const std::vector<int>& moduleFds, int milliseconds)
{
    int wakeUps = 0;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
    {
        std::vector<pollfd> descriptors;
        for (const auto fd : moduleFds)
            descriptors.push_back ({ fd, POLLIN, 0 });

        if (::poll (descriptors.data(), descriptors.size(), 10) > 0)
            ++wakeUps;

        while (juce::detail::dispatchNextMessageOnSystemQueue (true))
        {
        }
    }

    return wakeUps;
}

/** Serves the run loop until the module has been quiet for a while (what a new instance
    posts once, while it is set up, is not idling), at most for the given time. */
void settle (const std::vector<int>& moduleFds, int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += 200)
        if (wakeUpsWithin (moduleFds, 200) == 0)
            return;
}
} // namespace

TEST (IdleInstance, WakesTheHostsRunLoopNeverInTwoSeconds)
{
    struct Row
    {
        const char* what;
        bool prepared;
    };

    for (const auto& row : { Row { "made", false }, Row { "made and prepared, no block processed", true } })
    {
        SCOPED_TRACE (row.what);
        const auto before = hostRunLoopFds();
        auto plugin = HostedPlugin::create (48000.0, 512);
        ASSERT_NE (plugin, nullptr);

        if (row.prepared)
            plugin->prepareToPlay (48000.0, 512);

        const auto moduleFds = addedSince (before);
        ASSERT_FALSE (moduleFds.empty()) << "the module registers its message queue on the host's run loop";

        settle (moduleFds, 2000);
        EXPECT_EQ (wakeUpsWithin (moduleFds, 2000), 0);

        if (row.prepared)
            plugin->releaseResources();
    }
}

// What a validator does: instances made and deleted one after another while the host's
// run loop turns. None has a message ready for the host while it lives idle.
TEST (IdleInstance, InstancesMadeAndDeletedLeaveNoMessageForTheHost)
{
    for (int cycle = 0; cycle < 4; ++cycle)
    {
        SCOPED_TRACE (cycle);
        const auto before = hostRunLoopFds();
        auto plugin = HostedPlugin::create (44100.0, 256);
        ASSERT_NE (plugin, nullptr);
        const auto moduleFds = addedSince (before);

        settle (moduleFds, 1000);
        EXPECT_EQ (wakeUpsWithin (moduleFds, 300), 0);
        plugin.reset();
    }
}
