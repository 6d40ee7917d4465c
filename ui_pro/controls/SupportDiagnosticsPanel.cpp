/*
 * Builds the support panel's buttons and routes each click to its action: copying or saving a
 * plain-text report built from the SystemInfo record, opening links or the config folder through
 * DesktopLauncher, or calling the owner's onResetDsp and onClose callbacks. The constructor
 * flattens the record's texts to one line each before anything reads them, so the report and the
 * painted rows use the same cleaned values. Every failure comes back through setStatus(), which
 * stores the text and error flag that the header paints, then repaints. Saving is asynchronous:
 * the report is captured when the dialog opens and is written only if the panel still exists when
 * a file is chosen. resized() places the nine buttons on the design space, scaled by getScale().
 */
#include "ui_pro/controls/SupportDiagnosticsPanel.h"

#include "ui_pro/controls/DesktopLauncher.h"
#include "UiProResources.h"

namespace quarnwell::ui_pro::controls
{

namespace
{
// The design-space size. getScale() fits it into the component by the smaller of the two ratios.
constexpr float designWidth = 1672.0f;
constexpr float designHeight = 941.0f;

// Scales a design-space length and truncates toward zero. For example, 46 at scale 0.7 gives 32
// (from 32.2).
int scaled (float n, float s)
{
    return static_cast<int> (n * s);
}

// Entry i of buttonDescriptions is the button of Action i. The style is 0 normal, 1 primary or 2
// danger, as IconActionButton::getStyle() reports it.
struct ButtonDescription
{
    const char* label;
    int style;
};

constexpr std::array<ButtonDescription, SupportDiagnosticsPanel::numActions> buttonDescriptions { {
    { "Copy Diagnostics", 0 },
    { "Save Diagnostics", 0 },
    { "Contact Support", 1 },
    { "Copy Email", 0 },
    { "Reset DSP", 2 },
    { "Open Config Folder", 0 },
    { "User Manual", 0 },
    { "Quick Start", 0 },
    { "Close", 0 },
} };
} // namespace

SupportDiagnosticsPanel::IconActionButton::IconActionButton (const juce::String& label, int actionIndex, int styleIndex)
    : juce::Button (label),
      action (actionIndex),
      style (styleIndex)
{
    // It draws no keyboard focus, so it takes none: a key never fires it unseen.
    setWantsKeyboardFocus (false);
}

SupportDiagnosticsPanel::SupportDiagnosticsPanel (SystemInfo systemInfo) : info (std::move (systemInfo))
{
    // Only these nine display texts are flattened. The URLs, the email address and the config
    // folder are kept exactly as given.
    for (auto* text : { &info.pluginName, &info.version, &info.format, &info.architecture, &info.pluginType,
                        &info.osName, &info.cpuName, &info.hostName, &info.channelLayout })
        *text = withControlCharactersAsSpaces (*text);

    setOpaque (false);
    // The logo stays null if the image data cannot be parsed; paintHeader() and hasLogo() both
    // check for that.
    logo = juce::Drawable::createFromImageData (UiProResources::larkspindle_v3_11_svg,
                                                static_cast<size_t> (UiProResources::larkspindle_v3_11_svgSize));
    initButtons();
}

SupportDiagnosticsPanel::~SupportDiagnosticsPanel()
{
    // Releases the chooser first, then the buttons in reverse order of creation, all before the
    // base Component destructor runs.
    fileChooser.reset();
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
        it->reset();
}

void SupportDiagnosticsPanel::initButtons()
{
    for (int i = 0; i < numActions; ++i)
    {
        const auto& description = buttonDescriptions[static_cast<size_t> (i)];
        auto& button = buttons[static_cast<size_t> (i)];
        // Each button keeps its action index, which picks its icon and the centred Close layout in
        // paintButton().
        button = std::make_unique<IconActionButton> (description.label, i, description.style);
        // Capturing this is bounded by ownership: the panel owns the button that holds this
        // callback.
        button->onClick = [this, i] { performAction (i); };
    }

    // The buttons are added in a second pass, after all nine exist, in action order.
    for (auto& button : buttons)
        addAndMakeVisible (*button);
}

SupportDiagnosticsPanel::IconActionButton* SupportDiagnosticsPanel::getButton (int actionIndex) const
{
    // Any out-of-range index, including negatives and numActions itself, gives nullptr.
    return juce::isPositiveAndBelow (actionIndex, static_cast<int> (numActions))
               ? buttons[static_cast<size_t> (actionIndex)].get()
               : nullptr;
}

void SupportDiagnosticsPanel::performAction (int actionIndex)
{
    switch (actionIndex)
    {
        // The report is rebuilt on each click, so its time stamp is the moment of the click.
        case copyDiagnosticsAction: juce::SystemClipboard::copyTextToClipboard (buildReport()); break;

        case saveDiagnosticsAction: doSaveDiagnostics(); break;

        case contactSupportAction: openLink (info.contactUrl); break;

        // An empty address copies nothing and leaves the clipboard unchanged.
        case copyEmailAction:
            if (info.supportEmail.isNotEmpty())
                juce::SystemClipboard::copyTextToClipboard (info.supportEmail);
            break;

        // If the owner sets no callback, the Reset DSP and Close buttons do nothing.
        case resetDspAction:
            if (onResetDsp)
                onResetDsp();
            break;

        case openConfigFolderAction: openConfigFolder(); break;

        case userManualAction: openLink (info.manualUrl); break;

        case quickStartAction: openLink (info.quickStartUrl); break;

        case closeAction:
            if (onClose)
                onClose();
            break;

        default: break;
    }
}

void SupportDiagnosticsPanel::openLink (const juce::String& link)
{
    // A blank or whitespace-only link is ignored silently, with no status message.
    if (link.trim().isEmpty())
        return;
    // The status separates a link that DesktopLauncher refuses from one it accepts but fails to
    // open.
    if (! DesktopLauncher::openLink (link))
        setStatus (DesktopLauncher::isOpenableLink (link) ? "COULD NOT OPEN THE LINK" : "LINK NOT ALLOWED", true);
}

void SupportDiagnosticsPanel::openConfigFolder()
{
    const auto& folder = info.configFolder;
    // A default File means no folder was given, so nothing is created. isDirectory() then fails,
    // and the status reports the folder as unavailable. A failed createDirectory() reaches the
    // same branch.
    if (folder != juce::File() && ! folder.exists())
        folder.createDirectory();

    // Only the folder itself is shown: never a parent in its place.
    if (! folder.isDirectory())
        setStatus ("CONFIG FOLDER UNAVAILABLE", true);
    else if (! DesktopLauncher::revealFolder (folder))
        setStatus ("COULD NOT OPEN THE CONFIG FOLDER", true);
}

void SupportDiagnosticsPanel::setStatus (const juce::String& text, bool isError)
{
    // The status stays until the next call replaces it; nothing resets it to "READY".
    statusText = text;
    statusIsError = isError;
    repaint();
}

juce::String SupportDiagnosticsPanel::withControlCharactersAsSpaces (const juce::String& text)
{
    juce::String result;
    // This is only a size hint. Each input character maps to exactly one output character, so the
    // length is unchanged.
    result.preallocateBytes (text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        // Covers the C0 controls, DEL, the C1 controls, and the Unicode line and paragraph
        // separators. Tabs and newlines become spaces too.
        const bool control = c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0) || c == 0x2028 || c == 0x2029;
        result += control ? juce::juce_wchar (' ') : c;
    }
    return result;
}

