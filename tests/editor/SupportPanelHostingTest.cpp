/*
 * Tests how the editor builds and hosts its support diagnostics panel. The covered parts are the
 * name tables for plug-in wrapper types and channel layouts, the summary the panel reports, and
 * the overlay that slides one panel in and out at a time. Tests on the chrome fixture prepare the
 * processor and open the panel through the editor or its menu. They finish each slide by calling
 * the overlay's timer callback directly. Reset to Init from the panel, and deleting the editor
 * while the panel still slides in, are checked too.
 */
#include "tests/editor/ChromeTestFixture.h"

#include "editor/ProductInfo.h"
#include "editor/SupportSystemInfo.h"

using quarnwell::ui_pro::controls::SupportDiagnosticsPanel;

namespace
{
class SupportPanelHosting : public ChromeFixture
{
protected:
    /** Lets the overlay's slide run to its end. */
    void finishSlide()
    {
        // The 260 ms sleep lets the slide's time pass, so the single direct timer tick that
        // follows can take the slide to its end.
        juce::Thread::sleep (260);
        editor->getOverlay().timerCallback();
    }
};
} // namespace

TEST (SupportSystemInfo, NamesWrapperTypesAndChannelLayouts)
{
    using Wrapper = juce::AudioProcessor::WrapperType;
    const std::pair<Wrapper, const char*> wrappers[] = {
        { juce::AudioProcessor::wrapperType_Undefined, "Unknown" },
        { juce::AudioProcessor::wrapperType_VST, "VST" },
        { juce::AudioProcessor::wrapperType_VST3, "VST3" },
        { juce::AudioProcessor::wrapperType_AudioUnit, "AU" },
        { juce::AudioProcessor::wrapperType_AudioUnitv3, "AUv3" },
        { juce::AudioProcessor::wrapperType_AAX, "AAX" },
        { juce::AudioProcessor::wrapperType_Standalone, "Standalone" },
        { juce::AudioProcessor::wrapperType_Unity, "Unity" },
        { juce::AudioProcessor::wrapperType_LV2, "LV2" },
        // Beyond the last named type, yet inside the range of values the type can hold.
        { static_cast<Wrapper> (juce::AudioProcessor::wrapperType_LV2 + 1), "Unknown" },
    };
    for (const auto& [type, name] : wrappers)
        EXPECT_EQ (tamberlune::wrapperTypeName (type), name);

    // Input and output counts of at most two give Mono or Stereo by the larger count, e.g. 0 in /
    // 1 out is Mono and 2 in / 1 out is Stereo. The larger counts tested are named inputs.outputs,
    // as 6.6 and 2.6.
    const struct
    {
        int inputs, outputs;
        const char* layout;
    } layouts[] = { { 1, 1, "Mono" },   { 0, 1, "Mono" }, { 2, 1, "Stereo" },
                    { 2, 2, "Stereo" }, { 6, 6, "6.6" },  { 2, 6, "2.6" } };
    for (const auto& c : layouts)
        EXPECT_EQ (tamberlune::channelLayoutName (c.inputs, c.outputs), c.layout);
}

TEST_F (SupportPanelHosting, SummaryComesFromProcessorSystemAndProduct)
{
    // Two inputs and two outputs at 44.1 kHz, which the summary must report exactly, with the
    // fixture's block size as its buffer size.
    prepare (2, 2, 44100.0);
    editor->openSupportPanel();
    ASSERT_NE (editor->getSupportPanel(), nullptr);

    const auto& info = editor->getSupportPanel()->getInfo();
    const auto& product = tamberlune::getProductInfo();
    EXPECT_EQ (info.pluginName, product.name);
    EXPECT_EQ (info.version, product.version);
    EXPECT_EQ (info.format, "Unknown"); // no plug-in wrapper in a test program
    // This expectation holds only for an x64 test build.
    EXPECT_EQ (info.architecture, "x64");
    EXPECT_EQ (info.pluginType, "Hysteresis / Saturation");
    EXPECT_EQ (info.channelLayout, "Stereo");
    EXPECT_EQ (info.numInputs, 2);
    EXPECT_EQ (info.numOutputs, 2);
    EXPECT_EQ (info.bufferSize, blockSize);
    EXPECT_DOUBLE_EQ (info.sampleRate, 44100.0);
    EXPECT_EQ (info.contactUrl, product.supportUrl);
    EXPECT_EQ (info.manualUrl, product.userManualUrl);
    EXPECT_EQ (info.quickStartUrl, product.quickStartUrl);
    EXPECT_TRUE (info.supportEmail.contains ("@"));
    // The configuration folder's path must end with the vendor and product folders, and the RAM
    // reading must be above zero.
    EXPECT_TRUE (info.configFolder.getFullPathName().endsWith ("Quarnwell/Tamberlune"));
    EXPECT_GT (info.ramMb, 0);
}

