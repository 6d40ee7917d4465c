/*
 * Checks the diagnostics panel against an example system record, one behaviour per test. The
 * report text comes from buildReport, and the static helpers (formatReportTime,
 * proposedReportFile, writeReport, withControlCharactersAsSpaces) are called directly. Layout and
 * painting are read back through getButton bounds and pixel counts on paintOf images. Button
 * actions are triggered by calling onClick, and each test then checks the panel's status text and
 * error flag. Commands for the desktop are captured by a RecordedDesktopCommands living in the
 * same scope, so the checks can read what would have been opened.
 */
#include "tests/support/ComponentImages.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/RecordedDesktopCommands.h"
#include "tests/support/RepaintCounter.h"
#include "tests/support/SupportPanelExampleInfo.h"
#include "ui_pro/controls/SupportDiagnosticsPanel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using quarnwell::ui_pro::controls::SupportDiagnosticsPanel;
using quarnwell::ui_pro::testing::exampleSystemInfo;
using quarnwell::ui_pro::testing::RecordedDesktopCommands;
using test_support::countPixelsNear;
using test_support::paintOf;

namespace
{
/** Runs a body with the process's local time zone set to a POSIX rule. */
template <typename Body>
void withTimeZone (const char* rule, Body&& body)
{
    // The value is copied into a std::string because a later setenv can invalidate the pointer
    // that getenv returned.
    const char* old = std::getenv ("TZ");
    const std::string saved = old != nullptr ? old : "";
    setenv ("TZ", rule, 1);
    // tzset makes the C library read TZ again, so local-time conversions inside body use the new
    // rule.
    tzset();
    body();
    // A TZ that was absent at the start is unset again rather than set to an empty string, because
    // the two can mean different zones.
    if (old != nullptr)
        setenv ("TZ", saved.c_str(), 1);
    else
        unsetenv ("TZ");
    tzset();
}
} // namespace

TEST (SupportDiagnosticsPanel, ReportHoldsTheRecordLineByLine)
{
    SupportDiagnosticsPanel panel (exampleSystemInfo());
    // lines and report come from two separate buildReport calls, so only the Generated line may
    // differ between them.
    const auto lines = juce::StringArray::fromLines (panel.buildReport());
    const auto report = panel.buildReport();

    EXPECT_TRUE (report.startsWith ("=== Zuzo Rudo 1.2.1 - Diagnostics ===\nGenerated: "));
    // A report ending in ")\n\n" splits into the Channels line followed by two empty lines, which
    // are the last two entries of expected.
    EXPECT_TRUE (report.endsWith (")\n\n"));
    EXPECT_FALSE (report.contains ("\r"));

    // A nullptr entry skips the exact comparison for that index; the Generated line holds the
    // current time and is checked by its shape instead.
    const char* expected[] = {
        "=== Zuzo Rudo 1.2.1 - Diagnostics ===",
        nullptr, // Generated: ... (checked below)
        "",
        "[About]",
        "  Plugin       : Zuzo Rudo v1.2.1",
        "  Format       : VST3",
        "  Architecture : x64",
        "  Type         : Hysteresis / Saturation",
        "",
        "[System]",
        "  OS          : Linux",
        "  CPU         : Example CPU",
        "  RAM         : 16384 MB",
        "  Host        : Standalone",
        "  Sample rate : 44100.0 Hz",
        "  Buffer      : 512 samples",
        "  Channels    : Stereo (in 2 / out 2)",
        "",
        "",
    };
    ASSERT_EQ (lines.size(), static_cast<int> (std::size (expected)));
    for (int i = 0; i < lines.size(); ++i)
        if (expected[i] != nullptr)
        {
            EXPECT_EQ (lines[i], expected[i]) << "line " << i;
        }

    EXPECT_TRUE (lines[1].startsWith ("Generated: "));
    // The time is always written with milliseconds and a signed hours:minutes offset, so its
    // length is fixed whatever the moment or zone.
    EXPECT_EQ (lines[1].length(), juce::String ("Generated: 2026-01-01T00:00:00.000+00:00").length());

    // Values go in as they are; a named host replaces "Standalone".
    auto info = exampleSystemInfo();
    // The colon inside the host name is kept as it is, so the report does not escape separator
    // characters.
    info.hostName = "Some Host 3 : beta";
    info.sampleRate = 48000.0;
    SupportDiagnosticsPanel named (info);
    EXPECT_TRUE (named.buildReport().contains ("\n  Host        : Some Host 3 : beta\n  Sample rate : 48000.0 Hz\n"));
}