juce::String SupportDiagnosticsPanel::formatReportTime (juce::Time time)
{
    // The offset is counted in whole minutes. For example, -19800 s gives -330 minutes, which
    // prints as "-05:30".
    const int offsetMinutes = time.getUTCOffsetSeconds() / 60;
    const int absoluteMinutes = std::abs (offsetMinutes);

    // getMonth() is zero-based, hence the +1.
    return juce::String::formatted ("%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d", time.getYear(),
                                    time.getMonth() + 1, time.getDayOfMonth(), time.getHours(), time.getMinutes(),
                                    time.getSeconds(), time.getMilliseconds(), offsetMinutes < 0 ? '-' : '+',
                                    absoluteMinutes / 60, absoluteMinutes % 60);
}

juce::String SupportDiagnosticsPanel::buildReport() const
{
    juce::String r;
    // The sample rate is printed with one decimal (48000 becomes "48000.0"), and an empty host
    // name is shown as "Standalone", as on the System card.
    r << "=== " << info.pluginName << " " << info.version << " - Diagnostics ===\n"
      << "Generated: " << formatReportTime (juce::Time::getCurrentTime()) << "\n\n"
      << "[About]\n"
      << "  Plugin       : " << info.pluginName << " v" << info.version << "\n"
      << "  Format       : " << info.format << "\n"
      << "  Architecture : " << info.architecture << "\n"
      << "  Type         : " << info.pluginType << "\n\n"
      << "[System]\n"
      << "  OS          : " << info.osName << "\n"
      << "  CPU         : " << info.cpuName << "\n"
      << "  RAM         : " << juce::String (info.ramMb) << " MB\n"
      << "  Host        : " << (info.hostName.isEmpty() ? juce::String ("Standalone") : info.hostName) << "\n"
      << "  Sample rate : " << juce::String (info.sampleRate, 1) << " Hz\n"
      << "  Buffer      : " << juce::String (info.bufferSize) << " samples\n"
      << "  Channels    : " << info.channelLayout << " (in " << juce::String (info.numInputs) << " / out "
      << juce::String (info.numOutputs) << ")\n\n";
    return r;
}

