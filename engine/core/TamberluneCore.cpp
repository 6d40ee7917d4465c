#include "TamberluneCore.h"

#include "EngineMath.h"

#include <cmath>
#include <random>

namespace tamberlune
{
namespace
{
// The link guard is per thread and per core: while a core writes a partner parameter
// on one thread, that thread's nested notification must not mirror again, but another
// thread (host automation while the editor drags) must still mirror its own writes.
thread_local const TamberluneCore* coreWritingPartner = nullptr;

struct ScopedLinkGuard
{
    explicit ScopedLinkGuard (const TamberluneCore* core) noexcept : previous (coreWritingPartner)
    {
        coreWritingPartner = core;
    }
    ~ScopedLinkGuard() { coreWritingPartner = previous; }
    const TamberluneCore* previous;
};

bool isGuarded (const TamberluneCore* core) noexcept
{
    return coreWritingPartner == core;
}
} // namespace

TamberluneCore::TamberluneCore (juce::AudioProcessor& processor)
    : parameters (processor, &undoManager, "Parameters", createParameterLayout())
{
    cache.resetToDefaults();
    masterSeed = fallbackSeed;
    defaultState = parameters.copyState();
    addParameterListeners();
    syncAllParameters();

    bool ok = false;
    const auto seed = drawSeed (ok);
    if (ok)
        masterSeed = seed;
}

TamberluneCore::~TamberluneCore()
{
    removeParameterListeners();
}

uint32_t TamberluneCore::drawSeed (bool& ok)
{
    ok = false;
    try
    {
        std::random_device device;
        auto seed = static_cast<uint32_t> (device());
        ok = true;
        return seed == 0 ? fallbackSeed : seed;
    }
    catch (...)
    {
        return 0;
    }
}

uint32_t TamberluneCore::randomiseMasterSeed()
{
    bool ok = false;
    const auto seed = drawSeed (ok);
    if (! ok)
        return 0;
    masterSeed = seed;
    return seed;
}

void TamberluneCore::addParameterListeners()
{
    for (const auto* id : parameterIds)
        parameters.addParameterListener (id, this);
}

void TamberluneCore::removeParameterListeners()
{
    for (const auto* id : parameterIds)
        parameters.removeParameterListener (id, this);
}

void TamberluneCore::syncAllParameters()
{
    for (const auto* id : parameterIds)
        if (auto* raw = parameters.getRawParameterValue (id))
            updateCachedParameter (id, raw->load());
}

void TamberluneCore::updateCachedParameter (const juce::String& parameterID, float value) noexcept
{
    const int index = parameterIndex (parameterID.toRawUTF8());
    if (index < 0)
        return;

    const bool on = value >= 0.5f;
    switch (index)
    {
        case 0: cache.enabled = on; return;
        case 1: cache.bypass = on; return;
        case 2: cache.dcBlock = on; return;
        case 3: cache.quality = choiceIndexFromValue (value, 4, 1); return;
        case 4: cache.link = on; return;
        case 5: cache.stereoMode = choiceIndexFromValue (value, 2, 0); return;
        case 6: cache.inGainLink = on; return;
        case 7: cache.outGainLink = on; return;
        case 8: cache.autoGainIn = on; return;
        case 9: cache.autoGainOut = on; return;
        case 10: cache.laneABypass = on; return;
        case 11: cache.laneBBypass = on; return;
        default: break;
    }
    // Float fields are stored as they come; the lanes clamp what they take.
    if (auto* field = cache.floatField (static_cast<std::size_t> (index) - numSwitchParameters))
        field->set (value);
}

void TamberluneCore::parameterChanged (const juce::String& parameterID, float newValue)
{
    updateCachedParameter (parameterID, newValue);

    // Undo and redo replay recorded values of every parameter they touch, partners included.
    if (isGuarded (this) || undoManager.isPerformingUndoRedo())
        return;

    const bool off = ! (newValue >= 0.5f);

    if (parameterID == "inGainLink")
    {
        if (! off)
            copyPlainValue ("inputGain1", "inputGain2");
        return;
    }
    if (parameterID == "outGainLink")
    {
        if (! off)
            copyPlainValue ("outputTrim", "outputTrim2");
        return;
    }
    if (cache.inGainLink && (parameterID == "inputGain1" || parameterID == "inputGain2"))
    {
        writeLinkedValue (parameterID == "inputGain1" ? "inputGain2" : "inputGain1", newValue);
        return;
    }
    if (cache.outGainLink && (parameterID == "outputTrim" || parameterID == "outputTrim2"))
    {
        writeLinkedValue (parameterID == "outputTrim" ? "outputTrim2" : "outputTrim", newValue);
        return;
    }
    if (parameterID == "link")
    {
        if (off)
            return;
        ScopedLinkGuard guard (this);
        for (const auto& pair : linkedParameterPairs)
        {
            auto* from = parameters.getParameter (pair.lane1);
            auto* to = parameters.getParameter (pair.lane2);
            if (from != nullptr && to != nullptr)
                to->setValueNotifyingHost (to->convertTo0to1 (from->convertFrom0to1 (from->getValue())));
        }
        return;
    }
    if (cache.link)
        if (const auto* partner = linkPartnerId (parameterID.toRawUTF8()))
            writeLinkedValue (partner, newValue);
}

void TamberluneCore::copyPlainValue (const char* fromID, const char* toID)
{
    if (auto* from = parameters.getParameter (fromID))
        writeLinkedValue (toID, from->convertFrom0to1 (from->getValue()));
}

void TamberluneCore::writeLinkedValue (const char* targetID, float plainValue)
{
    auto* target = parameters.getParameter (targetID);
    if (target == nullptr)
        return;
    ScopedLinkGuard guard (this);
    target->setValueNotifyingHost (target->convertTo0to1 (plainValue));
}

juce::ValueTree TamberluneCore::saveState()
{
    juce::ValueTree state ("TamberluneState");
    state.setProperty ("stateVersion", 1, nullptr);
    state.setProperty ("masterSeed", static_cast<juce::int64> (getMasterSeed()), nullptr);
    state.addChild (parameters.copyState(), -1, nullptr);
    return state;
}

void TamberluneCore::replaceNonFiniteValues (juce::ValueTree& parametersTree, const juce::ValueTree& defaults)
{
    for (auto child : parametersTree)
    {
        const auto& value = child.getProperty ("value");
        const bool numeric = value.isInt() || value.isInt64() || value.isDouble() || value.isBool();
        if (numeric && std::isfinite (static_cast<double> (value)))
            continue;
        // A tree read from XML holds its values as text: take text that is a finite number.
        if (value.isString())
        {
            const auto text = value.toString().trim();
            const auto number = text.getDoubleValue();
            if (text.isNotEmpty() && text.containsOnly ("0123456789+-.eE") && std::isfinite (number))
            {
                child.setProperty ("value", number, nullptr);
                continue;
            }
        }
        // A value that is not a finite number becomes the parameter's default.
        const auto defaultChild = defaults.getChildWithProperty ("id", child.getProperty ("id"));
        if (defaultChild.isValid())
            child.setProperty ("value", defaultChild.getProperty ("value"), nullptr);
        else
            child.removeProperty ("value", nullptr);
    }
}

void TamberluneCore::restoreParameterValuesFromTree()
{
    const auto tree = parameters.state;
    for (const auto* id : parameterIds)
    {
        const auto child = tree.getChildWithProperty ("id", juce::String (id));
        auto* parameter = parameters.getParameter (id);
        if (! child.isValid() || parameter == nullptr || ! child.hasProperty ("value"))
            continue;
        const auto value = static_cast<float> (static_cast<double> (child.getProperty ("value")));
        if (std::isfinite (value))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
}

void TamberluneCore::loadState (const juce::ValueTree& state)
{
    if (! state.hasType ("TamberluneState"))
        return;
    if (static_cast<int> (state.getProperty ("stateVersion", 0)) != 1)
        return;

    removeParameterListeners();
    const auto relisten = juce::ScopeGuard { [this] { addParameterListeners(); } };

    try
    {
        parameters.replaceState (defaultState.createCopy());

        const auto stored = state.getChild (0);
        if (stored.isValid() && stored.hasType (defaultState.getType()))
        {
            auto copy = stored.createCopy();
            replaceNonFiniteValues (copy, defaultState);
            parameters.replaceState (copy);
        }

        restoreParameterValuesFromTree();

        uint32_t seed = fallbackSeed;
        const auto& storedSeed = state.getProperty ("masterSeed");
        if (storedSeed.isInt() || storedSeed.isInt64())
        {
            seed = static_cast<uint32_t> (static_cast<juce::int64> (storedSeed) & 0xffffffffLL);
            if (seed == 0)
                seed = fallbackSeed;
        }
        masterSeed = seed;

        syncAllParameters();
    }
    catch (...)
    {
    }
}

bool TamberluneCore::replaceParameterTree (const juce::ValueTree& parametersTree)
{
    if (! parametersTree.hasType (defaultState.getType()))
        return false;

    {
        removeParameterListeners();
        const auto relisten = juce::ScopeGuard { [this] { addParameterListeners(); } };
        parameters.replaceState (defaultState.createCopy());
        auto copy = parametersTree.createCopy();
        replaceNonFiniteValues (copy, defaultState);
        parameters.replaceState (copy);
        restoreParameterValuesFromTree();
        syncAllParameters();
    }
    undoManager.clearUndoHistory();
    return true;
}

void TamberluneCore::prepare (double sampleRate, int maxBlockSize)
{
    lanes.prepare (sampleRate, maxBlockSize);
    lanes.takeParameters (cache, getMasterSeed());
}

void TamberluneCore::reset()
{
    lanes.reset();
}

void TamberluneCore::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (! lanes.isPrepared())
    {
        buffer.clear();
        return;
    }
    lanes.process (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), buffer.getNumSamples(), cache,
                   getMasterSeed());
}
} // namespace tamberlune
