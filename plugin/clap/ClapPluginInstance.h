#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <clap/plugin.h>
#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/note-ports.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/ext/thread-check.h>
#include <clap/ext/timer-support.h>

#include "plugin/clap/ClapEditorWindow.h"
#include "plugin/clap/ClapEventLoop.h"
#include "plugin/clap/ClapExtensions.h"
#include "plugin/clap/ClapParameterMap.h"
#include "plugin/clap/ClapPlayHead.h"
#include "plugin/clap/ParameterEventQueue.h"
#include "engine/core/StateBlobValidator.h"
#include "engine/lane/TimedParameterChanges.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class TamberluneAudioProcessor;

namespace tamberlune::clap
{

struct ClapCallbacks;

/** One CLAP plug-in instance around one juce::AudioProcessor made by
    createPluginFilter. Each CLAP call runs on the thread CLAP assigns to it;
    process and flush neither allocate nor lock in this layer, and changes
    made on the plug-in side travel to the host through a lock-free queue.
    Until init has succeeded the instance refuses every call but destroy
    (ClapCallbacks checks isInitialised). */
class ClapPluginInstance final : private juce::AudioProcessorListener
{
public:
    /** Makes the processor, on the main thread, once JUCE is running. */
    using ProcessorFactory = juce::AudioProcessor* (*) ();

    ClapPluginInstance (const clap_host_t* host, const clap_plugin_descriptor_t* descriptor,
                        ProcessorFactory createProcessor);
    ~ClapPluginInstance() override;

    const clap_plugin_t* clapPlugin() const noexcept { return &plugin; }

    /** [thread-safe] True once init has succeeded; before, every call is refused. */
    bool isInitialised() const noexcept { return initialised.load(); }

    /** Ends JUCE's life in this module; called when the host unloads it. */
    static void releaseModuleResources();

private:
    friend struct ClapCallbacks;

    static ClapPluginInstance& from (const clap_plugin_t* p) noexcept
    {
        return *static_cast<ClapPluginInstance*> (p->plugin_data);
    }

    // clap_plugin
    /** [main-thread] Makes the processor and reads the host's extensions. Registers
        nothing with the host (no descriptor, no timer): the host learns our extensions
        only once init has returned. It asks for a main-thread callback instead, where
        startEventLoop runs. */
    bool init();
    bool activate (double sampleRate, uint32_t minFrames, uint32_t maxFrames);
    void deactivate();
    bool startProcessing();
    void stopProcessing();
    void reset();
    clap_process_status process (const clap_process_t& data);
    const void* getExtension (const char* id) const;
    void onMainThread();
    /** [main-thread, after init] Hands JUCE's descriptors (or a polling timer) to the
        host, once: from the first main-thread callback, activate or gui create,
        whichever the host makes first. */
    void startEventLoop();

    // extensions
    void flush (const clap_input_events_t* in, const clap_output_events_t* out);
    bool saveState (const clap_ostream_t& stream);
    /** [main-thread] Reads the whole stream, then hands it to the processor when it
        holds a complete state. A read error, or more than largestState bytes, refuses
        it at once and leaves everything as it was. When the restore moved a value, the
        host is asked to read the values again (a value rescan from the next main-thread
        callback); it is not told of an edit (no events, no gestures, no dirty mark). */
    bool loadState (const clap_istream_t& stream);
    bool acceptsState (const juce::MemoryBlock& data);
    /** [main-thread] Loads the factory program a discovery location and load key name, as
        the editor's program menu does (the same call: the same values and glide, one undo
        step, the values going to the host as edits). Anything else is refused with the
        host's on_error and changes nothing. */
    bool loadPreset (uint32_t locationKind, const char* location, const char* loadKey);
    bool getAudioPortInfo (uint32_t index, bool isInput, clap_audio_port_info_t& info) const;
    uint32_t getLatency() const;
    uint32_t getTailSamples() const;
    void readTrackInfo();

    bool guiIsApiSupported (const char* api, bool isFloating) const;
    bool guiCreate (const char* api, bool isFloating);
    void guiDestroy();
    bool guiSetParent (const clap_window_t* window);
    bool guiRequestResize (uint32_t width, uint32_t height);

    // events
    /** [process] The host's events of one process call, applied in time order as the block is
        processed: the part of the block from `offset` on is the processor's block. */
    struct TimedEvents final : tamberlune::TimedParameterChanges
    {
        TimedEvents (ClapPluginInstance& instance, const clap_input_events_t* events) noexcept;
        int applyChangesBefore (int sample) noexcept override;
        /** Applies every event before `frame` of the process call. */
        void applyBefore (uint32_t frame) noexcept;

