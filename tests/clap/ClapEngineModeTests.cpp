// The loaded Tamberlune.clap follows the per-user engine-mode file in a host that serves
// the module's descriptors from its main loop: every change reaches "quality", changes
// that follow one another quickly included, and the last one stays. HOME is a folder of
// the test's own (set by CTest), so the user's real file is never touched.
#include "tests/clap/ClapTestHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

using namespace tamberlune::claptest;

namespace
{
constexpr uint32_t blockSize = 256;

std::filesystem::path modeFile()
{
    const auto* home = std::getenv ("HOME");
    return std::filesystem::path (home != nullptr ? home : ".") / ".drovemark" / "drovemark-enginemode.json";
}

void writeModeFile (const std::string& token)
{
    static int revision = 0;
    std::filesystem::create_directories (modeFile().parent_path());
    std::ofstream (modeFile()) << R"({"engineMode": ")" << token << R"(", "revision": )" << ++revision << "}";
}

class ClapEngineModeTest : public ::testing::Test
{
protected:
    // The instance is made once the file says "prod": it starts from the mode its "quality" shows.
    void SetUp() override
    {
        writeModeFile ("prod");
        hosting = std::make_unique<ClapTestHost>();
        ASSERT_NE (host().plugin, nullptr);
        ASSERT_TRUE (host().activate (48000.0, blockSize));
    }

    void TearDown() override { hosting.reset(); }

    ClapTestHost& host() { return *hosting; }

    /** Serves the host's main loop and processes blocks with the transport stopped until "quality" holds the
        value or the deadline passes (a bound on the wait, not a measured time). */
    bool qualityBecomes (double value, int milliseconds = 5000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);

        while (std::chrono::steady_clock::now() < deadline)
        {
            host().runOnAudioThread (
                [this]
                {
                    // A host's transport that stands still: a mode is taken only then.
                    clap_event_transport_t stopped {};
                    stopped.header.size = sizeof (stopped);
                    stopped.header.type = CLAP_EVENT_TRANSPORT;
                    stopped.tempo = 120.0;
                    std::vector<float> l (blockSize, 0.0f), r (blockSize, 0.0f);
                    host().process ({ l.data(), r.data() }, { l.data(), r.data() }, blockSize, nullptr, nullptr,
                                    &stopped);
                });
            host().pump (10);

            if (host().valueOf (quality) == value)
                return true;
        }

        return host().valueOf (quality) == value;
    }

    std::unique_ptr<ClapTestHost> hosting;
    const clap_id quality = parameterIdFor ("quality");
};
} // namespace

// Live, then master, then live, each written once the one before arrived.
TEST_F (ClapEngineModeTest, ChangesInQuickSuccessionAllArriveAndTheLastStays)
{
    const std::pair<const char*, double> steps[] = { { "live", 0.0 }, { "master", 3.0 }, { "live", 0.0 } };

    for (const auto& [token, value] : steps)
    {
        SCOPED_TRACE (token);
        writeModeFile (token);
        EXPECT_TRUE (qualityBecomes (value)) << host().valueOf (quality);
    }

    host().pump (300);
    EXPECT_EQ (host().valueOf (quality), 0.0);

    for (const auto& violation : host().threadViolations())
        ADD_FAILURE() << violation;
}

// Two changes written back to back, before the module could hand on the first: the last wins.
TEST_F (ClapEngineModeTest, TwoChangesBackToBackEndOnTheLast)
{
    writeModeFile ("master");
    writeModeFile ("live");
    EXPECT_TRUE (qualityBecomes (0.0)) << host().valueOf (quality);
    host().pump (300);
    EXPECT_EQ (host().valueOf (quality), 0.0);
}
