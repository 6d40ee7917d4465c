// The factory programs as a CLAP host's preset browser meets them: the module's
// preset-discovery factory lists them, and the preset-load extension loads one.

#include "tests/clap/ClapTestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tamberlune::claptest;

namespace
{
// The expected program names in listing order, so a program's index in this list is also its
// expected load key.
const std::vector<std::string> programNames {
    "Init",       "Soft Tape Kiss",   "Warm Console",      "Magnetic Bass",   "Drum Chew",
    "Vocal Iron", "Stereo Push-Pull", "Mid Grit Side Air", "Barkhausen Dust", "Broken Magnet"
};

/** A host's indexer and metadata receiver, recording what a provider declares and lists. */
struct Index
{
    // One preset as the receiver heard it: the name and load key from begin_preset, plus whatever
    // add_plugin_id and set_flags said after it.
    struct Preset
    {
        std::string name, loadKey;
        // Each entry pairs a plugin ID's abi with its id, kept in the order they were added.
        std::vector<std::pair<std::string, std::string>> pluginIds;
        // Holds the last value given to set_flags, or 0 if set_flags was never called for this
        // preset.
        uint32_t flags = 0;
    };

    std::vector<clap_preset_discovery_location_t> locations;
    // Copies each location's name into a std::string, because the copied location struct keeps
    // only the provider's pointer.
    std::vector<std::string> locationNames;
    std::vector<Preset> presets;
    // With 3, for example, presets 0, 1 and 2 are recorded, and the fourth begin_preset is
    // refused.
    size_t stopAfter = SIZE_MAX; // begin_preset answers false from this preset on

    clap_preset_discovery_indexer_t indexer {};
    clap_preset_discovery_metadata_receiver_t receiver {};

    // The callbacks find this object through indexer_data and receiver_data, so an Index must stay
    // where it was built. A copy would still point at the original.
    Index()
    {
        indexer.clap_version = CLAP_VERSION;
        indexer.name = "test indexer";
        indexer.indexer_data = this;
        // Every file type and soundpack is accepted and ignored; only locations and presets are
        // recorded.
        indexer.declare_filetype = [] (const clap_preset_discovery_indexer_t*,
                                       const clap_preset_discovery_filetype_t*) -> bool { return true; };
        indexer.declare_location = [] (const clap_preset_discovery_indexer_t* i,
                                       const clap_preset_discovery_location_t* location) -> bool
        {
            auto& self = *static_cast<Index*> (i->indexer_data);
            self.locations.push_back (*location);
            // A null name is stored as empty, so the check that the name is not empty also catches
            // a missing name.
            self.locationNames.emplace_back (location->name != nullptr ? location->name : "");
            return true;
        };
        indexer.declare_soundpack = [] (const clap_preset_discovery_indexer_t*,
                                        const clap_preset_discovery_soundpack_t*) -> bool { return true; };
        indexer.get_extension = [] (const clap_preset_discovery_indexer_t*, const char*) -> const void*
        { return nullptr; };

        receiver.receiver_data = this;
        receiver.on_error = [] (const clap_preset_discovery_metadata_receiver_t*, int32_t, const char*) {};
        receiver.begin_preset = [] (const clap_preset_discovery_metadata_receiver_t* r, const char* name,
                                    const char* loadKey) -> bool
        {
            auto& self = *static_cast<Index*> (r->receiver_data);

            // Refuses without recording anything, so presets.size() never exceeds stopAfter.
            if (self.presets.size() >= self.stopAfter)
                return false;

            // Null strings become empty here. The plugin IDs and flags start empty and are filled
            // by the calls that follow.
            self.presets.push_back ({ name != nullptr ? name : "", loadKey != nullptr ? loadKey : "", {}, 0 });
            return true;
        };
        receiver.add_plugin_id =
            [] (const clap_preset_discovery_metadata_receiver_t* r, const clap_universal_plugin_id_t* id)
        { static_cast<Index*> (r->receiver_data)->presets.back().pluginIds.emplace_back (id->abi, id->id); };
        receiver.set_soundpack_id = [] (const clap_preset_discovery_metadata_receiver_t*, const char*) {};
        // Like add_plugin_id, this writes to the preset most recently begun.
        receiver.set_flags = [] (const clap_preset_discovery_metadata_receiver_t* r, uint32_t flags)
        { static_cast<Index*> (r->receiver_data)->presets.back().flags = flags; };
        receiver.add_creator = [] (const clap_preset_discovery_metadata_receiver_t*, const char*) {};
        receiver.set_description = [] (const clap_preset_discovery_metadata_receiver_t*, const char*) {};
        receiver.set_timestamps = [] (const clap_preset_discovery_metadata_receiver_t*, clap_timestamp_t,
                                      clap_timestamp_t) {};
        receiver.add_feature = [] (const clap_preset_discovery_metadata_receiver_t*, const char*) {};
        receiver.add_extra_info = [] (const clap_preset_discovery_metadata_receiver_t*, const char*, const char*) {};
    }
};

// Returns null when the module failed to initialise, so the caller's ASSERT_NE stops the test
// instead of calling through a bad entry.
const clap_preset_discovery_factory_t* discoveryFactory (const char* id)
{
    auto& module = ClapModule::get();
    return module.initialised ? static_cast<const clap_preset_discovery_factory_t*> (module.entry->get_factory (id))
                              : nullptr;
}
} // namespace

