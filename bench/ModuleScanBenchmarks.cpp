// What a host's scan of a built module costs: dlopen, the entry point (VST3
// ModuleEntry, CLAP init) and the factory's list of what the module offers. A
// CLAP validator allows 100 ms for a scan.
//
// Each round runs in a child process of its own, forked before anything of the
// module is loaded, so every round pays what a scanner's fresh process pays: the
// module's mapping, its relocations and static initialisers, and the libraries it
// needs that the scanner has not loaded (this program links nothing of JUCE, only
// the C++ library, as a scanner would). The child times itself from dlopen to the
// last descriptor and leaves without unloading.
//
// Time: the scan's wall time. Counters (per scan): cpu_ms (the scanning thread's
// CPU time: less hurt by a loaded machine than the wall time), page_faults (minor
// faults: pages the load touched), libraries (shared objects mapped by the load,
// the module included).
#include "tests/host/PlainVst3Module.h"

#include <benchmark/benchmark.h>

#include <clap/entry.h>
#include <clap/plugin-factory.h>

#include <dlfcn.h>
#include <link.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <string>

namespace
{
enum class Format
{
    vst3,
    clap
};

struct ScanFigures
{
    bool ok = false;
    double wallMs = 0.0, cpuMs = 0.0;
    long pageFaults = 0;
    int libraries = 0;
};

int countLoadedObjects()
{
    int count = 0;
    dl_iterate_phdr ([] (dl_phdr_info*, size_t, void* data) { return ++*static_cast<int*> (data), 0; }, &count);
    return count;
}

double threadCpuMs()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

long minorFaults()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

/** Loads the module and reads its factory as a scanner does; true when it offers something. */
bool scan (Format format, const std::string& path, int dlopenMode)
{
    auto* handle = dlopen (path.c_str(), dlopenMode | RTLD_LOCAL);
    if (handle == nullptr)
        return false;

    if (format == Format::vst3)
    {
        using namespace Steinberg;
        auto* enter = reinterpret_cast<bool (*) (void*)> (dlsym (handle, "ModuleEntry"));
        auto* getFactory = reinterpret_cast<IPluginFactory* (*) ()> (dlsym (handle, "GetPluginFactory"));
        if (enter == nullptr || getFactory == nullptr || ! enter (handle))
            return false;

        auto* factory = getFactory();
        if (factory == nullptr)
            return false;

        PFactoryInfo info;
        factory->getFactoryInfo (&info);
        const auto classes = factory->countClasses();
        for (int32 i = 0; i < classes; ++i)
        {
            PClassInfo classInfo;
            factory->getClassInfo (i, &classInfo);
        }
        return classes > 0;
    }

    const auto* entry = static_cast<const clap_plugin_entry_t*> (dlsym (handle, "clap_entry"));
    if (entry == nullptr || ! entry->init (path.c_str()))
        return false;

    const auto* factory = static_cast<const clap_plugin_factory_t*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID));
    if (factory == nullptr)
        return false;

    const auto count = factory->get_plugin_count (factory);
    for (uint32_t i = 0; i < count; ++i)
        if (factory->get_plugin_descriptor (factory, i) == nullptr)
            return false;

    return count > 0;
}

/** One scan in a fresh child process; ok false when the child failed. */
ScanFigures scanInChild (Format format, const std::string& path, int dlopenMode)
{
    int channel[2];
    if (pipe (channel) != 0)
        return {};

    const auto child = fork();
    if (child == 0)
    {
        close (channel[0]);
        const auto objectsBefore = countLoadedObjects();
        const auto faultsBefore = minorFaults();
        const auto cpuBefore = threadCpuMs();
        const auto start = std::chrono::steady_clock::now();

        ScanFigures figures;
        figures.ok = scan (format, path, dlopenMode);
        figures.wallMs = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
        figures.cpuMs = threadCpuMs() - cpuBefore;
        figures.pageFaults = minorFaults() - faultsBefore;
        figures.libraries = countLoadedObjects() - objectsBefore;

        const auto written = write (channel[1], &figures, sizeof figures);
        _exit (written == (ssize_t) sizeof figures ? 0 : 1); // no unload, no exit-time destructors
    }

    close (channel[1]);
    ScanFigures figures;
    if (child < 0 || read (channel[0], &figures, sizeof figures) != (ssize_t) sizeof figures)
        figures.ok = false;
    close (channel[0]);

    int status = 0;
    if (child > 0)
        waitpid (child, &status, 0);
    return figures;
}

void moduleScan (benchmark::State& state, Format format, int dlopenMode)
{
    const auto path =
        format == Format::vst3 ? tamberlune::hosttest::vst3BinaryPath() : tamberlune::hosttest::clapBinaryPath();
    double cpuMs = 0.0, pageFaults = 0.0, libraries = 0.0;

    for (auto _ : state)
    {
        const auto figures = scanInChild (format, path, dlopenMode);
        if (! figures.ok)
        {
            state.SkipWithError ("the scan failed");
            return;
        }
        state.SetIterationTime (figures.wallMs * 1e-3);
        cpuMs += figures.cpuMs;
        pageFaults += (double) figures.pageFaults;
        libraries += figures.libraries;
    }

    state.counters["cpu_ms"] = benchmark::Counter (cpuMs, benchmark::Counter::kAvgIterations);
    state.counters["page_faults"] = benchmark::Counter (pageFaults, benchmark::Counter::kAvgIterations);
    state.counters["libraries"] = benchmark::Counter (libraries, benchmark::Counter::kAvgIterations);
}

// RTLD_LAZY as CLAP validators load a module; RTLD_NOW as JUCE's hosting does.
const bool scansRegistered = []
{
    struct Scan
    {
        const char* name;
        Format format;
        int dlopenMode;
    };

    for (const auto& scan : { Scan { "moduleScan/vst3_lazy", Format::vst3, RTLD_LAZY },
                              Scan { "moduleScan/vst3_now", Format::vst3, RTLD_NOW },
                              Scan { "moduleScan/clap_lazy", Format::clap, RTLD_LAZY },
                              Scan { "moduleScan/clap_now", Format::clap, RTLD_NOW } })
        benchmark::RegisterBenchmark (scan.name, moduleScan, scan.format, scan.dlopenMode)
            ->UseManualTime()
            ->Unit (benchmark::kMillisecond)
            ->Iterations (40);

    return true;
}();
} // namespace
