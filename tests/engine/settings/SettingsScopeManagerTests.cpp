/*
 * Tests the settings-scope manager, which reads a "settings_scope" value from a per-user XML
 * properties file, tells listeners when the value changes, saves a scope set in code after a timer
 * delay, and picks the application names used for settings options. Each test removes the scope
 * file before and after it runs. The helpers build a properties document around a value, with
 * optional extra elements. writeWatchedFile gives every write a later modification time, so the
 * next check reads the file anew. The shared manager lives only as long as some handle to it.
 */
#include "tests/engine/settings/SettingsTestFiles.h"

#include "engine/settings/SettingsScopeManager.h"

#include <gtest/gtest.h>

using namespace quarnwell::engine::settings;
using tamberlune::test::writeWatchedFile;

namespace
{
// Builds a PROPERTIES root with one settings_scope VALUE; `more` is inserted after that element
// and before the closing root tag.
juce::String scopeFileWith (const juce::String& value, const juce::String& more = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"settings_scope\" val=\"" + value
           + "\"/>\n" + more + "</PROPERTIES>\n";
}

/** A scope of 0 beside elements nested this deep inside the root. */
juce::String zeroNestedIn (int depth)
{
    // For example, zeroNestedIn (2) puts "<a><a></a></a>" after the VALUE, so the deepest element
    // sits two levels below the root.
    return scopeFileWith ("0",
                          juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth));
}
} // namespace

class SettingsScopeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The path comes from the manager's own options, and the file is deleted so a leftover
        // from an earlier run cannot set the scope.
        scopeFile = SettingsScopeManager::makeScopeFileOptions().getDefaultFile();
        scopeFile.deleteFile();
    }

    void TearDown() override { scopeFile.deleteFile(); }

    /** Counts the manager's notifications; returns the listener's id. */
    int countNotifications (SettingsScopeManager& manager)
    {
        // The returned id lets a test call removeListener later; tests that never remove it rely
        // on the manager going first.
        return manager.addListener ([this] { ++notifications; });
    }

    juce::File scopeFile;
    int notifications = 0;
};

TEST_F (SettingsScopeTest, TheScopeFileLivesInTheUsersDrovemarkFolder)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    EXPECT_EQ (scopeFile, home.getChildFile (".drovemark/Drovemark.drovemark-scope"));
}

TEST_F (SettingsScopeTest, ReadingAndWatchingNeverCreateTheFile)
{
    const auto shared = SettingsScopeManager::getShared();
    auto& manager = *shared;
    // While this handle lives, getShared hands back the same instance.
    EXPECT_EQ (shared, SettingsScopeManager::getShared());
    manager.setProductName ("Tamberlune");
    const auto listenerId = countNotifications (manager);

    // Repeating the same product name is no change and must not notify.
    manager.setProductName ("Tamberlune"); // a second instance of the product
    EXPECT_EQ (notifications, 0);

    manager.checkForExternalChange();
    manager.reload();
    // With no file, the scope reads as 0.
    EXPECT_EQ (manager.getScope(), 0);
    EXPECT_FALSE (scopeFile.exists());
    manager.removeListener (listenerId);
}

// One manager watches the file while each row rewrites it; what cannot be read
// leaves the scope as it was.
TEST_F (SettingsScopeTest, OutsideRewritesChangeTheScopeAndNotifyOnlyOnChange)
{
    struct Row
    {
        const char* what;
        juce::String contents;
        int scope;
        bool notified;
    };

    // Rows run in order, and each starts from the scope the row before left. "abc" turns 1 into 0
    // and notifies, and "2" then finds 0 already, so it does not notify. Text that is not a
    // PROPERTIES document, text too large to read, nesting 16 deep and a document type declaration
    // all keep the 1 left by the row before. A character reference &#49; is read as 1.
    const Row rows[] = {
        { "1", scopeFileWith ("1"), 1, true },
        { "1 again", scopeFileWith ("1"), 1, false },
        { "abc", scopeFileWith ("abc"), 0, true },
        { "2", scopeFileWith ("2"), 0, false },
        { "1 once more", scopeFileWith ("1"), 1, true },
        { "not XML", "settings_scope = 0", 1, false },
        { "other XML", "<OTHER><VALUE name=\"settings_scope\" val=\"0\"/></OTHER>", 1, false },
        { "1 MiB", tamberlune::test::paddedTo ("<PROPERTIES><!--", "--></PROPERTIES>", 1 << 20), 1, false },
        { "0", scopeFileWith ("0"), 0, true },
        { "no value", "<PROPERTIES/>", 0, false },
        { "entities, single quotes, a comment",
          "<?xml version='1.0'?><!-- c --><PROPERTIES><VALUE name='settings_scope' val='&#49;'/></PROPERTIES>", 1,
          true },
        { "nested too deeply", zeroNestedIn (16), 1, false },
        { "a document type",
          "<!DOCTYPE P [<!ENTITY z \"0\">]><PROPERTIES><VALUE name=\"settings_scope\" val=\"&z;\"/></PROPERTIES>", 1,
          false },
        { "nested as deeply as read", zeroNestedIn (15), 0, true },
    };

    SettingsScopeManager manager;
    countNotifications (manager);
    EXPECT_EQ (manager.getScope(), 0);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // Reset on each row so every row's expected count is its own.
        notifications = 0;
        writeWatchedFile (scopeFile, row.contents);
        manager.checkForExternalChange();
        EXPECT_EQ (manager.getScope(), row.scope);
        EXPECT_EQ (notifications, row.notified ? 1 : 0);

        manager.checkForExternalChange();
        EXPECT_EQ (notifications, row.notified ? 1 : 0) << "an unchanged file is not read again";
    }
}