TEST (ClapPresetDiscovery, ListsTheTenFactoryProgramsInTheirOrder)
{
    // Both the current factory ID and the compatibility ID must give the same single provider,
    // listing the same presets.
    for (const char* factoryId : { CLAP_PRESET_DISCOVERY_FACTORY_ID, CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT })
    {
        SCOPED_TRACE (factoryId);
        const auto* factory = discoveryFactory (factoryId);
        ASSERT_NE (factory, nullptr);
        ASSERT_EQ (factory->count (factory), 1u);
        // Index 1 is past the only descriptor, so it must give null.
        EXPECT_EQ (factory->get_descriptor (factory, 1), nullptr);

        const auto* descriptor = factory->get_descriptor (factory, 0);
        ASSERT_NE (descriptor, nullptr);
        EXPECT_TRUE (clap_version_is_compatible (descriptor->clap_version));
        EXPECT_STREQ (descriptor->vendor, "Quarnwell");

        Index index;
        // A provider ID this factory does not offer must be refused.
        EXPECT_EQ (factory->create (factory, &index.indexer, "com.quarnwell.other"), nullptr);
        const auto* provider = factory->create (factory, &index.indexer, descriptor->id);
        ASSERT_NE (provider, nullptr);
        // The provider must declare its location during init, because index.locations is read
        // straight after.
        ASSERT_TRUE (provider->init (provider));

        // One location, inside the module, of factory content.
        ASSERT_EQ (index.locations.size(), 1u);
        const auto& location = index.locations[0];
        EXPECT_EQ (location.kind, (uint32_t) CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN);
        EXPECT_EQ (location.location, nullptr);
        EXPECT_EQ (location.flags, (uint32_t) CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);
        EXPECT_FALSE (index.locationNames[0].empty());

        // Passes back the kind and location exactly as the provider declared them, which means a
        // null location for the plugin kind.
        ASSERT_TRUE (provider->get_metadata (provider, location.kind, location.location, &index.receiver));
        std::vector<std::string> names, keys;

        for (const auto& preset : index.presets)
        {
            SCOPED_TRACE (preset.name);
            names.push_back (preset.name);
            keys.push_back (preset.loadKey);
            EXPECT_EQ (preset.pluginIds,
                       (std::vector<std::pair<std::string, std::string>> { { "clap", "com.quarnwell.tamberlune" } }));
            EXPECT_EQ (preset.flags, (uint32_t) CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);
        }

        EXPECT_EQ (names, programNames);
        // Load keys are the decimal program indices, from "0" to "9".
        EXPECT_EQ (keys, (std::vector<std::string> { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9" }));

        // A host that stops listing is obeyed; a file location holds nothing of ours.
        Index stopping;
        stopping.stopAfter = 3;
        // Stopping early still counts as success, and only the three presets that were accepted
        // are recorded.
        EXPECT_TRUE (provider->get_metadata (provider, location.kind, nullptr, &stopping.receiver));
        EXPECT_EQ (stopping.presets.size(), 3u);
        // A file location is refused with false, and none of the presets are listed there.
        EXPECT_FALSE (provider->get_metadata (provider, CLAP_PRESET_DISCOVERY_LOCATION_FILE, "/tmp", &index.receiver));

        provider->destroy (provider);
    }
}

namespace
{
// Sets up a fresh host for each test. The TearDown check turns any callback made on the wrong
// thread into a test failure.
class ClapPresetLoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every test needs both the plugin and its preset-load extension. If either is missing,
        // the test stops here.
        ASSERT_NE (host.plugin, nullptr);
        ASSERT_NE (host.presetLoad, nullptr);
    }

    void TearDown() override
    {
        for (const auto& violation : host.threadViolations())
            ADD_FAILURE() << violation;
    }

    // By default this loads from the plugin location with a null location string, which is how the
    // provider declared it.
    bool load (const char* key, uint32_t kind = CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, const char* location = nullptr)
    {
        return host.presetLoad->from_location (host.plugin, kind, location, key);
    }

    // Looks up the parameter by its string id and reads its value in plain units.
    double value (const char* id) const { return host.valueOf (parameterIdFor (id)); }

    ClapTestHost host;
};
} // namespace

// Each row: a program and some of the values it sets (in plain units).
TEST_F (ClapPresetLoad, LoadsTheProgramItsKeyNames)
{
    struct Row
    {
        const char* key;
        std::vector<std::pair<const char*, double>> values;
    };

    // The keys come out of order and include a return to Init ("0"). This shows that each load
    // sets its own values, whatever was loaded before.
    const Row rows[] = {
        { "9",
          { { "quality", 3 }, { "link", 0 }, { "mix", 0.82 }, { "drive", 13 }, { "drive2", 11 }, { "bias2", -0.2 } } },
        { "7",
          { { "link", 0 }, { "stereoMode", 1 }, { "inputGain2", 0.5 }, { "drive2", 3 }, { "outputTrim2", -0.5 } } },
        { "0", { { "quality", 1 }, { "link", 1 }, { "mix", 1 }, { "drive", 0 }, { "coupling2", 0.15 } } },
        { "3", { { "quality", 2 }, { "mix", 0.72 }, { "bias", -0.04 }, { "memory2", 0.62 } } },
    };

    int loaded = 0;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.key);
        ASSERT_TRUE (load (row.key));
        // The host counts one successful load for each call, so after n rows the count is n.
        EXPECT_EQ (host.presetsLoaded.load(), ++loaded);

        for (const auto& [id, expected] : row.values)
            EXPECT_NEAR (value (id), expected, 1.0e-5) << id;
    }

    EXPECT_EQ (host.presetErrors.load(), 0);
}

