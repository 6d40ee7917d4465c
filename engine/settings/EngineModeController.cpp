#include "engine/settings/EngineModeController.h"

#include "engine/settings/EngineModeSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace quarnwell::engine::settings
{

EngineModeController::EngineModeController()
    : poster ([] (std::function<void()> call) { juce::MessageManager::callAsync (std::move (call)); }),
      settings (EngineModeSettings::getShared())
{
    deliveredMode = toIndex (settings->getMode());
    applied.store (makeRequest (0, deliveredMode));

    // Last, once everything it reads is set: from here on a change of the global
    // mode may call in, from whichever thread makes it.
    listenerId = settings->addListener (
        [guard = lifetime, this] (EngineMode newMode)
        {
            const std::lock_guard<std::mutex> lock (guard->mutex);

            if (guard->alive)
                handleGlobalModeChange (newMode);
        });
}

EngineModeController::~EngineModeController()
{
    {
        // Waits for a running posted call or listener call, then keeps later ones out.
        const std::lock_guard<std::mutex> lock (lifetime->mutex);
        lifetime->alive = false;
    }

    if (listenerId != 0)
    {
        settings->removeListener (listenerId);
        listenerId = 0;
    }
}

EngineModeController::Request EngineModeController::newRequest (EngineMode requestedMode)
{
    return makeRequest (++lastGeneration, toIndex (engineModeFromIndex (toIndex (requestedMode))));
}

bool EngineModeController::install (Request request)
{
    auto current = applied.load();

    while (generationOf (current) < generationOf (request))
        if (applied.compare_exchange_weak (current, request))
            return true;

    return false;
}

void EngineModeController::deliverAppliedMode()
{
    const auto modeIndex = modeOf (applied.load());

    if (modeIndex == deliveredMode)
        return;

    deliveredMode = modeIndex;
    const auto newMode = engineModeFromIndex (modeIndex);

    if (onModeChanged)
        onModeChanged (newMode);

    if (onModeChangedSecondary)
        onModeChangedSecondary (newMode);
}

void EngineModeController::setMode (EngineMode newMode)
{
    const auto request = newRequest (newMode);

    if (pending.load() == noRequest && modeOf (request) == modeOf (applied.load()))
    {
        // Nothing to do, but a mode the audio thread is taking right now is older
        // than this request: installing it keeps that one out.
        install (request);
        return;
    }

    if (deferring.load())
    {
        pending.store (request);

        // The audio thread may have seen the transport stop between the two loads
        // and found nothing to take; then this thread takes it.
        if (! deferring.load())
        {
            const auto taken = pending.exchange (noRequest);

            if (taken != noRequest)
                install (taken);

            deliverAppliedMode();
        }
    }
    else
    {
        pending.store (noRequest);
        install (request);
        deliverAppliedMode();
    }

    if (onStateChanged)
        onStateChanged();
}

void EngineModeController::setModeImmediately (EngineMode newMode)
{
    pending.store (noRequest);
    install (newRequest (newMode));
    deliverAppliedMode();

    if (onStateChanged)
        onStateChanged();
}

void EngineModeController::setFollowGlobal (bool shouldFollow)
{
    if (followGlobal.exchange (shouldFollow) == shouldFollow)
        return;

    if (shouldFollow)
        setMode (settings->getMode());
    else
        localMode = getMode();
}

void EngineModeController::handleGlobalModeChange (EngineMode newMode)
{
    if (followGlobal.load())
        setMode (newMode);
}

void EngineModeController::processTransportState (juce::AudioPlayHead* playHead)
{
    auto defer = true;

    if (playHead != nullptr)
    {
        const auto position = playHead->getPosition();
        defer = ! position.hasValue() || position->getIsPlaying();
    }

    const auto was = wasDeferring;
    deferring.store (defer);
    wasDeferring = defer;

    if (! was || defer)
        return;

    const auto taken = pending.exchange (noRequest);

    if (taken == noRequest || ! install (taken))
        return;

    // The call delivers whatever mode is applied when it runs: a newer request may
    // have replaced this one meanwhile, and then that is the one to hear of.
    poster (
        [guard = lifetime, this]
        {
            const std::lock_guard<std::mutex> lock (guard->mutex);

            if (! guard->alive)
                return;

            deliverAppliedMode();

            if (onStateChanged)
                onStateChanged();
        });
}

EngineMode EngineModeController::getMode() const noexcept
{
    return engineModeFromIndex (modeOf (applied.load()));
}

std::optional<EngineMode> EngineModeController::getPendingMode() const noexcept
{
    const auto request = pending.load();

    if (request == noRequest)
        return std::nullopt;

    return engineModeFromIndex (modeOf (request));
}

} // namespace quarnwell::engine::settings
