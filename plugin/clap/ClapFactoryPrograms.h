#pragma once

#include "plugin/clap/ClapExtensions.h"

#include <cstdint>

namespace tamberlune::clap
{

/** The factory programs as a CLAP host's preset browser sees them: a preset-discovery
    factory with one provider, whose one location lies inside the module and holds the
    programs in their order, each under its name with its index as load key ("0" to "9").
    The names come from the table the processor's program list reads; listing needs no
    plug-in instance and no JUCE.

    Threads: the factory's calls may come from any thread at once (they share nothing
    that changes); a provider serves one indexer on one thread at a time. A provider that
    cannot be made (out of memory) is reported to the host as none. */
class ClapFactoryPrograms
{
public:
    /** Lists the programs for the plug-in of pluginId; both pointers must outlive this. */
    ClapFactoryPrograms (const clap_preset_discovery_provider_descriptor_t& provider, const char* plugin) noexcept;

    const clap_preset_discovery_factory_t* factory() const noexcept { return &table; }

    /** The program a location and load key name (as the provider lists them), or -1
        for anything else. Any thread. */
    static int programAt (uint32_t locationKind, const char* location, const char* loadKey) noexcept;

    static constexpr const char* locationName = "Factory programs";

private:
    static const ClapFactoryPrograms& of (const clap_preset_discovery_factory_t* f) noexcept;
    static bool listPrograms (const ClapFactoryPrograms& owner,
                              const clap_preset_discovery_metadata_receiver_t& receiver);

    clap_preset_discovery_factory_t table; // first: the host's factory pointer leads back here
    const clap_preset_discovery_provider_descriptor_t* providerDescriptor;
    const char* pluginId;
};

} // namespace tamberlune::clap
