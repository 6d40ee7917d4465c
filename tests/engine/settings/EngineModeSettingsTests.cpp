/*
 * Checks the engine mode name tables and the JSON settings file that carries a global mode and a
 * revision. The table test pins each mode's names and token, and the fallback for out-of-range
 * values. The file tests build an EngineModeSettings on a file in a per-process temporary folder,
 * rewrite the file, call checkForChange, and compare mode, revision and what the listeners heard.
 * The listener tests fix ids and call order, the cap on notifications raised inside a listener,
 * the order of changes made during a notification, and recovery after a listener throws.
 */
#include "tests/engine/settings/SettingsTestFiles.h"

#include "engine/settings/EngineModeSettings.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace quarnwell::engine::settings;
using tamberlune::test::writeWatchedFile;

TEST (EngineModeNames, TablesFollowTheModeIndex)
{
    struct Row
    {
        EngineMode mode;
        const char* shortName;
        const char* displayName;
        const char* factorLabel;
        const char* token;
    };

    // Values outside the four modes, here 7 and -1, read as Live in every table.
    const Row rows[] = {
        { EngineMode::Live, "LIVE", "Live", "1\xc3\x97", "live" },
        { EngineMode::Design, "DESIGN", "Production", "2\xc3\x97", "prod" },
        { EngineMode::Mix, "MIX", "Mix Bus", "4\xc3\x97", "mix" },
        { EngineMode::Master, "MASTER", "Mastering", "8\xc3\x97", "master" },
        { static_cast<EngineMode> (7), "LIVE", "Live", "1\xc3\x97", "live" },
        { static_cast<EngineMode> (-1), "LIVE", "Live", "1\xc3\x97", "live" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.token);
        EXPECT_EQ (engineModeShortName (row.mode), row.shortName);
        EXPECT_EQ (engineModeDisplayName (row.mode), row.displayName);
        // The expected label is built from UTF-8 bytes, so the comparison is against decoded text.
        EXPECT_EQ (engineModeFactorLabel (row.mode), juce::String::fromUTF8 (row.factorLabel));
        EXPECT_EQ (engineModeToken (row.mode), row.token);
    }

    EXPECT_EQ (parseEngineModeToken ("live"), EngineMode::Live);
    EXPECT_EQ (parseEngineModeToken ("prod"), EngineMode::Design);
    EXPECT_EQ (parseEngineModeToken ("mix"), EngineMode::Mix);
    EXPECT_EQ (parseEngineModeToken ("master"), EngineMode::Master);

    // Tokens match only exactly: a difference in case, a leading or trailing space, or an empty
    // string parses as Live.
    for (const char* other : { "", "Master", "design", "MIX", " live", "prod " })
        EXPECT_EQ (parseEngineModeToken (other), EngineMode::Live) << '"' << other << '"';

    // engineModeFromIndex falls back to Design for out-of-range indices, unlike the name tables,
    // which fall back to Live.
    EXPECT_EQ (engineModeFromIndex (4), EngineMode::Design);
    EXPECT_EQ (engineModeFromIndex (-1), EngineMode::Design);
}

class EngineModeFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("tamberlune-engine-mode-" + juce::Uuid().toString()); // one per test process
        file = folder.getChildFile ("drovemark-enginemode.json");
    }

    void TearDown() override { folder.deleteRecursively(); }

    std::vector<EngineMode> heard;
    juce::File folder, file;
};

