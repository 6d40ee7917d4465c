// The audio road as a VST3 host sees it: the program list, loading a program
// through the host's program parameter, latency per quality, and sound.
#include "tests/support/HostedPlugin.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <gtest/gtest.h>

#include <cmath>

using tamberlune::testing::HostedPlugin;

namespace
{
// The order in which the host lists the programs; index 9, "Broken Magnet", is the last one.
const char* const programNames[] = {
    "Init",       "Soft Tape Kiss",   "Warm Console",      "Magnetic Bass",   "Drum Chew",
    "Vocal Iron", "Stereo Push-Pull", "Mid Grit Side Air", "Barkhausen Dust", "Broken Magnet"
};

/** The module's IUnitInfo, reached through the component the host holds. */
struct UnitInfoFinder final : juce::ExtensionsVisitor
{
    // A successful queryInterface hands back a counted reference, which the test releases when it
    // is done with it.
    void visitVST3Client (const VST3Client& client) override
    {
        void* found = nullptr;
        if (auto* component = client.getIComponentPtr())
            if (component->queryInterface (Steinberg::Vst::IUnitInfo_iid, &found) == Steinberg::kResultOk)
                unitInfo = static_cast<Steinberg::Vst::IUnitInfo*> (found);
    }
    Steinberg::Vst::IUnitInfo* unitInfo = nullptr;
};

// String128 holds UTF-16 text ending in a zero; it is read through JUCE's UTF-16 pointer type.
juce::String fromString128 (const Steinberg::Vst::String128 text)
{
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
}

// The parameter turns the text into its own normalised value, and that value is then set as a
// change the host is told about.
void setText (juce::AudioProcessorParameter& p, const juce::String& text)
{
    p.setValueNotifyingHost (p.getValueForText (text));
}

// Fills the buffer with noise of the given amplitude from a fixed seed, so every call feeds the
// same samples. It then processes the noise in blocks of at most 512 samples that point into the
// buffer, so the output lands in place. For 48000 samples that is 93 full blocks and one block of
// 384.
juce::AudioBuffer<float> process (juce::AudioPluginInstance& plugin, int numSamples, float amplitude)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    juce::Random random (42);
    juce::MidiBuffer midi;
    for (int start = 0; start < numSamples; start += 512)
    {
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start,
                                        juce::jmin (512, numSamples - start));
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (c, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
        plugin.processBlock (block, midi);
    }
    return buffer;
}
} // namespace

TEST (AudioRoadHost, ProgramListNamesTheTenFactoryPrograms)
{
    auto plugin = HostedPlugin::create();
    ASSERT_NE (plugin, nullptr);
    UnitInfoFinder finder;
    // unitInfo stays null unless the visitor is given a VST3 client whose component answers for
    // IUnitInfo.
    plugin->getExtensions (finder);
    ASSERT_NE (finder.unitInfo, nullptr);

    ASSERT_EQ (finder.unitInfo->getProgramListCount(), 1);
    Steinberg::Vst::ProgramListInfo list {};
    ASSERT_EQ (finder.unitInfo->getProgramListInfo (0, list), Steinberg::kResultOk);
    EXPECT_EQ (fromString128 (list.name), "Factory Presets");
    ASSERT_EQ (list.programCount, 10);
    for (int i = 0; i < 10; ++i)
    {
        Steinberg::Vst::String128 name {};
        // The name from the VST3 interface and the name from JUCE's getProgramName must agree for
        // each index.
        ASSERT_EQ (finder.unitInfo->getProgramName (list.id, i, name), Steinberg::kResultOk);
        EXPECT_EQ (fromString128 (name), programNames[i]);
        EXPECT_EQ (plugin->getProgramName (i), programNames[i]);
    }
    finder.unitInfo->release();
}

TEST (AudioRoadHost, TheHostsProgramParameterLoadsAProgram)
{
    auto plugin = HostedPlugin::create();
    ASSERT_NE (plugin, nullptr);
    auto* program = HostedPlugin::parameterNamed (*plugin, "Program");
    ASSERT_NE (program, nullptr);

    // The program the host chose comes back as no edit of the plug-in's own.
    struct GestureCount final : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        // Both the start and the end of a gesture count, so 0 means loading the program raised no
        // gesture from the plug-in.
        void parameterGestureChanged (int, bool) override { ++gestures; }
        int gestures = 0;
    } echoes;
    program->addListener (&echoes);

    // "Broken Magnet" (index 9): link off, Master, drive 13 dB, drive 2 11 dB.
    program->setValueNotifyingHost (1.0f);
    // A 512-sample block of noise follows the change; the checks that follow then read the program
    // and the parameters it set.
    process (*plugin, 512, 0.1f);
    program->removeListener (&echoes);
    EXPECT_EQ (plugin->getCurrentProgram(), 9);
    EXPECT_EQ (echoes.gestures, 0);
    for (auto [name, shown] : { std::pair { "Drive", "+13.0 dB" }, std::pair { "Drive 2", "+11.0 dB" },
                                std::pair { "Quality", "Master" }, std::pair { "Link L/R", "Off" } })
    {
        auto* p = HostedPlugin::parameterNamed (*plugin, name);
        ASSERT_NE (p, nullptr) << name;
        // The text is read as shown for the current value, with at most 100 characters.
        EXPECT_EQ (p->getText (p->getValue(), 100), shown) << name;
    }
}

TEST (AudioRoadHost, ReportsTheLatencyOfEachQuality)
{
    auto plugin = HostedPlugin::create();
    ASSERT_NE (plugin, nullptr);
    auto* quality = HostedPlugin::parameterNamed (*plugin, "Quality");
    ASSERT_NE (quality, nullptr);
    for (auto [text, latency] :
         { std::pair { "Master", 53 }, std::pair { "Live", 0 }, std::pair { "Mix", 45 }, std::pair { "Design", 30 } })
    {
        // The plug-in is prepared again after each quality change, and the latency it reports
        // afterwards is compared with the expected count. For example, Master's 53 samples at 48
        // kHz is about 1.1 ms.
        setText (*quality, text);
        plugin->releaseResources();
        plugin->prepareToPlay (48000.0, 512);
        EXPECT_EQ (plugin->getLatencySamples(), latency) << text;
    }
}

TEST (AudioRoadHost, EveryQualitySoundsThroughTheLoadedModule)
{
    auto plugin = HostedPlugin::create();
    ASSERT_NE (plugin, nullptr);
    auto* quality = HostedPlugin::parameterNamed (*plugin, "Quality");
    for (const char* text : { "Live", "Design", "Mix", "Master" })
    {
        setText (*quality, text);
        // One second of noise at 48 kHz.
        const auto out = process (*plugin, 48000, 0.25f);
        for (int c = 0; c < 2; ++c)
        {
            bool finite = true;
            for (int i = 0; i < out.getNumSamples(); ++i)
                finite = finite && std::isfinite (out.getSample (c, i));
            EXPECT_TRUE (finite) << text;
            // Only the second half, samples 24000 to 47999, is measured. Uniform noise of
            // amplitude 0.25 has an RMS of about 0.144, so 0.05 allows the output to come out well
            // below the input level.
            EXPECT_GT (out.getRMSLevel (c, 24000, 24000), 0.05f) << text;
        }
    }
}
