// Tamberlune.clap as a CLAP host sees it: entry, descriptor, ports,
// parameters, state, processing, events and latency.

#include "tests/clap/ClapTestHost.h"
#include "tests/support/ParameterContract.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>

using namespace tamberlune::claptest;
using test_support::parameterContract;

namespace
{
clap_id idOf (const char* text)
{
    return parameterIdFor (text);
}

/** A host whose plug-in must not have called anything on a wrong thread. */
class ClapModuleTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE (host.plugin, nullptr); }

    void TearDown() override
    {
        for (const auto& violation : host.threadViolations())
            ADD_FAILURE() << violation;
    }

    /** Hands the events to the plug-in in a flush, or (active) in a process call of 256 frames. */
    void deliver (const EventList& in, EventList& out, bool inProcess)
    {
        if (! inProcess)
        {
            host.flush (in, out);
            return;
        }

        host.runOnAudioThread (
            [&]
            {
                std::vector<float> l (256, 0.1f), r (256, 0.1f);
                host.process ({ l.data(), r.data() }, { l.data(), r.data() }, 256, &in, &out);
            });
    }

    ClapTestHost host;
};

std::vector<float> sine (size_t frames, double frequency, double phase = 0.0)
{
    std::vector<float> samples (frames);

    for (size_t i = 0; i < frames; ++i)
        samples[i] = (float) (0.5 * std::sin (phase + 2.0 * M_PI * frequency * (double) i / 48000.0));

    return samples;
}

bool allFinite (const std::vector<float>& samples)
{
    for (auto s : samples)
        if (! std::isfinite (s))
            return false;

    return true;
}
} // namespace

//==============================================================================
TEST (ClapEntry, OffersOneEffectWithTheProductsIdentity)
{
    auto& module = ClapModule::get();
    ASSERT_TRUE (module.initialised);
    ASSERT_NE (module.factory, nullptr);
    EXPECT_EQ (module.entry->get_factory ("clap.some-other-factory"), nullptr);

    ASSERT_EQ (module.factory->get_plugin_count (module.factory), 1u);
    EXPECT_EQ (module.factory->get_plugin_descriptor (module.factory, 1), nullptr);

    const auto* d = module.factory->get_plugin_descriptor (module.factory, 0);
    ASSERT_NE (d, nullptr);
    EXPECT_TRUE (clap_version_is_compatible (d->clap_version));
    EXPECT_STREQ (d->id, "com.quarnwell.tamberlune");
    EXPECT_STREQ (d->name, "Tamberlune");
    EXPECT_STREQ (d->vendor, "Quarnwell");
    EXPECT_STREQ (d->version, TAMBERLUNE_VERSION);
    EXPECT_STREQ (d->description, "Tamberlune");

    std::vector<std::string> features;

    for (auto** f = d->features; f != nullptr && *f != nullptr; ++f)
        features.emplace_back (*f);

    // CLAP's own category first, then the plain "effect" for anything that reads it.
    EXPECT_EQ (features, (std::vector<std::string> { "audio-effect", "effect", "distortion" }));
}

TEST (ClapEntry, RefusesUnknownPluginIds)
{
    auto& module = ClapModule::get();
    ASSERT_NE (module.factory, nullptr);

    clap_host_t host {};
    host.clap_version = CLAP_VERSION;
    host.name = "x";
    host.version = "1";
    EXPECT_EQ (module.factory->create_plugin (module.factory, &host, "com.quarnwell.other"), nullptr);
    EXPECT_EQ (module.factory->create_plugin (module.factory, &host, nullptr), nullptr);
}

