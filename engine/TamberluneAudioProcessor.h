#pragma once

#include "engine/lane/MeterLevels.h"
#include "engine/analysis/SpectrumAnalyser.h"
#include "engine/core/StateBlobValidator.h"
#include "engine/analysis/THDAnalyser.h"
#include "engine/core/TamberluneCore.h"
#include "engine/analysis/XYLoopCapture.h"
#include "engine/settings/EngineModeController.h"
#include "engine/FooterTelemetry.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

namespace quarnwell::engine::settings
{
class SettingsScopeManager;
}

/** The plug-in's audio processor: one per insert. It has no editor of its own: the
    plug-in formats create TamberlunePluginProcessor (plugin/), which adds it. */
class TamberluneAudioProcessor : public juce::AudioProcessor, public quarnwell::engine::FooterTelemetrySource
{
public:
    TamberluneAudioProcessor();
    ~TamberluneAudioProcessor() override;

    // Identity and capabilities
    const juce::String getName() const override { return "Tamberlune"; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    bool supportsDoublePrecisionProcessing() const override { return false; }
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    double getTailLengthSeconds() const override;

    // Audio
    /** The lowest sample rate the plug-in plays; both formats refuse a lower one (and any
        rate that is not a finite number) when the host sets up processing. */
    static constexpr double lowestSampleRate = 1000.0;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void reset() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    /** The host's parameter changes at their sample positions in the blocks processBlock runs
        until this is set to null: each takes effect on its own sample (see
        tamberlune::TimedParameterChanges). Audio thread, between blocks. */
    void setTimedChanges (tamberlune::TimedParameterChanges* changes) noexcept { timedChanges = changes; }
    /** The host's own bypass: the input, delayed by the latency the host compensates. */
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;
    /** The "bypass" parameter: a host's bypass switch sets it and hears its click-free fade,
        and the formats add no bypass of their own. */
    juce::AudioProcessorParameter* getBypassParameter() const override;

    // Editor: none here (see TamberlunePluginProcessor)
    bool hasEditor() const override;
    juce::AudioProcessorEditor* createEditor() override;

    // Programs
    int getNumPrograms() override;
    int getCurrentProgram() override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}
    /** Loads a factory program as one undoable step (message thread). The format layer hears
        of the new program number (updateHostDisplay), so that a host's program list follows
        a program the editor loads. */
    void setCurrentProgram (int index) override;
    /** Sets all 69 parameters to their defaults as one undoable "Reset to Init" step
        (a program sets only its own parameters) and marks program 0 as current.
        Message thread. The link rules do not run: every partner gets its own default. */
    void resetAllParametersToDefaults();

    // State
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    /** Whether the last setStateInformation took the state it was given: false when the
        bytes were damaged or not a state of this plug-in (nothing was restored then).
        The format layers report it to the host. Same thread as setStateInformation. */
    bool wasLastStateAccepted() const noexcept { return lastStateAccepted; }
    juce::VST3ClientExtensions* getVST3ClientExtensions() override { return &vst3Extensions; }

    quarnwell::engine::FooterTelemetry getFooterTelemetry() const override;

    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return core.getValueTreeState(); }
    tamberlune::TamberluneCore& getCore() noexcept { return core; }
    /** The latency the audio path plays now, in samples (any thread). The host hears of a
        change through getLatencySamples, which follows on the message thread. */
    int getAudioPathLatency() const noexcept { return core.getLatencySamples(); }
    /** The lanes rest on silence: until the input or a parameter moves, blocks give zeros without work. */
    bool isResting() const noexcept { return core.isResting(); }
    uint32_t randomiseMasterSeed() { return core.randomiseMasterSeed(); }
    int getEditorScaleStep() const noexcept { return editorScaleStep; }
    void setEditorScaleStep (int step) noexcept { editorScaleStep = step; }
    using MeterLevels = tamberlune::MeterLevels;
    /** Levels of the last processed block for the editor's meters. */
    const MeterLevels& getMeters() const noexcept { return meters; }
    /** Counts processed blocks; the editor compares it between ticks to detect idle audio. */
    int getProcessedBlockCount() const noexcept { return processedBlockCount.load (std::memory_order_relaxed); }

    /** Follows the per-user engine mode by setting "quality". */
    quarnwell::engine::settings::EngineModeController& getEngineMode() noexcept { return engineMode; }
    /** Sets "quality" to the mode's index as one host-notified gesture. */
    void setQualityFromEngineMode (quarnwell::engine::settings::EngineMode mode);

    // The analysers of lane 1 (A) and lane 2 (B): fed by the lanes on the audio
    // thread, updated and read by the editor on the message thread.
    tamberlune::SpectrumAnalyser spectrumA { 2 }, spectrumB { 2 };
    tamberlune::XYLoopCapture xyLoopA, xyLoopB;
    tamberlune::THDAnalyser thdA, thdB;

private:
    /** Lets JUCE's VST3 wrapper refuse a state larger than any real one before reading it all,
        tell the host whether a state load worked, and settle linked
        writes when the host flushes parameters without audio (on the processing thread), so that
        a partner's new value goes out in that same call. */
    struct Vst3HostReports final : juce::VST3ClientExtensions
    {
        explicit Vst3HostReports (TamberluneAudioProcessor& processor) : owner (processor) {}
        bool wasLastStateAccepted() const override { return owner.wasLastStateAccepted(); }
        void parametersFlushed() override { owner.core.flushLinkedWrites(); }
        size_t getLargestState() const override { return tamberlune::StateBlobValidator::largestState; }
        TamberluneAudioProcessor& owner;
    };

    void prepareAnalysers (double sampleRate);
    /** Takes the number of the current program and tells the format layer when it changed,
        so that a host's program list follows the editor. Message thread. */
    void setProgramNumber (int index);
    bool restoreState (const void* data, int sizeInBytes);

    tamberlune::TamberluneCore core;
    // The module-wide settings scope lives as long as some processor holds it.
    std::shared_ptr<quarnwell::engine::settings::SettingsScopeManager> settingsScope;
    juce::AudioProcessLoadMeasurer loadMeasurer;
    int currentProgram = 0;
    int editorScaleStep = -1;
    double sampleRate = 0.0;
    quarnwell::engine::settings::EngineModeController engineMode;
    MeterLevels meters;
    std::atomic<int> processedBlockCount { 0 };
    bool lastStateAccepted = false;
    tamberlune::TimedParameterChanges* timedChanges = nullptr;
    Vst3HostReports vst3Extensions { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TamberluneAudioProcessor)
};
