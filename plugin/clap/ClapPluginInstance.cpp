#include "plugin/clap/ClapPluginInstance.h"

#include "plugin/clap/ClapCallbacks.h"
#include "plugin/clap/ClapFactoryPrograms.h"
#include "engine/core/StateBlobValidator.h"
#include "engine/TamberluneAudioProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace tamberlune::clap
{

namespace
{
// JUCE stays initialised from the first instance until the host unloads
// the module, so that JUCE's singletons outlive every instance. Released
// by the entry's deinit only, never by a static destructor: at process
// exit JUCE's own statics may already be gone.
juce::ScopedJuceInitialiser_GUI* moduleJuce = nullptr;

template <typename Extension>
const Extension* hostExtension (const clap_host_t* host, const char* id)
{
    if (host == nullptr || host->get_extension == nullptr)
        return nullptr;

    return static_cast<const Extension*> (host->get_extension (host, id));
}

bool isX11 (const char* api)
{
    return api != nullptr && std::strcmp (api, CLAP_WINDOW_API_X11) == 0;
}

std::vector<double> plainValuesOf (const ClapParameterMap& map)
{
    std::vector<double> values (map.count());

    for (size_t i = 0; i < values.size(); ++i)
        values[i] = map.currentPlainValue ((int) i);

    return values;
}
} // namespace

//==============================================================================
ClapPluginInstance::ClapPluginInstance (const clap_host_t* hostToUse, const clap_plugin_descriptor_t* descriptor,
                                        ProcessorFactory factory)
    : host (hostToUse),
      createProcessor (factory),
      plugin (ClapCallbacks::plugin)
{
    plugin.desc = descriptor;
    plugin.plugin_data = this;
}

ClapPluginInstance::~ClapPluginInstance()
{
    editorWindow.reset();
    eventLoop.reset();

    if (processor != nullptr)
    {
        processor->removeListener (this);
        processor->setPlayHead (nullptr);
        processor.reset();
    }

    juceInitialiser.reset();
}

void ClapPluginInstance::releaseModuleResources()
{
    if (auto* manager = juce::MessageManager::getInstanceWithoutCreating())
        manager->setCurrentThreadAsMessageThread();

    delete std::exchange (moduleJuce, nullptr);
}

//==============================================================================
bool ClapPluginInstance::init()
{
    juceInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();

    if (moduleJuce == nullptr)
        moduleJuce = new juce::ScopedJuceInitialiser_GUI();

    hostParams = hostExtension<clap_host_params_t> (host, CLAP_EXT_PARAMS);
    hostLatency = hostExtension<clap_host_latency_t> (host, CLAP_EXT_LATENCY);
    hostState = hostExtension<clap_host_state_t> (host, CLAP_EXT_STATE);
    hostGui = hostExtension<clap_host_gui_t> (host, CLAP_EXT_GUI);
    hostTrackInfo = hostExtension<clap_host_track_info_t> (host, CLAP_EXT_TRACK_INFO);

    if (hostTrackInfo == nullptr)
        hostTrackInfo = hostExtension<clap_host_track_info_t> (host, CLAP_EXT_TRACK_INFO_COMPAT);

    hostPresetLoad = hostExtension<clap_host_preset_load_t> (host, CLAP_EXT_PRESET_LOAD);

    if (hostPresetLoad == nullptr)
        hostPresetLoad = hostExtension<clap_host_preset_load_t> (host, CLAP_EXT_PRESET_LOAD_COMPAT);

    processor.reset (createProcessor != nullptr ? createProcessor() : nullptr);

    if (processor == nullptr)
        return false;

    linkedWriter = dynamic_cast<TamberluneAudioProcessor*> (processor.get());
    ownProcessor = linkedWriter;

    juce::AudioProcessor::BusesLayout stereo;
    stereo.inputBuses.add (juce::AudioChannelSet::stereo());
    stereo.outputBuses.add (juce::AudioChannelSet::stereo());

    if (processor->getBusesLayout() != stereo && ! processor->setBusesLayout (stereo))
        return false;

    processor->setPlayHead (&playHead);
    parameters = std::make_unique<ClapParameterMap> (*processor);
    gestureOpen.reset (new std::atomic<bool>[parameters->count() + 1]());

    coreIndices.assign (parameters->count(), -1);
    indicesOfCore.assign (tamberlune::numParameters, -1);
    untold.reset (new std::atomic<bool>[parameters->count() + 1]());

    if (linkedWriter != nullptr)
        for (uint32_t i = 0; i < parameters->count(); ++i)
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (&parameters->parameterAt ((int) i)))
            {
                const auto tableIndex = linkedWriter->getCore().tableIndexOf (withId->getParameterID());
                coreIndices[i] = tableIndex;
                if (tableIndex >= 0 && tableIndex < (int) indicesOfCore.size())
                    indicesOfCore[(size_t) tableIndex] = (int) i;
            }
    processor->addListener (this);

    readTrackInfo();
    initialised = true;

    // Descriptors and timers go to the host once it can know our extensions.
    requestMainThreadWork();
    return true;
}

