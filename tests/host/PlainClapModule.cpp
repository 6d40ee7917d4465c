/*
 * Loads a CLAP binary with dlopen, calls its entry's init and keeps the plug-in factory, so
 * isLoaded turns true only after init succeeded and a factory came back. runOnePlugin and
 * createInitDestroy both create the factory's first listed plug-in for a host with no extensions
 * and always destroy it before returning. deinit clears both the initialised flag and the factory,
 * so the entry's deinit runs at most once per successful init, whether unload is called by the
 * test, by the destructor, or both.
 */
#include "tests/host/PlainClapModule.h"

#include <clap/events.h>
#include <clap/process.h>

#include <cstring>
#include <dlfcn.h>

namespace tamberlune::hosttest
{

namespace
{
// get_extension answers null for every id and the three request callbacks do nothing, so the
// plug-in can lean on no host service at all.
const clap_host_t plainHost {
    CLAP_VERSION_INIT,
    nullptr,
    "plain host",
    "Tamberlune tests",
    "",
    "1",
    [] (const clap_host_t*, const char*) -> const void* { return nullptr; },
    [] (const clap_host_t*) {},
    [] (const clap_host_t*) {},
    [] (const clap_host_t*) {},
};

// Reports zero events, so each process call sees no parameter or note input.
const clap_input_events_t noInputEvents {
    nullptr,
    [] (const clap_input_events_t*) -> uint32_t { return 0; },
    [] (const clap_input_events_t*, uint32_t) -> const clap_event_header_t* { return nullptr; },
};

// Accepts and drops every event, answering true so the plug-in treats each push as delivered.
const clap_output_events_t droppedOutputEvents {
    nullptr,
    [] (const clap_output_events_t*, const clap_event_header_t*) -> bool { return true; },
};
} // namespace

PlainClapModule::PlainClapModule (const std::string& binaryPath)
{
    handle = dlopen (binaryPath.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
        return;

    entry = static_cast<const clap_plugin_entry_t*> (dlsym (handle, "clap_entry"));

    // When init fails, initialised stays false so deinit never calls the entry's deinit; the
    // handle stays open until unload.
    if (entry == nullptr || ! entry->init (binaryPath.c_str()))
        return;

    initialised = true;
    // A null factory leaves isLoaded false while initialised is true, so unload still deinits.
    factory = static_cast<const clap_plugin_factory_t*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID));
}

PlainClapModule::~PlainClapModule()
{
    unload();
}

std::vector<std::string> PlainClapModule::pluginIds() const
{
    std::vector<std::string> ids;

    // The factory check sits in the loop condition, so after deinit the list is empty; null
    // descriptors are skipped.
    for (uint32_t i = 0; factory != nullptr && i < factory->get_plugin_count (factory); ++i)
        if (const auto* descriptor = factory->get_plugin_descriptor (factory, i))
            ids.emplace_back (descriptor->id);

    return ids;
}

const clap_plugin_t* PlainClapModule::createFirstPlugin() const
{
    const auto ids = pluginIds();
    return ids.empty() ? nullptr : factory->create_plugin (factory, &plainHost, ids.front().c_str());
}

bool PlainClapModule::runOnePlugin (int blocks, uint32_t blockSize)
{
    const auto* plugin = createFirstPlugin();

    if (plugin == nullptr)
        return false;

    // The && chain stops at the first failed step, which leaves ok false and skips every process
    // call below.
    auto ok =
        plugin->init (plugin) && plugin->activate (plugin, 48000.0, 1, blockSize) && plugin->start_processing (plugin);

    std::vector<float> inLeft (blockSize, 0.25f), inRight (blockSize, -0.25f), outLeft (blockSize),
        outRight (blockSize);
    float* inputs[] = { inLeft.data(), inRight.data() };
    float* outputs[] = { outLeft.data(), outRight.data() };
    clap_audio_buffer_t in {}, out {};
    in.data32 = inputs;
    out.data32 = outputs;
    in.channel_count = out.channel_count = 2;

    clap_process_t process {};
    // -1 tells the plug-in no steady sample clock is available.
    process.steady_time = -1;
    process.frames_count = blockSize;
    process.audio_inputs = &in;
    process.audio_outputs = &out;
    process.audio_inputs_count = 1;
    process.audio_outputs_count = 1;
    process.in_events = &noInputEvents;
    process.out_events = &droppedOutputEvents;

    // Only CLAP_PROCESS_ERROR counts as failure; the same process struct and buffers serve every
    // block.
    for (int block = 0; ok && block < blocks; ++block)
        ok = plugin->process (plugin, &process) != CLAP_PROCESS_ERROR;

    // Teardown runs whether or not ok, so the plug-in is always destroyed before the result
    // returns.
    plugin->stop_processing (plugin);
    plugin->deactivate (plugin);
    plugin->destroy (plugin);
    return ok;
}

bool PlainClapModule::createInitDestroy()
{
    const auto* plugin = createFirstPlugin();

    if (plugin == nullptr)
        return false;

    const bool ok = plugin->init (plugin);
    plugin->destroy (plugin);
    return ok;
}

void PlainClapModule::deinit()
{
    if (initialised)
        entry->deinit();

    initialised = false;
    factory = nullptr;
}

void PlainClapModule::unload()
{
    deinit();

    if (handle != nullptr)
        dlclose (handle);

    handle = nullptr;
}

} // namespace tamberlune::hosttest
