#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tamberlune
{
/** A thread of the module's own that sleeps until some thread signals that work is
    wished, then lets every registered client take its wish (each client then posts
    its work to the message thread itself). It lets threads that may not post a
    message (an audio thread) have work done on the message thread without anyone
    polling: nothing runs while nothing is wished.

    Threads: signal from any thread, lock-free and without allocation (a flag and, on
    the first signal since the last round, one write to an event descriptor). add and
    remove from any thread; takeWish runs on the courier's thread, under the lock that
    remove takes, so a removed client is never called again. The module-wide instance
    (getShared) exists while some handle does; its thread ends and is joined when the
    last handle goes. Without event descriptors (other systems) the thread looks for
    wishes once a second instead. */
class WishCourier
{
public:
    class Client
    {
    public:
        virtual ~Client() = default;
        /** The courier's thread: take this client's wish, if any. Must not block. */
        virtual void takeWish() = 0;
    };

    static std::shared_ptr<WishCourier> getShared();

    WishCourier();
    ~WishCourier();

    void add (Client& client);
    void remove (Client& client);

    /** Any thread: some client has a wish. */
    void signal() noexcept;

    /** Test hooks: how many times the thread woke up, and the kernel's id of the thread
        (0 until it runs, and on other systems). */
    int getWakeUpCount() const noexcept { return wakeUps.load(); }
    int getThreadId() const noexcept { return threadId.load(); }

private:
    void run();
    void takeWishes();

    int eventFd = -1;
    std::atomic<bool> signalled { false };
    std::atomic<bool> stopping { false };
    std::atomic<int> wakeUps { 0 };
    std::atomic<int> threadId { 0 };
    std::mutex clientsMutex;
    std::vector<Client*> clients;
    std::thread thread;

    WishCourier (const WishCourier&) = delete;
    WishCourier& operator= (const WishCourier&) = delete;
};
} // namespace tamberlune