void ClapPluginInstance::startEventLoop()
{
    if (eventLoop == nullptr && initialised.load())
        eventLoop = std::make_unique<ClapEventLoop> (*host);
}

bool ClapPluginInstance::activate (double newSampleRate, uint32_t, uint32_t maxFrames)
{
    // A rate below the lowest the plug-in plays, or not a finite number, is refused
    // (+inf or 1e-300 would silence every block).
    if (processor == nullptr || ! (newSampleRate >= TamberluneAudioProcessor::lowestSampleRate)
        || ! std::isfinite (newSampleRate) || maxFrames == 0)
        return false;

    startEventLoop();

    sampleRate = newSampleRate;
    preparedBlockSize = (int) std::min<uint32_t> (maxFrames, (uint32_t) largestPreparedBlock);
    spareChannels.assign ((size_t) preparedBlockSize * 2, 0.0f);
    playHead.setSampleRate (sampleRate);

    {
        const auto clearActivating = juce::ScopeGuard { [this] { activating = false; } };
        activating = true;
        processor->setRateAndBufferSizeDetails (sampleRate, preparedBlockSize);
        processor->prepareToPlay (sampleRate, preparedBlockSize);
    }

    // The latency may only change while the host activates the plug-in
    // (and before, while it is inactive): tell the host here.
    const auto previousLatency = reportedLatency.exchange ((uint32_t) std::max (0, processor->getLatencySamples()));

    if (reportedLatency.load() != previousLatency && hostLatency != nullptr && hostLatency->changed != nullptr)
        hostLatency->changed (host);

    restartRequested = false;
    active = true;
    return true;
}

void ClapPluginInstance::deactivate()
{
    active = false;
    processing = false;
    processor->releaseResources();
}

bool ClapPluginInstance::startProcessing()
{
    processing = true;
    return true;
}

void ClapPluginInstance::stopProcessing()
{
    processing = false;
}

void ClapPluginInstance::reset()
{
    processor->reset();
}

//==============================================================================
namespace
{
// Every sample of the port's channels is +0.
bool outputIsZero (const clap_audio_buffer_t* out, uint32_t channels, uint32_t frames)
{
    for (uint32_t ch = 0; ch < channels; ++ch)
        for (uint32_t i = 0; i < frames; ++i)
        {
            uint32_t bits = 0;
            if (out->data32[ch] != nullptr)
                std::memcpy (&bits, out->data32[ch] + i, sizeof (bits));
            if (bits != 0)
                return false;
        }
    return true;
}
} // namespace

