#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace quarnwell::ui_pro::controls
{

/** The full-size support panel: a summary of the plug-in and the system it
    runs in, a plain-text diagnostics report for the clipboard or a .txt file,
    and large icon buttons for support links, resetting the DSP, the
    configuration folder and closing. It gathers nothing itself; everything
    comes from the SystemInfo record its owner fills in. The record's texts are
    kept on one line each (control characters become spaces).

    Message thread only. Links go through DesktopLauncher (https and mailto only);
    a refused link, a folder that cannot be made and a failed save are shown in
    the header's status line, never thrown.

    Everything is laid out on a 1672 x 941 design space scaled uniformly. */
class SupportDiagnosticsPanel : public juce::Component
{
public:
    struct SystemInfo
    {
        juce::String pluginName, version, format, architecture, pluginType;
        juce::String osName, cpuName, hostName, channelLayout;
        int ramMb = 0, numInputs = 0, numOutputs = 0, bufferSize = 0;
        double sampleRate = 0.0;
        juce::String contactUrl, supportEmail, manualUrl, quickStartUrl;
        juce::File configFolder;
    };

    /** The button actions, which also pick each button's icon. */
    enum Action : int
    {
        copyDiagnosticsAction = 0,
        saveDiagnosticsAction,
        contactSupportAction,
        copyEmailAction,
        resetDspAction,
        openConfigFolderAction,
        userManualAction,
        quickStartAction,
        closeAction,
        numActions
    };

    /** A large button with an icon and an upper-case label. */
    class IconActionButton : public juce::Button
    {
    public:
        IconActionButton (const juce::String& label, int actionIndex, int styleIndex);

        int getAction() const noexcept { return action; }
        int getStyle() const noexcept { return style; } // 0 normal, 1 primary, 2 danger

        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        int action, style;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconActionButton)
    };

    explicit SupportDiagnosticsPanel (SystemInfo systemInfo);
    ~SupportDiagnosticsPanel() override;

    /** The diagnostics text, built fresh on every call. */
    juce::String buildReport() const;

    /** Asks for a file with the native save dialog (which asks before replacing a file)
        and writes the report of this moment to it. */
    void doSaveDiagnostics();

    /** The save dialog of doSaveDiagnostics, starting at the given file. */
    void launchSaveDialog (const juce::File& startFile);

    /** Writes a report to a chosen file and shows the outcome in the header's status. */
    bool saveReportTo (const juce::File& file, const juce::String& report);

    /** The header's status line: "READY", or the outcome of the last save or
        folder or link request; error states are drawn in the danger colour. */
    const juce::String& getStatusText() const noexcept { return statusText; }
    bool isStatusError() const noexcept { return statusIsError; }

    /** The uniform scale of the design space; 1 while the panel has no size. */
    float getScale() const;

    const SystemInfo& getInfo() const noexcept { return info; }
    IconActionButton* getButton (int actionIndex) const;
    juce::FileChooser* getFileChooser() const noexcept { return fileChooser.get(); }
    bool hasLogo() const noexcept { return logo != nullptr; }

    /** The proposed file for a save: the product name without spaces, the
        stamp and ".txt" in the user's home folder. The name is always one legal
        file name: folder separators, characters that are not allowed in file
        names and leading dots are taken out of the product name. */
    static juce::File proposedReportFile (const juce::String& pluginName, const juce::String& stamp);

    /** Text with every control character (line breaks included) turned into a space,
        so that a value from the system can never start a line of its own. */
    static juce::String withControlCharactersAsSpaces (const juce::String& text);

    /** Writes a report as UTF-8 without byte-order mark and with CRLF line ends. */
    static bool writeReport (const juce::File& file, const juce::String& report);

    /** The report's time stamp: yyyy-mm-ddThh:mm:ss.mmm with the offset from UTC as +hh:mm. */
    static juce::String formatReportTime (juce::Time time);

    void paint (juce::Graphics& g) override;
    void resized() override;

    std::function<void()> onResetDsp;
    std::function<void()> onClose;

private:
    SystemInfo info;
    std::unique_ptr<juce::Drawable> logo;
    std::array<std::unique_ptr<IconActionButton>, numActions> buttons;
    std::unique_ptr<juce::FileChooser> fileChooser;
    juce::String statusText { "READY" };
    bool statusIsError = false;

    void initButtons();
    void performAction (int actionIndex);
    void openLink (const juce::String& link);
    void openConfigFolder();
    void setStatus (const juce::String& text, bool isError);

    void paintHeader (juce::Graphics& g, juce::Rectangle<int> area, float s) const;
    void paintAboutCard (juce::Graphics& g, juce::Rectangle<int> card, float s) const;
    void paintSystemCard (juce::Graphics& g, juce::Rectangle<int> card, float s) const;
    static void paintCard (juce::Graphics& g, juce::Rectangle<int> card, const juce::String& title, int iconKind,
                           float s);
    static void paintPrivacyCard (juce::Graphics& g, juce::Rectangle<int> card, float s);
    static void paintActionArea (juce::Graphics& g, juce::Rectangle<int> area, float s);
    static void paintInfoRow (juce::Graphics& g, int x, int y, int width, const juce::String& label,
                              const juce::String& value, float s);

public:
    /** Card icons: 0 info, 1 monitor, 2 shield, 3 padlock, each on its own rounded box. */
    static void paintCardIcon (juce::Graphics& g, juce::Rectangle<float> area, int kind, juce::Colour colour);

    /** The icon of a button action; Close and unknown actions draw nothing. */
    static void paintActionIcon (juce::Graphics& g, juce::Rectangle<float> area, int actionIndex, juce::Colour colour);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SupportDiagnosticsPanel)
};

} // namespace quarnwell::ui_pro::controls
