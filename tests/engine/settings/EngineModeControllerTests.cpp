/*
 * Exercises how an engine mode controller turns mode requests into applied modes. A request is
 * applied at once when no block has run yet or the last block saw the transport stopped. Otherwise
 * it is held as pending until processTransportState sees a stopped transport, and the callbacks
 * then go through the message poster. ObservedController records those posted calls and every
 * callback, so tests can inspect the state between the audio-side apply and the message-side
 * notification. Further tests cover following the global mode file, a posted call outliving its
 * controller, concurrent requests against a flipping transport, and the lifetime of the
 * module-wide settings.
 */
#include "tests/engine/settings/FakePlayHead.h"
#include "tests/engine/settings/SettingsTestFiles.h"

#include "engine/settings/EngineModeController.h"
#include "engine/settings/EngineModeSettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

using namespace quarnwell::engine::settings;
using tamberlune::test::FakePlayHead;
using tamberlune::test::setGlobalModeThroughFile;
using Transport = FakePlayHead::Transport;

namespace
{
/** A controller whose posted calls wait in a list until the test runs them. */
struct ObservedController
{
    ObservedController()
    {
        // Posted calls are only stored here; they run when runPosted is called, which stands in
        // for the message thread.
        controller->setMessagePoster ([this] (std::function<void()> call) { posted.push_back (std::move (call)); });
        controller->onModeChanged = [this] (EngineMode m) { changed.push_back (m); };
        controller->onModeChangedSecondary = [this] (EngineMode m) { secondary.push_back (m); };
        controller->onStateChanged = [this] { ++stateChanges; };
    }

    void block (std::optional<Transport> transport)
    {
        // An empty transport means the block gets no play head at all.
        if (! transport.has_value())
            return controller->processTransportState (nullptr);

        playHead.transport = *transport;
        controller->processTransportState (&playHead);
    }

    void runPosted()
    {
        // Calls are moved out before they run, so any call posted while they run waits for the
        // next runPosted; clear leaves the moved-from vector in a known empty state.
        auto calls = std::move (posted);
        posted.clear();

        for (auto& call : calls)
            call();
    }

    std::unique_ptr<EngineModeController> controller = std::make_unique<EngineModeController>();
    FakePlayHead playHead;
    std::vector<std::function<void()>> posted;
    std::vector<EngineMode> changed, secondary;
    int stateChanges = 0;
};

using Modes = std::vector<EngineMode>;
} // namespace

class EngineModeControllerTest : public ::testing::Test
{
protected:
    // Every test starts with the global file set to prod, so a fresh controller starts in Design
    // unless the test writes another mode.
    void SetUp() override { setGlobalModeThroughFile ("prod"); }
};

TEST_F (EngineModeControllerTest, StartsAtTheGlobalModeWithoutCallingAnything)
{
    setGlobalModeThroughFile ("mix");
    ObservedController observed;
    EXPECT_EQ (observed.controller->getMode(), EngineMode::Mix);
    EXPECT_FALSE (observed.controller->getPendingMode().has_value());
    EXPECT_FALSE (observed.controller->isDeferring());
    EXPECT_TRUE (observed.changed.empty());
    EXPECT_EQ (observed.stateChanges, 0);
}