clap_process_status ClapPluginInstance::process (const clap_process_t& data)
{
    if (! active.load() || preparedBlockSize <= 0)
        return CLAP_PROCESS_ERROR;

    const ThreadMark mark (processingThread);
    // The partners the host's events move are settled and sent at the end of this call.
    const tamberlune::TamberluneCore::ScopedSettlingCall settling (linkedWriter != nullptr ? &linkedWriter->getCore()
                                                                                           : nullptr);

    playHead.setTransport (data.transport);

    // The host's events take effect at their sample: our processor applies them as its lanes reach
    // them; another processor gets each chunk's events before the chunk.
    TimedEvents events (*this, data.in_events);
    if (linkedWriter != nullptr)
        linkedWriter->setTimedChanges (&events);
    storingHostValues = linkedWriter != nullptr;

    if (data.out_events != nullptr)
        sendPendingEvents (*data.out_events);

    auto* out = data.audio_outputs_count > 0 ? &data.audio_outputs[0] : nullptr;
    const auto* in = data.audio_inputs_count > 0 ? &data.audio_inputs[0] : nullptr;
    const auto inChannels = (in != nullptr && in->data32 != nullptr) ? in->channel_count : 0u;
    const auto outChannels = (out != nullptr && out->data32 != nullptr) ? out->channel_count : 0u;

    for (uint32_t start = 0; start < data.frames_count; start += (uint32_t) preparedBlockSize)
    {
        const auto frames = std::min<uint32_t> ((uint32_t) preparedBlockSize, data.frames_count - start);
        float* channels[2];

        for (uint32_t ch = 0; ch < 2; ++ch)
        {
            auto* destination = ch < outChannels && out->data32[ch] != nullptr
                                    ? out->data32[ch] + start
                                    : spareChannels.data() + (size_t) ch * (size_t) preparedBlockSize;

            // A mono input feeds both channels.
            const float* source = nullptr;

            if (inChannels > 0)
                source = in->data32[std::min (ch, inChannels - 1)];

            if (source == nullptr)
                std::fill (destination, destination + frames, 0.0f);
            else if (source + start != destination)
                std::copy (source + start, source + start + frames, destination);

            channels[ch] = destination;
        }

        blockBuffer.setDataToReferTo (channels, 2, (int) frames);
        events.offset = start;

        if (linkedWriter == nullptr)
            events.applyBefore (start + frames);

        if (processor->isSuspended())
            blockBuffer.clear();
        else
            processor->processBlock (blockBuffer, midi);

        // What the lanes did not reach (a suspended or unprepared processor) still counts.
        events.applyBefore (start + frames);
        midi.clear();
    }

    events.applyBefore (std::numeric_limits<uint32_t>::max()); // an empty block's, or any past its end
    if (linkedWriter != nullptr)
        linkedWriter->setTimedChanges (nullptr);
    storingHostValues = false;

    for (uint32_t ch = 2; ch < outChannels; ++ch)
        if (out->data32[ch] != nullptr)
            std::fill (out->data32[ch], out->data32[ch] + data.frames_count, 0.0f);

    // Resting lanes put out exact zeros: the host learns that the output is constant and that, until
    // the input or a parameter moves, nothing needs processing.
    const bool resting = ownProcessor != nullptr && ! processor->isSuspended() && ownProcessor->isResting()
                         && outputIsZero (out, outChannels, data.frames_count);
    for (uint32_t port = 0; port < data.audio_outputs_count; ++port)
        data.audio_outputs[port].constant_mask = resting && port == 0 ? ~uint64_t { 0 } : 0;

    // Partners of what the host's events moved go out in this call, marked as following
    // them (the blocks themselves only store), and a new latency asks for a restart. The
    // listeners hear of the stored values on the main thread.
    settleLinkedWritesForTheHost();
    askToTellUntoldValues();

    if (ownProcessor != nullptr)
        askForRestartIfLatencyDiffers ((uint32_t) std::max (0, ownProcessor->getAudioPathLatency()));

    if (data.out_events != nullptr)
        sendPendingEvents (*data.out_events);

    playHead.setTransport (nullptr);
    return resting ? CLAP_PROCESS_SLEEP : CLAP_PROCESS_CONTINUE;
}

void ClapPluginInstance::flush (const clap_input_events_t* in, const clap_output_events_t* out)
{
    const ThreadMark mark (processingThread);
    const tamberlune::TamberluneCore::ScopedSettlingCall settling (linkedWriter != nullptr ? &linkedWriter->getCore()
                                                                                           : nullptr);

    if (in != nullptr)
        applyInputEvents (*in);

    // Partners of what the host just wrote go out in this flush, marked as following it.
    settleLinkedWrites();

    if (out != nullptr)
        sendPendingEvents (*out);
}

void ClapPluginInstance::settleLinkedWrites()
{
    if (linkedWriter != nullptr)
        linkedWriter->getCore().flushLinkedWrites();
}

