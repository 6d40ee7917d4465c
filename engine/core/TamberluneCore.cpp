#include "engine/core/TamberluneCore.h"

#include "engine/core/CachedChoiceParameter.h"
#include "engine/core/FiniteBoolParameter.h"
#include "engine/core/FiniteFloatParameter.h"
#include "engine/dsp/EngineMath.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <system_error>
#include <thread>
#include <vector>

namespace tamberlune
{
namespace
{
// Table indices of the switches with link rules, and the pairs the gain links govern.
constexpr int linkIndex = parameterIndex (ids::link);
constexpr int inGainLinkIndex = parameterIndex (ids::inGainLink);
constexpr int outGainLinkIndex = parameterIndex (ids::outGainLink);
constexpr int inputGainPair = parameterTable[(size_t) parameterIndex (ids::inputGain1)].linkedPair;
constexpr int outputTrimPair = parameterTable[(size_t) parameterIndex (ids::outputTrim)].linkedPair;
static_assert (linkIndex >= 0 && inGainLinkIndex >= 0 && outGainLinkIndex >= 0);
static_assert (inputGainPair >= 0 && outputTrimPair >= 0);

// A notified plain value as its cache field holds it: a switch is on from 0.5, a
// choice is the nearest index (the default for a non-finite value), a float is stored
// as it comes (the lanes clamp what they take).
bool cachedValue (bool, float value, const ParameterRange&, bool) noexcept
{
    return value >= 0.5f;
}

int cachedValue (int, float value, const ParameterRange& range, int initial) noexcept
{
    return choiceIndexFromValue (value, static_cast<int> (range.end) + 1, initial);
}

float cachedValue (float, float value, const ParameterRange&, float) noexcept
{
    return value;
}

using CacheStore = void (*) (ParameterCache&, float) noexcept;
#define TAMBERLUNE_CACHE_STORE(field, type, name, range, initial, ...)                                                 \
    [] (ParameterCache& cache, float value) noexcept                                                                   \
    { cache.field = cachedValue (type {}, value, parameterRanges::range, initial); },
constexpr CacheStore cacheStores[] = { TAMBERLUNE_PARAMETERS (TAMBERLUNE_CACHE_STORE) };
#undef TAMBERLUNE_CACHE_STORE
static_assert (std::size (cacheStores) == numParameters);

using ScopedOwnWrite = LinkedWrites::ScopedOwnWrite;
} // namespace

TamberluneCore::ScopedUserStep::ScopedUserStep (TamberluneCore& core, const juce::String& name) : owner (core)
{
    owner.beginUserStep (name);
}

TamberluneCore::ScopedUserStep::~ScopedUserStep()
{
    owner.endUserStep();
}

TamberluneCore::ScopedNonUserWrite::ScopedNonUserWrite (const TamberluneCore& core) noexcept
    : owner (core),
      previous (core.nonUserWriter.exchange (std::this_thread::get_id()))
{
}

TamberluneCore::ScopedNonUserWrite::~ScopedNonUserWrite()
{
    owner.nonUserWriter.store (previous);
}

TamberluneCore::ScopedSettlingCall::ScopedSettlingCall (TamberluneCore* core) noexcept
    : owner (core),
      previous (core != nullptr ? core->settlingThread.exchange (std::this_thread::get_id()) : std::thread::id())
{
}

TamberluneCore::ScopedSettlingCall::~ScopedSettlingCall()
{
    if (owner != nullptr)
        owner->settlingThread.store (previous);
}

TamberluneCore::TamberluneCore (juce::AudioProcessor& processor)
    // The tree records no undo of its own: the step recorder keeps the history.
    : parameters (processor, nullptr, "Parameters", createParameterLayout()),
      steps (*this, undoManager)
{
    for (size_t i = 0; i < numParameters; ++i)
    {
        tableParameters[i] = parameters.getParameter (parameterIds[i]);
        if (tableParameters[i] != nullptr)
            idAddresses[i] = tableParameters[i]->paramID.toRawUTF8();
    }
    cache.resetToDefaults();
    letParametersStoreInTheCache();
    masterSeed = fallbackSeed;
    defaultState = parameters.copyState();
    addParameterListeners();
    syncAllParameters();
    steps.attach();
    warmUpListeners();

    bool ok = false;
    const auto seed = drawSeed (ok);
    if (ok)
        masterSeed = seed;
}

TamberluneCore::~TamberluneCore()
{
    steps.detach();
    removeParameterListeners();
}

void TamberluneCore::letParametersStoreInTheCache()
{
    // From here on each parameter keeps its plain value in its cache field: a change reaches the
    // lanes with one store, wherever it comes from, and no listener stands on that way.
    for (size_t i = 0; i < numParameters; ++i)
    {
        auto* parameter = tableParameters[i];
        if (auto* continuous = dynamic_cast<FiniteFloatParameter*> (parameter))
        {
            if (auto* field = cache.fieldAt<float> (i))
                continuous->storeValueIn (*field);
        }
        else if (auto* toggle = dynamic_cast<FiniteBoolParameter*> (parameter))
        {
            if (auto* field = cache.fieldAt<bool> (i))
                toggle->storeValueIn (*field);
        }
        else if (auto* choice = dynamic_cast<CachedChoiceParameter*> (parameter))
        {
            if (auto* field = cache.fieldAt<int> (i))
                choice->storeIndexIn (*field);
        }
    }
}

void TamberluneCore::warmUpListeners()
{
    // JUCE's listener lists make their iteration bookkeeping on their first call: have it
    // made here, while the instance is made, so that the first change of a parameter on the
    // audio thread (host automation, a partner settled in a format's flush) allocates
    // nothing. The values stay as they are; the link rules do not run. It is done on a
    // helper thread: on the message thread the same notifications would start the parameter
    // tree's timer, and a new instance would post a message with nothing to do.
    const auto notifyEveryParameter = [this]
    {
        const ScopedOwnWrite ownWrite (links);
        for (auto* parameter : tableParameters)
            if (parameter != nullptr)
                parameter->sendValueChangedMessageToListeners (parameter->getValue());
    };
    try
    {
        std::thread (notifyEveryParameter).join();
    }
    catch (const std::system_error&)
    {
        notifyEveryParameter();
    }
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
    updateCachedValue (indexOfId (parameterID), value);
}

int TamberluneCore::indexOfId (const juce::String& parameterID) const noexcept
{
    const char* text = parameterID.toRawUTF8();
    for (size_t i = 0; i < numParameters; ++i)
        if (idAddresses[i] == text)
            return (int) i;
    return parameterIndex (text);
}

void TamberluneCore::updateCachedValue (int index, float value) noexcept
{
    if (index >= 0 && index < (int) numParameters)
        cacheStores[index](cache, value);
}

bool TamberluneCore::isPairLinked (int pair) const noexcept
{
    if (cache.link)
        return true;
    if (pair == inputGainPair)
        return cache.inGainLink;
    if (pair == outputTrimPair)
        return cache.outGainLink;
    return false;
}

bool TamberluneCore::isWritingOnItsOwn() const noexcept
{
    return links.isWritingOnItsOwn();
}

bool TamberluneCore::isNonUserWrite() const noexcept
{
    return nonUserWriter.load() == std::this_thread::get_id();
}

void TamberluneCore::parameterChanged (const juce::String& parameterID, float newValue)
{
    // The parameter has stored its value in the cache itself; what is left are the link rules.
    applyLinkRules (indexOfId (parameterID), newValue);
}

void TamberluneCore::notifyStoredValue (juce::AudioProcessorParameter& parameter)
{
    const ScopedOwnWrite ownWrite (links);
    parameter.sendValueChangedMessageToListeners (parameter.getValue());
}

void TamberluneCore::applyLinkRules (int index, float newValue)
{
    if (index < 0 || index >= (int) numParameters)
        return;

    // The core's own writes (linked writes, undo and redo) mirror nothing: a replayed
    // step holds the values of every parameter it touched, partners included.
    if (isWritingOnItsOwn())
        return;

    const bool on = newValue >= 0.5f;
    switch (index)
    {
        case linkIndex:
            if (on)
                for (int pair = 0; pair < (int) numLinkedPairs; ++pair)
                    links.copyLane1 (pair);
            return;
        case inGainLinkIndex:
            if (on)
                links.copyLane1 (inputGainPair);
            return;
        case outGainLinkIndex:
            if (on)
                links.copyLane1 (outputTrimPair);
            return;
        default: break;
    }

    const int pair = links.pairOf (index);
    if (pair >= 0 && isPairLinked (pair))
        if (auto* written = tableParameters[(size_t) index])
            links.mirror (pair, written->getValue(), index);
}

void TamberluneCore::flushOnMessageThread()
{
    // A message thread that JUCE runs itself is no thread of the host's: flushing there
    // would race the host's own controller calls, which carry these writes out themselves.
    if (juce::Thread::getCurrentThread() == nullptr)
        flushLinkedWrites();
    if (latencyNews.exchange (false) && onLatencyChanged)
        onLatencyChanged (latencyForHost.load());
}

void TamberluneCore::noteLatency() noexcept
{
    const int latency = lanes.getLatencySamples();
    if (latency != latencyForHost.load (std::memory_order_relaxed))
    {
        latencyForHost.store (latency);
        latencyNews.store (true);
        messageThreadFlush.request();
    }
}

void TamberluneCore::flushLinkedWrites()
{
    links.flush();
}

void TamberluneCore::endUserStep()
{
    flushLinkedWrites();
    steps.endStep();
}

void TamberluneCore::replayValues (const std::vector<std::pair<int, float>>& values)
{
    flushLinkedWrites();
    const ScopedOwnWrite ownWrite (links);
    for (const auto& [index, normalised] : values)
        if (index >= 0 && index < (int) numParameters)
            if (auto* parameter = tableParameters[(size_t) index])
                parameter->setValueNotifyingHost (normalised);
}

juce::ValueTree TamberluneCore::saveState()
{
    flushLinkedWrites();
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

bool TamberluneCore::loadState (const juce::ValueTree& state)
{
    if (! state.hasType ("TamberluneState"))
        return false;
    if (static_cast<int> (state.getProperty ("stateVersion", 0)) != 1)
        return false;

    flushLinkedWrites();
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
    // The restored values stand as they are: partner writes recorded before do not follow.
    links.discard();
    undoManager.clearUndoHistory();
    return true;
}

bool TamberluneCore::replaceParameterTree (const juce::ValueTree& parametersTree)
{
    if (! parametersTree.hasType (defaultState.getType()))
        return false;

    auto values = parametersTree.createCopy();
    replaceNonFiniteValues (values, defaultState);

    flushLinkedWrites();
    {
        // One write per parameter, straight from the value it has to the value it gets:
        // the tree holds both lanes, so the link rules stay out, and none of it is a step.
        const ScopedOwnWrite ownWrite (links);
        for (size_t i = 0; i < numParameters; ++i)
        {
            auto* parameter = tableParameters[i];
            if (parameter == nullptr)
                continue;
            const auto id = juce::String (parameterIds[i]);
            auto child = values.getChildWithProperty ("id", id);
            if (! child.isValid() || ! child.hasProperty ("value"))
                child = defaultState.getChildWithProperty ("id", id);
            if (! child.isValid() || ! child.hasProperty ("value"))
                continue;
            const auto plain = static_cast<float> (static_cast<double> (child.getProperty ("value")));
            const float target = parameter->convertTo0to1 (plain);
            if (! juce::exactlyEqual (parameter->getValue(), target))
                parameter->setValueNotifyingHost (target);
        }
    }
    syncAllParameters();
    links.discard();
    undoManager.clearUndoHistory();
    return true;
}

void TamberluneCore::prepare (double sampleRate, int maxBlockSize)
{
    lanes.prepare (sampleRate, maxBlockSize);
    lanes.takeParameters (cache, getMasterSeed());
    // The caller tells the host this latency itself (before the first block).
    latencyForHost.store (lanes.getLatencySamples());
    latencyNews.store (false);
}

void TamberluneCore::reset()
{
    lanes.reset();
}

void TamberluneCore::process (juce::AudioBuffer<float>& buffer, bool hostBypassed,
                              TimedParameterChanges* changes) noexcept
{
    if (! lanes.isPrepared())
    {
        buffer.clear();
        return;
    }
    lanes.process (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), buffer.getNumSamples(), cache,
                   getMasterSeed(), hostBypassed, changes);
    noteLatency();
}
} // namespace tamberlune
