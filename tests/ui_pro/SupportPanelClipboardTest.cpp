// Needs an X display: the clipboard lives in the window system, and the save
// dialog is a real window.
#include "ui_pro/controls/SupportDiagnosticsPanel.h"

#include <gtest/gtest.h>

#include <functional>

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
                                &items, &remaining, &data)
            == Success)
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

namespace
{
template <typename ComponentType>
ComponentType* findInside (juce::Component& root, const std::function<bool (ComponentType&)>& matches)
{
    if (auto* typed = dynamic_cast<ComponentType*> (&root); typed != nullptr && matches (*typed))
        return typed;
    for (auto* child : root.getChildren())
        if (auto* found = findInside (*child, matches))
            return found;
    return nullptr;
}

juce::FileChooserDialogBox* findSaveDialog()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (i)))
            return box;
    return nullptr;
}
} // namespace

// Opens a real dialog window: needs a window manager on the display, and JUCE's own
// dialog (a desktop with its own file dialog program warns in that program instead).
TEST (SupportPanelSaveDialog, ChoosingAnExistingFileAsksBeforeReplacingIt)
{
    if (! windowManagerRuns())
        GTEST_SKIP() << "no window manager on the display";

    juce::TemporaryFile existing (".txt");
    ASSERT_TRUE (existing.getFile().replaceWithText ("older report"));

    SupportDiagnosticsPanel::SystemInfo info;
    info.pluginName = "Zuzo Rudo";
    SupportDiagnosticsPanel panel (info);
    panel.launchSaveDialog (existing.getFile());

    auto* dialog = findSaveDialog();
    if (dialog == nullptr)
        GTEST_SKIP() << "the desktop's own file dialog is in use";
    auto* save =
        findInside<juce::TextButton> (*dialog, [] (juce::TextButton& b) { return b.getButtonText() == "Save"; });
    ASSERT_NE (save, nullptr);
    ASSERT_TRUE (dialog->isCurrentlyModal());

    // Confirming the existing file keeps the dialog up behind its question; nothing is written yet.
    save->onClick();
    EXPECT_TRUE (dialog->isCurrentlyModal());
    EXPECT_EQ (existing.getFile().loadFileAsString(), "older report");
    EXPECT_EQ (panel.getStatusText(), "READY");
}
