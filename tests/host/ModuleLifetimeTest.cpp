// Both modules the way hosts use them: load, make an instance, process, destroy
// it, ModuleExit / deinit, unload, and load again, several times in one process.
// When ModuleExit or deinit returns, no thread the module started may be left:
// the host may unmap the module's code right after.

#include "tests/host/PlainClapModule.h"
#include "tests/host/PlainVst3Module.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using namespace tamberlune::hosttest;

namespace
{
constexpr int cycles = 4;

bool allFinite (const std::vector<float>& samples)
{
    for (auto s : samples)
        if (! std::isfinite (s))
            return false;

    return true;
}
} // namespace

TEST (ModuleLifetime, Vst3CyclesLeaveNoThreadBehindAfterModuleExit)
{
    const auto before = otherThreadNames();

    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        SCOPED_TRACE (cycle);
        PlainVst3Module module (vst3BinaryPath());
        ASSERT_TRUE (module.isLoaded());

        {
            PlainVst3Instance instance (*module.factory, 48000.0, 512);
            ASSERT_TRUE (instance.isValid());
            EXPECT_NE (instance.controller, nullptr);

            for (int block = 0; block < 16; ++block)
                ASSERT_EQ (instance.process (512), Steinberg::kResultTrue);

            EXPECT_TRUE (allFinite (instance.left) && allFinite (instance.right));
        }

        EXPECT_TRUE (module.exitModule());
        EXPECT_EQ (otherThreadNames(), before) << "a thread outlived ModuleExit";
        module.unload();
    }
}

TEST (ModuleLifetime, ClapCyclesLeaveNoThreadBehindAfterDeinit)
{
    const auto before = otherThreadNames();

    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        SCOPED_TRACE (cycle);
        PlainClapModule module (clapBinaryPath());
        ASSERT_TRUE (module.isLoaded());
        EXPECT_TRUE (module.runOnePlugin (16));
        EXPECT_TRUE (module.runOnePlugin (4)) << "a second instance in the same load";

        module.deinit();
        EXPECT_EQ (otherThreadNames(), before) << "a thread outlived deinit";
        module.unload();
    }
}

// A scanner that only reads the factory starts nothing.
TEST (ModuleLifetime, ReadingTheFactoriesStartsNoThread)
{
    const auto before = otherThreadNames();

    {
        PlainVst3Module vst3 (vst3BinaryPath());
        ASSERT_TRUE (vst3.isLoaded());
        EXPECT_FALSE (vst3.classList().empty());
        EXPECT_EQ (otherThreadNames(), before);
    }

    PlainClapModule clap (clapBinaryPath());
    ASSERT_TRUE (clap.isLoaded());
    EXPECT_EQ (clap.pluginIds(), std::vector<std::string> { "com.quarnwell.tamberlune" });
    EXPECT_EQ (otherThreadNames(), before);
}

//==============================================================================
// Out-of-process scanning: a child process per run loads a module, reads the
// factory (and makes and destroys an instance, as JUCE's manifest helper does),
// and exits, with or without unloading first. Every run must exit cleanly.
// TAMBERLUNE_SCAN_RUNS sets the runs per case (hundreds by hand).

namespace
{
int scanRuns()
{
    const auto* text = std::getenv ("TAMBERLUNE_SCAN_RUNS");
    return text != nullptr && std::atoi (text) > 0 ? std::atoi (text) : 8;
}

/** Runs the child once; its exit status, or 128 + the signal that ended it. */
int runScanChild (const char* format, const char* mode)
{
    const char* arguments[] = { TAMBERLUNE_SCAN_CHILD, format, mode, nullptr };
    pid_t child = 0;

    if (posix_spawn (&child, TAMBERLUNE_SCAN_CHILD, nullptr, nullptr, const_cast<char**> (arguments), environ) != 0)
        return -1;

    int status = 0;

    if (waitpid (child, &status, 0) != child)
        return -1;

    return WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
}
} // namespace

TEST (ModuleScan, EveryScanAndExitEndsCleanly)
{
    const auto runs = scanRuns();

    for (const auto* format : { "vst3", "clap" })
    {
        for (const auto* mode : { "factory", "instance", "unload" })
        {
            SCOPED_TRACE (std::string (format) + " " + mode);
            int failed = 0, lastStatus = 0;

            for (int run = 0; run < runs; ++run)
            {
                const auto status = runScanChild (format, mode);

                if (status != 0)
                {
                    ++failed;
                    lastStatus = status;
                }
            }

            EXPECT_EQ (failed, 0) << "of " << runs << " runs; last status " << lastStatus;
        }
    }
}
