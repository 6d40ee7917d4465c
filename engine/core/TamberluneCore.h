#pragma once

#include "engine/core/LinkedWrites.h"
#include "engine/core/MessageThreadFlush.h"
#include "engine/lane/LaneRouter.h"
#include "engine/parameters/ParameterCache.h"
#include "engine/parameters/ParameterIds.h"
#include "engine/core/UserStepRecorder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace tamberlune
{
/** Owns the plug-in's parameters and everything that follows from a parameter change:
    the value tree state, the undo history, the plain-value cache for the audio thread,
    the lane link rules, the noise master seed and the saved state.

    Threads: parameterChanged runs on whichever thread sets a parameter (the audio thread
    for automation, the message thread for the editor, a host's controller thread). It
    never calls into another parameter's listeners: a linked partner's value and cache
    field are stored at once without locks (LinkedWrites), and the partner's notifications
    (host, tree, editor) follow in flushLinkedWrites, which the format layers call in their
    own parameter flushes (the CLAP process and flush calls, a VST3 flush without audio),
    and the core itself before saving, before undo and redo and when a user step ends.
    The audio path (process) never notifies anyone: it only stores. What is left pending,
    and news of the audio path's latency, reach the message thread through a
    MessageThreadFlush, which posts only when there is such work: a write on the message
    thread posts at once; a write or a latency change on any other thread leaves a wish
    (a flag and a signal, nothing that locks or allocates) for the module's wish courier.
    No thread-local storage is touched on any path an audio thread takes.
    The undo history records only user steps (see UserStepRecorder);
    writes inside a ScopedNonUserWrite, host automation and link mirroring of those are
    never recorded. */
class TamberluneCore : public juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit TamberluneCore (juce::AudioProcessor& processor);
    ~TamberluneCore() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return parameters; }
    const juce::AudioProcessorValueTreeState& getValueTreeState() const noexcept { return parameters; }
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }
    const ParameterCache& getCache() const noexcept { return cache; }

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** The table index of a parameter ID, or -1 (a format layer looks its parameters up once). */
    int tableIndexOf (const juce::String& parameterID) const noexcept { return indexOfId (parameterID); }

    /** For a value a format layer stored with the parameter's setValue alone (a host's event on
        the processing thread, at its sample): the link rules run now, as the listener would run
        them, so a linked partner moves on the same sample. newPlainValue is the parameter's plain
        value. Any thread; lock-free. */
    void applyLinkRules (int tableIndex, float newPlainValue);

    /** Tells a parameter's listeners (the tree, the editor, the format layers) the value it now
        holds, which was stored earlier without them; the link rules do not run again (they ran
        with applyLinkRules). The thread that stored the value, never inside a listener. */
    void notifyStoredValue (juce::AudioProcessorParameter& parameter);
    void updateCachedParameter (const juce::String& parameterID, float value) noexcept;
    void syncAllParameters();
    void addParameterListeners();
    void removeParameterListeners();

    /** Notifies the host, the tree and the editor of partner values that listeners
        stored, and settles linked pairs that two threads wrote at once. Any thread,
        but never from inside a parameter listener; cheap when nothing is pending. */
    void flushLinkedWrites();
    /** flushLinkedWrites without the partners' listeners: news hears of each partner whose value
        moved, and the caller has their listeners told later (notifyStoredValue). For a format
        layer on its processing thread; lock-free, no allocation. */
    void flushLinkedWrites (LinkedWrites::PartnerNews& news) { links.flush (&news); }

    /** Message thread: what the posted flush does. Flushes the linked writes, then hands
        a latency the audio path applied since the last call to onLatencyChanged. On a
        message thread that JUCE runs itself (a VST3 host that offers no run loop calls
        the controller from a thread of its own), the linked writes are left for the
        host's own calls (its parameter flush, a state save): there they cannot race the
        host's controller calls. */
    void flushOnMessageThread();

    /** Called on the message thread (from flushOnMessageThread) with the audio path's latency
        in samples when it differs from the last one handed over or set by prepare. */
    std::function<void (int)> onLatencyChanged;

    /** How many times the posted flush has run (a diagnostic: idle and new cores stay at 0). */
    int getMessageThreadFlushCount() const noexcept { return messageThreadFlush.getRunCount(); }

    /** Flushes the linked writes first, so the saved tree holds the linked values. */
    juce::ValueTree saveState();
    /** Restores a state tree and clears the undo history. A tree of another type or
        version is refused: nothing changes and the result is false. */
    bool loadState (const juce::ValueTree& state);

    /** Sets every parameter straight to the value the tree holds for it (its default where
        the tree holds none, or no finite number), each with one host-notified write and
        only where it changes; no other value is ever sent or heard on the way, and the link
        rules do not run (the tree holds both lanes). Clears the undo history. Used by A/B
        and paste; message thread. A tree that is not a "Parameters" tree is ignored;
        returns whether it was taken. */
    bool replaceParameterTree (const juce::ValueTree& parametersTree);

    /** Groups every user write on the message thread, from construction to destruction,
        into one undo step with this name (a program load, a whole drag on a chart, a
        reset). Nested scopes join the outermost one; a step that changes nothing is not
        recorded. Message thread only. */
    class ScopedUserStep
    {
    public:
        ScopedUserStep (TamberluneCore& core, const juce::String& name);
        ~ScopedUserStep();

    private:
        TamberluneCore& owner;
        JUCE_DECLARE_NON_COPYABLE (ScopedUserStep)
    };

    /** Opens and closes a user step by hand (ScopedUserStep does both); every begin needs its end. */
    void beginUserStep (const juce::String& name) { steps.beginStep (name); }
    void endUserStep();
    /** Adds an action of the caller's own to the open ScopedUserStep (see UserStepRecorder::addToStep). */
    bool addToUserStep (std::unique_ptr<juce::UndoableAction>& action) { return steps.addToStep (action); }

    /** Marks the writes this thread makes to this core's parameters, including their
        change gestures, as not the user's own (the engine-mode follower, restores):
        they never open, join or create an undo step. Link mirroring still applies. */
    class ScopedNonUserWrite
    {
    public:
        explicit ScopedNonUserWrite (const TamberluneCore& core) noexcept;
        ~ScopedNonUserWrite();

    private:
        const TamberluneCore& owner;
        std::thread::id previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedNonUserWrite)
    };

    /** Marks the calling thread, while it lives, as a format layer's call that settles the linked
        writes itself before it returns (flushLinkedWrites): the partner writes made on it wish for
        no flush on the message thread, so an audio thread wakes no other thread for them. One such
        call at a time; a null core marks nothing. */
    class ScopedSettlingCall
    {
    public:
        explicit ScopedSettlingCall (TamberluneCore* core) noexcept;
        ~ScopedSettlingCall();

    private:
        TamberluneCore* owner;
        std::thread::id previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedSettlingCall)
    };

    /** Draws a new seed and returns it; 0 (and the seed kept) when no random device works. */
    uint32_t randomiseMasterSeed();
    uint32_t getMasterSeed() const noexcept { return masterSeed.load (std::memory_order_relaxed); }

    static const char* getLinkPartnerId (const char* parameterID) noexcept { return linkPartnerId (parameterID); }

    static constexpr uint32_t fallbackSeed = 0x10000u;
    /** The undo history keeps this many user steps; older ones are dropped first. */
    static constexpr int maxUndoSteps = 30;

    /** Prepares both lanes (sub-blocks of at most 2048 samples). */
    void prepare (double sampleRate, int maxBlockSize);
    void reset();
    void release() noexcept { lanes.release(); }
    bool isPrepared() const noexcept { return lanes.isPrepared(); }
    /** The most samples a lane (and an analyser tap) sees at once: min(host maximum, 2048). */
    int getSubBlockSize() const noexcept { return lanes.getSubBlockSize(); }

    /** Runs the block through the lanes in place; silence while unprepared. While the host
        bypasses the plug-in, the lanes run bypassed (the delayed input) and keep their history.
        Audio thread: stores only; a new latency is left as a wish for the message thread.
        changes, when given, are applied where they fall in the block (see TimedParameterChanges). */
    void process (juce::AudioBuffer<float>& buffer, bool hostBypassed = false,
                  TimedParameterChanges* changes = nullptr) noexcept;

    /** Lane 1's parameter record from the cache. */
    LaneParameters makeLaneParameters() const noexcept
    {
        return LaneRouter::makeLaneParameters (cache, getMasterSeed());
    }

    /** Attaches the analysers of lane 1, then of lane 2; null detaches. */
    void setAnalysisSinks (SpectrumAnalyser* spectrumA, XYLoopCapture* xyLoopA, THDAnalyser* thdA,
                           SpectrumAnalyser* spectrumB, XYLoopCapture* xyLoopB, THDAnalyser* thdB) noexcept
    {
        lanes.setAnalysisSinks (spectrumA, xyLoopA, thdA, spectrumB, xyLoopB, thdB);
    }

    /** Latency of the audio path in samples, as lane 1 last applied it. */
    int getLatencySamples() const noexcept { return lanes.getLatencySamples(); }
    /** Tail of the audio path in samples. */
    int getTailSamples() const noexcept { return lanes.getTailSamples(); }
    /** The lanes have come to rest on silence (audio thread, after process). */
    bool isResting() const noexcept { return lanes.isResting(); }

    // Units never keep more than maxUndoSteps steps.
    juce::UndoManager undoManager { 1, maxUndoSteps };