//==============================================================================
TEST_F (ClapModuleTest, ShowsOneStereoInPlacePairAndNoNotes)
{
    ASSERT_NE (host.audioPorts, nullptr);

    for (const bool isInput : { true, false })
    {
        ASSERT_EQ (host.audioPorts->count (host.plugin, isInput), 1u);

        clap_audio_port_info_t info {};
        ASSERT_TRUE (host.audioPorts->get (host.plugin, 0, isInput, &info));
        EXPECT_EQ (info.channel_count, 2u);
        EXPECT_STREQ (info.port_type, CLAP_PORT_STEREO);
        EXPECT_NE (info.flags & CLAP_AUDIO_PORT_IS_MAIN, 0u);
        EXPECT_EQ (info.in_place_pair, 0u);
        EXPECT_STREQ (info.name, isInput ? "Input" : "Output");
        EXPECT_FALSE (host.audioPorts->get (host.plugin, 1, isInput, &info));
    }

    ASSERT_NE (host.notePorts, nullptr);
    EXPECT_EQ (host.notePorts->count (host.plugin, true), 0u);
    EXPECT_EQ (host.notePorts->count (host.plugin, false), 0u);
    ASSERT_NE (host.noteName, nullptr);
    EXPECT_EQ (host.noteName->count (host.plugin), 0u);

    ASSERT_NE (host.render, nullptr);
    EXPECT_FALSE (host.render->has_hard_realtime_requirement (host.plugin));
    EXPECT_TRUE (host.render->set (host.plugin, CLAP_RENDER_OFFLINE));
    EXPECT_TRUE (host.render->set (host.plugin, CLAP_RENDER_REALTIME));

    ASSERT_NE (host.tail, nullptr);
    ASSERT_TRUE (host.activate (48000.0, 512));
    EXPECT_EQ (host.tail->get (host.plugin), 14401u); // 0.3 s at 48 kHz, rounded up
}

//==============================================================================
TEST_F (ClapModuleTest, ParametersCarryHashedIdsNamesRangesAndDefaults)
{
    ASSERT_NE (host.params, nullptr);
    ASSERT_EQ (host.params->count (host.plugin), parameterContract.size());

    std::set<clap_id> ids;

    for (uint32_t i = 0; i < parameterContract.size(); ++i)
    {
        const auto& expected = parameterContract[i];
        SCOPED_TRACE (expected.id);

        clap_param_info_t info {};
        ASSERT_TRUE (host.params->get_info (host.plugin, i, &info));
        EXPECT_EQ (info.id, idOf (expected.id));
        EXPECT_STREQ (info.name, expected.name);
        EXPECT_DOUBLE_EQ (info.min_value, expected.minimum);
        EXPECT_DOUBLE_EQ (info.max_value, expected.maximum);
        EXPECT_NEAR (info.default_value, expected.defaultValue,
                     1.0e-4 * std::max (1.0, std::abs (expected.defaultValue)));
        EXPECT_EQ ((info.flags & CLAP_PARAM_IS_STEPPED) != 0, expected.stepped);
        EXPECT_NE (info.flags & CLAP_PARAM_IS_AUTOMATABLE, 0u);
        EXPECT_EQ (info.flags & (CLAP_PARAM_IS_HIDDEN | CLAP_PARAM_IS_READONLY), 0u);
        // The host's bypass switch is the product's own, click-free "bypass".
        EXPECT_EQ ((info.flags & CLAP_PARAM_IS_BYPASS) != 0, std::strcmp (expected.id, "bypass") == 0);
        EXPECT_NEAR (host.valueOf (info.id), info.default_value,
                     1.0e-6 * std::max (1.0, std::abs (info.default_value)));
        ids.insert (info.id);
    }

    EXPECT_EQ (ids.size(), parameterContract.size());

    clap_param_info_t info {};
    EXPECT_FALSE (host.params->get_info (host.plugin, (uint32_t) parameterContract.size(), &info));
    double value = 0.0;
    EXPECT_FALSE (host.params->get_value (host.plugin, idOf ("byps"), &value));
}