        ClapPluginInstance& owner;
        const clap_input_events_t* list = nullptr;
        uint32_t count = 0, next = 0, offset = 0;
    };
    void applyInputEvents (const clap_input_events_t& events);
    void applyInputEvent (const clap_event_header_t* header);
    void applyHostValue (int parameterIndex, double plainValue);
    /** [process] Stores a host value for our own processor: the parameter's store, then the link
        rules; its listeners hear of it later, on the main thread (tellUntoldValues). */
    void storeHostValue (int parameterIndex, float normalised);
    /** [process] The parameter's listeners have not heard of the value it holds. */
    void markUntold (int parameterIndex) noexcept;
    /** [process] After the call's audio: asks the host for a main-thread callback when values were
        left untold (once until the callback comes). */
    void askToTellUntoldValues() noexcept;
    /** [main-thread] Tells the listeners (the tree, the editor, the link rules' bookkeeping) of each
        value stored without them, once, with the value the parameter holds now; none of it goes
        back to the host, which holds these values already. */
    void tellUntoldValues();
    /** [main-thread] The same from a turn of our event loop (a timer or a descriptor the host
        serves): a host that never calls on_main_thread still gets its values to the editor. */
    void tellUntoldValuesIfAny();
    void sendPendingEvents (const clap_output_events_t& out);
    /** [process or flush] Tells the host of linked partners that its events moved, as following them. */
    void settleLinkedWrites();
    /** [process] The same, but the partners' listeners hear of it on the main thread with the
        host's own values: the host learns of each partner from here. */
    void settleLinkedWritesForTheHost();
    /** Sends a value our parameter took on its own to the host, inside a gesture of its own unless
        one is open. */
    void sendValueToHost (int parameterIndex, uint32_t flags);
    void queueEvent (ParameterEventQueue::Kind kind, int parameterIndex, double plainValue, uint32_t flags);
    void afterPluginSideChange();
    void requestMainThreadWork();
    bool isOnProcessingThread() const noexcept { return processingThread.load() == std::this_thread::get_id(); }

    // juce::AudioProcessorListener
    void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex) override;
    void latencyMayHaveChanged();
    /** [any thread, active] Asks the host once per activation to restart when the latency moved. */
    void askForRestartIfLatencyDiffers (uint32_t latencyNow);

    /** Marks the calling thread for the duration of a scope. */
    struct ThreadMark
    {
        ThreadMark (std::atomic<std::thread::id>& m) : mark (m) { mark = std::this_thread::get_id(); }
        ~ThreadMark() { mark = std::thread::id(); }
        std::atomic<std::thread::id>& mark;
    };

    static constexpr int largestPreparedBlock = 8192;
    static constexpr size_t largestState = tamberlune::StateBlobValidator::largestState;
    static constexpr size_t firstStateBuffer = 16u << 10;

    const clap_host_t* host;
    ProcessorFactory createProcessor;
    clap_plugin_t plugin {};

    const clap_host_params_t* hostParams = nullptr;
    const clap_host_latency_t* hostLatency = nullptr;
    const clap_host_state_t* hostState = nullptr;
    const clap_host_gui_t* hostGui = nullptr;
    const clap_host_track_info_t* hostTrackInfo = nullptr;
    const clap_host_preset_load_t* hostPresetLoad = nullptr;

    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInitialiser;
    std::unique_ptr<juce::AudioProcessor> processor;
    TamberluneAudioProcessor* linkedWriter = nullptr; // settles linked parameter writes
    // The processor as our own (null for another): tells when silence needs no
    // processing and whether a state load was taken.
    const TamberluneAudioProcessor* ownProcessor = nullptr;
    std::unique_ptr<ClapParameterMap> parameters;
    std::unique_ptr<ClapEventLoop> eventLoop;
    std::unique_ptr<ClapEditorWindow> editorWindow;

    // Room for a few whole-program bursts (69 parameters, a gesture each) between two
    // drains; more falls back to a value rescan. Kept small: its memory is touched
    // when the instance is created, which a host's scan times.
    ParameterEventQueue outgoing { 1024 };
    std::unique_ptr<std::atomic<bool>[]> gestureOpen;

    ClapPlayHead playHead;
    juce::AudioBuffer<float> blockBuffer;
    juce::MidiBuffer midi;
    std::vector<float> spareChannels;
    double sampleRate = 0.0;
    int preparedBlockSize = 0;

    std::atomic<bool> initialised { false };
    std::atomic<bool> active { false }, activating { false }, processing { false };
    std::atomic<bool> restartRequested { false }, flushRequested { false };
    std::atomic<uint32_t> reportedLatency { 0 };

    std::atomic<std::thread::id> processingThread {}; // inside process or flush
    std::atomic<std::thread::id> loadingThread {};    // inside a state load
    std::atomic<int> hostValueIndex { -1 };           // parameter taking a host value

    // The host's values inside process are stored at their sample, and the partners they move
    // beside them; their listeners hear of each parameter once, on the main thread (all sized at
    // init: nothing allocates or locks in process).
    bool storingHostValues = false;
    bool leftUntold = false;                     // [process] this call stored values without their listeners
    std::vector<int> coreIndices;                // our parameter index -> the core's table index, or -1
    std::vector<int> indicesOfCore;              // the core's table index -> our parameter index, or -1
    std::unique_ptr<std::atomic<bool>[]> untold; // by our parameter index
    std::atomic<bool> anyUntold { false }, untoldCallbackAsked { false };
    // The parameter whose listeners the main thread tells now, and that thread: the news is not
    // sent back to the host.
    std::atomic<int> tellingIndex { -1 };
    std::atomic<std::thread::id> tellingThread {};

    std::atomic<bool> pendingInfoRescan { false }, pendingValueRescan { false }, pendingDirty { false };

    JUCE_DECLARE_NON_COPYABLE (ClapPluginInstance)
};

} // namespace tamberlune::clap
