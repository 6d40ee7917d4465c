#include "plugin/clap/ClapCallbacks.h"

#include "plugin/clap/ClapPluginInstance.h"

#include <cstring>

namespace tamberlune::clap
{

ClapPluginInstance& ClapCallbacks::of (const clap_plugin_t* p) noexcept
{
    return ClapPluginInstance::from (p);
}

namespace
{
/** No exception crosses into the host. */
template <typename F>
auto guarded (F&& f, decltype (f()) fallback) noexcept -> decltype (f())
{
    try
    {
        return f();
    }
    catch (...)
    {
        return fallback;
    }
}
} // namespace

const clap_plugin_t ClapCallbacks::plugin {
    nullptr,
    nullptr,
    [] (const clap_plugin_t* p) -> bool { return guarded ([&] { return of (p).init(); }, false); },
    [] (const clap_plugin_t* p) { delete &of (p); },
    [] (const clap_plugin_t* p, double rate, uint32_t minFrames, uint32_t maxFrames) -> bool
    { return guarded ([&] { return of (p).activate (rate, minFrames, maxFrames); }, false); },
    [] (const clap_plugin_t* p) { of (p).deactivate(); },
    [] (const clap_plugin_t* p) -> bool { return of (p).startProcessing(); },
    [] (const clap_plugin_t* p) { of (p).stopProcessing(); },
    [] (const clap_plugin_t* p) { of (p).reset(); },
    [] (const clap_plugin_t* p, const clap_process_t* data) -> clap_process_status
    { return data != nullptr ? of (p).process (*data) : CLAP_PROCESS_ERROR; },
    [] (const clap_plugin_t* p, const char* id) -> const void* { return of (p).getExtension (id); },
    [] (const clap_plugin_t* p) { of (p).onMainThread(); },
};

const clap_plugin_params_t ClapCallbacks::params {
    [] (const clap_plugin_t* p) -> uint32_t { return of (p).parameters->count(); },
    [] (const clap_plugin_t* p, uint32_t index, clap_param_info_t* info) -> bool
    { return info != nullptr && guarded ([&] { return of (p).parameters->getInfo (index, *info); }, false); },
    [] (const clap_plugin_t* p, clap_id id, double* value) -> bool
    {
        const auto& map = *of (p).parameters;
        const auto index = map.indexOf (id);

        if (index < 0 || value == nullptr)
            return false;

        *value = map.currentPlainValue (index);
        return true;
    },
    [] (const clap_plugin_t* p, clap_id id, double value, char* display, uint32_t size) -> bool
    { return guarded ([&] { return of (p).parameters->valueToText (id, value, display, size); }, false); },
    [] (const clap_plugin_t* p, clap_id id, const char* display, double* value) -> bool {
        return value != nullptr
               && guarded ([&] { return of (p).parameters->textToValue (id, display, *value); }, false);
    },
    [] (const clap_plugin_t* p, const clap_input_events_t* in, const clap_output_events_t* out)
    { of (p).flush (in, out); },
};

const clap_plugin_state_t ClapCallbacks::state {
    [] (const clap_plugin_t* p, const clap_ostream_t* stream) -> bool
    { return stream != nullptr && guarded ([&] { return of (p).saveState (*stream); }, false); },
    [] (const clap_plugin_t* p, const clap_istream_t* stream) -> bool
    { return stream != nullptr && guarded ([&] { return of (p).loadState (*stream); }, false); },
};

const clap_plugin_latency_t ClapCallbacks::latency {
    [] (const clap_plugin_t* p) -> uint32_t { return of (p).getLatency(); },
};

const clap_plugin_tail_t ClapCallbacks::tail {
    [] (const clap_plugin_t* p) -> uint32_t { return of (p).getTailSamples(); },
};

const clap_plugin_audio_ports_t ClapCallbacks::audioPorts {
    [] (const clap_plugin_t*, bool) -> uint32_t { return 1; },
    [] (const clap_plugin_t* p, uint32_t index, bool isInput, clap_audio_port_info_t* info) -> bool
    { return info != nullptr && of (p).getAudioPortInfo (index, isInput, *info); },
};

const clap_plugin_note_ports_t ClapCallbacks::notePorts {
    [] (const clap_plugin_t*, bool) -> uint32_t { return 0; },
    [] (const clap_plugin_t*, uint32_t, bool, clap_note_port_info_t*) -> bool { return false; },
};

const clap_plugin_note_name_t ClapCallbacks::noteName {
    [] (const clap_plugin_t*) -> uint32_t { return 0; },
    [] (const clap_plugin_t*, uint32_t, clap_note_name_t*) -> bool { return false; },
};

const clap_plugin_render_t ClapCallbacks::render {
    [] (const clap_plugin_t*) -> bool { return false; },
    [] (const clap_plugin_t* p, clap_plugin_render_mode mode) -> bool
    {
        if (mode != CLAP_RENDER_REALTIME && mode != CLAP_RENDER_OFFLINE)
            return false;

        of (p).processor->setNonRealtime (mode == CLAP_RENDER_OFFLINE);
        return true;
    },
};

const clap_plugin_track_info_t ClapCallbacks::trackInfo {
    [] (const clap_plugin_t* p)
    {
        guarded (
            [&]
            {
                of (p).readTrackInfo();
                return true;
            },
            false);
    },
};

const clap_plugin_gui_t ClapCallbacks::gui {
    [] (const clap_plugin_t* p, const char* api, bool isFloating) -> bool
    { return of (p).guiIsApiSupported (api, isFloating); },
    [] (const clap_plugin_t*, const char** api, bool* isFloating) -> bool
    {
        if (api == nullptr || isFloating == nullptr)
            return false;

        *api = CLAP_WINDOW_API_X11;
        *isFloating = false;
        return true;
    },
    [] (const clap_plugin_t* p, const char* api, bool isFloating) -> bool
    { return guarded ([&] { return of (p).guiCreate (api, isFloating); }, false); },
    [] (const clap_plugin_t* p) { of (p).guiDestroy(); },
    [] (const clap_plugin_t*, double) -> bool { return false; }, // JUCE reads the display scale itself
    [] (const clap_plugin_t* p, uint32_t* width, uint32_t* height) -> bool
    {
        auto* window = of (p).editorWindow.get();

        if (window == nullptr || width == nullptr || height == nullptr)
            return false;

        window->getPhysicalSize (*width, *height);
        return true;
    },
    [] (const clap_plugin_t* p) -> bool
    {
        auto* window = of (p).editorWindow.get();
        return window != nullptr && window->isResizable();
    },
    [] (const clap_plugin_t* p, clap_gui_resize_hints_t* hints) -> bool
    {
        auto* window = of (p).editorWindow.get();
        return window != nullptr && hints != nullptr && window->getResizeHints (*hints);
    },
    [] (const clap_plugin_t* p, uint32_t* width, uint32_t* height) -> bool
    {
        auto* window = of (p).editorWindow.get();

        if (window == nullptr || width == nullptr || height == nullptr || ! window->isResizable())
            return false;

        window->adjustPhysicalSize (*width, *height);
        return true;
    },
    [] (const clap_plugin_t* p, uint32_t width, uint32_t height) -> bool
    {
        auto* window = of (p).editorWindow.get();
        return window != nullptr && window->setPhysicalSize (width, height);
    },
    [] (const clap_plugin_t* p, const clap_window_t* window) -> bool
    { return guarded ([&] { return of (p).guiSetParent (window); }, false); },
    [] (const clap_plugin_t*, const clap_window_t*) -> bool { return false; }, // embedded only
    [] (const clap_plugin_t*, const char*) {},
    [] (const clap_plugin_t* p) -> bool
    {
        auto* window = of (p).editorWindow.get();

        if (window == nullptr)
            return false;

        window->setVisible (true);
        return true;
    },
    [] (const clap_plugin_t* p) -> bool
    {
        auto* window = of (p).editorWindow.get();

        if (window == nullptr)
            return false;

        window->setVisible (false);
        return true;
    },
};

const clap_plugin_timer_support_t ClapCallbacks::timerSupport {
    [] (const clap_plugin_t* p, clap_id timerId)
    {
        auto& instance = of (p);

        if (instance.eventLoop != nullptr && instance.eventLoop->ownsTimer (timerId))
            instance.eventLoop->dispatchPending();
    },
};

const clap_plugin_posix_fd_support_t ClapCallbacks::fdSupport {
    [] (const clap_plugin_t* p, int fd, clap_posix_fd_flags_t)
    {
        if (auto* loop = of (p).eventLoop.get())
            loop->onFd (fd);
    },
};

const clap_plugin_preset_load_t ClapCallbacks::presetLoad {
    [] (const clap_plugin_t* p, uint32_t locationKind, const char* location, const char* loadKey) -> bool
    { return guarded ([&] { return of (p).loadPreset (locationKind, location, loadKey); }, false); },
};

} // namespace tamberlune::clap