TEST (SupportDiagnosticsPanel, ReportTimeCarriesTheOffsetFromUtc)
{
    // 2026-01-15 12:34:56.789 UTC
    const juce::Time moment (static_cast<juce::int64> (1768480496789LL));
    // In a POSIX rule the offset sign is reversed: "IST-5:30" is five and a half hours east of UTC
    // and prints +05:30. "XST0:30" checks that a zone less than an hour behind still prints a
    // minus sign with zero hours.
    const struct
    {
        const char* rule;
        const char* expected;
    } cases[] = {
        { "UTC0", "2026-01-15T12:34:56.789+00:00" },
        { "IST-5:30", "2026-01-15T18:04:56.789+05:30" },
        { "NST3:30", "2026-01-15T09:04:56.789-03:30" },
        { "XST0:30", "2026-01-15T12:04:56.789-00:30" },
    };
    for (const auto& c : cases)
        withTimeZone (c.rule,
                      [&] { EXPECT_EQ (SupportDiagnosticsPanel::formatReportTime (moment), c.expected) << c.rule; });
}

TEST (SupportDiagnosticsPanel, SavedReportsUseCrlfWithoutByteOrderMark)
{
    // "%Y%m%d-%H%M%S" gives 8 digits, a dash and 6 digits, 15 characters in all.
    const auto stamp = juce::Time::getCurrentTime().formatted ("%Y%m%d-%H%M%S");
    EXPECT_EQ (stamp.length(), 15);

    // The space in the plug-in name is dropped from the file name.
    const auto proposed = SupportDiagnosticsPanel::proposedReportFile ("Zuzo Rudo", stamp);
    EXPECT_EQ (proposed.getFileName(), "ZuzoRudo-diagnostics-" + stamp + ".txt");
    EXPECT_EQ (proposed.getParentDirectory(), juce::File::getSpecialLocation (juce::File::userHomeDirectory));

    juce::TemporaryFile temp (".txt");
    ASSERT_TRUE (
        SupportDiagnosticsPanel::writeReport (temp.getFile(), juce::String::fromUTF8 ("a\nZ\xc3\xbcrich\n\nb")));
    juce::MemoryBlock bytes;
    ASSERT_TRUE (temp.getFile().loadFileAsData (bytes));
    // Each LF becomes CRLF, and the multi-byte UTF-8 sequence passes through unchanged.
    EXPECT_EQ (bytes.toString(), juce::String::fromUTF8 ("a\r\nZ\xc3\xbcrich\r\n\r\nb"));
    const char expectedBytes[] = "a\r\nZ\xc3\xbcrich\r\n\r\nb";
    // sizeof minus one drops the literal's terminating zero. Comparing exact bytes also shows that
    // no byte order mark is written before the text.
    const juce::MemoryBlock expected (expectedBytes, sizeof (expectedBytes) - 1);
    EXPECT_EQ (bytes, expected);
}

// The scale is min(w / 1672, h / 941). For example, 836 x 941 gives min(0.5, 1.0) = 0.5 and 3344 x
// 941 gives min(2.0, 1.0) = 1.0. A side that is zero or negative yields 1.
TEST (SupportDiagnosticsPanel, ScaleFollowsTheTighterSideAndIsOneWithoutASize)
{
    SupportDiagnosticsPanel panel (exampleSystemInfo());
    const struct
    {
        int w, h;
        float scale;
    } cases[] = { { 0, 0, 1.0f },     { 0, 500, 1.0f },    { 500, -3, 1.0f },   { 1672, 941, 1.0f },
                  { 836, 941, 0.5f }, { 3344, 941, 1.0f }, { 3344, 1882, 2.0f } };
    for (const auto& c : cases)
    {
        panel.setSize (c.w, c.h);
        EXPECT_FLOAT_EQ (panel.getScale(), c.scale) << c.w << " x " << c.h;
    }
}

