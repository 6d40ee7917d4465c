// Per-user settings files are outside input: whatever sits at their paths, an
// instance starts at once with the defaults, and no instance waits for another.

#include "engine/TamberluneAudioProcessor.h"
#include "engine/settings/EngineModeSettings.h"
#include "engine/settings/SettingsScopeManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace quarnwell::engine::settings;

namespace
{
/** How something hostile is put at a settings file's path. */
struct HostileFile
{
    const char* what;
    std::function<void (const juce::File&)> make;
};

void makeFifo (const juce::File& file)
{
    ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
}

void linkTo (const juce::File& file, const juce::String& target)
{
    ASSERT_EQ (::symlink (target.toRawUTF8(), file.getFullPathName().toRawUTF8()), 0);
}

/** Runs the task on its own thread and waits at most a second for it (a watchdog, not a
    measurement). A task still blocked on a FIFO at the path is let go, so the test ends. */
bool finishesWithinASecond (std::function<void()> task, const juce::File& path)
{
    std::packaged_task<void()> packaged (std::move (task));
    auto done = packaged.get_future();
    std::thread worker (std::move (packaged));
    const bool inTime = done.wait_for (std::chrono::seconds (1)) == std::future_status::ready;

    while (done.wait_for (std::chrono::milliseconds (50)) != std::future_status::ready)
    {
        // A reader blocked in open() on a FIFO returns once a writer comes and goes.
        const auto fd = ::open (path.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close (fd);
    }

    worker.join();
    done.get();
    return inTime;
}

class HostileSettingsFileTest : public ::testing::TestWithParam<juce::File (*)()>
{
protected:
    void SetUp() override
    {
        path = GetParam()();
        path.getParentDirectory().createDirectory();
        clear();
    }

    void TearDown() override { clear(); }

    void clear() const
    {
        ::chmod (path.getFullPathName().toRawUTF8(), 0600);
        ::unlink (path.getFullPathName().toRawUTF8());
        path.deleteRecursively();
        fifoTarget.deleteFile();
    }

    juce::File path;
    const juce::File fifoTarget = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getChildFile ("tamberlune-settings-fifo-" + juce::Uuid().toString());
};

juce::File engineModeFile()
{
    return getEngineModeFile();
}

juce::File scopeFile()
{
    return SettingsScopeManager::makeScopeFileOptions().getDefaultFile();
}
} // namespace

TEST_P (HostileSettingsFileTest, InstancesStartAtOnceWithTheDefaults)
{
    const auto deepJson = juce::String::repeatedString ("[", 60000);
    const auto deepXml = "<PROPERTIES>" + juce::String::repeatedString ("<a>", 21000);
    const auto hugeText = juce::String::repeatedString (" ", 1 << 20);

    const HostileFile rows[] = {
        { "a FIFO", makeFifo },
        { "a device through a link", [] (const juce::File& f) { linkTo (f, "/dev/zero"); } },
        { "a folder", [] (const juce::File& f) { ASSERT_TRUE (f.createDirectory()); } },
        { "deep JSON nesting", [&] (const juce::File& f) { ASSERT_TRUE (f.replaceWithText (deepJson)); } },
        { "deep XML nesting", [&] (const juce::File& f) { ASSERT_TRUE (f.replaceWithText (deepXml)); } },
        { "huge", [&] (const juce::File& f) { ASSERT_TRUE (f.replaceWithText (hugeText)); } },
        { "unreadable",
          [&] (const juce::File& f)
          {
              ASSERT_TRUE (f.replaceWithText (deepJson + deepXml));
              ::chmod (f.getFullPathName().toRawUTF8(), 0);
          } },
        { "a link to a FIFO",
          [this] (const juce::File& f)
          {
              makeFifo (fifoTarget);
              linkTo (f, fifoTarget.getFullPathName());
          } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        clear();
        row.make (path);

        // Two instances made at once (the module-wide settings, when no instance holds
        // them, are made by one of them while the other waits for it), and the settings
        // objects made and checked on their own, which always read the file.
        std::unique_ptr<TamberluneAudioProcessor> first, second;
        std::unique_ptr<EngineModeSettings> engineMode;
        std::unique_ptr<SettingsScopeManager> scope;

        EXPECT_TRUE (finishesWithinASecond (
            [&]
            {
                std::thread other ([&] { second = std::make_unique<TamberluneAudioProcessor>(); });
                first = std::make_unique<TamberluneAudioProcessor>();
                other.join();
                engineMode = std::make_unique<EngineModeSettings> (getEngineModeFile());
                engineMode->checkForChange();
                scope = std::make_unique<SettingsScopeManager>();
                scope->checkForExternalChange();
            },
            path));

        ASSERT_NE (first, nullptr);
        ASSERT_NE (second, nullptr);
        for (auto* instance : { first.get(), second.get() })
        {
            EXPECT_EQ (instance->getEngineMode().getMode(), EngineMode::Design);
            auto* quality = instance->getValueTreeState().getParameter ("quality");
            EXPECT_EQ (quality->getValue(), quality->getDefaultValue());
        }
        EXPECT_EQ (engineMode->getMode(), EngineMode::Design);
        EXPECT_EQ (engineMode->getRevision(), 0);
        EXPECT_EQ (scope->getScope(), 0);
        EXPECT_EQ (SettingsScopeManager::getShared()->getScope(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P (BothSettingsFiles, HostileSettingsFileTest, ::testing::Values (&engineModeFile, &scopeFile),
                          [] (const auto& param) { return param.index == 0 ? "EngineMode" : "SettingsScope"; });
