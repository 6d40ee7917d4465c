#pragma once

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_EventLoopInternal_linux.h>

#include <clap/ext/timer-support.h>

#include "plugin/clap/ClapExtensions.h"

#include <atomic>
#include <vector>

namespace tamberlune::clap
{

/** Runs JUCE's message loop on the host's main thread. Where the host watches
    file descriptors for us, JUCE's descriptors (its message queue, the X11
    connection) are handed to it, so that events are served at once and an idle
    instance never wakes the host. Only where the host cannot watch them (or
    refuses one) does a host timer drain pending messages and poll them. */
class ClapEventLoop final : private juce::LinuxEventLoopInternal::Listener
{
public:
    /** [main-thread], after JUCE is initialised. */
    explicit ClapEventLoop (const clap_host_t& host);
    ~ClapEventLoop() override;

    bool hasHostTimer() const noexcept { return timerId != CLAP_INVALID_ID; }
    bool ownsTimer (clap_id id) const noexcept { return id == timerId; }

    /** [main-thread] Dispatches what JUCE has pending. */
    void dispatchPending();

    /** [main-thread] A watched descriptor is ready. */
    void onFd (int fd);

    /** [main-thread] Brings the host's watch list up to date when JUCE
        changed its descriptors from another thread. */
    void onMainThread();

    static constexpr uint32_t timerPeriodMs = 10;

private:
    void startHostTimer();
    void fdCallbacksChanged() override;
    void synchroniseDescriptors();
    void unregisterDescriptors();

    const clap_host_t& host;
    const clap_host_timer_support_t* timers = nullptr;
    const clap_host_posix_fd_support_t* descriptors = nullptr;
    clap_id timerId = CLAP_INVALID_ID;
    std::vector<int> watched;
    std::atomic<bool> descriptorsChanged { false };
};

} // namespace tamberlune::clap
