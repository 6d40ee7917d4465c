/*
 * Defines the static CLAP function tables that every instance shares. Each entry turns the host's
 * clap_plugin_t back into its ClapPluginInstance, checks the pointers the host passed, and
 * forwards; calls that can throw go through guarded, which turns an exception into the entry's
 * refusal value. Most entries go through ready, so before a successful init they answer false, 0
 * or nothing; init, destroy, process and get_extension reach the instance through of instead. The
 * GUI size and visibility entries go one step further, to the instance's editor window, and refuse
 * when there is none.
 */
#include "plugin/clap/ClapCallbacks.h"

#include "plugin/clap/ClapPluginInstance.h"

#include <cstring>

namespace tamberlune::clap
{

// No check of p or of init: it serves the entries that must reach the instance whatever its state.
ClapPluginInstance& ClapCallbacks::of (const clap_plugin_t* p) noexcept
{
    return ClapPluginInstance::from (p);
}

ClapPluginInstance* ClapCallbacks::ready (const clap_plugin_t* p) noexcept
{
    // A null plugin or plugin_data yields null rather than a dereference, so each entry using
    // ready answers its no.
    if (p == nullptr || p->plugin_data == nullptr)
        return nullptr;

    auto& instance = ClapPluginInstance::from (p);
    // An instance whose init has not succeeded is treated as absent.
    return instance.isInitialised() ? &instance : nullptr;
}

ClapEditorWindow* ClapCallbacks::editorOf (ClapPluginInstance* instance) noexcept
{
    // Passing null through lets callers write editorOf (ready (p)) and test once.
    return instance != nullptr ? instance->editorWindow.get() : nullptr;
}

namespace
{
/** No exception crosses into the host. */
template <typename F>
auto guarded (F&& f, decltype (f()) fallback) noexcept -> decltype (f())
{
    // Any exception from f, of any type, becomes fallback, so nothing escapes this noexcept
    // function into the host; fallback has f's own return type, as decltype (f()) fixes both.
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

// Fields follow clap_plugin_t: desc, plugin_data, init, destroy, activate, deactivate, start and
// stop processing, reset, process, get_extension, on_main_thread. init uses of because it is what
// makes ready succeed; destroy deletes the instance the factory made with new.
const clap_plugin_t ClapCallbacks::plugin {
    nullptr,
    nullptr,
    [] (const clap_plugin_t* p) -> bool { return guarded ([&] { return of (p).init(); }, false); },
    [] (const clap_plugin_t* p) { delete &of (p); },
    [] (const clap_plugin_t* p, double rate, uint32_t minFrames, uint32_t maxFrames) -> bool
    {
        auto* instance = ready (p);
        // The && short-circuits, so activate is never called on an uninitialised instance.
        return instance != nullptr && guarded ([&] { return instance->activate (rate, minFrames, maxFrames); }, false);
    },
    [] (const clap_plugin_t* p)
    {
        if (auto* instance = ready (p))
            instance->deactivate();
    },
    [] (const clap_plugin_t* p) -> bool
    {
        auto* instance = ready (p);
        // Called on the audio thread; refused before init.
        return instance != nullptr && instance->startProcessing();
    },
    [] (const clap_plugin_t* p)
    {
        if (auto* instance = ready (p))
            instance->stopProcessing();
    },
    [] (const clap_plugin_t* p)
    {
        if (auto* instance = ready (p))
            instance->reset();
    },
    [] (const clap_plugin_t* p, const clap_process_t* data) -> clap_process_status
    { return data != nullptr ? of (p).process (*data) : CLAP_PROCESS_ERROR; },
    [] (const clap_plugin_t* p, const char* id) -> const void* { return of (p).getExtension (id); },
    [] (const clap_plugin_t* p)
    {
        // on_main_thread answers the host's request_callback; before init it does nothing.
        if (auto* instance = ready (p))
            instance->onMainThread();
    },
};

const clap_plugin_params_t ClapCallbacks::params {
    [] (const clap_plugin_t* p) -> uint32_t
    {
        auto* instance = ready (p);
        // Before init the host sees no parameters.
        return instance != nullptr ? instance->parameters->count() : 0u;
    },
    [] (const clap_plugin_t* p, uint32_t index, clap_param_info_t* info) -> bool
    {
        auto* instance = ready (p);
        return instance != nullptr && info != nullptr
               && guarded ([&] { return instance->parameters->getInfo (index, *info); }, false);
    },
    [] (const clap_plugin_t* p, clap_id id, double* value) -> bool
    {
        auto* instance = ready (p);

        if (instance == nullptr || value == nullptr)
            return false;

        const auto& map = *instance->parameters;
        // An id unknown to the map gives a negative index, and the call fails without writing
        // value.
        const auto index = map.indexOf (id);

        if (index < 0)
            return false;

        *value = map.currentPlainValue (index);
        return true;
    },
    [] (const clap_plugin_t* p, clap_id id, double value, char* display, uint32_t size) -> bool
    {
        auto* instance = ready (p);
        return instance != nullptr
               && guarded ([&] { return instance->parameters->valueToText (id, value, display, size); }, false);
    },
    [] (const clap_plugin_t* p, clap_id id, const char* display, double* value) -> bool
    {
        auto* instance = ready (p);
        // A null value pointer is refused before textToValue can write through it.
        return instance != nullptr && value != nullptr
               && guarded ([&] { return instance->parameters->textToValue (id, display, *value); }, false);
    },
    [] (const clap_plugin_t* p, const clap_input_events_t* in, const clap_output_events_t* out)
    {
        if (auto* instance = ready (p))
            instance->flush (in, out);
    },
};

const clap_plugin_state_t ClapCallbacks::state {
    [] (const clap_plugin_t* p, const clap_ostream_t* stream) -> bool
    {
        auto* instance = ready (p);
        // Save and load both refuse a null stream; whatever saveState or loadState throws is
        // reported as failure.
        return instance != nullptr && stream != nullptr
               && guarded ([&] { return instance->saveState (*stream); }, false);
    },
    [] (const clap_plugin_t* p, const clap_istream_t* stream) -> bool
    {
        auto* instance = ready (p);
        return instance != nullptr && stream != nullptr
               && guarded ([&] { return instance->loadState (*stream); }, false);
    },
};

const clap_plugin_latency_t ClapCallbacks::latency {
    [] (const clap_plugin_t* p) -> uint32_t
    {
        auto* instance = ready (p);
        // No latency is reported before init.
        return instance != nullptr ? instance->getLatency() : 0u;
    },
};

const clap_plugin_tail_t ClapCallbacks::tail {
    [] (const clap_plugin_t* p) -> uint32_t
    {
        auto* instance = ready (p);
        return instance != nullptr ? instance->getTailSamples() : 0u;
    },
};

// Once initialised there is one audio port each way: the direction flag is ignored, so input and
// output counts are both 1.
const clap_plugin_audio_ports_t ClapCallbacks::audioPorts {
    [] (const clap_plugin_t* p, bool) -> uint32_t { return ready (p) != nullptr ? 1u : 0u; },
    [] (const clap_plugin_t* p, uint32_t index, bool isInput, clap_audio_port_info_t* info) -> bool
    {
        auto* instance = ready (p);
        return instance != nullptr && info != nullptr && instance->getAudioPortInfo (index, isInput, *info);
    },
};

// No note ports, so the note-name table below also reports none.
const clap_plugin_note_ports_t ClapCallbacks::notePorts {
    [] (const clap_plugin_t*, bool) -> uint32_t { return 0; },
    [] (const clap_plugin_t*, uint32_t, bool, clap_note_port_info_t*) -> bool { return false; },
};

const clap_plugin_note_name_t ClapCallbacks::noteName {
    [] (const clap_plugin_t*) -> uint32_t { return 0; },
    [] (const clap_plugin_t*, uint32_t, clap_note_name_t*) -> bool { return false; },
};

// The first entry says there is no hard real-time requirement; the second switches the processor
// to non-realtime only for offline rendering.
const clap_plugin_render_t ClapCallbacks::render {
    [] (const clap_plugin_t*) -> bool { return false; },
    [] (const clap_plugin_t* p, clap_plugin_render_mode mode) -> bool
    {
        auto* instance = ready (p);

        // A mode other than the two known ones is refused and leaves the processor as it was.
        if (instance == nullptr || (mode != CLAP_RENDER_REALTIME && mode != CLAP_RENDER_OFFLINE))
            return false;

        instance->processor->setNonRealtime (mode == CLAP_RENDER_OFFLINE);
        return true;
    },
};

const clap_plugin_track_info_t ClapCallbacks::trackInfo {
    [] (const clap_plugin_t* p)
    {
        // The track-info entry returns nothing, so guarded's result is dropped; the lambda returns
        // true only to give guarded a type.
        if (auto* instance = ready (p))
            guarded (
                [&]
                {
                    instance->readTrackInfo();
                    return true;
                },
                false);
    },
};

// Only embedded X11 is offered: get_preferred_api always reports it, set_scale and set_transient
// refuse, and suggest_title does nothing.
const clap_plugin_gui_t ClapCallbacks::gui {
    [] (const clap_plugin_t* p, const char* api, bool isFloating) -> bool
    {
        auto* instance = ready (p);
        return instance != nullptr && instance->guiIsApiSupported (api, isFloating);
    },
    [] (const clap_plugin_t* p, const char** api, bool* isFloating) -> bool
    {
        if (ready (p) == nullptr || api == nullptr || isFloating == nullptr)
            return false;

        *api = CLAP_WINDOW_API_X11;
        *isFloating = false;
        return true;
    },
    [] (const clap_plugin_t* p, const char* api, bool isFloating) -> bool
    {
        auto* instance = ready (p);
        return instance != nullptr && guarded ([&] { return instance->guiCreate (api, isFloating); }, false);
    },
    [] (const clap_plugin_t* p)
    {
        if (auto* instance = ready (p))
            instance->guiDestroy();
    },
    [] (const clap_plugin_t*, double) -> bool { return false; }, // JUCE reads the display scale itself
    [] (const clap_plugin_t* p, uint32_t* width, uint32_t* height) -> bool
    {
        // Sizes are physical pixels, converted by the editor window's scale.
        auto* window = editorOf (ready (p));

        if (window == nullptr || width == nullptr || height == nullptr)
            return false;

        window->getPhysicalSize (*width, *height);
        return true;
    },
    [] (const clap_plugin_t* p) -> bool
    {
        auto* window = editorOf (ready (p));
        return window != nullptr && window->isResizable();
    },
    [] (const clap_plugin_t* p, clap_gui_resize_hints_t* hints) -> bool
    {
        auto* window = editorOf (ready (p));
        return window != nullptr && hints != nullptr && window->getResizeHints (*hints);
    },
    [] (const clap_plugin_t* p, uint32_t* width, uint32_t* height) -> bool
    {
        auto* window = editorOf (ready (p));

        // A fixed-size editor refuses every adjustment, so the host keeps the current size.
        if (window == nullptr || width == nullptr || height == nullptr || ! window->isResizable())
            return false;

        window->adjustPhysicalSize (*width, *height);
        return true;
    },
    [] (const clap_plugin_t* p, uint32_t width, uint32_t height) -> bool
    {
        auto* window = editorOf (ready (p));
        return window != nullptr && window->setPhysicalSize (width, height);
    },
    [] (const clap_plugin_t* p, const clap_window_t* window) -> bool
    {
        auto* instance = ready (p);
        return instance != nullptr && guarded ([&] { return instance->guiSetParent (window); }, false);
    },
    [] (const clap_plugin_t*, const clap_window_t*) -> bool { return false; }, // embedded only
    [] (const clap_plugin_t*, const char*) {},
    [] (const clap_plugin_t* p) -> bool
    {
        auto* window = editorOf (ready (p));

        if (window == nullptr)
            return false;

        // Show and hide just toggle the window's visibility; without an editor window both fail.
        window->setVisible (true);
        return true;
    },
    [] (const clap_plugin_t* p) -> bool
    {
        auto* window = editorOf (ready (p));

        if (window == nullptr)
            return false;

        window->setVisible (false);
        return true;
    },
};

const clap_plugin_timer_support_t ClapCallbacks::timerSupport {
    [] (const clap_plugin_t* p, clap_id timerId)
    {
        auto* instance = ready (p);

        // A timer id this loop did not register is ignored, as is any timer while no event loop
        // exists.
        if (instance != nullptr && instance->eventLoop != nullptr && instance->eventLoop->ownsTimer (timerId))
        {
            // Pending JUCE messages are dispatched first, then tellUntoldValuesIfAny runs; the fd
            // entry below keeps the same order.
            instance->eventLoop->dispatchPending();
            instance->tellUntoldValuesIfAny();
        }
    },
};

const clap_plugin_posix_fd_support_t ClapCallbacks::fdSupport {
    [] (const clap_plugin_t* p, int fd, clap_posix_fd_flags_t)
    {
        auto* instance = ready (p);

        if (instance != nullptr && instance->eventLoop != nullptr)
        {
            instance->eventLoop->onFd (fd);
            instance->tellUntoldValuesIfAny();
        }
    },
};

const clap_plugin_preset_load_t ClapCallbacks::presetLoad {
    [] (const clap_plugin_t* p, uint32_t locationKind, const char* location, const char* loadKey) -> bool
    {
        auto* instance = ready (p);
        // The three preset-load arguments are handed to loadPreset unchanged; a throw there
        // reports failure.
        return instance != nullptr
               && guarded ([&] { return instance->loadPreset (locationKind, location, loadKey); }, false);
    },
};

} // namespace tamberlune::clap