TEST (SupportDiagnosticsPanel, ButtonsComeInTableOrderWithTheirLabelsAndStyles)
{
    SupportDiagnosticsPanel panel (exampleSystemInfo());
    EXPECT_FALSE (panel.isOpaque());
    EXPECT_TRUE (panel.hasLogo());
    // Nine buttons are the only children, and child index, getButton index and action number are
    // the same value.
    ASSERT_EQ (panel.getNumChildComponents(), 9);

    const std::pair<const char*, int> table[] = {
        { "Copy Diagnostics", 0 }, { "Save Diagnostics", 0 }, { "Contact Support", 1 },
        { "Copy Email", 0 },       { "Reset DSP", 2 },        { "Open Config Folder", 0 },
        { "User Manual", 0 },      { "Quick Start", 0 },      { "Close", 0 },
    };
    // The style numbers in the table are 0 for the plain buttons, 1 for Contact Support and 2 for
    // Reset DSP.
    for (int i = 0; i < 9; ++i)
    {
        auto* button = panel.getButton (i);
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (panel.getChildComponent (i), button);
        EXPECT_EQ (button->getButtonText(), table[i].first);
        EXPECT_EQ (button->getStyle(), table[i].second);
        EXPECT_EQ (button->getAction(), i);
        EXPECT_TRUE (button->isVisible());
        EXPECT_TRUE (button->getTooltip().isEmpty());
    }
    // An index outside 0 to 8 gives nullptr rather than failing.
    EXPECT_EQ (panel.getButton (9), nullptr);
    EXPECT_EQ (panel.getButton (-1), nullptr);
}

TEST (SupportDiagnosticsPanel, ResetAndCloseReachTheOwnerWhenSet)
{
    SupportDiagnosticsPanel panel (exampleSystemInfo());
    auto* reset = panel.getButton (SupportDiagnosticsPanel::resetDspAction);
    auto* close = panel.getButton (SupportDiagnosticsPanel::closeAction);

    // Empty callbacks and empty links make their buttons do nothing.
    reset->onClick();
    // These calls are made before onResetDsp and onClose are set, and with the example record's
    // links, so the test only needs them to return without failing.
    close->onClick();
    panel.getButton (SupportDiagnosticsPanel::contactSupportAction)->onClick();
    panel.getButton (SupportDiagnosticsPanel::userManualAction)->onClick();
    panel.getButton (SupportDiagnosticsPanel::quickStartAction)->onClick();

    // Each click calls the owner callback once, and repeated clicks are not merged.
    int resets = 0, closes = 0;
    panel.onResetDsp = [&] { ++resets; };
    panel.onClose = [&] { ++closes; };
    reset->onClick();
    close->onClick();
    close->onClick();
    EXPECT_EQ (resets, 1);
    EXPECT_EQ (closes, 2);
}

// At the 1672 x 941 design size the first row starts at (40, 745) with 389 x 46 buttons and
// 12-pixel gaps. The eighth button sits at x = 40 + 3 * (389 + 12) = 1243, and Close is centred at
// (1672 - 220) / 2 = 726. At half size every value halves and the gap becomes 6.
TEST (SupportDiagnosticsPanel, ButtonsAreLaidOutOnTheScaledDesignSpace)
{
    SupportDiagnosticsPanel panel (exampleSystemInfo());
    const struct
    {
        int w, h;
        juce::Rectangle<int> first, fifth, eighth, close;
    } cases[] = {
        { 1672, 941, { 40, 745, 389, 46 }, { 40, 803, 389, 46 }, { 1243, 803, 389, 46 }, { 726, 865, 220, 44 } },
        { 836, 471, { 20, 373, 194, 23 }, { 20, 402, 194, 23 }, { 620, 402, 194, 23 }, { 363, 433, 110, 22 } },
    };
    for (const auto& c : cases)
    {
        panel.setSize (c.w, c.h);
        EXPECT_EQ (panel.getButton (0)->getBounds(), c.first);
        EXPECT_EQ (panel.getButton (4)->getBounds(), c.fifth);
        EXPECT_EQ (panel.getButton (7)->getBounds(), c.eighth);
        EXPECT_EQ (panel.getButton (8)->getBounds(), c.close);
        // Buttons 1 to 3 continue the first row, each one button width plus one gap to the right
        // of the previous one.
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ (panel.getButton (i)->getBounds(),
                       c.first.translated (i * (c.first.getWidth() + (c.w == 1672 ? 12 : 6)), 0));
    }

    // Too small to hold anything: sizes never go negative, painting does not fail.
    panel.setSize (0, 0);
    // Shrinking from 0 x 0 to 12 x 9 exercises layout at sizes far below the design, where scaled
    // margins would otherwise push widths below zero.
    panel.setSize (12, 9);
    EXPECT_GE (panel.getButton (0)->getWidth(), 0);
    EXPECT_EQ (paintOf (panel).getWidth(), 12);
}

