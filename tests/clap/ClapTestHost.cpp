/*
 * Implements a small CLAP host for tests. A module loaded once with dlopen supplies the plug-in
 * factory, and a gtest environment calls its deinit after all tests have run. EventList stores
 * each event as a copy of its raw bytes and serves as both a CLAP input queue and an output queue.
 * ClapTestHost builds the clap_host_t, creates and initialises one plug-in, then fetches its
 * extensions. Static tables of host extension callbacks find their ClapTestHost through host_data,
 * count the requests they receive and record calls made on the wrong thread or during init. Tests
 * activate the plug-in, call process inside runOnAudioThread, move state through streams that
 * transfer data in chunks, and call pump to drive timers, watched descriptors and callback
 * requests on the main thread.
 */
#include "tests/clap/ClapTestHost.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <poll.h>

namespace tamberlune::claptest
{

namespace
{
// Set to true only inside the thread that runOnAudioThread starts, and read by isAudioThread, so
// every other thread reads false.
thread_local bool onAudioThread = false;

int64_t nowMs()
{
    using namespace std::chrono;
    // Uses the steady clock so that timer due times and the pump deadline never move when the wall
    // clock changes.
    return duration_cast<milliseconds> (steady_clock::now().time_since_epoch()).count();
}

// Holds the source bytes by reference, so the vector must outlive the stream. chunk caps the size
// of each read, and position counts the bytes already handed out.
struct ByteReader
{
    const std::vector<uint8_t>& bytes;
    size_t chunk;
    size_t position = 0;
};

struct ByteWriter
{
    std::vector<uint8_t> bytes;
};
} // namespace

//==============================================================================
namespace
{
// Set only by get(). loaded() therefore stays null until some test asks for the module, and
// teardown never loads the library just to release it.
ClapModule* loadedModule = nullptr;
}

ClapModule& ClapModule::get()
{
    // Constructed on the first call. If the constructor throws, the static is not initialised, and
    // the next call tries again.
    static ClapModule module;
    loadedModule = &module;
    return module;
}

ClapModule* ClapModule::loaded()
{
    return loadedModule;
}

ClapModule::ClapModule()
{
    // RTLD_NOW resolves every symbol at load time, and RTLD_LOCAL keeps the module's symbols out
    // of the global lookup scope.
    handle = dlopen (TAMBERLUNE_CLAP_PATH, RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
        throw std::runtime_error (std::string ("cannot load ") + TAMBERLUNE_CLAP_PATH + ": " + dlerror());

    entry = static_cast<const clap_plugin_entry_t*> (dlsym (handle, "clap_entry"));

    // If clap_entry is missing or its version is incompatible, initialised stays false and factory
    // stays null, and each host built afterwards ends up with a null plugin.
    if (entry != nullptr && clap_version_is_compatible (entry->clap_version))
    {
        initialised = entry->init (TAMBERLUNE_CLAP_PATH);

        if (initialised)
            factory = static_cast<const clap_plugin_factory_t*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID));
    }
}

void ClapModule::release()
{
    if (initialised)
        entry->deinit();

    // Clearing the flag makes a second release do nothing, so deinit runs at most once per
    // successful init.
    initialised = false;
    // A host built after release finds no factory and gets no plug-in.
    factory = nullptr;
}

namespace
{
// The module is released on the main thread once all tests have run,
// before static destructors start.
struct ReleaseModuleAfterTests final : ::testing::Environment
{
    void TearDown() override
    {
        if (auto* module = ClapModule::loaded())
            module->release();
    }
};

// Registered during static initialisation, so the teardown runs once after the last test. gtest
// takes ownership of the environment object.
[[maybe_unused]] auto* const releaseAfterTests = ::testing::AddGlobalTestEnvironment (new ReleaseModuleAfterTests);
} // namespace

clap_id parameterIdFor (const std::string& text)
{
    uint32_t h = 0;

    for (auto c : text)
        h = 31u * h + (uint32_t) (unsigned char) c;

    return h;
}

