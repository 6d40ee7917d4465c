// Writes pictures of the footer tiles, the oversampling list, the slide-in
// overlay and the support panel to the folder given on the command line.
#include "tests/support/ComponentImages.h"
#include "tests/support/SupportPanelExampleInfo.h"
#include "ui_pro/controls/CpuUsageControl.h"
#include "ui_pro/controls/LatencyControl.h"
#include "ui_pro/controls/OutputModeControl.h"
#include "ui_pro/controls/OversamplingControl.h"
#include "ui_pro/controls/SampleRateControl.h"
#include "ui_pro/controls/SupportDiagnosticsPanel.h"
#include "ui_pro/overlays/SlideInOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace controls = quarnwell::ui_pro::controls;
using test_support::writeSnapshot;

namespace
{
// Returns 0 only when every writeSnapshot call succeeded; any failure makes it return 1.
int run (const juce::File& folder)
{
    bool ok = true;

    // The footer strip: a dark band holding the tiles, the list open above the OS tile.
    juce::Component host;
    host.setSize (560, 300);
    // The band fills the bottom 60 px of a 300 px host, which leaves room above it for the
    // oversampling list to open.
    struct Band : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF111518)); }
    } band;
    band.setBounds (0, 240, 560, 60);
    host.addAndMakeVisible (band);

    controls::OversamplingControl os;
    controls::SampleRateControl rate;
    controls::LatencyControl latency;
    controls::CpuUsageControl cpu;
    controls::OutputModeControl mode;
    rate.setSampleRate (44100.0);
    latency.setLatencyMs (1.5f);
    cpu.setCpuPercent (12.5f);

    // Tiles sit left to right 8 px apart, each at the width it set for itself.
    int x = 8;
    for (juce::Component* c : std::initializer_list<juce::Component*> { &os, &rate, &latency, &cpu, &mode })
    {
        band.addAndMakeVisible (c);
        c->setTopLeftPosition (x, 8);
        x += c->getWidth() + 8;
    }

    // The getter and setter share this local by reference, so choosing a row changes what the tile
    // reads back. The third callback is left empty.
    int quality = 3;
    os.setCallbacks ({ [&] { return static_cast<controls::OversamplingQuality> (quality); },
                       [&] (controls::OversamplingQuality q) { quality = static_cast<int> (q); },
                       {} });
    ok &= writeSnapshot (band, folder, "footer-tiles", 2.0f);

    // The disabled picture dims the CPU tile and hides the output-mode knob. The CPU tile is then
    // re-enabled so later pictures show it enabled.
    cpu.setEnabled (false);
    mode.setKnobVisible (false);
    ok &= writeSnapshot (band, folder, "footer-tiles-disabled", 2.0f);
    cpu.setEnabled (true);

    os.showPopup();
    // A synthetic move over the centre of row 2 gives the open list a hovered row in the picture.
    if (auto* popup = os.getPopup())
        popup->mouseMove (juce::MouseEvent (
            juce::Desktop::getInstance().getMainMouseSource(),
            controls::OversamplingControl::getRowBounds (os.getListBounds(), 2).getCentre().toFloat(), {}, 1.0f, 0.0f,
            0.0f, 0.0f, 0.0f, popup, popup, juce::Time(), {}, juce::Time(), 1, false));
    ok &= writeSnapshot (host, folder, "oversampling-open", 2.0f);
    os.hidePopup();

    // The support panel at design size and at half size, and half-way into the overlay.
    auto info = quarnwell::ui_pro::testing::exampleSystemInfo();
    // A very long CPU name shows how the panel handles text wider than its field.
    info.cpuName =
        "An Exceedingly Long Processor Model Name With Many Cores And A Very Long Marketing Suffix @ 3.20GHz";
    info.hostName = "Example Host 4";
    controls::SupportDiagnosticsPanel panel (info);
    panel.setSize (1672, 941);
    ok &= writeSnapshot (panel, folder, "support-panel", 1.0f);
    panel.setSize (836, 471);
    ok &= writeSnapshot (panel, folder, "support-panel-half", 1.0f);

    juce::Component editor;
    editor.setSize (836, 471);
    struct Backdrop : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF3A4650)); }
    } backdrop;
    backdrop.setBounds (editor.getLocalBounds());
    editor.addAndMakeVisible (backdrop);
    quarnwell::ui_pro::overlays::SlideInOverlay overlay;
    overlay.setBounds (editor.getLocalBounds());
    editor.addChildComponent (overlay);
    overlay.show (&panel);
    // No message loop runs here, so after real time has passed the overlay's timer callback is
    // called by hand to advance it.
    juce::Thread::sleep (110);
    overlay.timerCallback();
    ok &= writeSnapshot (editor, folder, "slide-in-overlay", 1.0f);

    // Children are detached before the stack components are destroyed in reverse order of
    // declaration.
    band.removeAllChildren();
    host.removeAllChildren();
    editor.removeAllChildren();
    return ok ? 0 : 1;
}
} // namespace

// Initialises JUCE's GUI classes for the run and takes the output folder from the command line.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    return run (test_support::snapshotFolder (argc, argv));
}