void ClapPluginInstance::settleLinkedWritesForTheHost()
{
    if (linkedWriter == nullptr)
        return;

    struct ToTheHost final : tamberlune::LinkedWrites::PartnerNews
    {
        explicit ToTheHost (ClapPluginInstance& i) : instance (i) {}
        void partnerMoved (int tableIndex) noexcept override
        {
            const auto index = tableIndex >= 0 && tableIndex < (int) instance.indicesOfCore.size()
                                   ? instance.indicesOfCore[(size_t) tableIndex]
                                   : -1;
            if (index < 0)
                return;
            instance.sendValueToHost (index, CLAP_EVENT_DONT_RECORD);
            instance.markUntold (index);
        }
        ClapPluginInstance& instance;
    };
    ToTheHost news (*this);
    linkedWriter->getCore().flushLinkedWrites (news);
}

ClapPluginInstance::TimedEvents::TimedEvents (ClapPluginInstance& instance, const clap_input_events_t* events) noexcept
    : owner (instance)
{
    if (events != nullptr && events->size != nullptr && events->get != nullptr)
    {
        list = events;
        count = events->size (events);
    }
}

int ClapPluginInstance::TimedEvents::applyChangesBefore (int sample) noexcept
{
    applyBefore (offset + (uint32_t) std::max (sample, 0));
    if (next >= count)
        return std::numeric_limits<int>::max();
    const auto* header = list->get (list, next);
    const auto time = header != nullptr ? header->time : 0u;
    return time <= offset ? 0 : (int) std::min<uint32_t> (time - offset, (uint32_t) std::numeric_limits<int>::max());
}

void ClapPluginInstance::TimedEvents::applyBefore (uint32_t frame) noexcept
{
    // CLAP hands events in time order; one out of order is applied when the events before it are.
    for (; next < count; ++next)
    {
        const auto* header = list->get (list, next);
        if (header != nullptr && header->time >= frame)
            return;
        owner.applyInputEvent (header);
    }
}

void ClapPluginInstance::applyInputEvents (const clap_input_events_t& events)
{
    TimedEvents (*this, &events).applyBefore (std::numeric_limits<uint32_t>::max());
}

void ClapPluginInstance::applyInputEvent (const clap_event_header_t* header)
{
    if (header == nullptr || header->space_id != CLAP_CORE_EVENT_SPACE_ID || header->type != CLAP_EVENT_PARAM_VALUE
        || header->size < sizeof (clap_event_param_value_t))
        return;

    const auto& event = *reinterpret_cast<const clap_event_param_value_t*> (header);
    const auto index = parameters->indexOf (event.param_id);

    if (index >= 0)
        applyHostValue (index, event.value);
}

void ClapPluginInstance::applyHostValue (int parameterIndex, double plainValue)
{
    auto& parameter = parameters->parameterAt (parameterIndex);

    // A value that is not a finite number is ignored: the parameter keeps its own.
    if (std::isfinite (plainValue))
    {
        const auto normalised = parameters->normalisedFromPlain (parameterIndex, plainValue);

        if (! juce::exactlyEqual (normalised, parameter.getValue()))
        {
            if (storingHostValues && coreIndices[(size_t) parameterIndex] >= 0)
            {
                storeHostValue (parameterIndex, normalised);
            }
            else
            {
                // The notification for this parameter is the host's own value coming back;
                // anything it sets off elsewhere (linked parameters) goes out as events.
                hostValueIndex = parameterIndex;
                parameter.setValueNotifyingHost (normalised);
                hostValueIndex = -1;
            }
        }
    }

    // A value the parameter holds otherwise (a switch or choice at its step, a bound, its
    // own value) goes back in this same call, as following the host's write.
    if (! parameters->holdsAsSent (parameterIndex, plainValue))
        queueEvent (ParameterEventQueue::Kind::value, parameterIndex, parameters->currentPlainValue (parameterIndex),
                    CLAP_EVENT_DONT_RECORD);
}

