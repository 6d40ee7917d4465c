/*
 * A module-wide thread that sleeps until signalled, then asks each registered client to take its
 * wish. getShared keeps only a weak reference under a mutex, so a new courier and thread are made
 * only when no handle remains. On Linux the thread blocks in poll on a nonblocking eventfd that
 * signal writes to; elsewhere it wakes once a second. The signalled flag lets only the first
 * signal since a round write to the descriptor.
 */
#include "engine/core/WishCourier.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <system_error>

#if defined(__linux__)
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>
#define TAMBERLUNE_WISH_EVENTFD 1
#else
#define TAMBERLUNE_WISH_EVENTFD 0
#endif

namespace tamberlune
{
std::shared_ptr<WishCourier> WishCourier::getShared()
{
    // Only a weak reference stays here: the courier, and its thread, go with the last handle.
    static std::mutex mutex;
    static std::weak_ptr<WishCourier> current;

    const std::lock_guard<std::mutex> lock (mutex);
    if (auto instance = current.lock())
        return instance;
    auto made = std::make_shared<WishCourier>();
    current = made;
    return made;
}

WishCourier::WishCourier()
{
#if TAMBERLUNE_WISH_EVENTFD
    eventFd = ::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);
#endif
    // If the thread cannot start, the courier still exists without one and the destructor finds
    // nothing to join.
    try
    {
        thread = std::thread ([this] { run(); });
#if TAMBERLUNE_WISH_EVENTFD
        ::pthread_setname_np (thread.native_handle(), "flush wishes");
#endif
    }
    catch (const std::system_error&)
    {
    }
}

WishCourier::~WishCourier()
{
    stopping.store (true);
    // Cleared so the signal below writes to the descriptor and wakes a poll that would otherwise
    // wait without end.
    signalled.store (false);
    signal();
    if (thread.joinable())
        thread.join();
#if TAMBERLUNE_WISH_EVENTFD
    if (eventFd >= 0)
        ::close (eventFd);
#endif
}

void WishCourier::add (Client& client)
{
    const std::lock_guard<std::mutex> lock (clientsMutex);
    clients.push_back (&client);
}

void WishCourier::remove (Client& client)
{
    const std::lock_guard<std::mutex> lock (clientsMutex);
    clients.erase (std::remove (clients.begin(), clients.end(), &client), clients.end());
}

void WishCourier::signal() noexcept
{
    if (signalled.exchange (true))
        return;
#if TAMBERLUNE_WISH_EVENTFD
    if (eventFd >= 0)
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write (eventFd, &one, sizeof (one));
    }
#endif
}

void WishCourier::run()
{
#if TAMBERLUNE_WISH_EVENTFD
    threadId.store ((int) ::gettid());
#endif
    while (! stopping.load())
    {
#if TAMBERLUNE_WISH_EVENTFD
        if (eventFd >= 0)
        {
            pollfd descriptor { eventFd, POLLIN, 0 };
            const auto ready = ::poll (&descriptor, 1, -1);
            // An interrupted poll waits again; any other error ends the thread.
            if (ready < 0 && errno != EINTR)
                return;
            if (ready <= 0)
                continue;
            std::uint64_t count = 0;
            // Reading resets the eventfd counter, so the next poll blocks until a new write.
            [[maybe_unused]] const auto got = ::read (eventFd, &count, sizeof (count));
        }
        else
#endif
        {
            std::this_thread::sleep_for (std::chrono::seconds (1));
        }

        wakeUps.fetch_add (1);
        if (stopping.load())
            return;
        takeWishes();
    }
}

void WishCourier::takeWishes()
{
    // Cleared before the clients are asked: a wish signalled from here on wakes the next round.
    signalled.store (false);
    const std::lock_guard<std::mutex> lock (clientsMutex);
    // remove takes this lock too, so it waits for a round in progress.
    for (auto* client : clients)
        client->takeWish();
}
} // namespace tamberlune
