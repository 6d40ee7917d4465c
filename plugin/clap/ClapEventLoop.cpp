/*
 * Drives JUCE's Linux message loop from the host's main thread. Where the host offers both fd
 * registration calls, JUCE's descriptors are mirrored into the host's watch list and
 * re-synchronised on the main thread whenever JUCE reports a change; otherwise, or when the host
 * refuses a descriptor, a host timer drains pending messages. The CLAP callbacks route timer and
 * fd events into dispatchPending and onFd.
 */
#include "plugin/clap/ClapEventLoop.h"

#include <algorithm>

namespace juce::detail
{
// JUCE's own plug-in clients drive the Linux message loop through this call.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

namespace tamberlune::clap
{

ClapEventLoop::ClapEventLoop (const clap_host_t& hostToUse) : host (hostToUse)
{
    if (host.get_extension != nullptr)
    {
        timers = static_cast<const clap_host_timer_support_t*> (host.get_extension (&host, CLAP_EXT_TIMER_SUPPORT));
        descriptors =
            static_cast<const clap_host_posix_fd_support_t*> (host.get_extension (&host, CLAP_EXT_POSIX_FD_SUPPORT));
    }

    // A host lacking either call is treated as offering none: descriptors is cleared so the
    // destructor and onMainThread skip the fd path.
    if (descriptors != nullptr && descriptors->register_fd != nullptr && descriptors->unregister_fd != nullptr)
    {
        juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this);
        synchroniseDescriptors();
    }
    else
    {
        descriptors = nullptr;
        startHostTimer();
    }
}

void ClapEventLoop::startHostTimer()
{
    // At most one host timer is registered.
    if (hasHostTimer() || timers == nullptr || timers->register_timer == nullptr)
        return;

    // A refused registration leaves the id invalid, so hasHostTimer stays false.
    if (! timers->register_timer (&host, timerPeriodMs, &timerId))
        timerId = CLAP_INVALID_ID;
}

ClapEventLoop::~ClapEventLoop()
{
    if (descriptors != nullptr)
    {
        juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this);
        unregisterDescriptors();
    }

    if (hasHostTimer() && timers->unregister_timer != nullptr)
        timers->unregister_timer (&host, timerId);
}

void ClapEventLoop::dispatchPending()
{
    // Marking the calling thread first lets JUCE accept the host's thread as its message thread.
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();

    // Bounded, so that a flood of messages cannot hold the host's main thread.
    for (int i = 0; i < 32; ++i)
        if (! juce::detail::dispatchNextMessageOnSystemQueue (true))
            break;
}

void ClapEventLoop::onFd (int fd)
{
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
}

void ClapEventLoop::onMainThread()
{
    // exchange clears the flag in the same step it reads it, so a change flagged during the sync
    // below sets it again and is not lost.
    if (descriptors != nullptr && descriptorsChanged.exchange (false))
        synchroniseDescriptors();
}

void ClapEventLoop::fdCallbacksChanged()
{
    descriptorsChanged = true;

    if (juce::MessageManager::existsAndIsCurrentThread())
        onMainThread();
    else if (host.request_callback != nullptr)
        host.request_callback (&host);
}

void ClapEventLoop::synchroniseDescriptors()
{
    auto wanted = juce::LinuxEventLoopInternal::getRegisteredFds();
    std::sort (wanted.begin(), wanted.end());

    // Descriptors JUCE dropped are unregistered first.
    for (auto fd : watched)
        if (! std::binary_search (wanted.begin(), wanted.end(), fd))
            descriptors->unregister_fd (&host, fd);

    std::vector<int> nowWatched;

    for (auto fd : wanted)
    {
        const bool already = std::find (watched.begin(), watched.end(), fd) != watched.end();

        // An already watched descriptor is kept without registering it again.
        if (already || descriptors->register_fd (&host, fd, CLAP_POSIX_FD_READ | CLAP_POSIX_FD_ERROR))
            nowWatched.push_back (fd);
    }

    // A descriptor the host would not watch is polled on the host's timer instead.
    if (nowWatched.size() < wanted.size())
        startHostTimer();

    watched = std::move (nowWatched);
}

void ClapEventLoop::unregisterDescriptors()
{
    for (auto fd : watched)
        descriptors->unregister_fd (&host, fd);

    watched.clear();
}

} // namespace tamberlune::clap
