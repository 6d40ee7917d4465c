#include "engine/TamberluneAudioProcessor.h"

#include "engine/lane/BlockLevelMeter.h"
#include "engine/parameters/FactoryPresets.h"
#include "engine/parameters/ParameterChoices.h"
#include "engine/core/StateBlobValidator.h"
#include "engine/settings/SettingsScopeManager.h"

#include <functional>
#include <utility>

namespace
{
/** The number of the loaded program as a step of the program's undo
    transaction, so that undo and redo of a program load also restore which
    program the state names (and the host shows). Message thread, like the undo manager. */
class ProgramNumberChange : public juce::UndoableAction
{
public:
    ProgramNumberChange (std::function<void (int)> setProgramNumber, int from, int to)
        : setNumber (std::move (setProgramNumber)),
          before (from),
          after (to)
    {
    }

    bool perform() override
    {
        setNumber (after);
        return true;
    }

    bool undo() override
    {
        setNumber (before);
        return true;
    }

    int getSizeInUnits() override { return 1; }

private:
    std::function<void (int)> setNumber;
    const int before, after;
};
} // namespace

TamberluneAudioProcessor::TamberluneAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      core (*this),
      settingsScope (quarnwell::engine::settings::SettingsScopeManager::getShared())
{
    // Only later changes of the per-user engine mode reach "quality", never the mode at creation.
    engineMode.onModeChanged = [this] (quarnwell::engine::settings::EngineMode mode)
    { setQualityFromEngineMode (mode); };

    settingsScope->setProductName ("Tamberlune");

    // The host (and the editor's footer) hear of a new latency on the message thread only.
    core.onLatencyChanged = [this] (int latency) { setLatencySamples (latency); };
}

TamberluneAudioProcessor::~TamberluneAudioProcessor() = default;

bool TamberluneAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    if (in != out)
        return false;
    return in.isDisabled() || in == juce::AudioChannelSet::mono() || in == juce::AudioChannelSet::stereo();
}

double TamberluneAudioProcessor::getTailLengthSeconds() const
{
    if (sampleRate <= 0.0)
        return 0.0;
    return static_cast<double> (core.getTailSamples()) / sampleRate;
}

void TamberluneAudioProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    if (maximumExpectedSamplesPerBlock < 1)
        return;
    sampleRate = newSampleRate;
    core.prepare (newSampleRate, maximumExpectedSamplesPerBlock);
    loadMeasurer.reset (newSampleRate, maximumExpectedSamplesPerBlock);
    prepareAnalysers (newSampleRate);
    // The host learns the latency before the first block.
    setLatencySamples (core.getLatencySamples());
}

void TamberluneAudioProcessor::prepareAnalysers (double newSampleRate)
{
    // The lanes push at most one sub-block at a time.
    const int laneBlockSize = core.getSubBlockSize();
    const auto rate = static_cast<float> (newSampleRate);
    for (auto* spectrum : { &spectrumA, &spectrumB })
        spectrum->prepare (newSampleRate, 4096, 0, 512);
    for (auto* xyLoop : { &xyLoopA, &xyLoopB })
        xyLoop->prepare (rate, laneBlockSize);
    for (auto* thd : { &thdA, &thdB })
        thd->prepare (rate, laneBlockSize);
    core.setAnalysisSinks (&spectrumA, &xyLoopA, &thdA, &spectrumB, &xyLoopB, &thdB);
}

