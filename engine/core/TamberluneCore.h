#pragma once

#include "LaneRouter.h"
#include "ParameterCache.h"
#include "ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

namespace tamberlune
{
/** Owns the plug-in's parameters and everything that follows from a parameter change:
    the value tree state, the undo history, the plain-value cache for the audio thread,
    the lane link rules, the noise master seed and the saved state. */
class TamberluneCore : public juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit TamberluneCore (juce::AudioProcessor& processor);
    ~TamberluneCore() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return parameters; }
    const juce::AudioProcessorValueTreeState& getValueTreeState() const noexcept { return parameters; }
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }
    const ParameterCache& getCache() const noexcept { return cache; }

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void updateCachedParameter (const juce::String& parameterID, float value) noexcept;
    void syncAllParameters();
    void addParameterListeners();
    void removeParameterListeners();

    juce::ValueTree saveState();
    void loadState (const juce::ValueTree& state);

    /** Replaces the whole parameter tree the way a host restore does (listeners off,
        replace, sync, listeners on) and clears the undo history. Used by A/B and paste.
        A tree that is not a "Parameters" tree is ignored; returns whether it was taken. */
    bool replaceParameterTree (const juce::ValueTree& parametersTree);

    /** Draws a new seed and returns it; 0 (and the seed kept) when no random device works. */
    uint32_t randomiseMasterSeed();
    uint32_t getMasterSeed() const noexcept { return masterSeed.load (std::memory_order_relaxed); }

    static const char* getLinkPartnerId (const char* parameterID) noexcept { return linkPartnerId (parameterID); }

    static constexpr uint32_t fallbackSeed = 0x10000u;

    /** Prepares both lanes (sub-blocks of at most 2048 samples). */
    void prepare (double sampleRate, int maxBlockSize);
    void reset();
    void release() noexcept { lanes.release(); }
    bool isPrepared() const noexcept { return lanes.isPrepared(); }
    /** The most samples a lane (and an analyser tap) sees at once: min(host maximum, 2048). */
    int getSubBlockSize() const noexcept { return lanes.getSubBlockSize(); }

    /** Runs the block through the lanes in place; silence while unprepared. */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    /** Lane 1's parameter record from the cache. */
    LaneParameters makeLaneParameters() const noexcept { return LaneRouter::makeLaneParameters (cache, getMasterSeed()); }

    /** Attaches the analysers of lane 1, then of lane 2; null detaches. */
    void setAnalysisSinks (SpectrumAnalyser* spectrumA, XYLoopCapture* xyLoopA, THDAnalyser* thdA,
                           SpectrumAnalyser* spectrumB, XYLoopCapture* xyLoopB, THDAnalyser* thdB) noexcept
    {
        lanes.setAnalysisSinks (spectrumA, xyLoopA, thdA, spectrumB, xyLoopB, thdB);
    }

    /** Latency of the audio path in samples, as lane 1 last applied it. */
    int getLatencySamples() const noexcept { return lanes.getLatencySamples(); }
    /** Tail of the audio path in samples. */
    int getTailSamples() const noexcept { return lanes.getTailSamples(); }

    juce::UndoManager undoManager { 30000, 30 };

private:
    void writeLinkedValue (const char* targetID, float plainValue);
    void copyPlainValue (const char* fromID, const char* toID);
    void restoreParameterValuesFromTree();
    static void replaceNonFiniteValues (juce::ValueTree& parametersTree, const juce::ValueTree& defaults);
    static uint32_t drawSeed (bool& ok);

    juce::AudioProcessorValueTreeState parameters;
    LaneRouter lanes;
    ParameterCache cache;
    std::atomic<uint32_t> masterSeed { fallbackSeed };
    juce::ValueTree defaultState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TamberluneCore)
};
} // namespace tamberlune
