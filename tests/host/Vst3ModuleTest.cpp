/*
 * Loads the VST3 module through JUCE's hosting and checks what a host sees. This covers the
 * description and channel counts, the parameter list against the shared contract plus the client's
 * program parameter, and typed texts read back. It also covers which bus layouts are accepted, a
 * state carried from one instance to another, and malformed blobs leaving a set value unchanged.
 * Each test creates its own instances.
 */
#include "tests/support/HostedPlugin.h"
#include "tests/support/ParameterContract.h"

#include <gtest/gtest.h>

#include <random>

using tamberlune::testing::HostedPlugin;

namespace
{
// Uses the parameter's own text parsing, then writes the normalised result as a host edit.
void setText (juce::AudioProcessorParameter& p, const juce::String& text)
{
    p.setValueNotifyingHost (p.getValueForText (text));
}
} // namespace

TEST (Vst3Module, DescriptionSeenByTheHost)
{
    const auto d = HostedPlugin::description();
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_EQ (d.name, "Tamberlune");
    EXPECT_EQ (d.manufacturerName, "Quarnwell");
    EXPECT_EQ (d.category, "Fx|Distortion");
    EXPECT_EQ (d.version, TAMBERLUNE_VERSION);
    EXPECT_FALSE (d.isInstrument);

    auto plugin = HostedPlugin::create();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    EXPECT_FALSE (plugin->acceptsMidi());
}

TEST (Vst3Module, ParametersAreOursAndTheClientsProgram)
{
    juce::String error;
    auto plugin = HostedPlugin::create (48000.0, 512, &error);
    ASSERT_NE (plugin, nullptr) << error;
    const auto& params = plugin->getParameters();
    // The parameters, then the program parameter the client adds.
    const int numContract = (int) test_support::parameterContract.size();
    // The count is one more than the contract, because the program parameter sits at index N after
    // the N contract entries.
    ASSERT_EQ (params.size(), numContract + 1);
    for (std::size_t i = 0; i < test_support::parameterContract.size(); ++i)
    {
        const auto& expected = test_support::parameterContract[i];
        SCOPED_TRACE (expected.id);
        // Order counts: the i-th host parameter must match the i-th contract entry by name and by
        // steppedness.
        EXPECT_EQ (params[(int) i]->getName (100), expected.name);
        EXPECT_EQ (params[(int) i]->isDiscrete(), expected.stepped);
    }

    juce::StringArray names;
    for (auto* p : params)
        names.add (p->getName (100));
    EXPECT_EQ (names.indexOf ("Bypass"), 1);
    // The search starts at index 2, so any second "Bypass" after ours at index 1 fails.
    EXPECT_EQ (names.indexOf ("Bypass", false, 2), -1); // ours is the host's bypass: the client adds none
    EXPECT_EQ (names.indexOf ("Program"), numContract);

    // Texts travel both ways through the host.
    struct Case
    {
        const char* name;
        const char* typed;
        const char* shown;
    };
    // Typed and shown texts differ where parsing rounds or falls back: "2.5k" shows as "2.50 kHz",
    // "nan" on Drive 2 as "0.0 dB", and "999.6" as "1.00 kHz".
    const Case cases[] = {
        { "Drive", "-12.5 dB", "-12.5 dB" }, { "Mix", "50 %", "50 %" },         { "Bias", "+16 %", "+16 %" },
        { "Low/Mid 1", "2.5k", "2.50 kHz" }, { "Quality", "Master", "Master" }, { "DC Block", "off", "Off" },
        { "Drive 2", "nan", "0.0 dB" },      { "Low/Mid 2", "1k", "1.00 kHz" }, { "Mid/High 2", "999.6", "1.00 kHz" },
    };
    // Link L/R is set to 0 before the cases, which include second-lane parameters; the expected
    // texts hold for that setting.
    HostedPlugin::parameterNamed (*plugin, "Link L/R")->setValueNotifyingHost (0.0f);
    for (const auto& c : cases)
    {
        auto* p = HostedPlugin::parameterNamed (*plugin, c.name);
        ASSERT_NE (p, nullptr) << c.name;
        setText (*p, c.typed);
        EXPECT_EQ (p->getText (p->getValue(), 100), c.shown) << c.name;
    }

    // The host's own normalised value reads as the plain value it stands for.
    auto* crossover = HostedPlugin::parameterNamed (*plugin, "Mid/High 1");
    // Normalised 0.5 must read as 1.00 kHz both when passed straight to getText and after being
    // written and read back.
    crossover->setValueNotifyingHost (0.5f);
    EXPECT_EQ (crossover->getText (0.5f, 100), "1.00 kHz");
    EXPECT_EQ (crossover->getText (crossover->getValue(), 100), "1.00 kHz");
}

TEST (Vst3Module, AcceptsEqualMonoOrStereoLayoutsOnly)
{
    auto plugin = HostedPlugin::create();
    ASSERT_NE (plugin, nullptr);
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set in, out;
        bool accepted;
    };
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST (Vst3Module, StateSavedByOneInstanceRestoresInAnother)
{
    auto a = HostedPlugin::create();
    auto b = HostedPlugin::create();
    ASSERT_TRUE (a != nullptr && b != nullptr);
    // Drive is not written, so an untouched value is compared across the two instances as well.
    setText (*HostedPlugin::parameterNamed (*a, "Link L/R"), "Off");
    setText (*HostedPlugin::parameterNamed (*a, "Drive 2"), "-6 dB");
    setText (*HostedPlugin::parameterNamed (*a, "Mid/High 1"), "5k");
    const auto block = HostedPlugin::stateOf (*a);
    b->setStateInformation (block.getData(), (int) block.getSize());
    for (const char* name : { "Link L/R", "Drive 2", "Mid/High 1", "Drive" })
    {
        auto* pa = HostedPlugin::parameterNamed (*a, name);
        auto* pb = HostedPlugin::parameterNamed (*b, name);
        // Values are compared as display text.
        EXPECT_EQ (pb->getText (pb->getValue(), 100), pa->getText (pa->getValue(), 100)) << name;
    }
    // Saving b must give byte-for-byte the same state that a saved.
    EXPECT_EQ (HostedPlugin::stateOf (*b), block);
}

TEST (Vst3Module, BadBlobsChangeNothingAndReturn)
{
    auto plugin = HostedPlugin::create();
    ASSERT_NE (plugin, nullptr);
    setText (*HostedPlugin::parameterNamed (*plugin, "Drive"), "7 dB");
    const auto before = HostedPlugin::stateOf (*plugin);

    std::mt19937 rng (7);
    std::vector<juce::MemoryBlock> blobs;
    // The blobs are the valid state cut to half and to three bytes, then fifty random blobs of 1
    // to 2000 bytes from a fixed seed, so a failure repeats.
    blobs.emplace_back (before.getData(), before.getSize() / 2);
    blobs.emplace_back (before.getData(), (size_t) 3);
    for (int i = 0; i < 50; ++i)
    {
        juce::MemoryBlock random ((size_t) (1 + rng() % 2000));
        for (size_t b = 0; b < random.getSize(); ++b)
            random[b] = (char) (rng() & 0xff);
        blobs.push_back (random);
    }
    for (auto& blob : blobs)
    {
        plugin->setStateInformation (blob.getData(), (int) blob.getSize());
        auto* drive = HostedPlugin::parameterNamed (*plugin, "Drive");
        // Whatever each blob holds, Drive must still show the 7 dB set before the blobs were
        // loaded.
        EXPECT_EQ (drive->getText (drive->getValue(), 100), "+7.0 dB");
    }
}