// Pixel positions are in the 1672 x 941 design space at scale 1. The left card starts near x = 40
// and the right card near x = 845.
TEST (SupportDiagnosticsPanel, PaintsCardsAndTheActionAreaWhereTheyBelong)
{
    SupportDiagnosticsPanel panel (exampleSystemInfo());
    panel.setSize (1672, 941);
    const auto image = paintOf (panel);
    const juce::Colour accent (0xFFF67F2D), primaryFill (0xFFF67F2D);

    // Background between the regions; card faces inside ABOUT and SYSTEM; the gap between them.
    EXPECT_LT (image.getPixelAt (835, 400).getPerceivedBrightness(),
               image.getPixelAt (845 + 700, 400).getPerceivedBrightness());
    // Card titles and icons in the accent; the primary button filled with it.
    EXPECT_GT (countPixelsNear (image, { 40, 110, 160, 50 }, accent, 10), 20);
    // A tolerance of 10 per channel allows for antialiasing around the accent text and icons.
    EXPECT_GT (countPixelsNear (image, { 845, 110, 160, 50 }, accent, 10), 20);
    EXPECT_GT (countPixelsNear (image, { 842 + 150, 750, 50, 36 }, primaryFill, 4), 1000);
    // The accent strip at the bottom of the action area.
    const auto strip = juce::Colour (0xFF0E1013).interpolatedWith (accent, 0.35f);
    // The strip colour mixes the dark background with 35 percent accent. It is found in the span
    // starting at x = 640 but not in the span starting at x = 140, so the strip covers only part
    // of the width.
    EXPECT_GE (countPixelsNear (image, { 40 + 600, 921, 300, 2 }, strip, 16), 300);
    EXPECT_EQ (countPixelsNear (image, { 40 + 100, 921, 300, 2 }, strip, 16), 0);
}

// Icon position and size scale with the button height: 46 gives an icon at x = 14 of size 18, and
// 92 doubles both.
TEST (SupportDiagnosticsPanel, ButtonFacesFollowTheirHeight)
{
    const struct
    {
        int height;
        int iconLeft, iconSize;
    } cases[] = { { 46, 14, 18 }, { 92, 28, 36 } };

    for (const auto& c : cases)
    {
        SupportDiagnosticsPanel::IconActionButton button ("Contact Support",
                                                          SupportDiagnosticsPanel::contactSupportAction, 1);
        button.setSize (389, c.height);
        const auto image = paintOf (button);
        const juce::Colour text (0xFF111213), fill (0xFFF67F2D);

        // The point halfway to the icon's left edge is inside the face, which for style 1 is
        // filled solid with the accent.
        EXPECT_EQ (image.getPixelAt (c.iconLeft / 2, c.height / 2), fill);
        // The box is one pixel larger than the icon on each axis to catch edge pixels of the
        // stroked shape.
        const juce::Rectangle<int> iconBox (c.iconLeft, (c.height - c.iconSize) / 2, c.iconSize + 1, c.iconSize + 1);
        EXPECT_GT (countPixelsNear (image, iconBox, text, 10), 5);
        // Nothing dark between the icon and the label start (42 k).
        EXPECT_EQ (countPixelsNear (
                       image,
                       { c.iconLeft + c.iconSize + 2, 0, c.height * 42 / 46 - c.iconLeft - c.iconSize - 3, c.height },
                       text, 40),
                   0);
    }

    // A short button uses k = 0.45 and still paints its label without shortening.
    SupportDiagnosticsPanel::IconActionButton small ("Close", SupportDiagnosticsPanel::closeAction, 0);
    // At height 20 the label start factor changes from 42/46 to 0.45, and painting must still
    // produce a full-width image.
    small.setSize (60, 20);
    EXPECT_EQ (paintOf (small).getWidth(), 60);
}