// Each row rewrites the file of a watcher that starts from the defaults (Design,
// revision 0) and runs one check; anything unusable leaves the mode as it was.
TEST_F (EngineModeFileTest, FileContentsGiveTheModeAndNotifyOnlyOnChange)
{
    struct Row
    {
        const char* what;
        std::optional<juce::String> contents;
        EngineMode mode;
        int revision;
        bool notified;
    };

    // deepArray(3) gives [[[]]]: depth opening brackets followed by as many closing ones.
    const auto deepArray = [] (int depth)
    { return juce::String::repeatedString ("[", depth) + juce::String::repeatedString ("]", depth); };
    // A valid master object padded out to 1 MiB, which must be rejected for its size alone.
    const auto oversized = tamberlune::test::paddedTo ("{\"engineMode\": \"master\", \"pad\": \"", "\"}", 1 << 20);

    const Row rows[] = {
        { "missing", std::nullopt, EngineMode::Design, 0, false },
        { "empty", juce::String(), EngineMode::Design, 0, false },
        { "not JSON", "engineMode = master", EngineMode::Design, 0, false },
        { "array", "[\"master\"]", EngineMode::Design, 0, false },
        { "number", "3", EngineMode::Design, 0, false },
        { "empty object", "{}", EngineMode::Live, 0, true },
        { "live", R"({"engineMode": "live"})", EngineMode::Live, 0, true },
        { "prod, as before", R"({"engineMode": "prod"})", EngineMode::Design, 0, false },
        { "mix", R"({"engineMode": "mix"})", EngineMode::Mix, 0, true },
        { "master", R"({"engineMode": "master", "revision": 2})", EngineMode::Master, 2, true },
        { "wrong case", R"({"engineMode": "Master"})", EngineMode::Live, 0, true },
        { "unknown token", R"({"engineMode": "studio"})", EngineMode::Live, 0, true },
        // Read as written by any writer: the mode as text, the revision as a whole number.
        { "mode as number", R"({"engineMode": 3})", EngineMode::Live, 0, true },
        { "mode as number with a revision", R"({"engineMode": 2, "revision": 5})", EngineMode::Live, 5, true },
        { "mode null", R"({"engineMode": null, "revision": 1})", EngineMode::Live, 1, true },
        { "revision as text", R"({"engineMode": "mix", "revision": "4"})", EngineMode::Mix, 4, true },
        { "revision as negative text", R"({"engineMode": "mix", "revision": "-2"})", EngineMode::Mix, -2, true },
        { "revision as words", R"({"engineMode": "master", "revision": "soon"})", EngineMode::Master, 0, true },
        { "revision with a fraction", R"({"engineMode": "master", "revision": 3.7})", EngineMode::Master, 3, true },
        { "prod with a revision", R"({"engineMode": "prod", "revision": 7})", EngineMode::Design, 7, true },
        { "1 MiB", oversized, EngineMode::Design, 0, false },
        { "an escaped token", R"({"engineMode": "m\u0069x", 'revision': 1})", EngineMode::Mix, 1, true },
        { "nested as deeply as read", R"({"engineMode": "mix", "x": )" + deepArray (15) + "}", EngineMode::Mix, 0,
          true },
        { "nested too deeply", R"({"engineMode": "mix", "x": )" + deepArray (16) + "}", EngineMode::Design, 0, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // The file is removed before the watcher is made, so the read at creation finds nothing
        // and the row's contents reach it only through checkForChange.
        file.deleteFile();
        EngineModeSettings settings (file);
        heard.clear();
        settings.addListener ([this] (EngineMode m) { heard.push_back (m); });

        if (row.contents.has_value())
            writeWatchedFile (file, *row.contents);

        settings.checkForChange();

        EXPECT_EQ (settings.getMode(), row.mode);
        EXPECT_EQ (settings.getRevision(), row.revision);
        // A heard change is reported exactly once, with the new mode.
        EXPECT_EQ (heard, row.notified ? std::vector<EngineMode> { row.mode } : std::vector<EngineMode> {});
    }
}

TEST_F (EngineModeFileTest, ReadsAtCreationAndAgainOnlyWhenTheFileChanges)
{
    writeWatchedFile (file, R"({"engineMode": "mix", "revision": 1})");
    EngineModeSettings settings (file);
    settings.addListener ([this] (EngineMode m) { heard.push_back (m); });
    EXPECT_EQ (settings.getMode(), EngineMode::Mix);

    // Nothing changed since the read at creation, so no listener is called.
    settings.checkForChange();
    EXPECT_TRUE (heard.empty()) << "the file read at creation is not news";

    // A bad file is rejected once and the last good mode stays.
    writeWatchedFile (file, "{ not json");
    settings.checkForChange();
    // The second check sees the same bad file and neither rejects it again nor notifies.
    settings.checkForChange();
    EXPECT_EQ (settings.getMode(), EngineMode::Mix);
    EXPECT_TRUE (heard.empty());

    // A change of the revision alone still tells the listeners (with the same mode).
    writeWatchedFile (file, R"({"engineMode": "mix", "revision": 2})");
    // Same mode but a new revision: the listeners hear the unchanged mode.
    settings.checkForChange();
    EXPECT_EQ (heard, std::vector<EngineMode> { EngineMode::Mix });

    writeWatchedFile (file, R"({"engineMode": "master", "revision": 3})");
    settings.checkForChange();
    EXPECT_EQ (heard, (std::vector<EngineMode> { EngineMode::Mix, EngineMode::Master }));

    // Deleting the file changes nothing.
    file.deleteFile();
    // With the file gone, the last mode read stays.
    settings.checkForChange();
    EXPECT_EQ (settings.getMode(), EngineMode::Master);
}

TEST_F (EngineModeFileTest, SetModeWritesTheFileForOtherReaders)
{
    EngineModeSettings writer (file);
    writer.addListener ([this] (EngineMode m) { heard.push_back (m); });

    // Setting the mode it already has writes no file.
    writer.setMode (EngineMode::Design);
    EXPECT_FALSE (file.exists()) << "no change, no write";

    writer.setMode (EngineMode::Master);
    EXPECT_EQ (heard, std::vector<EngineMode> { EngineMode::Master });
    EXPECT_EQ (writer.getRevision(), 1);
    // The write raises the revision from 0 to 1 and lays out the JSON with CRLF line ends and a
    // two-space indent.
    EXPECT_EQ (file.loadFileAsString(), "{\r\n  \"engineMode\": \"master\",\r\n  \"revision\": 1\r\n}");
    // No temporary sibling file is left behind after the write.
    EXPECT_FALSE (file.getSiblingFile (file.getFileName() + ".tmp").exists());

    // The watcher does not report its own write as a change.
    writer.checkForChange();
    EXPECT_EQ (heard.size(), 1u) << "its own write is not read back as news";

    EngineModeSettings reader (file);
    EXPECT_EQ (reader.getMode(), EngineMode::Master);
    EXPECT_EQ (reader.getRevision(), 1);
}

TEST_F (EngineModeFileTest, ListenersGetIdsFromOneAndAreCalledInOrder)
{
    EngineModeSettings settings (file);
    std::vector<int> calls;

    // An empty function is not registered and gets id 0; real listeners are numbered from 1 in the
    // order they are added.
    EXPECT_EQ (settings.addListener ({}), 0);
    const auto first = settings.addListener ([&] (EngineMode) { calls.push_back (1); });
    const auto second = settings.addListener ([&] (EngineMode) { calls.push_back (2); });
    const auto third = settings.addListener ([&] (EngineMode) { calls.push_back (3); });
    EXPECT_EQ (first, 1);
    EXPECT_EQ (second, 2);
    EXPECT_EQ (third, 3);

    // Removing id 0, which no listener holds, has no effect. Removing the second leaves the others
    // called in registration order.
    settings.removeListener (0);
    settings.removeListener (second);
    settings.notifyListeners();
    EXPECT_EQ (calls, (std::vector<int> { 1, 3 }));
}

TEST_F (EngineModeFileTest, ANotificationFromInsideAListenerRepeatsThePassAtMostElevenTimes)
{
    EngineModeSettings settings (file);
    int calls = 0;
    int depth = 0;
    int deepest = 0;

    settings.addListener (
        [&] (EngineMode)
        {
            ++calls;
            deepest = std::max (deepest, ++depth);
            // Notifying from inside a listener does not call listeners recursively; it requests
            // another pass after the current one.
            settings.notifyListeners();
            --depth;
        });

    settings.notifyListeners();
    // The first pass plus ten repeats gives 11 calls, and the depth never exceeds 1.
    EXPECT_EQ (calls, 11);
    EXPECT_EQ (deepest, 1) << "no nested notification";

    calls = 0;
    // The cap leaves no pending pass behind, so a new notification again runs exactly 11 times.
    settings.notifyListeners();
    EXPECT_EQ (calls, 11) << "a capped notification leaves nothing behind";
}

// Changes that come while the listeners are hearing of one (a listener's own, or a file read
// in a nested message loop) are heard in order, each with its own mode: the last one is the
// one everybody ends with, however quickly the changes follow each other.
TEST_F (EngineModeFileTest, AChangeDuringANotificationIsHeardWithItsOwnModeAndLast)
{
    EngineModeSettings settings (file);
    settings.addListener (
        [&] (EngineMode mode)
        {
            heard.push_back (mode);
            if (mode == EngineMode::Master)
                settings.setMode (EngineMode::Live);
        });

    settings.setMode (EngineMode::Master);
    EXPECT_EQ (heard, (std::vector<EngineMode> { EngineMode::Master, EngineMode::Live }));
    EXPECT_EQ (settings.getMode(), EngineMode::Live);
}

// A listener that fails leaves the notification usable: the next change is heard.
TEST_F (EngineModeFileTest, AListenerThatThrowsDoesNotSilenceLaterChanges)
{
    EngineModeSettings settings (file);
    settings.addListener (
        [&] (EngineMode mode)
        {
            heard.push_back (mode);
            if (heard.size() == 1)
                throw std::runtime_error ("listener failed");
        });

    // The exception propagates out of setMode, yet the next setMode is still heard.
    EXPECT_THROW (settings.setMode (EngineMode::Master), std::runtime_error);
    settings.setMode (EngineMode::Live);
    EXPECT_EQ (heard, (std::vector<EngineMode> { EngineMode::Master, EngineMode::Live }));
}