TEST_F (ClapModuleTest, TextConversionGoesThroughTheParametersOwnFunctions)
{
    struct Case
    {
        const char* id;
        double value;
        const char* text;
    };

    const Case cases[] = {
        { "mix", 0.5, "50 %" },
        { "bias", 0.16, "+16 %" },
        { "inputGain1", 3.0, "+3.0 dB" },
        { "outputTrim", -12.5, "-12.5 dB" },
        { "lowMidHz1", 2500.0, "2.50 kHz" },
        { "midHighHz2", 250.0, "250 Hz" },
        { "lowMidHz2", 1000.0, "1.00 kHz" }, // the normalised midpoint, exactly
        { "midHighHz1", 999.6, "1.00 kHz" }, // reads like the 1000 Hz it rounds to
        { "quality", 3.0, "Master" },
        { "stereoMode", 1.0, "Mid/Side" },
        { "enabled", 1.0, "On" },
        { "bypass", 0.0, "Off" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        char text[CLAP_NAME_SIZE] {};
        ASSERT_TRUE (host.params->value_to_text (host.plugin, idOf (c.id), c.value, text, sizeof (text)));
        EXPECT_STREQ (text, c.text);

        double value = -99.0;
        ASSERT_TRUE (host.params->text_to_value (host.plugin, idOf (c.id), c.text, &value));
        EXPECT_NEAR (value, c.value, 1.0e-3 * std::max (1.0, std::abs (c.value)));
    }

    // Every default survives text and back.
    for (uint32_t i = 0; i < host.params->count (host.plugin); ++i)
    {
        clap_param_info_t info {};
        ASSERT_TRUE (host.params->get_info (host.plugin, i, &info));
        char text[CLAP_NAME_SIZE] {};
        ASSERT_TRUE (host.params->value_to_text (host.plugin, info.id, info.default_value, text, sizeof (text)));
        double value = -99.0;
        ASSERT_TRUE (host.params->text_to_value (host.plugin, info.id, text, &value)) << info.name;
        EXPECT_NEAR (value, info.default_value, 0.01 * std::max (1.0, std::abs (info.default_value)))
            << info.name << " " << text;
    }

    char small[4] {};
    ASSERT_TRUE (host.params->value_to_text (host.plugin, idOf ("quality"), 2.0, small, sizeof (small)));
    EXPECT_LT (std::strlen (small), sizeof (small));

    double value = 0.0;
    char text[16] {};
    EXPECT_FALSE (host.params->value_to_text (host.plugin, idOf ("nothing"), 0.0, text, sizeof (text)));
    EXPECT_FALSE (host.params->text_to_value (host.plugin, idOf ("nothing"), "1", &value));
}

//==============================================================================
TEST_F (ClapModuleTest, StateTravelsToAnotherInstanceAndSavesIdentically)
{
    EventList changes, ignored;
    changes.addValue (idOf ("mix"), 0.25);
    changes.addValue (idOf ("quality"), 3.0);
    changes.addValue (idOf ("link"), 0.0);
    changes.addValue (idOf ("drive"), 6.0);
    changes.addValue (idOf ("drive2"), -3.0);
    changes.addValue (idOf ("lowMidHz2"), 333.0);
    host.flush (changes, ignored);

    const auto saved = host.saveState();
    ASSERT_FALSE (saved.empty());

    for (const size_t chunk : { (size_t) 1, (size_t) 7, (size_t) 65536 })
    {
        SCOPED_TRACE (chunk);
        ClapTestHost other;
        ASSERT_NE (other.plugin, nullptr);
        ASSERT_TRUE (other.loadState (saved, chunk));

        for (const char* id : { "mix", "quality", "link", "drive", "drive2", "lowMidHz2" })
            EXPECT_NEAR (other.valueOf (idOf (id)), host.valueOf (idOf (id)), 1.0e-4) << id;

        EXPECT_EQ (other.saveState(), saved);
        EXPECT_TRUE (other.threadViolations().empty());
    }
}

TEST_F (ClapModuleTest, RefusesEmptyRandomTruncatedAndPaddedStreamsWithoutChange)
{
    const auto valid = host.saveState();
    ASSERT_GT (valid.size(), 100u);

    std::vector<std::vector<uint8_t>> streams;
    streams.push_back ({});
    streams.emplace_back (valid.begin(), valid.begin() + 10);
    streams.emplace_back (valid.begin(), valid.begin() + (long) valid.size() / 2);
    streams.emplace_back (valid.begin(), valid.end() - 1);

    auto padded = valid;
    padded.push_back (0);
    streams.push_back (padded);

    std::mt19937 random (1234);

    for (const size_t size : { (size_t) 1, (size_t) 64, (size_t) 500, valid.size(), (size_t) 4096 })
    {
        std::vector<uint8_t> noise (size);

        for (auto& b : noise)
            b = (uint8_t) random();

        streams.push_back (noise);
    }

    // A valid prefix with huge counts behind it.
    auto hugeCounts =
        std::vector<uint8_t> (valid.begin(), valid.begin() + (long) std::strlen ((const char*) valid.data()) + 1);
    hugeCounts.insert (hugeCounts.end(), { 4, 0xff, 0xff, 0xff, 0x7f });
    streams.push_back (hugeCounts);

    EventList changes, ignored;
    changes.addValue (idOf ("mix"), 0.75);
    host.flush (changes, ignored);
    const auto before = host.saveState();

    for (size_t i = 0; i < streams.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_FALSE (host.loadState (streams[i], 33));
        EXPECT_EQ (host.saveState(), before);
    }

    EXPECT_EQ (host.valueRescans.load(), 0);
}

// A whole tree of the plug-in's own kind that the plug-in still refuses (another
// state version) is reported as a failed load, like any other refused state.
TEST_F (ClapModuleTest, ReportsAWholeStateOfAnotherVersionAsRefused)
{
    const auto valid = host.saveState();
    static constexpr char name[] = "stateVersion";
    const auto at = std::search (valid.begin(), valid.end(), name, name + sizeof (name));
    ASSERT_NE (at, valid.end());
    // The name's zero, then an int: size byte, its length 5, marker 1, four bytes.
    auto otherVersion = valid;
    otherVersion[(size_t) (at - valid.begin()) + sizeof (name) + 3] = 2;

    EXPECT_FALSE (host.loadState (otherVersion, 33));
    EXPECT_EQ (host.saveState(), valid);
    EXPECT_EQ (host.valueRescans.load(), 0);
    EXPECT_TRUE (host.loadState (valid, 33));
}

// The host's side of a restore, checked as the public CLAP validator checks it: a
// state of random values (every parameter, through flush) goes to a fresh instance.
// Its values then equal the saved ones, and since they moved, the instance asks for a
// value rescan on the main thread: from the first main-thread callback after the load,
// not inside it (a host restoring a session compares the values it keeps with the
// plug-in's only once it has restored them all). No edit is reported: no event, no
// dirty mark. A restore that moves no value asks for nothing.
TEST (ClapStateLoad, MovedValuesAreReportedByOneValueRescanAndNothingElse)
{
    std::mt19937 random (37);

    for (const size_t chunk : { (size_t) 17, (size_t) 65536 })
    {
        SCOPED_TRACE (chunk);
        ClapTestHost author;
        ASSERT_NE (author.plugin, nullptr);
        const auto count = author.params->count (author.plugin);
        std::vector<clap_id> ids;
        EventList changes, ignored;

        for (uint32_t i = 0; i < count; ++i)
        {
            clap_param_info_t info {};
            ASSERT_TRUE (author.params->get_info (author.plugin, i, &info));
            auto value = std::uniform_real_distribution<double> (info.min_value, info.max_value) (random);

            if ((info.flags & CLAP_PARAM_IS_STEPPED) != 0)
                value = std::round (value);

            ids.push_back (info.id);
            changes.addValue (info.id, value);
        }

        author.flush (changes, ignored);
        const auto saved = author.saveState();
        ASSERT_FALSE (saved.empty());

        ClapTestHost host;
        ASSERT_NE (host.plugin, nullptr);
        host.serveCallbackRequest();
        EventList none, out;
        host.flush (none, out);
        ASSERT_EQ (out.size(), 0u);

        ASSERT_TRUE (host.loadState (saved, chunk));
        EXPECT_EQ (host.valueRescans.load(), 0); // not inside the load
        host.serveCallbackRequest();
        EXPECT_EQ (host.valueRescans.load(), 1);

        ClapTestHost untouched;
        int moved = 0;

        for (const auto id : ids)
        {
            EXPECT_NEAR (host.valueOf (id), author.valueOf (id), 1.0e-9) << id;
            moved += host.valueOf (id) != untouched.valueOf (id) ? 1 : 0;
        }

        EXPECT_GT (moved, (int) count / 2);
        host.flush (none, out);
        EXPECT_EQ (out.size(), 0u);
        EXPECT_EQ (host.dirtyMarks.load(), 0);

        ASSERT_TRUE (host.loadState (saved, chunk));
        host.serveCallbackRequest();
        EXPECT_EQ (host.valueRescans.load(), 1);

        for (const auto& violation : host.threadViolations())
            ADD_FAILURE() << violation;
    }
}

//==============================================================================
// Real states are a few KiB. A stream without end is refused as soon as it passes
// the largest state the layer takes, after reading little more than that.
TEST_F (ClapModuleTest, RefusesAStreamLongerThanTheLargestStateWithoutReadingOn)
{
    struct Endless
    {
        uint64_t bytesRead = 0;
    } endless;

    clap_istream_t stream {};
    stream.ctx = &endless;
    stream.read = [] (const clap_istream_t* s, void* buffer, uint64_t size) -> int64_t
    {
        std::memset (buffer, 'x', (size_t) size);
        static_cast<Endless*> (s->ctx)->bytesRead += size;
        return (int64_t) size;
    };

    const auto before = host.saveState();
    EXPECT_FALSE (host.state->load (host.plugin, &stream));
    EXPECT_GT (endless.bytesRead, 1u << 20);
    EXPECT_LE (endless.bytesRead, 2u << 20);
    EXPECT_EQ (host.saveState(), before);
}

TEST_F (ClapModuleTest, ProcessesBlocksOfEverySizeUpToTheMaximum)
{
    constexpr uint32_t maxFrames = 4096;
    ASSERT_TRUE (host.activate (48000.0, maxFrames));

    host.runOnAudioThread (
        [&]
        {
            for (const bool inPlace : { false, true })
            {
                for (const uint32_t frames : { 1u, 17u, 512u, maxFrames })
                {
                    SCOPED_TRACE (frames);
                    auto inL = sine (frames, 440.0), inR = sine (frames, 660.0, 1.0);
                    std::vector<float> outL (frames, 99.0f), outR (frames, 99.0f);
                    auto* l = inPlace ? inL.data() : outL.data();
                    auto* r = inPlace ? inR.data() : outR.data();

                    EXPECT_EQ (host.process ({ inL.data(), inR.data() }, { l, r }, frames), CLAP_PROCESS_CONTINUE);

                    const auto& resultL = inPlace ? inL : outL;
                    const auto& resultR = inPlace ? inR : outR;
                    EXPECT_TRUE (allFinite (resultL) && allFinite (resultR));

                    if (frames == maxFrames)
                    {
                        double energy = 0.0;

                        for (auto s : resultL)
                            energy += (double) s * s;

                        EXPECT_GT (energy, 1.0);
                    }
                }
            }
        });
}

// Once silence has settled the lanes, the plug-in tells the host that it may sleep; sound wakes it.
TEST_F (ClapModuleTest, SettledSilenceLetsTheHostSleepAndSoundWakesIt)
{
    ASSERT_TRUE (host.activate (48000.0, 512));

    host.runOnAudioThread (
        [&]
        {
            std::vector<float> outL (512), outR (512);
            std::vector<float> silence (512, 0.0f);
            auto l = sine (512, 440.0), r = sine (512, 660.0, 1.0);
            EXPECT_EQ (host.process ({ l.data(), r.data() }, { outL.data(), outR.data() }, 512), CLAP_PROCESS_CONTINUE);

            int blocksUntilSleep = -1;
            for (int block = 0; block < 400 && blocksUntilSleep < 0; ++block)
                if (host.process ({ silence.data(), silence.data() }, { outL.data(), outR.data() }, 512)
                    == CLAP_PROCESS_SLEEP)
                    blocksUntilSleep = block;

            EXPECT_GT (blocksUntilSleep, 0);
            EXPECT_EQ (outL, silence);
            EXPECT_EQ (outR, silence);
            EXPECT_EQ (host.process ({ l.data(), r.data() }, { outL.data(), outR.data() }, 512), CLAP_PROCESS_CONTINUE);
        });
}

TEST_F (ClapModuleTest, RandomValuesOfEveryParameterKeepTheOutputFinite)
{
    ASSERT_TRUE (host.activate (48000.0, 512));

    std::vector<clap_param_info_t> infos (host.params->count (host.plugin));

    for (uint32_t i = 0; i < infos.size(); ++i)
        ASSERT_TRUE (host.params->get_info (host.plugin, i, &infos[i]));

    std::mt19937 random (99);
    bool finite = true;

    host.runOnAudioThread (
        [&]
        {
            for (int block = 0; block < 24; ++block)
            {
                EventList in;

                for (const auto& info : infos)
                {
                    std::uniform_real_distribution<double> range (info.min_value, info.max_value);
                    const auto value = range (random);
                    in.addValue (info.id, (info.flags & CLAP_PARAM_IS_STEPPED) != 0 ? std::round (value) : value);
                }

                auto l = sine (512, 110.0 * (block + 1)), r = sine (512, 55.0 * (block + 1), 0.5);

                for (auto& s : l)
                    s *= 4.0f; // +6 dBFS peaks

                host.process ({ l.data(), r.data() }, { l.data(), r.data() }, 512, &in);
                finite = finite && allFinite (l) && allFinite (r);
            }
        });

    EXPECT_TRUE (finite);
}

TEST_F (ClapModuleTest, HostValuesApplyAndLinkedChangesGoBackAsGestures)
{
    ASSERT_TRUE (host.activate (48000.0, 512));

    EventList in, out;
    in.addValue (idOf ("drive"), 6.0);

    host.runOnAudioThread (
        [&]
        {
            std::vector<float> l (256, 0.1f), r (256, 0.1f);
            host.process ({ l.data(), r.data() }, { l.data(), r.data() }, 256, &in, &out);
        });

    // "link" is on: lane 2 follows, and only lane 2 goes back to the host.
    double mirrored = 0.0;
    ASSERT_TRUE (out.lastValueFor (idOf ("drive2"), mirrored));
    EXPECT_NEAR (mirrored, 6.0, 1.0e-4);
    EXPECT_TRUE (out.valuesAreWrappedInGestures (idOf ("drive2")));

    double echoed = 0.0;
    EXPECT_FALSE (out.lastValueFor (idOf ("drive"), echoed));

    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_NE (out.at (i).flags & CLAP_EVENT_DONT_RECORD, 0u);

    EXPECT_NEAR (host.valueOf (idOf ("drive")), 6.0, 1.0e-4);
    EXPECT_NEAR (host.valueOf (idOf ("drive2")), 6.0, 1.0e-4);
}

TEST_F (ClapModuleTest, FlushWorksWhileInactive)
{
    EventList in, out;
    in.addValue (idOf ("inputGain1"), -6.0);
    in.addValue (idOf ("quality"), 0.9); // stepped values are truncated
    host.flush (in, out);

    EXPECT_NEAR (host.valueOf (idOf ("inputGain1")), -6.0, 1.0e-4);
    EXPECT_EQ (host.valueOf (idOf ("quality")), 0.0);

    // The input-gain link moves input 2 at once, and the host hears of it in this same
    // flush, as following its own write; nothing more is asked for later.
    EXPECT_NEAR (host.valueOf (idOf ("inputGain2")), -6.0, 1.0e-4);
    double linked = 0.0;
    ASSERT_TRUE (out.lastValueFor (idOf ("inputGain2"), linked));
    EXPECT_NEAR (linked, -6.0, 1.0e-4);
    EXPECT_TRUE (out.valuesAreWrappedInGestures (idOf ("inputGain2")));
    host.pump (100);
    EXPECT_EQ (host.flushRequests.load(), 0);
}

TEST_F (ClapModuleTest, QualityChangeAsksForRestartAndReportsLatencyAtNextActivation)
{
    ASSERT_NE (host.latency, nullptr);
    ASSERT_TRUE (host.activate (48000.0, 512));
    EXPECT_EQ (host.latency->get (host.plugin), 30u); // Design, 2x
    EXPECT_EQ (host.latencyChanges.load(), 1);        // from 0 before the first activation

    EventList in;
    in.addValue (idOf ("quality"), 3.0); // Master, 8x

    host.runOnAudioThread (
        [&]
        {
            std::vector<float> l (512, 0.0f), r (512, 0.0f);
            host.process ({ l.data(), r.data() }, { l.data(), r.data() }, 512, &in);
            EXPECT_EQ (host.restartRequests.load(), 1);

            // Asked once per activation, however many blocks follow.
            host.process ({ l.data(), r.data() }, { l.data(), r.data() }, 512);
        });

    EXPECT_EQ (host.restartRequests.load(), 1);
    EXPECT_EQ (host.latency->get (host.plugin), 30u); // fixed while active

    host.deactivate();
    ASSERT_TRUE (host.activate (48000.0, 512));
    EXPECT_GT (host.latency->get (host.plugin), 30u); // Master runs three 2x stages
    EXPECT_EQ (host.latencyChanges.load(), 2);

    // Same quality again: no news for the host.
    host.deactivate();
    ASSERT_TRUE (host.activate (48000.0, 512));
    EXPECT_EQ (host.latencyChanges.load(), 2);
}

// Descriptors and timers reach the host once init has returned (a host learns the extensions
// that receive them only then), at the host's first main-thread call: its callback, or
// activate from a host that serves no callbacks. A host that watches JUCE's descriptors
// serves its messages as they come, so an idle instance asks for no timer; only a host
// without descriptor watching gets one to poll on. Later calls register nothing more.
TEST (ClapEventLoop, ReachesTheHostAfterInitAtItsFirstMainThreadCall)
{
    struct Case
    {
        const char* name;
        bool watchDescriptors, byCallback;
    };

    for (const auto& c : { Case { "descriptors, callback", true, true }, Case { "descriptors, activate", true, false },
                           Case { "timer, callback", false, true }, Case { "timer, activate", false, false } })
    {
        SCOPED_TRACE (c.name);
        ClapTestHost host ({}, c.watchDescriptors);
        ASSERT_NE (host.plugin, nullptr);
        EXPECT_EQ (host.descriptorsWatched.load(), 0);
        EXPECT_EQ (host.timersRegistered.load(), 0);
        EXPECT_GE (host.callbackRequests.load(), 1);

        if (c.byCallback)
            host.serveCallbackRequest();
        else
            ASSERT_TRUE (host.activate (48000.0, 512));

        const auto descriptors = host.descriptorsWatched.load();
        EXPECT_EQ (descriptors >= 1, c.watchDescriptors);
        EXPECT_EQ (host.timersRegistered.load(), c.watchDescriptors ? 0 : 1);

        if (! host.isActive())
            ASSERT_TRUE (host.activate (48000.0, 512));

        host.pump (50);
        EXPECT_EQ (host.descriptorsWatched.load(), descriptors);
        EXPECT_EQ (host.timersRegistered.load(), c.watchDescriptors ? 0 : 1);

        for (const auto& violation : host.threadViolations())
            ADD_FAILURE() << violation;
    }
}

//==============================================================================
// NaN and infinities are no values: the parameter keeps its own, whichever call brings
// them, and the host is told the value it still holds.
TEST_F (ClapModuleTest, ValuesThatAreNotFiniteNumbersAreIgnored)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        const char* id;
        double kept;
        double sent;
    };

    const Case cases[] = {
        { "mix", 0.6, nan },         { "mix", 0.6, inf },         { "mix", 0.6, -inf },    { "drive", 6.0, -inf },
        { "outputTrim", -3.0, nan }, { "lowMidHz1", 300.0, inf }, { "quality", 2.0, nan }, { "stereoMode", 1.0, -inf },
        { "bypass", 1.0, inf },      { "enabled", 1.0, -inf },
    };

    ASSERT_TRUE (host.activate (48000.0, 256));

    for (const bool whileProcessing : { false, true })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.id) + " " + std::to_string (c.sent)
                          + (whileProcessing ? " process" : " flush"));
            const auto id = idOf (c.id);

            EventList set, ignored;
            set.addValue (id, c.kept);
            host.flush (set, ignored);
            ASSERT_NEAR (host.valueOf (id), c.kept, 1.0e-4);

            EventList in, out;
            in.addValue (id, c.sent);

            deliver (in, out, whileProcessing);

            EXPECT_NEAR (host.valueOf (id), c.kept, 1.0e-4);
            double told = 0.0;
            ASSERT_TRUE (out.lastValueFor (id, told));
            EXPECT_NEAR (told, c.kept, 1.0e-4);
        }
    }

    char text[CLAP_NAME_SIZE] {};
    EXPECT_FALSE (host.params->value_to_text (host.plugin, idOf ("mix"), nan, text, sizeof (text)));
}