TEST (SupportDiagnosticsPanel, SystemValuesStayOnTheirOwnReportLine)
{
    const struct
    {
        const char* raw;
        const char* clean;
    } cases[] = {
        { "Linux", "Linux" },
        { "", "" },
        { "Linux\n  CPU         : forged", "Linux   CPU         : forged" },
        { "a\r\nb", "a  b" },
        { "tab\there", "tab here" },
        { "esc\x1b[31mred", "esc [31mred" },
        { "del\x7f", "del " },
        { "\xc2\x85next line\xe2\x80\xa8sep", " next line sep" },
        { "Z\xc3\xbcrich \xe2\x80\x94 ok", "Z\xc3\xbcrich \xe2\x80\x94 ok" },
    };
    // ASCII control characters, including CR, LF, tab, escape and DEL, each become one space. Some
    // multi-byte sequences are also replaced by a single space while others are kept, so the
    // replacement works per character, not per byte.
    for (const auto& c : cases)
        EXPECT_EQ (SupportDiagnosticsPanel::withControlCharactersAsSpaces (juce::String::fromUTF8 (c.raw)),
                   juce::String::fromUTF8 (c.clean))
            << c.raw;

    auto info = exampleSystemInfo();
    info.osName = "Linux\n  CPU         : forged";
    info.cpuName = "Example\r\nCPU";
    info.hostName = "Host\n[System]";
    SupportDiagnosticsPanel panel (info);
    const auto lines = juce::StringArray::fromLines (panel.buildReport());
    // The cleaned record must give exactly as many lines as the example record, so no value can
    // add a report line.
    EXPECT_EQ (lines.size(),
               juce::StringArray::fromLines (SupportDiagnosticsPanel (exampleSystemInfo()).buildReport()).size());
    EXPECT_TRUE (lines.contains ("  OS          : Linux   CPU         : forged"));
    EXPECT_TRUE (lines.contains ("  CPU         : Example  CPU"));
    EXPECT_TRUE (lines.contains ("  Host        : Host [System]"));
    // "[System]" still appears only as its own heading at index 9, even though a value contained
    // that text.
    EXPECT_EQ (lines.indexOf ("[System]"), 9);
    // getInfo returns the cleaned value, so cleaning happens when the panel is built, not only
    // when the report is written.
    EXPECT_EQ (panel.getInfo().osName, "Linux   CPU         : forged");
}

TEST (SupportDiagnosticsPanel, ProposedFileIsOneLegalNameInTheHomeFolder)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const struct
    {
        const char* pluginName;
        const char* fileName;
    } cases[] = {
        { "Zuzo Rudo", "ZuzoRudo-diagnostics-20260101-120000.txt" },
        { "../../etc/x", "etcx-diagnostics-20260101-120000.txt" },
        { "/etc/passwd", "etcpasswd-diagnostics-20260101-120000.txt" },
        { "..", "Plugin-diagnostics-20260101-120000.txt" },
        { "", "Plugin-diagnostics-20260101-120000.txt" },
        { "a\\b:c*d?e", "abcde-diagnostics-20260101-120000.txt" },
        { "line\nbreak", "linebreak-diagnostics-20260101-120000.txt" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pluginName);
        // Path separators, dots, spaces, line breaks and characters not allowed in file names are
        // all removed. If nothing is left, as for ".." or an empty name, "Plugin" is used, and the
        // file always sits directly in the home folder.
        const auto file = SupportDiagnosticsPanel::proposedReportFile (c.pluginName, "20260101-120000");
        EXPECT_EQ (file.getParentDirectory(), home);
        EXPECT_EQ (file.getFileName(), c.fileName);
    }
}

TEST (SupportDiagnosticsPanel, SaveShowsWhetherTheReportWasWritten)
{
    SupportDiagnosticsPanel panel (exampleSystemInfo());
    EXPECT_EQ (panel.getStatusText(), "READY");
    EXPECT_FALSE (panel.isStatusError());

    // Replacing a file the user chose in the dialog (which asked first).
    juce::TemporaryFile existing (".txt");
    ASSERT_TRUE (existing.getFile().replaceWithText ("older report"));
    // saveReportTo replaces an existing file without asking, and it writes the same CRLF text as
    // writeReport.
    EXPECT_TRUE (panel.saveReportTo (existing.getFile(), "new\nreport"));
    EXPECT_EQ (existing.getFile().loadFileAsString(), "new\r\nreport");
    EXPECT_EQ (panel.getStatusText(), "SAVED " + existing.getFile().getFileName());
    EXPECT_FALSE (panel.isStatusError());

    // Folders nobody can write into, root included: below a plain file, and in /proc.
    const juce::File unwritable[] = { existing.getFile().getChildFile ("sub/report.txt"),
                                      juce::File ("/proc/tamberlune-report.txt") };
    // The first path needs a folder below a plain file; the second lies in a directory where files
    // cannot be created. A failure shows the full path, while success shows only the file name.
    for (const auto& file : unwritable)
    {
        SCOPED_TRACE (file.getFullPathName());
        EXPECT_FALSE (panel.saveReportTo (file, "report"));
        EXPECT_FALSE (file.existsAsFile());
        EXPECT_TRUE (panel.isStatusError());
        EXPECT_EQ (panel.getStatusText(), "COULD NOT SAVE " + file.getFullPathName());
    }
    // The earlier saved file is left unchanged by the failed saves.
    EXPECT_EQ (existing.getFile().loadFileAsString(), "new\r\nreport");
}