void ClapPluginInstance::storeHostValue (int parameterIndex, float normalised)
{
    // The parameter writes its plain value where the lanes read it; a linked partner follows
    // on this same sample. The listeners (the tree, the editor, our own) are not walked here.
    parameters->parameterAt (parameterIndex).setValue (normalised);
    linkedWriter->getCore().applyLinkRules (coreIndices[(size_t) parameterIndex],
                                            (float) parameters->currentPlainValue (parameterIndex));

    markUntold (parameterIndex);
}

void ClapPluginInstance::markUntold (int parameterIndex) noexcept
{
    untold[(size_t) parameterIndex].store (true, std::memory_order_relaxed);
    leftUntold = true;
}

void ClapPluginInstance::askToTellUntoldValues() noexcept
{
    if (! std::exchange (leftUntold, false))
        return;

    anyUntold.store (true); // after the marks: the main thread that sees it sees them
    if (! untoldCallbackAsked.exchange (true))
        requestMainThreadWork();
}

void ClapPluginInstance::tellUntoldValues()
{
    untoldCallbackAsked = false; // first: what is marked from here on asks again

    if (linkedWriter == nullptr || ! anyUntold.exchange (false))
        return;

    tellingThread = std::this_thread::get_id();

    for (uint32_t index = 0; index < parameters->count(); ++index)
    {
        if (! untold[index].exchange (false))
            continue;

        // The host holds this value already (its own, or a partner sent from process).
        tellingIndex = (int) index;
        linkedWriter->getCore().notifyStoredValue (parameters->parameterAt ((int) index));
        tellingIndex = -1;
    }

    tellingThread = std::thread::id();
}

void ClapPluginInstance::tellUntoldValuesIfAny()
{
    if (anyUntold.load())
        tellUntoldValues();
}

void ClapPluginInstance::sendPendingEvents (const clap_output_events_t& out)
{
    flushRequested = false;

    if (out.try_push == nullptr)
        return;

    ParameterEventQueue::Event event;

    while (outgoing.pop (event))
    {
        const auto id = parameters->idAt (event.parameterIndex);
        bool pushed = false;

        if (event.kind == ParameterEventQueue::Kind::value)
        {
            clap_event_param_value_t value {};
            value.header = { sizeof (value), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, event.eventFlags };
            value.param_id = id;
            value.cookie = nullptr;
            value.note_id = -1;
            value.port_index = -1;
            value.channel = -1;
            value.key = -1;
            value.value = event.plainValue;
            pushed = out.try_push (&out, &value.header);
        }
        else
        {
            const uint16_t type = event.kind == ParameterEventQueue::Kind::gestureBegin ? CLAP_EVENT_PARAM_GESTURE_BEGIN
                                                                                        : CLAP_EVENT_PARAM_GESTURE_END;
            clap_event_param_gesture_t gesture {};
            gesture.header = { sizeof (gesture), 0, CLAP_CORE_EVENT_SPACE_ID, type, event.eventFlags };
            gesture.param_id = id;
            pushed = out.try_push (&out, &gesture.header);
        }

        if (! pushed)
        {
            pendingValueRescan = true;
            requestMainThreadWork();
        }
    }
}

//==============================================================================
void ClapPluginInstance::queueEvent (ParameterEventQueue::Kind kind, int parameterIndex, double plainValue,
                                     uint32_t flags)
{
    if (! outgoing.push ({ kind, parameterIndex, plainValue, flags }))
    {
        // The host will read every value again instead.
        pendingValueRescan = true;
        requestMainThreadWork();
    }
}

void ClapPluginInstance::afterPluginSideChange()
{
    // Inside process or flush the queue is drained before the call returns;
    // while audio runs the next block drains it; otherwise ask for a flush.
    if (isOnProcessingThread() || processing.load())
        return;

    if (hostParams != nullptr && hostParams->request_flush != nullptr && ! flushRequested.exchange (true))
        hostParams->request_flush (host);
}

void ClapPluginInstance::requestMainThreadWork()
{
    if (host != nullptr && host->request_callback != nullptr)
        host->request_callback (host);
}