//==============================================================================
EventList::EventList()
{
    // Both queues reach this object through ctx, so the EventList must stay at the same address
    // while a plug-in holds the pointers from input() or output().
    inputList.ctx = this;
    inputList.size = [] (const clap_input_events_t* list) -> uint32_t
    { return (uint32_t) static_cast<const EventList*> (list->ctx)->events.size(); };
    inputList.get = [] (const clap_input_events_t* list, uint32_t index) -> const clap_event_header_t*
    {
        const auto& events = static_cast<const EventList*> (list->ctx)->events;
        // An index out of range yields null instead of an exception.
        return index < events.size() ? reinterpret_cast<const clap_event_header_t*> (events[index].data()) : nullptr;
    };

    outputList.ctx = this;
    outputList.try_push = [] (const clap_output_events_t* list, const clap_event_header_t* event) -> bool
    {
        auto& events = static_cast<EventList*> (list->ctx)->events;
        const auto* bytes = reinterpret_cast<const uint8_t*> (event);

        // Events must come in time order.
        if (! events.empty() && reinterpret_cast<const clap_event_header_t*> (events.back().data())->time > event->time)
            return false;

        // Copies event->size bytes, so the plug-in's struct need not outlive the call, and events
        // of any type keep their whole payload.
        events.emplace_back (bytes, bytes + event->size);
        return true;
    };
}