// A request after a block with the given transport: held back unless the block saw
// the transport stopped, and then applied by the first block that sees it stopped.
TEST_F (EngineModeControllerTest, HoldsARequestBackUntilABlockSeesTheTransportStopped)
{
    struct Row
    {
        const char* what;
        std::optional<Transport> transport;
        bool heldBack;
    };

    const Row rows[] = {
        { "no play head", std::nullopt, true },
        { "no position", Transport::noPosition, true },
        { "playing", Transport::playing, true },
        { "stopped", Transport::stopped, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        ObservedController observed;
        auto& controller = *observed.controller;

        // Two blocks with the row's transport come first, so the controller has already seen that
        // transport when the request arrives.
        observed.block (row.transport);
        observed.block (row.transport);
        controller.setMode (EngineMode::Master);
        // The state callback fires on the request itself, whether the mode is applied or held
        // back.
        EXPECT_EQ (observed.stateChanges, 1);

        if (! row.heldBack)
        {
            EXPECT_EQ (observed.changed, Modes { EngineMode::Master });
            EXPECT_EQ (observed.secondary, Modes { EngineMode::Master });
            EXPECT_FALSE (controller.getPendingMode().has_value());
            // An applied request leaves nothing for a later stopped block to post.
            observed.block (Transport::stopped);
            EXPECT_TRUE (observed.posted.empty());
            continue;
        }

        EXPECT_TRUE (controller.isDeferring());
        EXPECT_EQ (controller.getMode(), EngineMode::Design);
        EXPECT_EQ (controller.getPendingMode(), EngineMode::Master);
        EXPECT_TRUE (observed.changed.empty());

        observed.block (row.transport);
        EXPECT_TRUE (observed.posted.empty()) << "still held back";

        // The stopped block applies the mode on the calling thread and posts exactly one call.
        // Mode and callbacks are checked apart because the callbacks wait for that call.
        observed.block (Transport::stopped);
        EXPECT_EQ (controller.getMode(), EngineMode::Master);
        EXPECT_FALSE (controller.getPendingMode().has_value());
        ASSERT_EQ (observed.posted.size(), 1u);
        EXPECT_TRUE (observed.changed.empty()) << "callbacks wait for the message thread";

        observed.runPosted();
        EXPECT_EQ (observed.changed, Modes { EngineMode::Master });
        EXPECT_EQ (observed.secondary, Modes { EngineMode::Master });
        // The second state change comes from the posted call, after the one at the request.
        EXPECT_EQ (observed.stateChanges, 2);

        observed.block (Transport::stopped);
        EXPECT_TRUE (observed.posted.empty()) << "applied once";
    }
}

TEST_F (EngineModeControllerTest, BeforeAnyBlockARequestAppliesAtOnce)
{
    ObservedController observed;
    // No block has run, so the request skips the transport check and the callbacks run
    // synchronously.
    observed.controller->setMode (EngineMode::Live);
    EXPECT_EQ (observed.changed, Modes { EngineMode::Live });
    EXPECT_EQ (observed.controller->getMode(), EngineMode::Live);

    observed.controller->setMode (EngineMode::Live);
    EXPECT_EQ (observed.changed.size(), 1u);
    EXPECT_EQ (observed.stateChanges, 1) << "the current mode again is a no-op";
}

TEST_F (EngineModeControllerTest, TheLastHeldBackRequestWinsAndTheCurrentModeCancels)
{
    ObservedController observed;
    auto& controller = *observed.controller;
    observed.block (Transport::playing);

    controller.setMode (EngineMode::Mix);
    controller.setMode (EngineMode::Master);
    EXPECT_EQ (controller.getPendingMode(), EngineMode::Master);

    // Requesting the current mode while another is pending drops the pending one, so the stopped
    // block has nothing to apply and no callback runs.
    controller.setMode (EngineMode::Design);
    EXPECT_EQ (controller.getPendingMode(), EngineMode::Design);

    observed.block (Transport::stopped);
    observed.runPosted();
    EXPECT_TRUE (observed.changed.empty());
    EXPECT_EQ (controller.getMode(), EngineMode::Design);

    // Out-of-range requests read as Design.
    controller.setModeImmediately (EngineMode::Mix);
    // setModeImmediately applies without the transport check, and 9, outside the four modes, lands
    // as Design.
    controller.setModeImmediately (static_cast<EngineMode> (9));
    EXPECT_EQ (observed.changed, (Modes { EngineMode::Mix, EngineMode::Design }));
}

TEST_F (EngineModeControllerTest, FollowsTheGlobalFileOnlyWhileFollowing)
{
    ObservedController following, local;
    // local stops following the global file before either controller runs a block.
    local.controller->setFollowGlobal (false);
    following.block (Transport::stopped);
    local.block (Transport::stopped);

    setGlobalModeThroughFile ("master");
    EXPECT_EQ (following.changed, Modes { EngineMode::Master });
    EXPECT_TRUE (local.changed.empty());

    // Turning following back on adopts the current global mode at once, since the last block saw
    // the transport stopped.
    local.controller->setFollowGlobal (true);
    EXPECT_EQ (local.changed, Modes { EngineMode::Master }) << "takes the global mode when following again";

    // While the transport runs the file's change waits for a stopped block.
    following.block (Transport::playing);
    // Under a playing transport, the file's mode becomes the pending request instead of the
    // applied mode.
    setGlobalModeThroughFile ("live");
    EXPECT_EQ (following.controller->getPendingMode(), EngineMode::Live);
    following.block (Transport::stopped);
    following.runPosted();
    EXPECT_EQ (following.changed, (Modes { EngineMode::Master, EngineMode::Live }));
}

TEST_F (EngineModeControllerTest, APostedChangeNeverReachesADestroyedController)
{
    int calls = 0;
    std::vector<std::function<void()>> posted;
    auto controller = std::make_unique<EngineModeController>();
    controller->setMessagePoster ([&] (std::function<void()> call) { posted.push_back (std::move (call)); });
    controller->onModeChanged = [&] (EngineMode) { ++calls; };
    controller->onStateChanged = [&] { ++calls; };

    // Playing comes first, so the request is held and the stopped block posts the callback instead
    // of calling it.
    FakePlayHead playHead (Transport::playing);
    controller->processTransportState (&playHead);
    controller->setMode (EngineMode::Master);
    playHead.transport = Transport::stopped;
    controller->processTransportState (&playHead);
    ASSERT_EQ (posted.size(), 1u);

    // calls is reset, so only what the posted call does after destruction is counted.
    calls = 0;
    controller.reset();

    // Fill the freed memory with garbage, so that an unguarded call would crash.
    std::vector<std::unique_ptr<char[]>> reuse;
    for (int i = 0; i < 64; ++i)
    {
        // Blocks the size of the controller are allocated and filled with 0xab, so memory the
        // destroyed controller used is likely overwritten.
        reuse.emplace_back (new char[sizeof (EngineModeController)]);
        std::memset (reuse.back().get(), 0xab, sizeof (EngineModeController));
    }

    // Running the stored call must reach neither the callbacks nor the freed controller.
    posted.front()();
    EXPECT_EQ (calls, 0);
}

// The audio thread flips the transport as fast as it can while the message thread
// keeps asking for modes and runs whatever is posted. However the two interleave,
// once the transport settles the last request is the applied mode and the last one
// the callbacks heard of.
TEST_F (EngineModeControllerTest, NoRequestIsLostOrStuckWhileTheTransportFlips)
{
    ObservedController observed;
    auto& controller = *observed.controller;
    std::mutex postedMutex;
    std::vector<std::function<void()>> posted;
    controller.setMessagePoster (
        [&] (std::function<void()> call)
        {
            const std::lock_guard<std::mutex> lock (postedMutex);
            posted.push_back (std::move (call));
        });

    const auto runPosted = [&]
    {
        std::vector<std::function<void()>> calls;
        {
            const std::lock_guard<std::mutex> lock (postedMutex);
            calls.swap (posted);
        }
        for (auto& call : calls)
            call();
    };

    std::atomic<bool> running { true };
    std::thread audio (
        [&]
        {
            FakePlayHead playHead;
            // Every third block reports stopped, so held requests keep being applied and posted
            // while new requests arrive.
            for (unsigned i = 0; running.load(); ++i)
            {
                playHead.transport = (i % 3 == 0) ? Transport::stopped : Transport::playing;
                controller.processTransportState (&playHead);
            }
        });

    std::mt19937 random (7);
    auto last = EngineMode::Design;

    for (int i = 0; i < 20000; ++i)
    {
        // The fixed seed 7 repeats the same request sequence on every run, drawing modes 0 to 3.
        last = static_cast<EngineMode> (random() % 4);
        controller.setMode (last);

        // Posted calls run every 16 requests, so callbacks interleave with new requests and
        // audio-side applies.
        if (i % 16 == 0)
            runPosted();
    }

    running = false;
    audio.join();

    // After the audio thread has joined, a playing then stopped block on this thread settles
    // whatever is pending, and runPosted delivers its callback.
    observed.block (Transport::playing);
    observed.block (Transport::stopped);
    runPosted();

    EXPECT_EQ (controller.getMode(), last);
    EXPECT_FALSE (controller.getPendingMode().has_value());
    // If no callback ever arrived, the last request must equal the starting Design mode.
    EXPECT_EQ (observed.changed.empty() ? EngineMode::Design : observed.changed.back(), last);
}

// The module-wide settings (and their file watch) exist only while some controller
// does, so nothing of them outlives the module's last plug-in instance.
TEST_F (EngineModeControllerTest, TheModuleWideSettingsGoWithTheLastController)
{
    // A weak pointer watches the shared settings without keeping them alive.
    std::weak_ptr<EngineModeSettings> settings;

    {
        ObservedController first;
        settings = EngineModeSettings::getShared();

        {
            ObservedController second;
            // A second controller shares the same settings object as the first.
            EXPECT_EQ (settings.lock(), EngineModeSettings::getShared());
        }

        // The first controller still holds the settings after the second is gone.
        EXPECT_FALSE (settings.expired());
    }

    EXPECT_TRUE (settings.expired());

    // Made again for the next controller: it reads the file anew and follows it.
    setGlobalModeThroughFile ("mix");
    // A controller made after expiry reads the file afresh and, after a stopped block, applies the
    // next write at once.
    ObservedController again;
    EXPECT_EQ (again.controller->getMode(), EngineMode::Mix);
    again.block (Transport::stopped);
    setGlobalModeThroughFile ("master");
    EXPECT_EQ (again.changed, Modes { EngineMode::Master });
}