TEST (SupportDiagnosticsPanel, ConfigFolderIsRevealedOnlyWhenItExists)
{
    juce::TemporaryFile plainFile;
    ASSERT_TRUE (plainFile.getFile().replaceWithText ("x"));
    // makeable is a folder two levels down in a sibling of the temporary file, so it can be
    // created and deleted without touching other files.
    const auto makeable =
        plainFile.getFile().getSiblingFile (plainFile.getFile().getFileName() + "-config").getChildFile ("Tamberlune");

    const struct
    {
        juce::File folder;
        bool revealed;
    } cases[] = {
        { plainFile.getFile().getChildFile ("Quarnwell/Tamberlune"), false }, // cannot be made
        { juce::File ("/proc/quarnwell-config"), false },
        { plainFile.getFile(), false }, // a file, not a folder
        { makeable, true },             // made, then shown
        { makeable, true },             // already there
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.folder.getFullPathName());
        RecordedDesktopCommands recorded;
        auto info = exampleSystemInfo();
        info.configFolder = c.folder;
        SupportDiagnosticsPanel panel (info);
        // The click creates the folder when it is missing and can be created, then asks the
        // desktop to open it. A path that exists as a plain file counts as unavailable.
        panel.getButton (SupportDiagnosticsPanel::openConfigFolderAction)->onClick();

        if (c.revealed)
        {
            ASSERT_EQ (recorded.commands.size(), 1u);
            // One command is recorded: the opener program followed by the folder's full path as a
            // separate argument.
            EXPECT_EQ (recorded.commands[0], juce::StringArray ("xdg-open", c.folder.getFullPathName()));
            EXPECT_TRUE (c.folder.isDirectory());
            EXPECT_FALSE (panel.isStatusError());
        }
        else
        {
            EXPECT_TRUE (recorded.commands.empty());
            EXPECT_EQ (panel.getStatusText(), "CONFIG FOLDER UNAVAILABLE");
            EXPECT_TRUE (panel.isStatusError());
        }
    }
    // The two makeable cases share one folder, so it is removed only after the loop, taking its
    // parent "-config" folder with it.
    makeable.getParentDirectory().deleteRecursively();
}

TEST (SupportDiagnosticsPanel, LinkButtonsOpenOnlyAllowedAddresses)
{
    const struct
    {
        int action;
        const char* address;
        bool opened;
    } cases[] = {
        { SupportDiagnosticsPanel::contactSupportAction, "mailto:support@quarnwell.com", true },
        { SupportDiagnosticsPanel::userManualAction, "https://quarnwell.com/manual", true },
        { SupportDiagnosticsPanel::quickStartAction, "https://quarnwell.com/start", true },
        { SupportDiagnosticsPanel::contactSupportAction, "javascript:alert(1)", false },
        { SupportDiagnosticsPanel::userManualAction, "file:///etc/passwd", false },
        { SupportDiagnosticsPanel::quickStartAction, "https://x.y/\"; rm -rf ~ #", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.address);
        RecordedDesktopCommands recorded;
        auto info = exampleSystemInfo();
        // All three link fields get the same address, so each case tests only the button it
        // clicks.
        info.contactUrl = info.manualUrl = info.quickStartUrl = c.address;
        SupportDiagnosticsPanel panel (info);
        panel.getButton (c.action)->onClick();

        // A refused address records no command at all, rather than some altered form of the
        // address.
        EXPECT_EQ (recorded.commands.size(), c.opened ? 1u : 0u);
        if (c.opened)
        {
            EXPECT_EQ (recorded.commands[0], juce::StringArray ("xdg-open", c.address));
        }
        // An allowed link leaves the status at READY, while a refused one sets the error flag and
        // the status "LINK NOT ALLOWED".
        EXPECT_EQ (panel.isStatusError(), ! c.opened);
        EXPECT_EQ (panel.getStatusText(), c.opened ? "READY" : "LINK NOT ALLOWED");
    }
}