private:
    friend class UserStepRecorder;

    /** The core's side of its linked writes: cache fields, link switches, the flush request. */
    struct LinkHost final : LinkedWrites::Host
    {
        explicit LinkHost (TamberluneCore& c) : core (c) {}
        void storeCachedValue (int index, float plainValue) noexcept override
        {
            core.updateCachedValue (index, plainValue);
        }
        bool isPairLinked (int pair) const noexcept override { return core.isPairLinked (pair); }
        void flushWanted() noexcept override
        {
            if (core.settlingThread.load() != std::this_thread::get_id())
                core.messageThreadFlush.request();
        }
        TamberluneCore& core;
    };

    void noteLatency() noexcept;
    void letParametersStoreInTheCache();
    void warmUpListeners();
    void updateCachedValue (int index, float plainValue) noexcept;
    bool isPairLinked (int pair) const noexcept;
    /** The table index of a parameter ID, or -1. */
    int indexOfId (const juce::String& parameterID) const noexcept;
    void restoreParameterValuesFromTree();
    static void replaceNonFiniteValues (juce::ValueTree& parametersTree, const juce::ValueTree& defaults);
    static uint32_t drawSeed (bool& ok);

    // For the step recorder: the parameters by table index, whether this thread's
    // writes are the core's own or not the user's, and the replay of recorded values.
    juce::RangedAudioParameter* parameterAt (int index) const noexcept { return tableParameters[(size_t) index]; }
    bool isWritingOnItsOwn() const noexcept;
    bool isNonUserWrite() const noexcept;
    void replayValues (const std::vector<std::pair<int, float>>& values);

    juce::AudioProcessorValueTreeState parameters;
    LaneRouter lanes;
    ParameterCache cache;
    std::atomic<uint32_t> masterSeed { fallbackSeed };
    juce::ValueTree defaultState;

    std::array<juce::RangedAudioParameter*, numParameters> tableParameters {};
    // Where each parameter's ID text lies: the listeners are handed the parameter's own ID, so its
    // index is found among these few contiguous pointers instead of by comparing texts.
    std::array<const char*, numParameters> idAddresses {};
    std::atomic<int> latencyForHost { 0 };
    std::atomic<bool> latencyNews { false };
    // The thread whose writes are not the user's own (see ScopedNonUserWrite); empty for none.
    mutable std::atomic<std::thread::id> nonUserWriter {};
    // The thread inside a call that settles the linked writes before it returns; empty for none.
    std::atomic<std::thread::id> settlingThread {};

    UserStepRecorder steps;
    LinkHost linkHost { *this };
    LinkedWrites links { tableParameters, linkHost };
    // Last: destroyed first, so a posted flush never reaches a core being taken apart.
    MessageThreadFlush messageThreadFlush { [this] { flushOnMessageThread(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TamberluneCore)
};
} // namespace tamberlune
