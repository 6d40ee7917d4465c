#pragma once

#include "engine/parameters/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <thread>

namespace tamberlune
{
/** The link rules' writes of a parameter's partner, and their flush.

    A write of one member of a linked pair (mirror) stores the partner's value and, through
    the host, its cache field at once, without locks and without notifying anyone: a
    listener must never call into another parameter's listeners (two threads doing so in
    opposite directions deadlock). The partner's notifications (the host, the tree, the
    editor) follow in flush, which also settles a pair that two threads wrote at once (the
    value written last wins on both). Whenever a write leaves work for a flush, the host
    hears of it (flushWanted) and decides who carries it out.

    While a thread flushes, replays undo steps or otherwise writes the parameters on the
    core's behalf, it holds a ScopedOwnWrite: the notifications of its own writes mirror
    nothing, while another thread's writes (host automation) still mirror. The marks are
    thread ids kept in the object itself, so that no per-thread storage is touched on an
    audio thread.

    Threads: mirror and isWritingOnItsOwn run on any thread, lock-free and without
    allocation; flush runs on any thread but never inside a parameter listener; discard
    runs where the parameters are replaced (a state load). */
class LinkedWrites
{
public:
    /** What the owner keeps beside the parameters. */
    class Host
    {
    public:
        virtual ~Host() = default;
        /** Stores the parameter's plain value in its cache field. Any thread, lock-free. */
        virtual void storeCachedValue (int index, float plainValue) noexcept = 0;
        /** Whether a write of one member of the pair moves the other now. Any thread, lock-free. */
        virtual bool isPairLinked (int pair) const noexcept = 0;
        /** Writes wait for a flush. Any thread (the audio thread too): lock-free, no allocation. */
        virtual void flushWanted() noexcept = 0;
    };

    using ParameterArray = std::array<juce::RangedAudioParameter*, numParameters>;

    /** The parameters by table index (null where one is missing); both must outlive this. */
    LinkedWrites (const ParameterArray& parameters, Host& host);

    /** The pair a parameter belongs to, or -1. */
    int pairOf (int index) const noexcept { return pairOfIndex[(size_t) index]; }

    /** Moves the pair's other member to the written member's normalised value. */
    void mirror (int pair, float normalised, int writtenIndex) noexcept;
    /** Moves the pair's lane-2 member to lane 1's value (a link switched on). */
    void copyLane1 (int pair) noexcept;

    /** Who hears of a partner's stored value in place of its listeners (see flush). */
    class PartnerNews
    {
    public:
        virtual ~PartnerNews() = default;
        /** A partner's value moved since the last flush. The flushing thread; must not notify
            the parameter's listeners from here. */
        virtual void partnerMoved (int index) noexcept = 0;
    };

    /** Notifies everyone of the partner values stored since the last flush; cheap when none are.
        With news, the partners' listeners are not called: news hears of each partner instead
        (a format layer that tells the host itself and the listeners later, off the audio thread).
        Either way the pairs are settled and the cache fields resynchronised. */
    void flush (PartnerNews* news = nullptr);
    /** Forgets every pending write: the values stand as they are now. */
    void discard() noexcept;
    bool isPending() const noexcept { return anyPending.load(); }

    /** Whether the calling thread writes on the core's behalf now. */
    bool isWritingOnItsOwn() const noexcept;

    /** Marks the calling thread's writes as the core's own while it lives. */
    class ScopedOwnWrite
    {
    public:
        explicit ScopedOwnWrite (const LinkedWrites& writes) noexcept;
        ~ScopedOwnWrite();

    private:
        const LinkedWrites& owner;
        int slot = -1;
        JUCE_DECLARE_NON_COPYABLE (ScopedOwnWrite)
    };

    /** How many threads may write on the core's behalf at once (the message thread, a format's
        processing thread and a host's own thread); a further one waits for a free mark. */
    static constexpr int maxOwnWriters = 4;

private:
    struct PairState
    {
        std::atomic<float> normalised { 0.0f };
        std::atomic<bool> dirty { false };
    };

    /** Both members of the pair hold the value: mirroring it would change nothing. */
    bool pairHolds (int pair, float normalised) const noexcept;
    void notifyPending (int index, PartnerNews* news);
    void resyncCachedValue (int index) noexcept;

    const ParameterArray& parameters;
    Host& host;
    std::array<int, numParameters> pairOfIndex {};
    std::array<std::array<int, 2>, numLinkedPairs> pairIndices {};
    std::array<PairState, numLinkedPairs> pairStates;
    std::array<std::atomic<bool>, numParameters> notificationPending {};
    std::atomic<bool> anyPending { false };
    // Threads writing on the core's behalf; an empty id marks a free slot. A scope may nest
    // on one thread: each level takes a slot of its own.
    mutable std::array<std::atomic<std::thread::id>, maxOwnWriters> ownWriters {};

    JUCE_DECLARE_NON_COPYABLE (LinkedWrites)
};
} // namespace tamberlune