// A switch or choice holds whole steps and every parameter its range: the host learns the
// value the module holds, in the same call, as following its own write (not recorded, no
// gesture). A value held as sent goes nowhere.
TEST_F (ClapModuleTest, AValueTheModuleRoundsComesBackInTheSameCall)
{
    struct Case
    {
        const char* id;
        double sent;
        double held;
        bool told;
    };

    const Case cases[] = {
        { "quality", 0.9, 0.0, true },        { "quality", 2.6, 2.0, true },
        { "quality", 3.0, 3.0, false },       { "stereoMode", -1.0, 0.0, true },
        { "link", 0.4, 0.0, true },           { "bypass", 0.99, 0.0, true },
        { "enabled", 1.0, 1.0, false },       { "mix", 1.5, 1.0, true },
        { "mix", 0.25, 0.25, false },         { "drive", -40.0, -24.0, true },
        { "lowMidHz1", 250.0, 250.0, false },
    };

    ASSERT_TRUE (host.activate (48000.0, 256));

    for (const bool whileProcessing : { false, true })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.id) + " " + std::to_string (c.sent)
                          + (whileProcessing ? " process" : " flush"));
            const auto id = idOf (c.id);
            EventList in, out;
            in.addValue (id, c.sent);

            deliver (in, out, whileProcessing);

            EXPECT_NEAR (host.valueOf (id), c.held, 1.0e-4);
            double told = 0.0;
            ASSERT_EQ (out.lastValueFor (id, told), c.told);

            if (! c.told)
                continue;

            EXPECT_EQ (told, host.valueOf (id));

            for (size_t i = 0; i < out.size(); ++i)
            {
                const auto& header = out.at (i);
                EXPECT_NE (header.flags & CLAP_EVENT_DONT_RECORD, 0u);
                const bool gesture =
                    header.type == CLAP_EVENT_PARAM_GESTURE_BEGIN || header.type == CLAP_EVENT_PARAM_GESTURE_END;
                EXPECT_FALSE (gesture && reinterpret_cast<const clap_event_param_gesture_t&> (header).param_id == id);
            }
        }
    }
}

