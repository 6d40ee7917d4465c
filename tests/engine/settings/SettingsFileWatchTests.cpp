// Per-user settings files are watched by a thread of the module's own, which wakes
// the message thread only when what a file holds changed: every change is seen,
// whatever its size and time stamp, and an unchanged file costs no message at all.
#include "engine/settings/EngineModeSettings.h"
#include "engine/settings/SettingsFileWatch.h"
#include "engine/settings/SettingsScopeManager.h"
#include "tests/engine/SleepingThreads.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <vector>

namespace juce::detail
{
// JUCE's own message dispatch on Linux: runs this thread as the host's message thread.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

using namespace quarnwell::engine::settings;

namespace
{
const juce::Time aFixedSecond { 1'700'000'000'000LL };

/** Writes the text in place and sets the file's time back to the same whole second every time. */
void writeAtTheSameSecond (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithText (text, false, false, "\n"));
    ASSERT_TRUE (file.setLastModificationTime (aFixedSecond));
}

/** Serves the message thread until the condition holds or the deadline passes (a bound on a
    wait, not a measured time). */
bool dispatchUntil (const std::function<bool()>& condition, int milliseconds = 5000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (! condition() && juce::Time::getMillisecondCounter() < deadline)
    {
        while (juce::detail::dispatchNextMessageOnSystemQueue (true))
        {
        }

        juce::Thread::sleep (5);
    }

    return condition();
}

class SettingsFileWatchTest : public ::testing::Test
{
protected:
    void TearDown() override { folder.deleteRecursively(); }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("tamberlune-settings-watch-" + juce::Uuid().toString());
    const juce::File file = folder.getChildFile ("drovemark-enginemode.json");
};
} // namespace

