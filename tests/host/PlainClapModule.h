#pragma once

// A CLAP host reduced to what a scanner or a host does with a module: dlopen,
// init, the factory, one plug-in processing, destroy, deinit, dlclose. No JUCE
// and no host extensions, so whatever a test sees belongs to the module alone.

#include <clap/entry.h>
#include <clap/plugin-factory.h>

#include <string>
#include <vector>

namespace tamberlune::hosttest
{

class PlainClapModule
{
public:
    explicit PlainClapModule (const std::string& binaryPath);
    ~PlainClapModule();

    bool isLoaded() const { return factory != nullptr; }

    /** The plug-in ids the factory lists. */
    std::vector<std::string> pluginIds() const;

    /** Creates the factory's first plug-in, activates it, processes the given number
        of blocks and destroys it; true when every step succeeded. */
    bool runOnePlugin (int blocks, uint32_t blockSize = 256);

    /** Creates the factory's first plug-in, initialises it and destroys it, as a scan
        does; true when it was created and initialised. */
    bool createInitDestroy();

    /** Calls deinit; the binary stays loaded. */
    void deinit();
    /** deinit, then dlclose. */
    void unload();

    const clap_plugin_entry_t* entry = nullptr;
    const clap_plugin_factory_t* factory = nullptr;

private:
    /** The factory's first plug-in, created for the plain host; null when there is none. */
    const clap_plugin_t* createFirstPlugin() const;

    void* handle = nullptr;
    bool initialised = false;
};

} // namespace tamberlune::hosttest