TEST_F (SupportPanelHosting, OnePanelAtATimeDeletedOnceItHasSlidOut)
{
    auto& overlay = editor->getOverlay();
    // Before any panel opens, the overlay is hidden but already a child of the editor, covering
    // its whole area.
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getParentComponent(), editor.get());
    EXPECT_EQ (overlay.getBounds(), editor->getLocalBounds());

    editor->getMenuControl().selectItemById ("support");
    auto* first = editor->getSupportPanel();
    ASSERT_NE (first, nullptr);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (overlay.getCurrentPanel(), first);

    // Choosing the menu item again while the panel is open keeps the same panel rather than making
    // a second one.
    editor->getMenuControl().selectItemById ("support");
    EXPECT_EQ (editor->getSupportPanel(), first);
    finishSlide();

    // Close slides the panel out; opening again while it leaves does nothing.
    first->onClose();
    EXPECT_TRUE (overlay.isAnimating());
    editor->openSupportPanel();
    EXPECT_EQ (editor->getSupportPanel(), first);
    // The open request during the slide-out neither replaces the panel nor turns the slide into an
    // opening one.
    EXPECT_FALSE (overlay.isOpening());

    finishSlide();
    // Once the slide-out ends, the panel is deleted and the overlay hidden, so the later open
    // makes a fresh panel.
    EXPECT_EQ (editor->getSupportPanel(), nullptr);
    EXPECT_FALSE (overlay.isVisible());

    editor->openSupportPanel();
    EXPECT_NE (editor->getSupportPanel(), nullptr);
}

TEST_F (SupportPanelHosting, ResetDspIsAnUndoableStepAndKeepsThePanel)
{
    // Program 5 is loaded first, so the reset has a program to move away from. Afterwards the
    // program is 0, the undo step is named, the header shows Init and the same panel stays on the
    // overlay.
    editor->selectPreset (5);
    editor->openSupportPanel();
    auto* panel = editor->getSupportPanel();
    ASSERT_NE (panel, nullptr);

    panel->getButton (SupportDiagnosticsPanel::resetDspAction)->onClick();
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (undoManager().getUndoDescription(), "Reset to Init");
    EXPECT_EQ (editor->getHeaderBar().getStatusText(), "Init");
    EXPECT_EQ (editor->getSupportPanel(), panel);
    EXPECT_EQ (editor->getOverlay().getCurrentPanel(), panel);
}

TEST_F (SupportPanelHosting, ClosingTheEditorWithThePanelOpenIsSafe)
{
    prepare (2, 2, 48000.0);
    editor->openSupportPanel();
    // A SafePointer turns null when its component is deleted, so it shows whether the panel went
    // with the editor.
    juce::Component::SafePointer<juce::Component> panel (editor->getSupportPanel());
    ASSERT_NE (panel.getComponent(), nullptr);
    // The editor is deleted while the opening slide is still running.
    ASSERT_TRUE (editor->getOverlay().isAnimating()) << "closed while the panel still slides in";

    editor.reset();
    EXPECT_EQ (panel.getComponent(), nullptr) << "the panel goes with the editor";

    // Nothing of the closed editor is reached any more: the processor takes changes and
    // plays, and the next editor opens a panel of its own.
    setParameter ("link", 0.0f);
    processBlock (0.5f);
    // A new editor on the same processor must be able to host a panel of its own.
    editor = std::make_unique<TamberluneAudioProcessorEditor> (processor);
    editor->openSupportPanel();
    ASSERT_NE (editor->getSupportPanel(), nullptr);
    EXPECT_EQ (editor->getOverlay().getCurrentPanel(), editor->getSupportPanel());
}
