// Tamberlune.clap under a careless host that calls into an instance it created
// but never initialised (CLAP forbids it): every entry answers "no", nothing
// crashes, and the instance still initialises and works afterwards.

#include "tests/clap/ClapTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

using namespace tamberlune::claptest;

namespace
{
/** A host that offers no extensions and ignores every request. */
clap_host_t bareHost()
{
    // Each callback does nothing and get_extension answers null, so the plug-in finds no host
    // extension at all.
    clap_host_t host {};
    host.clap_version = CLAP_VERSION;
    host.name = "bare host";
    host.vendor = "";
    host.url = "";
    host.version = "1";
    host.get_extension = [] (const clap_host_t*, const char*) -> const void* { return nullptr; };
    host.request_restart = [] (const clap_host_t*) {};
    host.request_process = [] (const clap_host_t*) {};
    host.request_callback = [] (const clap_host_t*) {};
    return host;
}

// Casts whatever get_extension returns for id; a null answer stays null.
template <typename Extension>
const Extension* extensionOf (const clap_plugin_t* plugin, const char* id)
{
    return static_cast<const Extension*> (plugin->get_extension (plugin, id));
}
} // namespace

TEST (ClapBeforeInit, EveryEntryPointRefusesWithoutACrash)
{
    // A state saved by a separate, initialised instance, so the same bytes can be refused before
    // init and accepted after it.
    std::vector<uint8_t> validState;
    {
        ClapTestHost author;
        ASSERT_NE (author.plugin, nullptr);
        validState = author.saveState();
    }

    auto& module = ClapModule::get();
    ASSERT_NE (module.factory, nullptr);
    const auto host = bareHost();
    // Created but not initialised: every call below reaches an instance whose init never ran.
    const auto* plugin = module.factory->create_plugin (module.factory, &host, "com.quarnwell.tamberlune");
    ASSERT_NE (plugin, nullptr);

    // The same extensions are offered before init as after it.
    const auto* params = extensionOf<clap_plugin_params_t> (plugin, CLAP_EXT_PARAMS);
    const auto* state = extensionOf<clap_plugin_state_t> (plugin, CLAP_EXT_STATE);
    const auto* latency = extensionOf<clap_plugin_latency_t> (plugin, CLAP_EXT_LATENCY);
    const auto* tail = extensionOf<clap_plugin_tail_t> (plugin, CLAP_EXT_TAIL);
    const auto* ports = extensionOf<clap_plugin_audio_ports_t> (plugin, CLAP_EXT_AUDIO_PORTS);
    const auto* render = extensionOf<clap_plugin_render_t> (plugin, CLAP_EXT_RENDER);
    const auto* track = extensionOf<clap_plugin_track_info_t> (plugin, CLAP_EXT_TRACK_INFO);
    const auto* gui = extensionOf<clap_plugin_gui_t> (plugin, CLAP_EXT_GUI);
    const auto* timer = extensionOf<clap_plugin_timer_support_t> (plugin, CLAP_EXT_TIMER_SUPPORT);
    const auto* fd = extensionOf<clap_plugin_posix_fd_support_t> (plugin, CLAP_EXT_POSIX_FD_SUPPORT);
    const auto* preset = extensionOf<clap_plugin_preset_load_t> (plugin, CLAP_EXT_PRESET_LOAD);

    // None may be null, as the calls below go through each of them.
    for (const void* extension : { (const void*) params, (const void*) state, (const void*) latency, (const void*) tail,
                                   (const void*) ports, (const void*) render, (const void*) track, (const void*) gui,
                                   (const void*) timer, (const void*) fd, (const void*) preset })
        ASSERT_NE (extension, nullptr);

    const auto mix = parameterIdFor ("mix");
    double value = 0.0;
    char text[64] = {};
    clap_param_info_t info {};
    clap_audio_port_info_t port {};
    uint32_t width = 0, height = 0;
    const char* api = nullptr;
    bool floating = false;
    // someValues carries one value for mix as flush input; out records whatever flush writes.
    EventList someValues, out;
    someValues.addValue (mix, 0.5);

    struct Reader
    {
        const std::vector<uint8_t>& bytes;
        size_t position = 0;
    } reader { validState };

    clap_istream_t in {};
    in.ctx = &reader;
    in.read = [] (const clap_istream_t* s, void* buffer, uint64_t size) -> int64_t
    {
        auto& r = *static_cast<Reader*> (s->ctx);
        // Copies at most what is left after position, so a read past the end returns 0.
        const auto n = std::min<uint64_t> (size, r.bytes.size() - r.position);
        std::memcpy (buffer, r.bytes.data() + r.position, (size_t) n);
        r.position += (size_t) n;
        return (int64_t) n;
    };

    clap_ostream_t sink {};
    // The sink accepts every byte, so a refused save comes from the instance, not from the stream.
    sink.write = [] (const clap_ostream_t*, const void*, uint64_t size) -> int64_t { return (int64_t) size; };

    clap_process_t silence {};
    // Zero frames, no buffers and an unknown steady time (-1): the smallest process call there is.
    silence.steady_time = -1;

    // An X11 window with a null handle.
    const clap_window_t window { CLAP_WINDOW_API_X11, { nullptr } };

    // For calls that return nothing, refused is true once the call comes back, so they pass by not
    // crashing.
    struct Call
    {
        const char* name;
        std::function<bool()> refused;
    };

    // Each predicate is true when the call is refused: false, a zero count, latency or tail,
    // CLAP_PROCESS_ERROR, or nothing written.
    const std::vector<Call> calls {
        { "plugin.activate", [&] { return ! plugin->activate (plugin, 48000.0, 1, 512); } },
        { "plugin.start_processing", [&] { return ! plugin->start_processing (plugin); } },
        { "plugin.process", [&] { return plugin->process (plugin, &silence) == CLAP_PROCESS_ERROR; } },
        { "plugin.stop_processing", [&] { return plugin->stop_processing (plugin), true; } },
        { "plugin.reset", [&] { return plugin->reset (plugin), true; } },
        { "plugin.deactivate", [&] { return plugin->deactivate (plugin), true; } },
        { "plugin.on_main_thread", [&] { return plugin->on_main_thread (plugin), true; } },
        { "params.count", [&] { return params->count (plugin) == 0; } },
        { "params.get_info", [&] { return ! params->get_info (plugin, 0, &info); } },
        { "params.get_value", [&] { return ! params->get_value (plugin, mix, &value); } },
        { "params.value_to_text", [&] { return ! params->value_to_text (plugin, mix, 0.5, text, sizeof (text)); } },
        { "params.text_to_value", [&] { return ! params->text_to_value (plugin, mix, "50", &value); } },
        { "params.flush",
          [&]
          {
              params->flush (plugin, someValues.input(), out.output());
              // flush counts as refused when it wrote no event to out.
              return out.size() == 0;
          } },
        { "state.save", [&] { return ! state->save (plugin, &sink); } },
        { "state.load", [&] { return ! state->load (plugin, &in); } },
        { "latency.get", [&] { return latency->get (plugin) == 0; } },
        { "tail.get", [&] { return tail->get (plugin) == 0; } },
        { "audio_ports.count", [&] { return ports->count (plugin, true) == 0 && ports->count (plugin, false) == 0; } },
        { "audio_ports.get", [&] { return ! ports->get (plugin, 0, true, &port); } },
        { "render.set", [&] { return ! render->set (plugin, CLAP_RENDER_OFFLINE); } },
        { "track_info.changed", [&] { return track->changed (plugin), true; } },
        { "gui.is_api_supported", [&] { return ! gui->is_api_supported (plugin, CLAP_WINDOW_API_X11, false); } },
        { "gui.get_preferred_api", [&] { return ! gui->get_preferred_api (plugin, &api, &floating); } },
        { "gui.create", [&] { return ! gui->create (plugin, CLAP_WINDOW_API_X11, false); } },
        { "gui.get_size", [&] { return ! gui->get_size (plugin, &width, &height); } },
        { "gui.set_size", [&] { return ! gui->set_size (plugin, 800, 600); } },
        { "gui.set_parent", [&] { return ! gui->set_parent (plugin, &window); } },
        { "gui.show", [&] { return ! gui->show (plugin); } },
        { "gui.hide", [&] { return ! gui->hide (plugin); } },
        { "gui.destroy", [&] { return gui->destroy (plugin), true; } },
        { "timer_support.on_timer", [&] { return timer->on_timer (plugin, 0), true; } },
        { "posix_fd_support.on_fd", [&] { return fd->on_fd (plugin, 0, CLAP_POSIX_FD_READ), true; } },
        { "preset_load.from_location",
          [&] { return ! preset->from_location (plugin, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "2"); } },
    };

    for (const auto& call : calls)
    {
        // Names the entry in any failure message, so a refusal that did not happen points to its
        // call.
        SCOPED_TRACE (call.name);
        EXPECT_TRUE (call.refused());
    }

    // Initialised at last, the instance works, and the state it refused before now loads.
    ASSERT_TRUE (plugin->init (plugin));
    // Zero parameters before init, 69 after it.
    EXPECT_EQ (params->count (plugin), 69u);
    // Rewinds the reader, whatever bytes the refused load took, so this load reads validState from
    // its start.
    reader.position = 0;
    EXPECT_TRUE (state->load (plugin, &in));
    // Activation, refused above, now succeeds; it is undone before destroy.
    EXPECT_TRUE (plugin->activate (plugin, 48000.0, 1, 512));
    plugin->deactivate (plugin);
    plugin->destroy (plugin);

    // Made and destroyed without init.
    const auto* never = module.factory->create_plugin (module.factory, &host, "com.quarnwell.tamberlune");
    ASSERT_NE (never, nullptr);
    never->destroy (never);
}
