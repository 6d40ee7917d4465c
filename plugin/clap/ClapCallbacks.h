// Threads: the host calls each entry on the thread the CLAP headers name for it ([main-thread],
// [audio-thread] or [thread-safe]); every entry only forwards to ClapPluginInstance, whose header
// says what runs where.
#pragma once

#include <clap/plugin.h>
#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/note-ports.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/ext/timer-support.h>

#include "plugin/clap/ClapExtensions.h"

namespace tamberlune::clap
{

class ClapEditorWindow;
class ClapPluginInstance;

/** The C function tables a CLAP host calls: the plug-in's own and one per
    extension. Each entry finds its ClapPluginInstance through plugin_data
    and forwards; nothing thrown reaches the host. A call made before init has
    succeeded (which CLAP forbids, but a careless host makes) is refused with
    the entry's "no" (false, 0, nothing done); get_extension answers the same
    tables before and after init. */
struct ClapCallbacks
{
    static const clap_plugin_t plugin; // desc and plugin_data are set per instance

    static const clap_plugin_params_t params;
    static const clap_plugin_state_t state;
    static const clap_plugin_latency_t latency;
    static const clap_plugin_tail_t tail;
    static const clap_plugin_audio_ports_t audioPorts;
    static const clap_plugin_note_ports_t notePorts;
    static const clap_plugin_note_name_t noteName;
    static const clap_plugin_render_t render;
    static const clap_plugin_track_info_t trackInfo;
    static const clap_plugin_gui_t gui;
    static const clap_plugin_timer_support_t timerSupport;
    static const clap_plugin_posix_fd_support_t fdSupport;
    static const clap_plugin_preset_load_t presetLoad;

private:
    static ClapPluginInstance& of (const clap_plugin_t* p) noexcept;
    /** The instance once its init has succeeded, else null. */
    static ClapPluginInstance* ready (const clap_plugin_t* p) noexcept;
    /** The editor window of an instance, if it has one (null instance: none). */
    static ClapEditorWindow* editorOf (ClapPluginInstance* instance) noexcept;
};

} // namespace tamberlune::clap