void TamberluneAudioProcessor::releaseResources()
{
    core.setAnalysisSinks (nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    for (auto* spectrum : { &spectrumA, &spectrumB })
        spectrum->reset();
    for (auto* xyLoop : { &xyLoopA, &xyLoopB })
        xyLoop->reset();
    for (auto* thd : { &thdA, &thdB })
        thd->reset();
    core.release();
}

void TamberluneAudioProcessor::reset()
{
    core.reset();
}

void TamberluneAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    const int n = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();
    const juce::AudioProcessLoadMeasurer::ScopedTimer timer (loadMeasurer, n);
    engineMode.processTransportState (getPlayHead());

    const auto& cache = core.getCache();
    const bool link = cache.link;
    const bool midSide = tamberlune::stereoModeAt (cache.stereoMode) == tamberlune::StereoMode::midSide;
    const bool measured = n > 0 && numChannels > 0;
    const auto channel = [&buffer, numChannels] (int c)
    { return c < numChannels ? buffer.getReadPointer (c) : nullptr; };

    if (measured)
        tamberlune::BlockLevelMeter::measureInput (meters, channel (0), channel (1), n, link, midSide);

    core.process (buffer, false, timedChanges);

    if (measured)
        tamberlune::BlockLevelMeter::measureOutput (meters, channel (0), channel (1), n, link, midSide);

    // The block only stores: partners that its automation moved, and a new latency, reach
    // the host from the formats' own flushes or from the message thread (see TamberluneCore).
    processedBlockCount.fetch_add (1, std::memory_order_relaxed);
}

void TamberluneAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    // The lanes fade into their bypass and play the input delayed by the latency, their
    // split and delays still running, so leaving the host's bypass continues seamlessly.
    core.process (buffer, true);
}

juce::AudioProcessorParameter* TamberluneAudioProcessor::getBypassParameter() const
{
    return core.getValueTreeState().getParameter (tamberlune::ids::bypass);
}

void TamberluneAudioProcessor::setQualityFromEngineMode (quarnwell::engine::settings::EngineMode mode)
{
    // The modes are the qualities, index for index.
    static_assert (quarnwell::engine::settings::toIndex (quarnwell::engine::settings::EngineMode::Live)
                       == tamberlune::choiceIndex (tamberlune::Quality::live)
                   && quarnwell::engine::settings::toIndex (quarnwell::engine::settings::EngineMode::Design)
                          == tamberlune::choiceIndex (tamberlune::Quality::design)
                   && quarnwell::engine::settings::toIndex (quarnwell::engine::settings::EngineMode::Mix)
                          == tamberlune::choiceIndex (tamberlune::Quality::mix)
                   && quarnwell::engine::settings::toIndex (quarnwell::engine::settings::EngineMode::Master)
                          == tamberlune::choiceIndex (tamberlune::Quality::master));
    if (auto* quality = core.getValueTreeState().getParameter (tamberlune::ids::quality))
    {
        // Following the per-user mode is not an edit of this instance: no undo step.
        const tamberlune::TamberluneCore::ScopedNonUserWrite notTheUser (core);
        quality->beginChangeGesture();
        quality->setValueNotifyingHost (
            quality->convertTo0to1 (static_cast<float> (quarnwell::engine::settings::toIndex (mode))));
        quality->endChangeGesture();
    }
}

bool TamberluneAudioProcessor::hasEditor() const
{
    return false;
}

juce::AudioProcessorEditor* TamberluneAudioProcessor::createEditor()
{
    return nullptr;
}

int TamberluneAudioProcessor::getNumPrograms()
{
    return static_cast<int> (tamberlune::numFactoryPresets);
}

int TamberluneAudioProcessor::getCurrentProgram()
{
    return currentProgram;
}

void TamberluneAudioProcessor::setCurrentProgram (int index)
{
    const auto* preset = tamberlune::factoryPreset (index);
    if (preset == nullptr)
        return;

    auto& parameters = core.getValueTreeState();
    {
        // The whole program, with the lane-2 values its links move, is one undo step.
        const tamberlune::TamberluneCore::ScopedUserStep step (core, "Load preset: " + juce::String (preset->name));
        for (const auto& value : preset->values)
        {
            if (auto* parameter = parameters.getParameter (value.parameterID))
            {
                parameter->beginChangeGesture();
                parameter->setValueNotifyingHost (parameter->convertTo0to1 (value.plainValue));
                parameter->endChangeGesture();
            }
        }
        // The program number is part of the step, so undo and redo also restore which
        // program the saved state names. Outside a user step (a host's program change)
        // the number is simply taken.
        std::unique_ptr<juce::UndoableAction> numberChange = std::make_unique<ProgramNumberChange> (
            [this] (int number) { setProgramNumber (number); }, currentProgram, index);
        core.addToUserStep (numberChange);
    }
    setProgramNumber (index);
}

