// Needs an X display: the clipboard lives in the window system, and the save
// dialog is a real window.
#include "ui_pro/controls/SupportDiagnosticsPanel.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

using quarnwell::ui_pro::controls::SupportDiagnosticsPanel;

namespace
{
/** True when a window manager runs on the display: JUCE's windows need one. */
bool windowManagerRuns()
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;

    bool found = false;
    const auto check = XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check != None)
    {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, remaining = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty (display, DefaultRootWindow (display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                &items, &remaining, &data) == Success)
            found = items > 0;
        if (data != nullptr)
            XFree (data);
    }
    XCloseDisplay (display);
    return found;
}

/** The report without its time line, which changes from call to call. */
juce::String withoutTimeLine (const juce::String& report)
{
    auto lines = juce::StringArray::fromLines (report);
    lines.remove (1);
    return lines.joinIntoString ("\n");
}
} // namespace

TEST (SupportPanelClipboard, CopiesTheReportAndTheAddress)
{
    SupportDiagnosticsPanel::SystemInfo info;
    info.pluginName = "Zuzo Rudo";
    info.version = "1.2.1";
    SupportDiagnosticsPanel panel (info);

    juce::SystemClipboard::copyTextToClipboard ("untouched");
    panel.getButton (SupportDiagnosticsPanel::copyEmailAction)->onClick();
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "untouched");

    panel.getButton (SupportDiagnosticsPanel::copyDiagnosticsAction)->onClick();
    const auto copied = juce::SystemClipboard::getTextFromClipboard();
    EXPECT_FALSE (copied.contains ("\r"));
    EXPECT_EQ (withoutTimeLine (copied), withoutTimeLine (panel.buildReport()));

    info.supportEmail = "help@example.com";
    SupportDiagnosticsPanel withAddress (info);
    withAddress.getButton (SupportDiagnosticsPanel::copyEmailAction)->onClick();
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "help@example.com");
}

// Opens real dialog windows: needs a window manager on the display.
TEST (SupportPanelSaveDialog, ASecondRequestReplacesTheFirstDialog)
{
    if (! windowManagerRuns())
        GTEST_SKIP() << "no window manager on the display";

    auto& desktop = juce::Desktop::getInstance();
    const int before = desktop.getNumComponents();
    {
        SupportDiagnosticsPanel::SystemInfo info;
        info.pluginName = "Zuzo Rudo";
        SupportDiagnosticsPanel panel (info);
        auto* save = panel.getButton (SupportDiagnosticsPanel::saveDiagnosticsAction);

        save->onClick();
        ASSERT_NE (panel.getFileChooser(), nullptr);
        EXPECT_EQ (desktop.getNumComponents(), before + 1);

        save->onClick();
        ASSERT_NE (panel.getFileChooser(), nullptr);
        EXPECT_EQ (desktop.getNumComponents(), before + 1);
    }
    EXPECT_EQ (desktop.getNumComponents(), before);
}