// Rates below 8 kHz, the lowest the plug-in plays, are refused as rates that are no
// numbers are (1e-300 would silence every block).
TEST_F (ClapModuleTest, ActivationRefusesRatesBelowTheLowestAndRatesThatAreNoNumbers)
{
    const double inf = std::numeric_limits<double>::infinity();

    for (const auto rate : { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(), inf, -inf, 1.0e-300,
                             std::numeric_limits<double>::denorm_min(), 1.0, 999.0 })
    {
        SCOPED_TRACE (rate);
        EXPECT_FALSE (host.activate (rate, 512));
    }

    EXPECT_TRUE (host.activate (1000.0, 512));
    host.deactivate();
    EXPECT_TRUE (host.activate (48000.0, 512));
}

//==============================================================================
// A host restoring a session asked for the state: nothing of what it changes comes back
// as an edit (no events, no gesture, no dirty mark), before, during or after playing; the
// host is only asked once to read the values again. A real edit on the plug-in's side (a
// program the user loads) still comes back as an edit.
TEST_F (ClapModuleTest, RestoringAStateAsksOnlyForAValueRescanWhileARealEditIsAnEdit)
{
    std::vector<uint8_t> saved;
    {
        ClapTestHost author;
        ASSERT_NE (author.plugin, nullptr);
        ASSERT_NE (author.presetLoad, nullptr);
        ASSERT_TRUE (
            author.presetLoad->from_location (author.plugin, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "7"));
        EventList changes, ignored;
        changes.addValue (idOf ("quality"), 3.0);
        changes.addValue (idOf ("drive2"), -6.0);
        changes.addValue (idOf ("lowMidHz2"), 333.0);
        author.flush (changes, ignored);
        saved = author.saveState();
    }

    ASSERT_TRUE (host.activate (48000.0, 512));
    std::vector<float> l (512), r (512);
    EventList out;
    const auto play = [&] (int blocks)
    {
        host.runOnAudioThread (
            [&]
            {
                for (int block = 0; block < blocks; ++block)
                {
                    auto sl = sine (512, 220.0, block), sr = sine (512, 330.0, block);
                    host.process ({ sl.data(), sr.data() }, { l.data(), r.data() }, 512, nullptr, &out);
                }
            });
    };

    play (4);
    host.pump (50);
    out.clear();
    const auto flushRequests = host.flushRequests.load();

    ASSERT_TRUE (host.loadState (saved, 4096));
    EXPECT_NEAR (host.valueOf (idOf ("drive2")), -6.0, 1.0e-4);

    play (8);
    host.pump (300); // the message thread's timers and callbacks
    EventList none;
    host.flush (none, out);
    play (4);

    EXPECT_EQ (out.size(), 0u);
    EXPECT_EQ (host.valueRescans.load(), 1);
    EXPECT_EQ (host.dirtyMarks.load(), 0);
    EXPECT_EQ (host.flushRequests.load(), flushRequests);

    // The user loads a program: the host hears of it as an edit, value by value.
    host.deactivate();
    ASSERT_TRUE (host.presetLoad->from_location (host.plugin, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "2"));
    EXPECT_GT (host.flushRequests.load(), flushRequests);
    host.flush (none, out);
    ASSERT_GT (out.size(), 0u);
    EXPECT_TRUE (out.valuesAreWrappedInGestures (idOf ("drive")));
}