void EventList::addValue (clap_id id, double value, uint32_t time)
{
    clap_event_param_value_t event {};
    event.header = { sizeof (event), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
    event.param_id = id;
    // The -1 fields are CLAP wildcards, so the value applies to the parameter as a whole. Unlike
    // try_push, addValue does not check time order.
    event.note_id = -1;
    event.port_index = -1;
    event.channel = -1;
    event.key = -1;
    event.value = value;
    const auto* bytes = reinterpret_cast<const uint8_t*> (&event);
    events.emplace_back (bytes, bytes + sizeof (event));
}

const clap_event_header_t& EventList::at (size_t index) const
{
    // vector::at throws std::out_of_range for a bad index.
    return *reinterpret_cast<const clap_event_header_t*> (events.at (index).data());
}

// Scans the whole list and overwrites value on each match, so the last match in list order wins.
// value is left untouched when the result is false.
bool EventList::lastValueFor (clap_id id, double& value) const
{
    bool found = false;

    for (size_t i = 0; i < size(); ++i)
    {
        const auto& header = at (i);

        if (header.type == CLAP_EVENT_PARAM_VALUE)
        {
            const auto& event = reinterpret_cast<const clap_event_param_value_t&> (header);

            if (event.param_id == id)
            {
                value = event.value;
                found = true;
            }
        }
    }

    return found;
}

bool EventList::valuesAreWrappedInGestures (clap_id id) const
{
    // Runs a two-state machine over the gesture events for this id only. begin,value,end gives
    // true. A value outside a gesture, begin twice, end without begin, or a gesture left open
    // gives false. No values at all also gives false.
    bool open = false, sawValue = false;

    for (size_t i = 0; i < size(); ++i)
    {
        const auto& header = at (i);

        if (header.type == CLAP_EVENT_PARAM_GESTURE_BEGIN || header.type == CLAP_EVENT_PARAM_GESTURE_END)
        {
            if (reinterpret_cast<const clap_event_param_gesture_t&> (header).param_id == id)
            {
                const bool begin = header.type == CLAP_EVENT_PARAM_GESTURE_BEGIN;

                if (begin == open)
                    return false;

                open = begin;
            }
        }
        else if (header.type == CLAP_EVENT_PARAM_VALUE
                 && reinterpret_cast<const clap_event_param_value_t&> (header).param_id == id)
        {
            if (! open)
                return false;

            sawValue = true;
        }
    }

    return sawValue && ! open;
}

//==============================================================================
const clap_host_params_t ClapTestHost::hostParams {
    [] (const clap_host_t* h, clap_param_rescan_flags flags)
    {
        auto& self = of (h);
        self.expectMainThread ("params.rescan");

        // Only rescans with the values flag are counted. Rescans with other flags are checked for
        // the thread only.
        if ((flags & CLAP_PARAM_RESCAN_VALUES) != 0)
            ++self.valueRescans;
    },
    [] (const clap_host_t* h, clap_id, clap_param_clear_flags) { of (h).expectMainThread ("params.clear"); },
    [] (const clap_host_t* h)
    {
        auto& self = of (h);
        // Flush requests may come from any thread except the audio thread.
        self.expectNotAudioThread ("params.request_flush");
        ++self.flushRequests;
    },
};

const clap_host_latency_t ClapTestHost::hostLatency {
    [] (const clap_host_t* h)
    {
        auto& self = of (h);
        self.expectMainThread ("latency.changed");

        // active mirrors the host's own activate and deactivate calls.
        if (self.active)
            self.recordViolation ("latency.changed called while active");

        ++self.latencyChanges;
    },
};

const clap_host_state_t ClapTestHost::hostState {
    [] (const clap_host_t* h)
    {
        auto& self = of (h);
        self.expectMainThread ("state.mark_dirty");
        ++self.dirtyMarks;
    },
};

const clap_host_preset_load_t ClapTestHost::hostPresetLoad {
    [] (const clap_host_t* h, uint32_t, const char*, const char*, int32_t, const char*)
    {
        auto& self = of (h);
        self.expectMainThread ("preset_load.on_error");
        ++self.presetErrors;
    },
    [] (const clap_host_t* h, uint32_t, const char*, const char*)
    {
        auto& self = of (h);
        self.expectMainThread ("preset_load.loaded");
        ++self.presetsLoaded;
    },
};

const clap_host_gui_t ClapTestHost::hostGui {
    [] (const clap_host_t*) {},
    [] (const clap_host_t* h, uint32_t width, uint32_t height) -> bool
    {
        auto& self = of (h);
        // Counted even when no handler is set. Without onResizeRequest, every resize is refused.
        // The other gui callbacks do nothing or refuse.
        ++self.resizeRequests;
        return self.onResizeRequest != nullptr && self.onResizeRequest (width, height);
    },
    [] (const clap_host_t*) -> bool { return false; },
    [] (const clap_host_t*) -> bool { return false; },
    [] (const clap_host_t*, bool) {},
};

const clap_host_timer_support_t ClapTestHost::hostTimers {
    [] (const clap_host_t* h, uint32_t periodMs, clap_id* id) -> bool
    {
        auto& self = of (h);
        self.expectMainThread ("timer_support.register_timer");
        self.expectInitialised ("timer_support.register_timer");

        if (id == nullptr)
            return false;

        *id = (clap_id) (self.timers.size() + 100);
        // A zero period is stored as 1, so after its first due time the timer fires at most once
        // per millisecond, not on every round. Ids start at 100, so the first two timers get 100
        // and 101.
        self.timers.push_back ({ *id, std::max<uint32_t> (periodMs, 1), nowMs() + periodMs });
        ++self.timersRegistered;
        return true;
    },
    [] (const clap_host_t* h, clap_id id) -> bool
    {
        auto& self = of (h);
        self.expectMainThread ("timer_support.unregister_timer");
        const auto before = self.timers.size();
        // Removes every timer with this id. The result is true only if something was removed.
        self.timers.erase (
            std::remove_if (self.timers.begin(), self.timers.end(), [id] (auto& t) { return t.id == id; }),
            self.timers.end());
        return self.timers.size() != before;
    },
};

const clap_host_posix_fd_support_t ClapTestHost::hostDescriptors {
    [] (const clap_host_t* h, int fd, clap_posix_fd_flags_t) -> bool
    {
        auto& self = of (h);
        self.expectMainThread ("posix_fd_support.register_fd");
        self.expectInitialised ("posix_fd_support.register_fd");

        // A descriptor that is already watched is refused and is not counted again.
        if (std::find (self.descriptors.begin(), self.descriptors.end(), fd) != self.descriptors.end())
            return false;

        self.descriptors.push_back (fd);
        ++self.descriptorsWatched;
        return true;
    },
    [] (const clap_host_t* h, int, clap_posix_fd_flags_t) -> bool
    {
        of (h).expectMainThread ("posix_fd_support.modify_fd");
        // Accepts any change without storing the flags; pump always polls for input only.
        return true;
    },
    [] (const clap_host_t* h, int fd) -> bool
    {
        auto& self = of (h);
        self.expectMainThread ("posix_fd_support.unregister_fd");
        const auto found = std::find (self.descriptors.begin(), self.descriptors.end(), fd);

        if (found == self.descriptors.end())
            return false;

        self.descriptors.erase (found);
        return true;
    },
};

const clap_host_thread_check_t ClapTestHost::hostThreadCheck {
    [] (const clap_host_t* h) -> bool { return of (h).isMainThread(); },
    [] (const clap_host_t*) -> bool { return isAudioThread(); },
};

const clap_host_track_info_t ClapTestHost::hostTrackInfo {
    [] (const clap_host_t* h, clap_track_info_t* info) -> bool
    {
        of (h).expectMainThread ("track_info.get");

        if (info == nullptr)
            return false;

        *info = {};
        // The track name and colour are fixed, so tests can compare what the plug-in reports.
        info->flags = CLAP_TRACK_INFO_HAS_TRACK_NAME | CLAP_TRACK_INFO_HAS_TRACK_COLOR;
        std::strcpy (info->name, "Bass");
        info->color = { 255, 200, 40, 40 };
        return true;
    },
};

const clap_host_tail_t ClapTestHost::hostTail {
    [] (const clap_host_t*)
    {
        // [audio-thread]; nothing to record.
    },
};

const void* ClapTestHost::getExtension (const clap_host_t* h, const char* id)
{
    // A null id never matches, so the function returns null.
    const auto is = [id] (const char* other) { return id != nullptr && std::strcmp (id, other) == 0; };

    if (is (CLAP_EXT_PARAMS))
        return &hostParams;
    if (is (CLAP_EXT_LATENCY))
        return &hostLatency;
    if (is (CLAP_EXT_STATE))
        return &hostState;
    if (is (CLAP_EXT_GUI))
        return &hostGui;
    if (is (CLAP_EXT_TIMER_SUPPORT))
        return &hostTimers;
    if (is (CLAP_EXT_POSIX_FD_SUPPORT))
        return of (h).offersDescriptors ? &hostDescriptors : nullptr;
    if (is (CLAP_EXT_THREAD_CHECK))
        return &hostThreadCheck;
    if (is (CLAP_EXT_TRACK_INFO))
        return &hostTrackInfo;
    if (is (CLAP_EXT_TAIL))
        return &hostTail;
    if (is (CLAP_EXT_PRESET_LOAD))
        return &hostPresetLoad;
    return nullptr;
}

//==============================================================================
ClapTestHost::ClapTestHost (PluginMaker makePlugin, bool watchDescriptors)
    : mainThread (std::this_thread::get_id()),
      offersDescriptors (watchDescriptors)
{
    host.clap_version = CLAP_VERSION;
    host.host_data = this;
    host.name = "Tamberlune test host";
    host.vendor = "Quarnwell";
    host.url = "";
    host.version = "1.0";
    host.get_extension = &ClapTestHost::getExtension;
    // Restart requests are only counted, and request_process is ignored.
    host.request_restart = [] (const clap_host_t* h) { ++of (h).restartRequests; };
    host.request_process = [] (const clap_host_t*) {};
    host.request_callback = [] (const clap_host_t* h)
    {
        auto& self = of (h);
        ++self.callbackRequests;
        // The flag is atomic because request_callback may arrive from any thread. It is served
        // later by pump or serveCallbackRequest.
        self.callbackPending = true;
    };

    if (makePlugin != nullptr)
    {
        plugin = makePlugin (&host);
    }
    else
    {
        auto& module = ClapModule::get();

        // Leaves plugin and every extension pointer null, so tests must check plugin before using
        // the host.
        if (module.factory == nullptr)
            return;

        plugin = module.factory->create_plugin (module.factory, &host, "com.quarnwell.tamberlune");
    }

    // The flag is true only while init runs, so expectInitialised flags any timer or descriptor
    // registered from inside init.
    initialising = true;
    const bool initialised = plugin != nullptr && plugin->init (plugin);
    initialising = false;

    if (! initialised)
    {
        if (plugin != nullptr)
            plugin->destroy (plugin);

        // A failed init destroys the instance here and nulls the pointer, so the destructor does
        // nothing.
        plugin = nullptr;
        return;
    }

    // Queried only after a successful init. Any of these may be null when the plug-in lacks the
    // extension.
    const auto ext = [this] (const char* id) { return plugin->get_extension (plugin, id); };
    params = static_cast<const clap_plugin_params_t*> (ext (CLAP_EXT_PARAMS));
    state = static_cast<const clap_plugin_state_t*> (ext (CLAP_EXT_STATE));
    latency = static_cast<const clap_plugin_latency_t*> (ext (CLAP_EXT_LATENCY));
    tail = static_cast<const clap_plugin_tail_t*> (ext (CLAP_EXT_TAIL));
    audioPorts = static_cast<const clap_plugin_audio_ports_t*> (ext (CLAP_EXT_AUDIO_PORTS));
    notePorts = static_cast<const clap_plugin_note_ports_t*> (ext (CLAP_EXT_NOTE_PORTS));
    noteName = static_cast<const clap_plugin_note_name_t*> (ext (CLAP_EXT_NOTE_NAME));
    render = static_cast<const clap_plugin_render_t*> (ext (CLAP_EXT_RENDER));
    gui = static_cast<const clap_plugin_gui_t*> (ext (CLAP_EXT_GUI));
    presetLoad = static_cast<const clap_plugin_preset_load_t*> (ext (CLAP_EXT_PRESET_LOAD));
}

ClapTestHost::~ClapTestHost()
{
    if (plugin != nullptr)
    {
        // CLAP requires deactivation before destroy.
        if (active)
            deactivate();

        plugin->destroy (plugin);
    }
}

bool ClapTestHost::isMainThread() const
{
    return std::this_thread::get_id() == mainThread;
}
bool ClapTestHost::isAudioThread()
{
    return onAudioThread;
}

void ClapTestHost::recordViolation (const std::string& what)
{
    // The mutex is needed because checks can record violations from the audio thread while the
    // main thread reads them.
    const std::lock_guard<std::mutex> lock (violationLock);
    violations.push_back (what);
}

void ClapTestHost::expectMainThread (const char* call)
{
    if (! isMainThread())
        recordViolation (std::string (call) + " called off the main thread");
}

void ClapTestHost::expectNotAudioThread (const char* call)
{
    if (isAudioThread())
        recordViolation (std::string (call) + " called on the audio thread");
}

void ClapTestHost::expectInitialised (const char* call)
{
    if (initialising)
        recordViolation (std::string (call) + " called inside init");
}

std::vector<std::string> ClapTestHost::threadViolations() const
{
    const std::lock_guard<std::mutex> lock (violationLock);
    // Returns a copy taken under the lock.
    return violations;
}

bool ClapTestHost::activate (double sampleRate, uint32_t maxFrames)
{
    // Passes a minimum frame count of 1. active takes the result, so it stays false if activation
    // fails.
    active = plugin->activate (plugin, sampleRate, 1, maxFrames);
    return active;
}

void ClapTestHost::deactivate()
{
    plugin->deactivate (plugin);
    active = false;
}

void ClapTestHost::runOnAudioThread (const std::function<void()>& f)
{
    std::thread audio (
        [&]
        {
            // The flag is set before start_processing, so the plug-in's thread check already
            // passes there. f and this are captured by reference, which works because join waits
            // before the call returns.
            onAudioThread = true;
            plugin->start_processing (plugin);
            f();
            plugin->stop_processing (plugin);
        });
    audio.join();
}

clap_process_status ClapTestHost::process (const std::vector<float*>& inputs, const std::vector<float*>& outputs,
                                           uint32_t frames, const EventList* in, EventList* out,
                                           const clap_event_transport_t* transport)
{
    clap_audio_buffer_t input {};
    // Both buffers form a single port whose channel count is the number of pointers. The
    // const_cast is needed only because CLAP takes float**.
    input.data32 = const_cast<float**> (inputs.data());
    input.channel_count = (uint32_t) inputs.size();

    clap_audio_buffer_t output {};
    output.data32 = const_cast<float**> (outputs.data());
    output.channel_count = (uint32_t) outputs.size();

    EventList noEvents, discarded;

    clap_process_t data {};
    // In CLAP, -1 means the steady time is not available.
    data.steady_time = -1;
    data.frames_count = frames;
    data.transport = transport;
    data.audio_inputs = &input;
    data.audio_outputs = &output;
    data.audio_inputs_count = 1;
    data.audio_outputs_count = 1;
    data.in_events = (in != nullptr ? in : &noEvents)->input();
    data.out_events = (out != nullptr ? out : &discarded)->output();
    return plugin->process (plugin, &data);
}

void ClapTestHost::flush (const EventList& in, EventList& out)
{
    params->flush (plugin, in.input(), out.output());
}

std::vector<uint8_t> ClapTestHost::saveState()
{
    ByteWriter writer;
    clap_ostream_t stream {};
    stream.ctx = &writer;
    stream.write = [] (const clap_ostream_t* s, const void* buffer, uint64_t size) -> int64_t
    {
        // Takes at most 100 bytes per call, as a host writing to a pipe may.
        auto& w = *static_cast<ByteWriter*> (s->ctx);
        // Returns less than asked for, so the plug-in must loop. A 250-byte state arrives as
        // writes of 100, 100 and 50.
        const auto n = std::min<uint64_t> (size, 100);
        const auto* bytes = static_cast<const uint8_t*> (buffer);
        w.bytes.insert (w.bytes.end(), bytes, bytes + n);
        return (int64_t) n;
    };

    // A failed save returns an empty vector.
    if (! state->save (plugin, &stream))
        return {};

    return writer.bytes;
}

bool ClapTestHost::loadState (const std::vector<uint8_t>& bytes, size_t chunk)
{
    // A chunk of 0 is raised to 1, so every read with bytes left makes progress.
    ByteReader reader { bytes, std::max<size_t> (chunk, 1) };
    clap_istream_t stream {};
    stream.ctx = &reader;
    stream.read = [] (const clap_istream_t* s, void* buffer, uint64_t size) -> int64_t
    {
        auto& r = *static_cast<ByteReader*> (s->ctx);
        // Example with 10 bytes and a chunk of 4, while the plug-in asks for 100 each time: reads
        // return 4, 4, 2, then 0 at the end.
        const auto n = std::min<uint64_t> ({ size, (uint64_t) r.chunk, (uint64_t) (r.bytes.size() - r.position) });
        if (n > 0)
            std::memcpy (buffer, r.bytes.data() + r.position, n);

        r.position += n;
        return (int64_t) n;
    };

    return state->load (plugin, &stream);
}

double ClapTestHost::valueOf (clap_id id) const
{
    double value = -12345.0;
    params->get_value (plugin, id, &value);
    return value;
}

void ClapTestHost::pump (int milliseconds)
{
    // The extensions are fetched on each pump, and a missing one means its events are skipped.
    const auto* timerSupport =
        static_cast<const clap_plugin_timer_support_t*> (plugin->get_extension (plugin, CLAP_EXT_TIMER_SUPPORT));
    const auto* fdSupport =
        static_cast<const clap_plugin_posix_fd_support_t*> (plugin->get_extension (plugin, CLAP_EXT_POSIX_FD_SUPPORT));
    // The do-while runs at least one round, even for 0 ms.
    const auto end = nowMs() + milliseconds;

    do
    {
        std::vector<pollfd> watched;

        for (auto fd : descriptors)
            watched.push_back ({ fd, POLLIN, 0 });

        ::poll (watched.data(), (nfds_t) watched.size(), 2);

        for (auto& w : watched)
            if ((w.revents & (POLLIN | POLLERR | POLLHUP)) != 0 && fdSupport != nullptr)
                fdSupport->on_fd (plugin, w.fd, CLAP_POSIX_FD_READ);

        const auto now = nowMs();

        // Indexed instead of using iterators, because on_timer may register or unregister timers,
        // which reallocates or shrinks the vector.
        for (size_t i = 0; i < timers.size(); ++i)
        {
            if (timers[i].nextDueMs <= now && timerSupport != nullptr)
            {
                // The next due time counts from now, not from the last due time, so a late round
                // fires once and does not queue catch-up calls.
                timers[i].nextDueMs = now + timers[i].periodMs;
                timerSupport->on_timer (plugin, timers[i].id);
            }
        }

        if (servesCallbacks)
            serveCallbackRequest();
    } while (nowMs() < end);
}

void ClapTestHost::serveCallbackRequest()
{
    // exchange clears the flag before the call. A request made during on_main_thread therefore
    // waits for the next round, and several requests before a round collapse into one call.
    if (callbackPending.exchange (false))
        plugin->on_main_thread (plugin);
}

} // namespace tamberlune::claptest
