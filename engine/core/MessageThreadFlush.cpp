#include "engine/core/MessageThreadFlush.h"

#include <thread>

namespace tamberlune
{
namespace
{
// The thread last seen to be the message thread, so that a request can tell without a lock
// (JUCE's own test takes one) whether it may post. A request on a message thread that is not
// known yet goes through the courier, and its call makes that thread known.
std::atomic<std::thread::id> knownMessageThread {};

void noteMessageThread()
{
    knownMessageThread.store (std::this_thread::get_id());
}
} // namespace

MessageThreadFlush::MessageThreadFlush (std::function<void()> workToRun)
    : work (std::move (workToRun)),
      courier (WishCourier::getShared())
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        noteMessageThread();
    courier->add (*this);
}

MessageThreadFlush::~MessageThreadFlush()
{
    courier->remove (*this);
    cancelPendingUpdate();
}

void MessageThreadFlush::request() noexcept
{
    if (knownMessageThread.load() == std::this_thread::get_id())
    {
        triggerAsyncUpdate();
        return;
    }
    wished.store (true);
    courier->signal();
}

void MessageThreadFlush::takeWish()
{
    if (wished.exchange (false))
        triggerAsyncUpdate();
}

void MessageThreadFlush::handleAsyncUpdate()
{
    noteMessageThread();
    runs.fetch_add (1);
    if (work)
        work();
}
} // namespace tamberlune
