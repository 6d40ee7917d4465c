// The CLAP layer's outgoing event queue under ThreadSanitizer: several
// producers (editor, programs, link mirroring) against one consumer that
// moves between threads the way flush and process do. Every event must
// arrive once, and each producer's events in the order it pushed them.

#include "plugin/clap/ParameterEventQueue.h"

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

using tamberlune::clap::ParameterEventQueue;

int main()
{
    constexpr int producers = 3;
    constexpr int perProducer = 200000;
    constexpr int rounds = 8; // the consumer moves to a new thread each round

    ParameterEventQueue queue (1024);
    std::atomic<bool> failed { false };
    std::vector<std::thread> threads;

    for (int p = 0; p < producers; ++p)
    {
        threads.emplace_back (
            [&queue, p]
            {
                for (int i = 0; i < perProducer; ++i)
                {
                    const ParameterEventQueue::Event event { ParameterEventQueue::Kind::value, p, (double) i, 0 };

                    while (! queue.push (event))
                        std::this_thread::yield();
                }
            });
    }

    std::vector<double> last (producers, -1.0);
    long received = 0;

    for (int round = 0; round < rounds; ++round)
    {
        std::thread consumer (
            [&]
            {
                const long until = (long) producers * perProducer * (round + 1) / rounds;
                ParameterEventQueue::Event event;

                while (received < until)
                {
                    if (! queue.pop (event))
                    {
                        std::this_thread::yield();
                        continue;
                    }

                    if (event.parameterIndex < 0 || event.parameterIndex >= producers
                        || event.plainValue != last[(size_t) event.parameterIndex] + 1.0)
                        failed = true;

                    last[(size_t) event.parameterIndex] = event.plainValue;
                    ++received;
                }
            });
        consumer.join();
    }

    for (auto& t : threads)
        t.join();

    ParameterEventQueue::Event extra;

    if (queue.pop (extra))
        failed = true;

    std::printf ("%ld events, %s\n", received, failed ? "FAILED" : "in order");
    return failed ? 1 : 0;
}
