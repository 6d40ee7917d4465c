// A scanner in one process: loads a module, does what the mode says, and leaves
// by returning from main, so the exit-time destructors run the way they do after
// a real scan. Exit code 0 when every step worked.
//   tamberlune_module_scan_child vst3|clap factory|instance|unload

#include "tests/host/PlainClapModule.h"
#include "tests/host/PlainVst3Module.h"

#include <cstring>
#include <string>

using namespace tamberlune::hosttest;

int main (int argc, char** argv)
{
    if (argc != 3)
        return 2;

    const std::string format = argv[1], mode = argv[2];
    const auto makeInstance = mode == "instance" || mode == "unload";

    if (format == "vst3")
    {
        // Never destroyed: a scanner leaving without unloading keeps the module mapped.
        auto* module = new PlainVst3Module (vst3BinaryPath());

        if (! module->isLoaded() || module->classList().empty())
            return 3;

        if (makeInstance)
        {
            PlainVst3Instance instance (*module->factory, 44100.0, 256);

            if (! instance.isValid() || instance.process (256) != Steinberg::kResultTrue)
                return 4;
        }

        if (mode == "unload")
            delete module;

        return 0;
    }

    if (format == "clap")
    {
        auto* module = new PlainClapModule (clapBinaryPath());

        if (! module->isLoaded() || module->pluginIds().empty())
            return 3;

        if (makeInstance && ! module->runOnePlugin (2))
            return 4;

        if (mode == "unload")
            delete module;

        return 0;
    }

    return 2;
}