void ClapPluginInstance::audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float)
{
    const auto thisThread = std::this_thread::get_id();

    if (parameters == nullptr || parameterIndex < 0 || (uint32_t) parameterIndex >= parameters->count()
        || loadingThread.load() == thisThread)
        return;

    const bool fromHostEvent = isOnProcessingThread();

    if (fromHostEvent && hostValueIndex.load() == parameterIndex)
        return;

    if (tellingIndex.load() == parameterIndex && tellingThread.load() == thisThread)
        return;

    // A change that follows from host automation is not recorded again.
    sendValueToHost (parameterIndex, fromHostEvent ? (uint32_t) CLAP_EVENT_DONT_RECORD : 0u);
    afterPluginSideChange();
}

void ClapPluginInstance::sendValueToHost (int parameterIndex, uint32_t flags)
{
    const auto plain = parameters->currentPlainValue (parameterIndex); // exact, unlike the normalised value

    if (gestureOpen[(size_t) parameterIndex].load())
    {
        queueEvent (ParameterEventQueue::Kind::value, parameterIndex, plain, flags);
    }
    else
    {
        queueEvent (ParameterEventQueue::Kind::gestureBegin, parameterIndex, 0.0, flags);
        queueEvent (ParameterEventQueue::Kind::value, parameterIndex, plain, flags);
        queueEvent (ParameterEventQueue::Kind::gestureEnd, parameterIndex, 0.0, flags);
    }
}

void ClapPluginInstance::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex)
{
    if (parameters == nullptr || parameterIndex < 0 || (uint32_t) parameterIndex >= parameters->count()
        || loadingThread.load() == std::this_thread::get_id())
        return;

    if (! gestureOpen[(size_t) parameterIndex].exchange (true))
    {
        queueEvent (ParameterEventQueue::Kind::gestureBegin, parameterIndex, 0.0, 0);
        afterPluginSideChange();
    }
}

void ClapPluginInstance::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex)
{
    if (parameters == nullptr || parameterIndex < 0 || (uint32_t) parameterIndex >= parameters->count()
        || loadingThread.load() == std::this_thread::get_id())
        return;

    if (gestureOpen[(size_t) parameterIndex].exchange (false))
    {
        queueEvent (ParameterEventQueue::Kind::gestureEnd, parameterIndex, 0.0, 0);
        afterPluginSideChange();
    }
}

void ClapPluginInstance::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    if (details.latencyChanged)
        latencyMayHaveChanged();

    if (details.parameterInfoChanged)
    {
        pendingInfoRescan = true;
        requestMainThreadWork();
    }

    if (details.nonParameterStateChanged)
    {
        pendingDirty = true;
        requestMainThreadWork();
    }
}

void ClapPluginInstance::latencyMayHaveChanged()
{
    if (activating.load() || processor == nullptr)
        return;

    // An active plug-in keeps its latency until the host restarts it; an
    // inactive one reports the new value when it is next activated.
    if (active.load())
        askForRestartIfLatencyDiffers ((uint32_t) std::max (0, processor->getLatencySamples()));
}

void ClapPluginInstance::askForRestartIfLatencyDiffers (uint32_t latencyNow)
{
    if (latencyNow != reportedLatency.load() && ! restartRequested.exchange (true) && host->request_restart != nullptr)
        host->request_restart (host);
}

void ClapPluginInstance::onMainThread()
{
    if (eventLoop == nullptr)
        startEventLoop();
    else
        eventLoop->onMainThread();

    tellUntoldValues();

    if (pendingInfoRescan.exchange (false) && hostParams != nullptr && hostParams->rescan != nullptr)
        hostParams->rescan (host, CLAP_PARAM_RESCAN_INFO | CLAP_PARAM_RESCAN_TEXT);

    if (pendingValueRescan.exchange (false) && hostParams != nullptr && hostParams->rescan != nullptr)
        hostParams->rescan (host, CLAP_PARAM_RESCAN_VALUES);

    if (pendingDirty.exchange (false) && hostState != nullptr && hostState->mark_dirty != nullptr)
        hostState->mark_dirty (host);
}

//==============================================================================
bool ClapPluginInstance::saveState (const clap_ostream_t& stream)
{
    if (stream.write == nullptr)
        return false;

    tellUntoldValues(); // the saved tree holds the host's last values

    juce::MemoryBlock block;
    processor->getStateInformation (block);

    const auto* bytes = static_cast<const char*> (block.getData());
    size_t written = 0;

    while (written < block.getSize())
    {
        const auto result = stream.write (&stream, bytes + written, block.getSize() - written);

        if (result <= 0)
            return false;

        written += (size_t) result;
    }

    return true;
}