void TamberluneAudioProcessor::resetAllParametersToDefaults()
{
    auto& parameters = core.getValueTreeState();
    {
        // All 69 defaults are one undo step; the link rules stay out of it (every partner
        // gets its own default anyway).
        const tamberlune::TamberluneCore::ScopedUserStep step (core, "Reset to Init");
        core.removeParameterListeners();
        const auto relisten = juce::ScopeGuard { [this] { core.addParameterListeners(); } };
        for (const auto* id : tamberlune::parameterIds)
        {
            if (auto* parameter = parameters.getParameter (id))
            {
                parameter->beginChangeGesture();
                parameter->setValueNotifyingHost (parameter->getDefaultValue());
                parameter->endChangeGesture();
            }
        }
        std::unique_ptr<juce::UndoableAction> numberChange = std::make_unique<ProgramNumberChange> (
            [this] (int number) { setProgramNumber (number); }, currentProgram, 0);
        core.addToUserStep (numberChange);
    }
    core.syncAllParameters();
    setProgramNumber (0);
}

void TamberluneAudioProcessor::setProgramNumber (int index)
{
    // The host's program list follows a program the editor loads, resets or undoes; a
    // program the host chose itself is already the one it shows, and nothing more is said.
    if (std::exchange (currentProgram, index) != index)
        updateHostDisplay (ChangeDetails().withProgramChanged (true));
}

const juce::String TamberluneAudioProcessor::getProgramName (int index)
{
    const auto* preset = tamberlune::factoryPreset (index);
    return preset != nullptr ? juce::String (preset->name) : juce::String();
}

void TamberluneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto tree = core.saveState();
    tree.setProperty ("currentProgram", currentProgram, nullptr);
    if (editorScaleStep >= 0)
        tree.setProperty ("editorScaleStep", editorScaleStep, nullptr);
    juce::MemoryOutputStream stream (destData, false);
    tree.writeToStream (stream);
}

void TamberluneAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    lastStateAccepted = restoreState (data, sizeInBytes);
}

bool TamberluneAudioProcessor::restoreState (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return false;
    // Checked before JUCE's reader, which trusts the counts it reads.
    if (! tamberlune::StateBlobValidator::isValid (data, static_cast<std::size_t> (sizeInBytes)))
        return false;
    const auto tree = juce::ValueTree::readFromData (data, static_cast<std::size_t> (sizeInBytes));
    if (! tree.isValid())
        return false;

    // A state the core refuses (another kind or version) changes nothing at all: not the
    // program number, not the editor's scale.
    if (! core.loadState (tree))
        return false;

    const int program = tree.getProperty ("currentProgram", 0);
    currentProgram = static_cast<unsigned> (program) < tamberlune::numFactoryPresets ? program : 0;
    editorScaleStep = tree.getProperty ("editorScaleStep", -1);
    return true;
}

quarnwell::engine::FooterTelemetry TamberluneAudioProcessor::getFooterTelemetry() const
{
    quarnwell::engine::FooterTelemetry telemetry;
    telemetry.cpuLoad = static_cast<float> (loadMeasurer.getLoadAsPercentage());
    telemetry.latencySamples = getLatencySamples();
    telemetry.sampleRate = sampleRate;
    if (auto* quality = core.getValueTreeState().getParameter (tamberlune::ids::quality))
    {
        const auto index = static_cast<int> (quality->convertFrom0to1 (quality->getValue()));
        telemetry.oversamplingFactor = tamberlune::oversamplingFactor (tamberlune::qualityAt (index));
    }
    return telemetry;
}
