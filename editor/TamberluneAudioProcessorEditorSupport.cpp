// The support and diagnostics panel, slid in over the whole window from the
// header menu and deleted again once it has slid out.

#include "editor/TamberluneAudioProcessorEditor.h"

#include "editor/ProductInfo.h"
#include "editor/SupportSystemInfo.h"
#include "engine/TamberluneAudioProcessor.h"

void TamberluneAudioProcessorEditor::setUpSupportOverlay()
{
    addChildComponent (overlay);
    overlay.onHidden = [this] (juce::Component* panel)
    {
        if (panel != nullptr && panel == supportPanel.get())
            supportPanel.reset();
    };
}

void TamberluneAudioProcessorEditor::openSupportPanel()
{
    // Shown, or still sliding out: one panel at a time.
    if (supportPanel != nullptr)
        return;

    supportPanel = std::make_unique<quarnwell::ui_pro::controls::SupportDiagnosticsPanel> (
        tamberlune::makeSupportSystemInfo (tamberluneProcessor, tamberlune::getProductInfo()));
    supportPanel->onResetDsp = [this] { resetToInit(); };
    supportPanel->onClose = [this] { closeSupportPanel(); };
    overlay.show (supportPanel.get());
}

void TamberluneAudioProcessorEditor::closeSupportPanel()
{
    if (supportPanel != nullptr && overlay.getCurrentPanel() == supportPanel.get())
        overlay.hide();
}