bool ClapPluginInstance::loadState (const clap_istream_t& stream)
{
    if (stream.read == nullptr)
        return false;

    // The buffer doubles as it fills, so a stream costs time in proportion to its
    // length; one byte more than the largest state refuses it without reading on.
    juce::MemoryBlock data (firstStateBuffer);
    size_t used = 0;

    for (;;)
    {
        if (used == data.getSize())
        {
            if (used > largestState)
                return false;

            data.setSize (std::min (used * 2, largestState + 1));
        }

        const auto room = data.getSize() - used;
        const auto result = stream.read (&stream, static_cast<char*> (data.getData()) + used, room);

        if (result < 0 || (uint64_t) result > room)
            return false;

        if (result == 0)
            break;

        used += (size_t) result;
    }

    data.setSize (used);

    if (data.isEmpty() || ! acceptsState (data))
        return false;

    tellUntoldValues(); // news from before the load does not arrive after it
    const auto valuesBefore = plainValuesOf (*parameters);

    {
        const ThreadMark mark (loadingThread);
        processor->setStateInformation (data.getData(), (int) data.getSize());
    }

    // A restore is no edit: no events, no gestures, no dirty mark. Only the values the
    // host holds are stale; it reads them again from the next main-thread callback. Served
    // there rather than inside this call, a host still restoring a session has finished
    // with its own records of the values by then, and compares equal values.
    if (plainValuesOf (*parameters) != valuesBefore)
    {
        pendingValueRescan = true;
        requestMainThreadWork();
    }

    return ownProcessor == nullptr || ownProcessor->wasLastStateAccepted();
}

bool ClapPluginInstance::loadPreset (uint32_t locationKind, const char* location, const char* loadKey)
{
    const auto program = ClapFactoryPrograms::programAt (locationKind, location, loadKey);

    if (program < 0 || program >= processor->getNumPrograms())
    {
        if (hostPresetLoad != nullptr && hostPresetLoad->on_error != nullptr)
            hostPresetLoad->on_error (host, locationKind, location, loadKey, 0, "No such factory program");

        return false;
    }

    processor->setCurrentProgram (program);

    if (hostPresetLoad != nullptr && hostPresetLoad->loaded != nullptr)
        hostPresetLoad->loaded (host, locationKind, location, loadKey);

    return true;
}

bool ClapPluginInstance::acceptsState (const juce::MemoryBlock& data)
{
    // When the processor's own state is a value tree, only a complete tree of
    // the same root type is handed to it.
    juce::MemoryBlock own;
    processor->getStateInformation (own);
    const auto ownType = tamberlune::StateBlobValidator::rootTypeOfCompleteTree (own.getData(), own.getSize());

    if (! ownType.has_value())
        return true;

    const auto type = tamberlune::StateBlobValidator::rootTypeOfCompleteTree (data.getData(), data.getSize());
    return type.has_value() && *type == *ownType;
}

//==============================================================================
bool ClapPluginInstance::getAudioPortInfo (uint32_t index, bool isInput, clap_audio_port_info_t& info) const
{
    if (index != 0)
        return false;

    std::memset (&info, 0, sizeof (info));
    info.id = 0;
    info.flags = CLAP_AUDIO_PORT_IS_MAIN;
    info.channel_count = 2;
    info.port_type = CLAP_PORT_STEREO;
    info.in_place_pair = 0;

    auto name = juce::String (isInput ? "Input" : "Output");

    if (auto* bus = processor->getBus (isInput, 0))
        if (bus->getName().isNotEmpty())
            name = bus->getName();

    name.copyToUTF8 (info.name, sizeof (info.name));
    return true;
}

uint32_t ClapPluginInstance::getLatency() const
{
    return active.load() ? reportedLatency.load() : (uint32_t) std::max (0, processor->getLatencySamples());
}

