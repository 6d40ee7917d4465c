#pragma once

#include "engine/settings/EngineMode.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace juce
{
class AudioPlayHead;
}

namespace quarnwell::engine::settings
{

class EngineModeSettings;

/** One plug-in instance's view of the module-wide engine mode.

    It follows the engine-mode settings: a new global mode is applied at once while
    the transport is stopped, and held back while the host's play head is missing,
    reports no position or reports playback. The audio thread reports the transport
    once per block through processTransportState; the first block that finds it
    stopped takes a held-back mode and posts its callbacks to the message thread.

    Every request carries a generation number, and a mode is only ever replaced by
    a newer request, so whichever thread gets there first, the last request wins
    and none is lost. The callbacks run on the message thread and only hear of a
    mode that differs from the one they heard last; a posted call never reaches a
    destroyed controller.

    Every controller holds a share of the module-wide engine-mode settings, so they
    exist exactly as long as some controller does. Make and destroy controllers on
    the message thread.
*/
class EngineModeController
{
public:
    using Poster = std::function<void (std::function<void()>)>;

    EngineModeController();
    ~EngineModeController();

    /** Called with a newly applied mode. */
    std::function<void (EngineMode)> onModeChanged;
    /** Called right after onModeChanged. */
    std::function<void (EngineMode)> onModeChangedSecondary;
    /** Called after every request that was not a no-op. */
    std::function<void()> onStateChanged;

    /** Applies the mode, or holds it back while the transport runs (message thread). */
    void setMode (EngineMode newMode);

    /** As setMode, but never held back. */
    void setModeImmediately (EngineMode newMode);

    void setFollowGlobal (bool shouldFollow);
    void handleGlobalModeChange (EngineMode newMode);

    /** Audio thread, once per block, with the host's current play head (may be null). */
    void processTransportState (juce::AudioPlayHead* playHead);

    EngineMode getMode() const noexcept;
    std::optional<EngineMode> getPendingMode() const noexcept;
    bool isDeferring() const noexcept { return deferring.load(); }
    bool isFollowingGlobal() const noexcept { return followGlobal.load(); }

    /** Replaces how a mode taken on the audio thread reaches the message thread
        (JUCE's message queue by default). */
    void setMessagePoster (Poster newPoster) { poster = std::move (newPoster); }

private:
    /** A request: its generation and mode index in one word, so both move together. */
    using Request = std::int64_t;
    static constexpr Request noRequest = -1;
    static constexpr Request makeRequest (std::int64_t generation, int modeIndex) { return generation * 8 + modeIndex; }
    static constexpr int modeOf (Request request) { return (int) (request % 8); }
    static constexpr std::int64_t generationOf (Request request) { return request / 8; }

    /** Shared with posted calls and the settings listener, so they can tell whether
        the controller still exists. */
    struct Lifetime
    {
        std::mutex mutex;
        bool alive = true;
    };

    Request newRequest (EngineMode requestedMode);
    bool install (Request request);
    void deliverAppliedMode();

    std::atomic<Request> applied;
    std::atomic<Request> pending { noRequest };
    std::atomic<bool> deferring { false };
    bool wasDeferring = false;
    std::atomic<bool> followGlobal { true };
    EngineMode localMode = EngineMode::Design;
    int listenerId = 0;

    std::int64_t lastGeneration = 0;
    int deliveredMode = toIndex (EngineMode::Design);
    std::shared_ptr<Lifetime> lifetime = std::make_shared<Lifetime>();
    Poster poster;
    std::shared_ptr<EngineModeSettings> settings;

    EngineModeController (const EngineModeController&) = delete;
    EngineModeController& operator= (const EngineModeController&) = delete;
};

} // namespace quarnwell::engine::settings
