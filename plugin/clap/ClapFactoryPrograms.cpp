/*
 * Exposes the factory programs to a CLAP host's preset browser. The constructor fills a
 * preset-discovery factory table whose create call allocates one Provider per indexer. The
 * provider's init declares a single location inside the module, and its get_metadata sends each
 * program's name and load key to the host's receiver. programAt later turns a location and load
 * key that the host sends back into a program index. The lambdas capture nothing, so they reach
 * their state only through the factory or provider pointer they are handed.
 */
#include "plugin/clap/ClapFactoryPrograms.h"

#include "engine/parameters/FactoryPresets.h"

#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>

namespace tamberlune::clap
{

namespace
{
// Load keys are the program indices as text, so programAt can reverse them by string comparison,
// and the static_assert keeps their count matched to the preset table.
constexpr const char* loadKeys[] = { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9" };
static_assert (std::size (loadKeys) == numFactoryPresets, "one load key per program");

// Matches the location that init declares (kind PLUGIN, null) and also an empty string in its
// place; a file location never matches.
bool isInsideTheModule (uint32_t locationKind, const char* location) noexcept
{
    return locationKind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN && (location == nullptr || *location == 0);
}

/** One provider per indexer: the host's table, then what its calls need. */
struct Provider
{
    // This is the table the host holds: create returns its address, and provider_data leads back
    // to the enclosing Provider.
    clap_preset_discovery_provider_t clap;
    const clap_preset_discovery_indexer_t* indexer;
    const ClapFactoryPrograms* owner;
};
} // namespace

// The factory table is the first member of a standard-layout class: the host's pointer to it is one to the whole.
static_assert (std::is_standard_layout_v<ClapFactoryPrograms>);

ClapFactoryPrograms::ClapFactoryPrograms (const clap_preset_discovery_provider_descriptor_t& provider,
                                          const char* plugin) noexcept
    : table(),
      providerDescriptor (&provider),
      pluginId (plugin)
{
    // There is only one provider, so get_descriptor answers index 0 alone and create accepts just
    // that provider's id.
    table.count = [] (const clap_preset_discovery_factory_t*) -> uint32_t { return 1; };

    table.get_descriptor = [] (const clap_preset_discovery_factory_t* f,
                               uint32_t index) -> const clap_preset_discovery_provider_descriptor_t*
    { return f != nullptr && index == 0 ? of (f).providerDescriptor : nullptr; };

    table.create = [] (const clap_preset_discovery_factory_t* f, const clap_preset_discovery_indexer_t* indexer,
                       const char* providerId) -> const clap_preset_discovery_provider_t*
    {
        if (f == nullptr || indexer == nullptr || providerId == nullptr
            || std::strcmp (providerId, of (f).providerDescriptor->id) != 0)
            return nullptr;

        // The allocation does not throw, because the call crosses a C interface, and a failure
        // returns null, which the host sees as no provider. Value-initialisation makes every unset
        // table entry start null.
        auto* made = new (std::nothrow) Provider {};

        if (made == nullptr)
            return nullptr;

        made->indexer = indexer;
        made->owner = &of (f);
        made->clap.desc = of (f).providerDescriptor;
        // The provider points at itself so each callback can recover its indexer and owner, and
        // destroy can free the whole object.
        made->clap.provider_data = made;

        made->clap.init = [] (const clap_preset_discovery_provider_t* p) -> bool
        {
            const auto& self = *static_cast<const Provider*> (p->provider_data);

            if (self.indexer->declare_location == nullptr)
                return false;

            // Declared as factory content of kind PLUGIN with a null location; get_metadata
            // accepts only this location.
            const clap_preset_discovery_location_t location { CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT, locationName,
                                                              CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr };
            return self.indexer->declare_location (self.indexer, &location);
        };

        made->clap.destroy = [] (const clap_preset_discovery_provider_t* p)
        { delete static_cast<Provider*> (p->provider_data); };

        made->clap.get_metadata = [] (const clap_preset_discovery_provider_t* p, uint32_t locationKind,
                                      const char* location,
                                      const clap_preset_discovery_metadata_receiver_t* receiver) -> bool
        {
            if (receiver == nullptr || ! isInsideTheModule (locationKind, location))
                return false;

            return listPrograms (*static_cast<const Provider*> (p->provider_data)->owner, *receiver);
        };

        made->clap.get_extension = [] (const clap_preset_discovery_provider_t*, const char*) -> const void*
        { return nullptr; };

        return &made->clap;
    };
}

const ClapFactoryPrograms& ClapFactoryPrograms::of (const clap_preset_discovery_factory_t* f) noexcept
{
    return *reinterpret_cast<const ClapFactoryPrograms*> (f);
}

bool ClapFactoryPrograms::listPrograms (const ClapFactoryPrograms& owner,
                                        const clap_preset_discovery_metadata_receiver_t& receiver)
{
    // begin_preset is the only receiver call this requires; optional calls are skipped when null.
    if (receiver.begin_preset == nullptr)
        return false;

    const clap_universal_plugin_id_t plugin { "clap", owner.pluginId };

    for (size_t i = 0; i < numFactoryPresets; ++i)
    {
        // A false from begin_preset stops the listing, yet the function still returns true.
        if (! receiver.begin_preset (&receiver, factoryPresets[i].name, loadKeys[i]))
            break;

        if (receiver.add_plugin_id != nullptr)
            receiver.add_plugin_id (&receiver, &plugin);

        if (receiver.set_flags != nullptr)
            receiver.set_flags (&receiver, CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);

        if (receiver.add_creator != nullptr && owner.providerDescriptor->vendor != nullptr)
            receiver.add_creator (&receiver, owner.providerDescriptor->vendor);
    }

    return true;
}

int ClapFactoryPrograms::programAt (uint32_t locationKind, const char* location, const char* loadKey) noexcept
{
    if (loadKey == nullptr || ! isInsideTheModule (locationKind, location))
        return -1;

    // A linear match against the key table: "3" gives 3, while "10" or "03" give -1.
    for (size_t i = 0; i < numFactoryPresets; ++i)
        if (std::strcmp (loadKey, loadKeys[i]) == 0)
            return (int) i;

    return -1;
}

} // namespace tamberlune::clap
