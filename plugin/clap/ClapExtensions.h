#pragma once

// CLAP extensions that the CLAP 1.1 headers on this system lack. Ids, layouts
// and thread rules follow the public CLAP documentation of the stable
// extensions (CLAP 1.2): tail, render, track info, note names, POSIX file
// descriptor support, preset discovery and preset load.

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

    //==============================================================================
    // Preset discovery: a factory of preset providers, which a host may use from any
    // thread, without a plug-in instance, to list presets in its own browser.
    static CLAP_CONSTEXPR const char CLAP_PRESET_DISCOVERY_FACTORY_ID[] = "clap.preset-discovery-factory/2";
    static CLAP_CONSTEXPR const char CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT[] =
        "clap.preset-discovery-factory/draft-2";

    typedef uint64_t clap_timestamp_t; // seconds since the UNIX epoch; 0 when unknown

    typedef struct clap_universal_plugin_id
    {
        const char* abi; // "clap", "vst3", ...
        const char* id;
    } clap_universal_plugin_id_t;

    enum clap_preset_discovery_location_kind
    {
        CLAP_PRESET_DISCOVERY_LOCATION_FILE = 0,
        CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN = 1, // inside the module; the location is null
    };

    enum clap_preset_discovery_flags
    {
        CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT = 1 << 0,
        CLAP_PRESET_DISCOVERY_IS_USER_CONTENT = 1 << 1,
        CLAP_PRESET_DISCOVERY_IS_DEMO_CONTENT = 1 << 2,
        CLAP_PRESET_DISCOVERY_IS_FAVORITE = 1 << 3,
    };

    // The host's receiver of one location's presets. Not thread-safe.
    typedef struct clap_preset_discovery_metadata_receiver
    {
        void* receiver_data;
        void (CLAP_ABI* on_error) (const struct clap_preset_discovery_metadata_receiver* receiver, int32_t os_error,
                                   const char* error_message);
        // Opens a preset; false: send nothing more.
        bool (CLAP_ABI* begin_preset) (const struct clap_preset_discovery_metadata_receiver* receiver, const char* name,
                                       const char* load_key);
        void (CLAP_ABI* add_plugin_id) (const struct clap_preset_discovery_metadata_receiver* receiver,
                                        const clap_universal_plugin_id_t* plugin_id);
        void (CLAP_ABI* set_soundpack_id) (const struct clap_preset_discovery_metadata_receiver* receiver,
                                           const char* soundpack_id);
        void (CLAP_ABI* set_flags) (const struct clap_preset_discovery_metadata_receiver* receiver, uint32_t flags);
        void (CLAP_ABI* add_creator) (const struct clap_preset_discovery_metadata_receiver* receiver,
                                      const char* creator);
        void (CLAP_ABI* set_description) (const struct clap_preset_discovery_metadata_receiver* receiver,
                                          const char* description);
        void (CLAP_ABI* set_timestamps) (const struct clap_preset_discovery_metadata_receiver* receiver,
                                         clap_timestamp_t creation_time, clap_timestamp_t modification_time);
        void (CLAP_ABI* add_feature) (const struct clap_preset_discovery_metadata_receiver* receiver,
                                      const char* feature);
        void (CLAP_ABI* add_extra_info) (const struct clap_preset_discovery_metadata_receiver* receiver,
                                         const char* key, const char* value);
    } clap_preset_discovery_metadata_receiver_t;

    typedef struct clap_preset_discovery_filetype
    {
        const char* name;
        const char* description;
        const char* file_extension;
    } clap_preset_discovery_filetype_t;

    typedef struct clap_preset_discovery_location
    {
        uint32_t flags;
        const char* name;
        uint32_t kind;
        const char* location;
    } clap_preset_discovery_location_t;

    typedef struct clap_preset_discovery_soundpack
    {
        uint32_t flags;
        const char* id;
        const char* name;
        const char* description;
        const char* homepage_url;
        const char* vendor;
        const char* image_path;
        clap_timestamp_t release_timestamp;
    } clap_preset_discovery_soundpack_t;

    typedef struct clap_preset_discovery_provider_descriptor
    {
        clap_version_t clap_version;
        const char* id;
        const char* name;
        const char* vendor;
    } clap_preset_discovery_provider_descriptor_t;

    // Not thread-safe: one indexer uses it at a time.
    typedef struct clap_preset_discovery_provider
    {
        const clap_preset_discovery_provider_descriptor_t* desc;
        void* provider_data;
        // Declares the provider's file types, locations and sound packs to its indexer.
        bool (CLAP_ABI* init) (const struct clap_preset_discovery_provider* provider);
        void (CLAP_ABI* destroy) (const struct clap_preset_discovery_provider* provider);
        // Hands the presets of one declared location to the receiver.
        bool (CLAP_ABI* get_metadata) (const struct clap_preset_discovery_provider* provider, uint32_t location_kind,
                                       const char* location,
                                       const clap_preset_discovery_metadata_receiver_t* metadata_receiver);
        const void*(CLAP_ABI* get_extension) (const struct clap_preset_discovery_provider* provider,
                                              const char* extension_id);
    } clap_preset_discovery_provider_t;

    // The host's side of a provider. Not thread-safe.
    typedef struct clap_preset_discovery_indexer
    {
        clap_version_t clap_version;
        const char* name;
        const char* vendor;
        const char* url;
        const char* version;
        void* indexer_data;
        bool (CLAP_ABI* declare_filetype) (const struct clap_preset_discovery_indexer* indexer,
                                           const clap_preset_discovery_filetype_t* filetype);
        bool (CLAP_ABI* declare_location) (const struct clap_preset_discovery_indexer* indexer,
                                           const clap_preset_discovery_location_t* location);
        bool (CLAP_ABI* declare_soundpack) (const struct clap_preset_discovery_indexer* indexer,
                                            const clap_preset_discovery_soundpack_t* soundpack);
        const void*(CLAP_ABI* get_extension) (const struct clap_preset_discovery_indexer* indexer,
                                              const char* extension_id);
    } clap_preset_discovery_indexer_t;

    // [thread-safe] every call.
    typedef struct clap_preset_discovery_factory
    {
        uint32_t (CLAP_ABI* count) (const struct clap_preset_discovery_factory* factory);
        const clap_preset_discovery_provider_descriptor_t*(CLAP_ABI* get_descriptor) (
            const struct clap_preset_discovery_factory* factory, uint32_t index);
        // The provider is freed by its destroy; null for an unknown id.
        const clap_preset_discovery_provider_t*(CLAP_ABI* create) (const struct clap_preset_discovery_factory* factory,
                                                                   const clap_preset_discovery_indexer_t* indexer,
                                                                   const char* provider_id);
    } clap_preset_discovery_factory_t;

    //==============================================================================
    // Preset load: the host loads a preset that a discovery provider listed.
    static CLAP_CONSTEXPR const char CLAP_EXT_PRESET_LOAD[] = "clap.preset-load/2";
    static CLAP_CONSTEXPR const char CLAP_EXT_PRESET_LOAD_COMPAT[] = "clap.preset-load.draft/2";

    typedef struct clap_plugin_preset_load
    {
        // [main-thread] True when the preset was loaded.
        bool (CLAP_ABI* from_location) (const clap_plugin_t* plugin, uint32_t location_kind, const char* location,
                                        const char* load_key);
    } clap_plugin_preset_load_t;

    typedef struct clap_host_preset_load
    {
        // [main-thread] After from_location failed.
        void (CLAP_ABI* on_error) (const clap_host_t* host, uint32_t location_kind, const char* location,
                                   const char* load_key, int32_t os_error, const char* msg);
        // [main-thread] After a preset was loaded.
        void (CLAP_ABI* loaded) (const clap_host_t* host, uint32_t location_kind, const char* location,
                                 const char* load_key);
    } clap_host_preset_load_t;

#ifdef __cplusplus
}
#endif
