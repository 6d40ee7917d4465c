#pragma once

#include "engine/core/WishCourier.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

namespace tamberlune
{
/** Runs its owner's pending work on the message thread, once per request, and posts
    nothing until work is requested: an idle or new owner costs the host no message
    and no timer.

    A request on the message thread posts one call at once (a second request before it
    runs joins it). A request on any other thread (an audio thread, a host's own thread)
    only leaves a wish, lock-free and without allocation, and signals the module's wish
    courier, whose thread posts the call.

    Threads: request from any thread; the work runs on the message thread; construct and
    destroy on the message thread (after the destructor the work never runs again). */
class MessageThreadFlush : private juce::AsyncUpdater, private WishCourier::Client
{
public:
    explicit MessageThreadFlush (std::function<void()> workToRun);
    ~MessageThreadFlush() override;

    void request() noexcept;

    /** How many times the work ran (a diagnostic: idle owners stay at 0). */
    int getRunCount() const noexcept { return runs.load(); }

private:
    void handleAsyncUpdate() override;
    void takeWish() override;

    std::function<void()> work;
    std::shared_ptr<WishCourier> courier;
    std::atomic<bool> wished { false };
    std::atomic<int> runs { 0 };

    JUCE_DECLARE_NON_COPYABLE (MessageThreadFlush)
};
} // namespace tamberlune
