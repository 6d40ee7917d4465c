#pragma once

// A small CLAP host for tests: loads the built Tamberlune.clap with dlopen,
// creates one plug-in instance, offers the host extensions the plug-in uses
// and checks that the plug-in calls each of them on the thread CLAP assigns.

#include <clap/entry.h>
#include <clap/plugin-factory.h>
#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/note-ports.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/ext/thread-check.h>
#include <clap/ext/timer-support.h>

#include "plugin/clap/ClapExtensions.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tamberlune::claptest
{

/** The module under test, loaded once per test program. */
class ClapModule
{
public:
    static ClapModule& get();

    /** The module if a test loaded it, else null. */
    static ClapModule* loaded();

    const clap_plugin_entry_t* entry = nullptr;
    const clap_plugin_factory_t* factory = nullptr;
    bool initialised = false;

    /** Tells the module it is about to be unloaded (its deinit); it stays
        mapped, as JUCE leaves thread-local destructors behind. */
    void release();

private:
    ClapModule();
    void* handle = nullptr;
};

/** h = 31 * h + character over an ASCII ID string, modulo 2^32. */
clap_id parameterIdFor (const std::string& text);

/** Events handed to, or received from, a process or flush call. */
class EventList
{
public:
    EventList();

    void addValue (clap_id id, double value, uint32_t time = 0);

    const clap_input_events_t* input() const { return &inputList; }
    const clap_output_events_t* output() const { return &outputList; }

    size_t size() const { return events.size(); }
    const clap_event_header_t& at (size_t index) const;
    void clear() { events.clear(); }

    /** The last value sent for the id, if any. */
    bool lastValueFor (clap_id id, double& value) const;

    /** True when every value of the id sits between a gesture begin and end. */
    bool valuesAreWrappedInGestures (clap_id id) const;

private:
    std::vector<std::vector<uint8_t>> events;
    clap_input_events_t inputList {};
    clap_output_events_t outputList {};
};

/** One host with one Tamberlune instance. The thread that constructs it is
    the host's main thread; runOnAudioThread marks another as audio thread. */
class ClapTestHost
{
public:
    /** Makes the plug-in for a host; by default the loaded module's factory. */
    using PluginMaker = std::function<const clap_plugin_t*(const clap_host_t*)>;

    /** watchDescriptors false: a host that offers no file-descriptor watching, only timers. */
    explicit ClapTestHost (PluginMaker makePlugin = {}, bool watchDescriptors = true);
    ~ClapTestHost();

    const clap_plugin_t* plugin = nullptr;
    const clap_plugin_params_t* params = nullptr;
    const clap_plugin_state_t* state = nullptr;
    const clap_plugin_latency_t* latency = nullptr;
    const clap_plugin_tail_t* tail = nullptr;
    const clap_plugin_audio_ports_t* audioPorts = nullptr;
    const clap_plugin_note_ports_t* notePorts = nullptr;
    const clap_plugin_note_name_t* noteName = nullptr;
    const clap_plugin_render_t* render = nullptr;
    const clap_plugin_gui_t* gui = nullptr;
    const clap_plugin_preset_load_t* presetLoad = nullptr;

    bool activate (double sampleRate, uint32_t maxFrames);
    void deactivate();
    bool isActive() const { return active; }

    /** Runs f on a fresh thread that the host reports as its audio thread. */
    void runOnAudioThread (const std::function<void()>& f);

    /** [audio-thread] One process call over channel pointers (in place when
        inputs and outputs are the same pointers). */
    clap_process_status process (const std::vector<float*>& inputs, const std::vector<float*>& outputs, uint32_t frames,
                                 const EventList* in = nullptr, EventList* out = nullptr,
                                 const clap_event_transport_t* transport = nullptr);

    /** [main-thread] A flush while inactive. */
    void flush (const EventList& in, EventList& out);

    std::vector<uint8_t> saveState();
    /** Loads through a stream that hands out at most chunk bytes per read. */
    bool loadState (const std::vector<uint8_t>& bytes, size_t chunk);

    double valueOf (clap_id id) const;

    /** [main-thread] Serves timers, watched descriptors and callback
        requests for about the given time. */
    void pump (int milliseconds);

    /** [main-thread] Calls on_main_thread once if the plug-in asked for it since the
        last time, as a host's main loop does on its next round. */
    void serveCallbackRequest();
    /** false: pump never calls on_main_thread, as a host whose request_callback does nothing. */
    bool servesCallbacks = true;

    // What the plug-in asked of the host.
    std::atomic<int> restartRequests { 0 }, flushRequests { 0 }, callbackRequests { 0 };
    std::atomic<int> valueRescans { 0 }, latencyChanges { 0 }, resizeRequests { 0 };
    std::atomic<int> timersRegistered { 0 }, descriptorsWatched { 0 };
    std::atomic<int> dirtyMarks { 0 }, presetsLoaded { 0 }, presetErrors { 0 };
    std::function<bool (uint32_t, uint32_t)> onResizeRequest;

    /** What the plug-in called on a wrong thread or at a wrong time (inside init). */
    std::vector<std::string> threadViolations() const;

private:
    static ClapTestHost& of (const clap_host_t* h) { return *static_cast<ClapTestHost*> (h->host_data); }
    static const void* getExtension (const clap_host_t* h, const char* id);
    bool isMainThread() const;
    static bool isAudioThread();
    void expectMainThread (const char* call);
    void expectNotAudioThread (const char* call);
    /** Descriptors and timers may be registered only once init has returned: until
        then the host does not know the plug-in's extensions that receive them. */
    void expectInitialised (const char* call);
    void recordViolation (const std::string& what);

    struct Timer
    {
        clap_id id;
        uint32_t periodMs;
        int64_t nextDueMs;
    };

    clap_host_t host {};
    std::thread::id mainThread;
    bool offersDescriptors = true;
    bool initialising = false; // inside the plug-in's init
    bool active = false;
    std::vector<Timer> timers;
    std::vector<int> descriptors;
    std::atomic<bool> callbackPending { false };
    mutable std::mutex violationLock;
    std::vector<std::string> violations;

    static const clap_host_params_t hostParams;
    static const clap_host_latency_t hostLatency;
    static const clap_host_state_t hostState;
    static const clap_host_gui_t hostGui;
    static const clap_host_timer_support_t hostTimers;
    static const clap_host_posix_fd_support_t hostDescriptors;
    static const clap_host_thread_check_t hostThreadCheck;
    static const clap_host_track_info_t hostTrackInfo;
    static const clap_host_tail_t hostTail;
    static const clap_host_preset_load_t hostPresetLoad;
};

} // namespace tamberlune::claptest