juce::File SupportDiagnosticsPanel::proposedReportFile (const juce::String& pluginName, const juce::String& stamp)
{
    // Spaces are removed first, then illegal characters, then leading dots. A name made only of
    // dots or spaces ends up empty and falls back to "Plugin".
    auto name = juce::File::createLegalFileName (withControlCharactersAsSpaces (pluginName).removeCharacters (" "))
                    .trimCharactersAtStart (".");
    if (name.isEmpty())
        name = "Plugin";
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile (name + "-diagnostics-" + juce::File::createLegalFileName (stamp) + ".txt");
}

bool SupportDiagnosticsPanel::writeReport (const juce::File& file, const juce::String& report)
{
    // Writes 8-bit text (UTF-8) with no byte-order mark, turning each line feed into CRLF. It
    // returns false when the write fails.
    return file.replaceWithText (report, false, false, "\r\n");
}

void SupportDiagnosticsPanel::doSaveDiagnostics()
{
    // The stamp uses local time at one-second resolution, so two saves within the same second
    // propose the same name; the dialog then warns before overwriting.
    const auto stamp = juce::Time::getCurrentTime().formatted ("%Y%m%d-%H%M%S");
    launchSaveDialog (proposedReportFile (info.pluginName, stamp));
}

void SupportDiagnosticsPanel::launchSaveDialog (const juce::File& startFile)
{
    // Resetting before creating keeps a single chooser at a time, so a new request replaces any
    // pending one.
    fileChooser.reset();
    fileChooser = std::make_unique<juce::FileChooser> ("Save diagnostics", startFile, "*.txt", true, false, nullptr);

    const int dialogFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                            | juce::FileBrowserComponent::warnAboutOverwriting;
    // The report is captured here, when the dialog opens, rather than when the user confirms. The
    // SafePointer drops the write if the panel has been deleted meanwhile.
    fileChooser->launchAsync (dialogFlags,
                              [safeThis = juce::Component::SafePointer<SupportDiagnosticsPanel> (this),
                               report = buildReport()] (const juce::FileChooser& chooser)
                              {
                                  const auto file = chooser.getResult();
                                  // Cancelling yields a default File, so nothing is written and
                                  // the status is left as it was.
                                  if (file != juce::File() && safeThis != nullptr)
                                      safeThis->saveReportTo (file, report);
                              });
}

bool SupportDiagnosticsPanel::saveReportTo (const juce::File& file, const juce::String& report)
{
    const bool written = writeReport (file, report);
    if (written)
        setStatus ("SAVED " + file.getFileName(), false);
    else
        setStatus ("COULD NOT SAVE " + file.getFullPathName(), true);
    return written;
}

float SupportDiagnosticsPanel::getScale() const
{
    // A zero-size panel would give scale 0, so it reports 1 instead.
    if (getWidth() <= 0 || getHeight() <= 0)
        return 1.0f;
    // For example, 836 x 941 gives min(1.0, 0.5) = 0.5.
    return juce::jmin (static_cast<float> (getHeight()) / designHeight, static_cast<float> (getWidth()) / designWidth);
}

void SupportDiagnosticsPanel::resized()
{
    const int width = getWidth(), height = getHeight();
    const float s = getScale();

    const int margin = scaled (40, s);
    const int buttonHeight = scaled (46, s);
    const int gap = scaled (12, s);
    const int closeHeight = scaled (44, s);
    const int innerWidth = width - 2 * margin;
    // At scale 1 and width 1672, the inner width is 1592 and each button is (1592 - 36) / 4 = 389
    // wide.
    const int buttonWidth = (innerWidth - 3 * gap) / 4;

    // Measures up from the bottom edge: an 18 margin, 16 above Close, 14 of padding, two rows,
    // Close and the row gap. At scale 1 and height 941 this gives y1 = 745 and y2 = 803, and Close
    // spans 865 to 909.
    const int y1 = height - scaled (18, s) - scaled (16, s) - scaled (14, s) - 2 * buttonHeight - closeHeight - gap;
    const int y2 = y1 + gap + buttonHeight;

    // The first eight actions form a 4 x 2 grid in action order. Close, at index 8, is placed
    // separately.
    for (int i = 0; i < 8; ++i)
        buttons[static_cast<size_t> (i)]->setBounds (margin + (i % 4) * (buttonWidth + gap), i < 4 ? y1 : y2,
                                                     buttonWidth, buttonHeight);

    const int closeWidth = scaled (220, s);
    // Close is centred horizontally under the grid, 16 below the second row.
    buttons[closeAction]->setBounds (margin + (innerWidth - closeWidth) / 2, y2 + buttonHeight + scaled (16, s),
                                     closeWidth, closeHeight);
}

} // namespace quarnwell::ui_pro::controls