// Two versions of a file that only their bytes tell apart are two versions.
TEST_F (SettingsFileWatchTest, AStampTellsApartWhatTheFileHolds)
{
    struct Row
    {
        const char* what;
        std::function<void()> first, second;
        bool differ;
    };

    const auto write = [this] (const char* text) { return [this, text] { writeAtTheSameSecond (file, text); }; };
    const auto remove = [this] { file.deleteFile(); };
    const auto makeFifo = [this]
    {
        folder.createDirectory();
        ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
    };

    const Row rows[] = {
        { "the same length in the same second", write (R"({"engineMode": "prod"})"),
          write (R"({"engineMode": "live"})"), true },
        { "the same bytes written again", write (R"({"engineMode": "mix"})"), write (R"({"engineMode": "mix"})"),
          false },
        { "an empty file made", remove, write (""), true },
        { "an empty file emptied again", write (""), write (""), false },
        { "an empty file filled", write (""), write ("{}"), true },
        { "a file deleted", write ("{}"), remove, true },
        { "a FIFO in its place", write ("{}"), [&] { remove(), makeFifo(); }, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        folder.deleteRecursively();
        row.first();
        const auto before = SettingsFileStamp::of (file);
        row.second();
        EXPECT_EQ (SettingsFileStamp::of (file) != before, row.differ);
    }
}

// The module-wide engine mode hears both writes through the watch alone: nobody runs its check by hand.
TEST_F (SettingsFileWatchTest, TheEngineModeFollowsTwoWritesOfTheSameSizeInTheSameSecond)
{
    writeAtTheSameSecond (file, R"({"engineMode": "mix"})");
    EngineModeSettings settings (file);
    std::vector<EngineMode> heard;
    settings.addListener ([&] (EngineMode mode) { heard.push_back (mode); });

    writeAtTheSameSecond (file, R"({"engineMode": "prod"})");
    ASSERT_TRUE (dispatchUntil ([&] { return heard.size() == 1; }));
    writeAtTheSameSecond (file, R"({"engineMode": "live"})");
    ASSERT_TRUE (dispatchUntil ([&] { return heard.size() == 2; }));

    EXPECT_EQ (heard, (std::vector<EngineMode> { EngineMode::Design, EngineMode::Live }));
}

// The watch wakes the message thread once per change, and never while nothing changes,
// also when the folder is made only after the watch began.
TEST_F (SettingsFileWatchTest, PostsOnlyWhenAFileChanged)
{
    SettingsFileWatch watch;
    ASSERT_TRUE (watch.usesNotifications());
    int changes = 0;
    watch.add (file, [&] { ++changes; });

    // Nothing there, nothing made: a while of nothing.
    dispatchUntil ([] { return false; }, 600);
    EXPECT_EQ (watch.getPostCount(), 0);

    writeAtTheSameSecond (file, R"({"engineMode": "prod"})");
    ASSERT_TRUE (dispatchUntil ([&] { return changes == 1; }));
    writeAtTheSameSecond (file, R"({"engineMode": "live"})");
    ASSERT_TRUE (dispatchUntil ([&] { return changes == 2; }));

    // Written again with the same bytes, then left alone.
    writeAtTheSameSecond (file, R"({"engineMode": "live"})");
    dispatchUntil ([] { return false; }, 600);
    EXPECT_EQ (changes, 2);
    EXPECT_EQ (watch.getPostCount(), 2);
}

// The thread sleeps without a timeout while nothing changes, and again after every kind of
// change: a change costs a few wake-ups and never starts a round of its own (the kernel's
// notice that a removed watch is gone must not wake a thread that then removes and adds
// its watches again).
TEST_F (SettingsFileWatchTest, SleepsWithoutATimeoutBeforeAndAfterEveryChange)
{
    using tamberlune::testing::eventually;
    using tamberlune::testing::sleepsWithoutTimeout;

    // A folder of the test's own above the watched file's, so that no other program's
    // files wake the watch while its folder is missing.
    const auto settingsFolder = folder.getChildFile ("settings");
    const auto watched = settingsFolder.getChildFile ("drovemark-enginemode.json");
    ASSERT_TRUE (folder.createDirectory());
    SettingsFileWatch watch;
    ASSERT_TRUE (watch.usesNotifications());
    int changes = 0;
    watch.add (watched, [&] { ++changes; });
    ASSERT_TRUE (eventually ([&] { return watch.getThreadId() != 0; }));
    const auto asleep = [&] { return sleepsWithoutTimeout (watch.getThreadId()); };
    ASSERT_TRUE (eventually (asleep)) << "no change yet";

    struct Row
    {
        const char* what;
        std::function<void()> change;
    };

    const Row rows[] = {
        { "made with its folder", [&] { writeAtTheSameSecond (watched, R"({"engineMode": "mix"})"); } },
        { "replaced by a rename, as the engine mode writes it",
          [&]
          {
              const auto temporary = watched.getSiblingFile (watched.getFileName() + ".tmp");
              ASSERT_TRUE (temporary.replaceWithText (R"({"engineMode": "master"})"));
              ASSERT_TRUE (temporary.moveFileTo (watched));
          } },
        { "written in place",
          [&] { std::ofstream (watched.getFullPathName().toStdString()) << R"({"engineMode": "live"})"; } },
        { "removed with its folder", [&] { ASSERT_TRUE (settingsFolder.deleteRecursively()); } },
        { "made again", [&] { writeAtTheSameSecond (watched, R"({"engineMode": "prod"})"); } },
        { "deleted", [&] { ASSERT_TRUE (watched.deleteFile()); } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const auto wakeUpsBefore = watch.getWakeUpCount();
        const auto changesBefore = changes;
        row.change();

        ASSERT_TRUE (dispatchUntil ([&] { return changes == changesBefore + 1; }));
        EXPECT_TRUE (eventually (asleep));
        EXPECT_LE (watch.getWakeUpCount() - wakeUpsBefore, 8);
    }
}

// A change made after add took its stamp but before the thread set its watches raises no
// notification: the thread compares the new file before it sleeps. Rows: the file's folder
// is there, or is made by the change.
TEST_F (SettingsFileWatchTest, AChangeMadeWhileTheWatchIsSetIsSeen)
{
    for (const bool folderThere : { true, false })
    {
        SCOPED_TRACE (folderThere ? "folder there" : "folder made by the change");
        folder.deleteRecursively();

        if (folderThere)
            writeAtTheSameSecond (file, R"({"engineMode": "mix"})");

        SettingsFileWatch watch;
        ASSERT_TRUE (watch.usesNotifications());
        watch.setBeforeWatchingHook ([this] { writeAtTheSameSecond (file, R"({"engineMode": "live"})"); });
        int changes = 0;
        watch.add (file, [&] { ++changes; });

        EXPECT_TRUE (dispatchUntil ([&] { return changes == 1; }));
        watch.setBeforeWatchingHook ({});
    }
}

// A removed watch is never called again, even for a change it had already posted.
TEST_F (SettingsFileWatchTest, ARemovedWatchIsNeverCalled)
{
    SettingsFileWatch watch;
    int changes = 0;
    const auto id = watch.add (file, [&] { ++changes; });

    writeAtTheSameSecond (file, "{}");
    ASSERT_TRUE (dispatchUntil ([&] { return watch.getPostCount() == 1; }));
    watch.remove (id);
    dispatchUntil ([] { return false; }, 300);
    EXPECT_EQ (changes, 0);
}

// The settings scope is watched only while someone listens for its changes.
TEST (SettingsScopeWatch, RunsOnlyWhileSomeoneListens)
{
    SettingsScopeManager manager;
    EXPECT_FALSE (manager.isWatchingFile());

    const auto first = manager.addListener ([] {});
    const auto second = manager.addListener ([] {});
    EXPECT_TRUE (manager.isWatchingFile());

    manager.removeListener (first);
    manager.removeListener (first);
    EXPECT_TRUE (manager.isWatchingFile()) << "one listener is left";
    manager.removeListener (second);
    EXPECT_FALSE (manager.isWatchingFile());
}

namespace
{
bool aThreadIsNamed (const juce::String& name)
{
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trim() == name)
            return true;
    return false;
}
} // namespace

// The module may be unloaded once its last instance is gone: the watch's thread has ended by then.
TEST_F (SettingsFileWatchTest, TheModuleWideWatchAndItsThreadGoWithTheLastHandle)
{
    ASSERT_FALSE (aThreadIsNamed ("settings watch")) << "another test left a watch behind";
    std::weak_ptr<SettingsFileWatch> watch;

    {
        auto settings = std::make_unique<EngineModeSettings> (file);
        SettingsScopeManager scope;
        scope.addListener ([] {});
        watch = SettingsFileWatch::getShared();
        EXPECT_TRUE (aThreadIsNamed ("settings watch"));
        settings.reset();
        EXPECT_FALSE (watch.expired()) << "the scope still watches";
    }

    EXPECT_TRUE (watch.expired());
    EXPECT_FALSE (aThreadIsNamed ("settings watch"));
}
