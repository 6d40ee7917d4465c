// The module's entry point: one plug-in factory with one plug-in, and one
// preset-discovery factory that lists its factory programs.

#include "plugin/clap/ClapFactoryPrograms.h"
#include "plugin/clap/ClapPluginInstance.h"

#include <clap/entry.h>
#include <clap/plugin-factory.h>

#include <cstring>

namespace
{
// CLAP reads the feature list up to its terminating null.
const char* features[] = { TAMBERLUNE_CLAP_FEATURES, nullptr };

// Fields in clap_plugin_descriptor_t order; the three empty strings are the url, manual and
// support links.
const clap_plugin_descriptor_t descriptor {
    CLAP_VERSION_INIT,        TAMBERLUNE_CLAP_ID, JucePlugin_Name, JucePlugin_Manufacturer, "", "", "",
    JucePlugin_VersionString, JucePlugin_Desc,    features,
};

const clap_preset_discovery_provider_descriptor_t programProvider {
    CLAP_VERSION_INIT,
    TAMBERLUNE_CLAP_ID ".factory-programs",
    JucePlugin_Name " factory programs",
    JucePlugin_Manufacturer,
};

// The programs are tied to the plug-in through the descriptor's id.
const tamberlune::clap::ClapFactoryPrograms programs { programProvider, descriptor.id };

const clap_plugin_factory_t factory {
    [] (const clap_plugin_factory_t*) -> uint32_t { return 1; },
    [] (const clap_plugin_factory_t*, uint32_t index) -> const clap_plugin_descriptor_t*
    { return index == 0 ? &descriptor : nullptr; },
    [] (const clap_plugin_factory_t*, const clap_host_t* host, const char* pluginId) -> const clap_plugin_t*
    {
        // Only the one known id, from a host of a compatible CLAP version, gets an instance.
        if (host == nullptr || pluginId == nullptr || std::strcmp (pluginId, descriptor.id) != 0
            || ! clap_version_is_compatible (host->clap_version))
            return nullptr;

        try
        {
            // The instance is made on the heap and handed over as its clap_plugin_t; the plugin
            // table's destroy entry deletes it.
            return (new tamberlune::clap::ClapPluginInstance (host, &descriptor, &createPluginFilter))->clapPlugin();
        }
        catch (...)
        {
            // A throwing constructor yields null, which tells the host creation failed.
            return nullptr;
        }
    },
};

const void* factoryFor (const char* factoryId)
{
    const auto is = [factoryId] (const char* id) { return factoryId != nullptr && std::strcmp (factoryId, id) == 0; };

    if (is (CLAP_PLUGIN_FACTORY_ID))
        return &factory;
    // Both the current and the compatibility preset-discovery id get the same factory.
    if (is (CLAP_PRESET_DISCOVERY_FACTORY_ID) || is (CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT))
        return programs.factory();

    return nullptr;
}
} // namespace

extern "C" CLAP_EXPORT const clap_plugin_entry_t clap_entry {
    // init always succeeds; deinit releases the module's resources through ClapPluginInstance.
    CLAP_VERSION_INIT,
    [] (const char*) -> bool { return true; },
    [] { tamberlune::clap::ClapPluginInstance::releaseModuleResources(); },
    [] (const char* factoryId) -> const void* { return factoryFor (factoryId); },
};