TEST_F (ClapPresetLoad, RefusesWhatNamesNoProgramAndChangesNothing)
{
    // Program 4 is loaded first so that the snapshot shows a program's state, not the defaults.
    // Each refusal must then leave that state alone.
    ASSERT_TRUE (load ("4"));
    const auto before = host.saveState();

    struct Row
    {
        const char* what;
        uint32_t kind;
        const char* location;
        const char* key;
    };

    const Row rows[] = {
        { "key past the last", CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "10" },
        { "negative key", CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "-1" },
        { "key with more", CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "2x" },
        { "empty key", CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "" },
        { "no key", CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, nullptr },
        { "a file", CLAP_PRESET_DISCOVERY_LOCATION_FILE, "/tmp/Init.preset", "0" },
        { "another kind", 7, nullptr, "0" },
    };

    int errors = 0;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        EXPECT_FALSE (load (row.key, row.kind, row.location));
        // Each refused load must report exactly one error to the host, so the error count goes up
        // by one per row.
        EXPECT_EQ (host.presetErrors.load(), ++errors);
        // The saved state must match the snapshot, so no refused load may apply even part of a
        // program.
        EXPECT_EQ (host.saveState(), before);
    }

    // Only the first load of program 4 counts; none of the seven refusals add to it.
    EXPECT_EQ (host.presetsLoaded.load(), 1);
}