TEST_F (SettingsScopeTest, ReadsTheFileAtCreation)
{
    // Each value gets a fresh manager that reads the file when it is built; "2" and "abc" both
    // come out as 0.
    for (const auto& [value, scope] : { std::pair { "1", 1 }, { "2", 0 }, { "abc", 0 } })
    {
        writeWatchedFile (scopeFile, scopeFileWith (value));
        SettingsScopeManager manager;
        EXPECT_EQ (manager.getScope(), scope) << value;
    }
}

TEST_F (SettingsScopeTest, AChangedScopeIsSavedAfterADelay)
{
    SettingsScopeManager manager;
    countNotifications (manager);

    manager.setScope (1);
    // Setting the same scope twice gives one notification.
    manager.setScope (1);
    EXPECT_EQ (notifications, 1);
    EXPECT_TRUE (manager.isTimerRunning (SettingsScopeManager::saveTimerId));
    EXPECT_FALSE (scopeFile.exists()) << "saved only when the delay is over";

    // The timer callback is called directly instead of waiting out the delay; it stops the timer
    // and writes the file.
    manager.timerCallback (SettingsScopeManager::saveTimerId);
    EXPECT_FALSE (manager.isTimerRunning (SettingsScopeManager::saveTimerId));
    ASSERT_TRUE (scopeFile.existsAsFile());
    // A new manager reading the saved file finds the scope of 1.
    EXPECT_EQ (SettingsScopeManager().getScope(), 1);

    manager.checkForExternalChange();
    EXPECT_EQ (notifications, 1) << "its own save is not news";
}

TEST_F (SettingsScopeTest, CandidateOptionsFollowScopeAndProductName)
{
    SettingsScopeManager manager;
    const auto base = SettingsScopeManager::makeScopeFileOptions();
    const auto names = [&]
    {
        juce::StringArray result;
        for (const auto& options : manager.getCandidateOptions (base))
            result.add (options.applicationName);
        return result.joinIntoString (",");
    };

    countNotifications (manager);
    // With scope 0 and no product name, only the shared "Drovemark" name is a candidate.
    EXPECT_EQ (names(), "Drovemark");
    manager.setProductName ("Tamberlune");
    EXPECT_EQ (notifications, 1);
    // A product name adds "Drovemark-Tamberlune" after the shared name. Scope 1 then leaves only
    // the product's own name, which is also the preferred one.
    EXPECT_EQ (names(), "Drovemark,Drovemark-Tamberlune");
    manager.setScope (1);
    EXPECT_EQ (names(), "Drovemark-Tamberlune");
    EXPECT_EQ (manager.getPreferredOptions (base).applicationName, "Drovemark-Tamberlune");
    // Stops the save that setScope (1) started, so nothing is pending when the test ends.
    manager.stopTimer (SettingsScopeManager::saveTimerId);
}

TEST_F (SettingsScopeTest, TheModuleWideManagerGoesWithItsLastHandle)
{
    auto first = SettingsScopeManager::getShared();
    auto second = SettingsScopeManager::getShared();
    ASSERT_EQ (first, second);

    const std::weak_ptr<SettingsScopeManager> manager = first;
    first.reset();
    // One live handle keeps the manager alive; it expires only when the second one is reset, and
    // getShared then builds a new one.
    EXPECT_FALSE (manager.expired());
    second.reset();
    EXPECT_TRUE (manager.expired());
    EXPECT_NE (SettingsScopeManager::getShared(), nullptr);
}
