// Needs an X display: the clipboard lives in the window system.
#include "ui_pro/controls/SupportDiagnosticsPanel.h"

#include <gtest/gtest.h>

using quarnwell::ui_pro::controls::SupportDiagnosticsPanel;

namespace
{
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