uint32_t ClapPluginInstance::getTailSamples() const
{
    const auto rate = sampleRate > 0.0 ? sampleRate : processor->getSampleRate();
    const auto seconds = processor->getTailLengthSeconds();

    if (std::isinf (seconds))
        return (uint32_t) INT32_MAX;

    if (! (seconds > 0.0) || ! (rate > 0.0))
        return 0;

    return (uint32_t) std::min<double> (std::ceil (seconds * rate), (double) INT32_MAX);
}

void ClapPluginInstance::readTrackInfo()
{
    if (hostTrackInfo == nullptr || hostTrackInfo->get == nullptr)
        return;

    clap_track_info_t info {};

    if (! hostTrackInfo->get (host, &info))
        return;

    juce::AudioProcessor::TrackProperties properties;

    if ((info.flags & CLAP_TRACK_INFO_HAS_TRACK_NAME) != 0)
        properties.name = juce::String::fromUTF8 (info.name, (int) strnlen (info.name, sizeof (info.name)));

    if ((info.flags & CLAP_TRACK_INFO_HAS_TRACK_COLOR) != 0)
        properties.colour = juce::Colour (info.color.red, info.color.green, info.color.blue, info.color.alpha);

    processor->updateTrackProperties (properties);
}

//==============================================================================
bool ClapPluginInstance::guiIsApiSupported (const char* api, bool isFloating) const
{
    return ! isFloating && isX11 (api) && processor->hasEditor();
}

bool ClapPluginInstance::guiCreate (const char* api, bool isFloating)
{
    if (! guiIsApiSupported (api, isFloating))
        return false;

    if (editorWindow != nullptr)
        return true;

    startEventLoop();
    editorWindow = std::make_unique<ClapEditorWindow> (*processor, [this] (uint32_t w, uint32_t h)
                                                       { return guiRequestResize (w, h); });

    if (! editorWindow->hasEditor())
    {
        editorWindow.reset();
        return false;
    }

    return true;
}

void ClapPluginInstance::guiDestroy()
{
    editorWindow.reset();
}

bool ClapPluginInstance::guiSetParent (const clap_window_t* window)
{
    if (editorWindow == nullptr || window == nullptr || ! isX11 (window->api))
        return false;

    return editorWindow->attachToHostWindow (window->x11);
}

bool ClapPluginInstance::guiRequestResize (uint32_t width, uint32_t height)
{
    return hostGui != nullptr && hostGui->request_resize != nullptr && hostGui->request_resize (host, width, height);
}

//==============================================================================
const void* ClapPluginInstance::getExtension (const char* id) const
{
    if (id == nullptr)
        return nullptr;

    const auto is = [id] (const char* other) { return std::strcmp (id, other) == 0; };

    if (is (CLAP_EXT_PARAMS))
        return &ClapCallbacks::params;
    if (is (CLAP_EXT_STATE))
        return &ClapCallbacks::state;
    if (is (CLAP_EXT_LATENCY))
        return &ClapCallbacks::latency;
    if (is (CLAP_EXT_TAIL))
        return &ClapCallbacks::tail;
    if (is (CLAP_EXT_AUDIO_PORTS))
        return &ClapCallbacks::audioPorts;
    if (is (CLAP_EXT_NOTE_PORTS))
        return &ClapCallbacks::notePorts;
    if (is (CLAP_EXT_NOTE_NAME))
        return &ClapCallbacks::noteName;
    if (is (CLAP_EXT_RENDER))
        return &ClapCallbacks::render;
    if (is (CLAP_EXT_TRACK_INFO) || is (CLAP_EXT_TRACK_INFO_COMPAT))
        return &ClapCallbacks::trackInfo;
    if (is (CLAP_EXT_GUI))
        return &ClapCallbacks::gui;
    if (is (CLAP_EXT_TIMER_SUPPORT))
        return &ClapCallbacks::timerSupport;
    if (is (CLAP_EXT_POSIX_FD_SUPPORT))
        return &ClapCallbacks::fdSupport;
    if (is (CLAP_EXT_PRESET_LOAD) || is (CLAP_EXT_PRESET_LOAD_COMPAT))
        return &ClapCallbacks::presetLoad;

    return nullptr;
}

} // namespace tamberlune::clap
