/*
 * Keeps the two members of each linked parameter pair together. When one member is written, mirror
 * stores the same normalised value in its partner and in the partner's cache field. It then marks
 * the pair and the partner's notification as pending and asks the host for a flush. flush later
 * sends those notifications, re-equalises pairs left apart by simultaneous writes and rewrites the
 * members' cache fields. ScopedOwnWrite marks the calling thread in ownWriters, so that
 * isWritingOnItsOwn can tell the core's own writes from anyone else's.
 */
#include "engine/core/LinkedWrites.h"

namespace tamberlune
{
LinkedWrites::LinkedWrites (const ParameterArray& tableParameters, Host& owner)
    : parameters (tableParameters),
      host (owner)
{
    // -1 means no pair; a parameter listed in two pairs keeps the first, while pairIndices still
    // names it in both.
    pairOfIndex.fill (-1);
    for (size_t p = 0; p < numLinkedPairs; ++p)
    {
        // A negative member index is skipped by every later loop, so such a pair never mirrors
        // into that slot.
        pairIndices[p] = { parameterIndex (linkedParameterPairs[p].lane1),
                           parameterIndex (linkedParameterPairs[p].lane2) };
        for (const int member : pairIndices[p])
            if (member >= 0 && pairOfIndex[(size_t) member] < 0)
                pairOfIndex[(size_t) member] = (int) p;
    }
}

LinkedWrites::ScopedOwnWrite::ScopedOwnWrite (const LinkedWrites& writes) noexcept : owner (writes)
{
    const auto self = std::this_thread::get_id();
    // A thread spins until it claims one of the maxOwnWriters slots by compare-exchange from the
    // empty id; a fifth concurrent writer yields and retries until some scope ends. Nested scopes
    // on one thread each take a slot.
    for (;;)
    {
        for (int i = 0; i < maxOwnWriters; ++i)
        {
            auto expected = std::thread::id();
            if (owner.ownWriters[(size_t) i].compare_exchange_strong (expected, self))
            {
                slot = i;
                return;
            }
        }
        std::this_thread::yield();
    }
}

LinkedWrites::ScopedOwnWrite::~ScopedOwnWrite()
{
    // Only the slot this scope claimed is freed, so an outer scope on the same thread keeps its
    // mark.
    owner.ownWriters[(size_t) slot].store (std::thread::id());
}

bool LinkedWrites::isWritingOnItsOwn() const noexcept
{
    const auto self = std::this_thread::get_id();
    for (const auto& writer : ownWriters)
        if (writer.load() == self)
            return true;
    return false;
}

void LinkedWrites::copyLane1 (int pair) noexcept
{
    // Lane 1's current value is passed as the written value, so mirror moves only the other
    // member.
    const int lane1 = pairIndices[(size_t) pair][0];
    if (lane1 >= 0 && parameters[(size_t) lane1] != nullptr)
        mirror (pair, parameters[(size_t) lane1]->getValue(), lane1);
}

bool LinkedWrites::pairHolds (int pair, float normalised) const noexcept
{
    // A missing member counts as not holding, so such a pair is never skipped here.
    for (const int member : pairIndices[(size_t) pair])
        if (member < 0 || parameters[(size_t) member] == nullptr
            || ! juce::exactlyEqual (parameters[(size_t) member]->getValue(), normalised))
            return false;
    return true;
}

void LinkedWrites::mirror (int pair, float normalised, int writtenIndex) noexcept
{
    // A pair that already holds the value (the write is the mirror of its partner's, or
    // repeats it) has nothing to hand on: no store, and no notification for the host.
    if (pairHolds (pair, normalised))
        return;
    auto& state = pairStates[(size_t) pair];
    // The value is stored before the partners are written, so that flush settles a split pair to
    // the latest mirrored value.
    state.normalised.store (normalised);
    for (const int member : pairIndices[(size_t) pair])
    {
        if (member < 0 || member == writtenIndex)
            continue;
        if (auto* parameter = parameters[(size_t) member])
        {
            // The value is set directly rather than through setValueNotifyingHost, so no listener
            // runs on this thread.
            static_cast<juce::AudioProcessorParameter*> (parameter)->setValue (normalised);
            // The value cached is the one read back from the partner, so the cache holds what the
            // partner actually keeps after its own rounding: a bool partner keeps 0 or 1.
            host.storeCachedValue (member, parameter->convertFrom0to1 (parameter->getValue()));
            notificationPending[(size_t) member].store (true);
        }
    }
    // The flags go up only after the values and caches are written, so a flush that sees them
    // finds the values in place.
    state.dirty.store (true);
    anyPending.store (true);
    host.flushWanted();
}

void LinkedWrites::flush (PartnerNews* news)
{
    // exchange clears the flag before the pairs are read, so a write arriving during this flush
    // sets it again and gets a flush of its own.
    if (! anyPending.exchange (false))
        return;

    // Writes made here, settling included, count as the core's own, so their notifications mirror
    // nothing back.
    const ScopedOwnWrite ownWrite (*this);
    for (size_t p = 0; p < numLinkedPairs; ++p)
    {
        auto& state = pairStates[p];
        if (! state.dirty.exchange (false))
            continue;
        const auto& members = pairIndices[p];
        auto* first = members[0] >= 0 ? parameters[(size_t) members[0]] : nullptr;
        auto* second = members[1] >= 0 ? parameters[(size_t) members[1]] : nullptr;
        if (first == nullptr || second == nullptr)
            continue;

        // Two threads that wrote the two members at once may have left them apart:
        // the value written last wins on both.
        if (host.isPairLinked ((int) p) && ! juce::exactlyEqual (first->getValue(), second->getValue()))
        {
            // If thread A mirrors 0.2 into lane 2 while thread B mirrors 0.7 into lane 1, the two
            // end apart. Whichever value was stored last, say 0.7, is then written to both.
            const float settled = state.normalised.load();
            for (const int member : members)
            {
                static_cast<juce::AudioProcessorParameter*> (parameters[(size_t) member])->setValue (settled);
                notificationPending[(size_t) member].store (true);
            }
        }
        // Every member of a dirty pair has its pending notification sent and its cache field
        // rewritten, whether or not anything was settled.
        for (const int member : members)
        {
            notifyPending (member, news);
            resyncCachedValue (member);
        }
    }
}

void LinkedWrites::notifyPending (int index, PartnerNews* news)
{
    // exchange makes each pending notification go out at most once, even when two threads flush.
    if (! notificationPending[(size_t) index].exchange (false))
        return;
    if (news != nullptr)
        news->partnerMoved (index);
    else if (auto* parameter = parameters[(size_t) index])
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
}

void LinkedWrites::resyncCachedValue (int index) noexcept
{
    // Another thread may write the parameter meanwhile; its own cache store then lands
    // after ours, or the value read again differs and is stored once more.
    auto* parameter = parameters[(size_t) index];
    if (parameter == nullptr)
        return;
    // There are up to four tries, stopping once the value read after the store matches the one
    // stored; if every try sees a change, the last store stands.
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        const float normalised = parameter->getValue();
        host.storeCachedValue (index, parameter->convertFrom0to1 (normalised));
        if (juce::exactlyEqual (parameter->getValue(), normalised))
            return;
    }
}

void LinkedWrites::discard() noexcept
{
    // Only the flags are cleared; the values and caches already written stay as they are.
    for (auto& state : pairStates)
        state.dirty.store (false);
    for (auto& pending : notificationPending)
        pending.store (false);
    anyPending.store (false);
}
} // namespace tamberlune
