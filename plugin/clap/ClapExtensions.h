#pragma once

// CLAP extensions that the CLAP 1.1 headers on this system lack. Ids, layouts
// and thread rules follow the public CLAP documentation of the stable
// extensions (CLAP 1.2): tail, render, track info, note names and POSIX file
// descriptor support.

#include <clap/plugin.h>
#include <clap/string-sizes.h>

#ifdef __cplusplus
extern "C"
{
#endif

    //==============================================================================
    // Tail
    static CLAP_CONSTEXPR const char CLAP_EXT_TAIL[] = "clap.tail";

    typedef struct clap_plugin_tail
    {
        // Tail length in samples; INT32_MAX or more means an infinite tail.
        // [main-thread, audio-thread]
        uint32_t (CLAP_ABI* get) (const clap_plugin_t* plugin);
    } clap_plugin_tail_t;

    typedef struct clap_host_tail
    {
        // [audio-thread]
        void (CLAP_ABI* changed) (const clap_host_t* host);
    } clap_host_tail_t;

    //==============================================================================
    // Render mode
    static CLAP_CONSTEXPR const char CLAP_EXT_RENDER[] = "clap.render";

    enum
    {
        CLAP_RENDER_REALTIME = 0,
        CLAP_RENDER_OFFLINE = 1,
    };
    typedef int32_t clap_plugin_render_mode;

    typedef struct clap_plugin_render
    {
        // [main-thread]
        bool (CLAP_ABI* has_hard_realtime_requirement) (const clap_plugin_t* plugin);
        // [main-thread]
        bool (CLAP_ABI* set) (const clap_plugin_t* plugin, clap_plugin_render_mode mode);
    } clap_plugin_render_t;

    //==============================================================================
    // Track info. Hosts offer it under the stable id or under the last draft id,
    // which has the same layout.
    static CLAP_CONSTEXPR const char CLAP_EXT_TRACK_INFO[] = "clap.track-info/1";
    static CLAP_CONSTEXPR const char CLAP_EXT_TRACK_INFO_COMPAT[] = "clap.track-info.draft/1";

    enum
    {
        CLAP_TRACK_INFO_HAS_TRACK_NAME = (1 << 0),
        CLAP_TRACK_INFO_HAS_TRACK_COLOR = (1 << 1),
        CLAP_TRACK_INFO_HAS_AUDIO_CHANNEL = (1 << 2),
        CLAP_TRACK_INFO_IS_FOR_RETURN_TRACK = (1 << 3),
        CLAP_TRACK_INFO_IS_FOR_BUS = (1 << 4),
        CLAP_TRACK_INFO_IS_FOR_MASTER = (1 << 5),
    };

    typedef struct clap_color
    {
        uint8_t alpha;
        uint8_t red;
        uint8_t green;
        uint8_t blue;
    } clap_color_t;

    typedef struct clap_track_info
    {
        uint64_t flags;
        char name[CLAP_NAME_SIZE];
        clap_color_t color;
        int32_t audio_channel_count;
        const char* audio_port_type;
    } clap_track_info_t;

    typedef struct clap_plugin_track_info
    {
        // [main-thread]
        void (CLAP_ABI* changed) (const clap_plugin_t* plugin);
    } clap_plugin_track_info_t;

    typedef struct clap_host_track_info
    {
        // [main-thread]
        bool (CLAP_ABI* get) (const clap_host_t* host, clap_track_info_t* info);
    } clap_host_track_info_t;

    //==============================================================================
    // Note names
    static CLAP_CONSTEXPR const char CLAP_EXT_NOTE_NAME[] = "clap.note-name";

    typedef struct clap_note_name
    {
        char name[CLAP_NAME_SIZE];
        int16_t port;
        int16_t key;
        int16_t channel;
    } clap_note_name_t;

    typedef struct clap_plugin_note_name
    {
        // [main-thread]
        uint32_t (CLAP_ABI* count) (const clap_plugin_t* plugin);
        // [main-thread]
        bool (CLAP_ABI* get) (const clap_plugin_t* plugin, uint32_t index, clap_note_name_t* note_name);
    } clap_plugin_note_name_t;

    typedef struct clap_host_note_name
    {
        // [main-thread]
        void (CLAP_ABI* changed) (const clap_host_t* host);
    } clap_host_note_name_t;

    //==============================================================================
    // POSIX file descriptors watched by the host's main loop
    static CLAP_CONSTEXPR const char CLAP_EXT_POSIX_FD_SUPPORT[] = "clap.posix-fd-support";

    enum
    {
        CLAP_POSIX_FD_READ = 1 << 0,
        CLAP_POSIX_FD_WRITE = 1 << 1,
        CLAP_POSIX_FD_ERROR = 1 << 2,
    };
    typedef uint32_t clap_posix_fd_flags_t;

    typedef struct clap_plugin_posix_fd_support
    {
        // [main-thread]
        void (CLAP_ABI* on_fd) (const clap_plugin_t* plugin, int fd, clap_posix_fd_flags_t flags);
    } clap_plugin_posix_fd_support_t;

    typedef struct clap_host_posix_fd_support
    {
        // [main-thread]
        bool (CLAP_ABI* register_fd) (const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);
        // [main-thread]
        bool (CLAP_ABI* modify_fd) (const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);
        // [main-thread]
        bool (CLAP_ABI* unregister_fd) (const clap_host_t* host, int fd);
    } clap_host_posix_fd_support_t;

#ifdef __cplusplus
}
#endif
