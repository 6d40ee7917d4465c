// Writes pictures of the knob, the toggle buttons, the scaffold panels and the
// whole scaffold bound to a stand-in processor's parameters, for a look by eye.
// Usage: tamberlune_ui_pro_knobs_snapshots <output folder>
#include "tests/support/ComponentImages.h"
#include "tests/ui_pro/ScaffoldTestProcessor.h"
#include "ui_pro/controls/EffectEditorScaffold.h"
#include "ui_pro/controls/KnobControl.h"
#include "ui_pro/controls/LinkIconButton.h"
#include "ui_pro/controls/OnOffButton.h"
#include "ui_pro/controls/PowerButton.h"
#include "ui_pro/style/DesignTokens.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace controls = quarnwell::ui_pro::controls;
namespace style = quarnwell::ui_pro::style;
using test_support::writeSnapshotAndReport;

namespace
{
/** Lays the components out in a row on a dark backdrop. */
class Row : public juce::Component
{
public:
    // Places each added component 10 pixels right of the previous one, at y 10, then grows the row
    // to fit. The width becomes the next x, and the height the tallest child plus 10 above and 10
    // below. For example, adding a 70-wide button to an empty row puts it at x 10, moves x to 90
    // and makes the row 90 wide.
    void add (juce::Component& c)
    {
        c.setTopLeftPosition (x, 10);
        x += c.getWidth() + 10;
        addAndMakeVisible (c);
        setSize (x, juce::jmax (getHeight(), c.getHeight() + 20));
    }

    // Fills the whole backdrop in one colour before the children paint over it.
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF0A0D0Fu)); }

private:
    // Left edge for the next added component, starting with a 10-pixel margin.
    int x = 10;
};

} // namespace

// Every snapshot is attempted even after one fails. The result is 0 only if all of them were
// written and reported, and 1 otherwise.
int main (int argc, char** argv)
{
    // Keeps the GUI framework initialised for the whole run, which must hold before any component
    // below is built or painted.
    juce::ScopedJuceInitialiser_GUI juce;
    // The output folder comes from the command line.
    const auto folder = test_support::snapshotFolder (argc, argv);
    bool ok = true;

    {
        // Each of the six knobs shows one setting: a default knob with a label, a full value with
        // another accent role and a two-line label, a zero value, a disabled knob, layout style 0
        // with no label at a fixed 110 by 44, and a knob capped at a 42-pixel diameter with its
        // own text styles and gaps.
        controls::KnobControl half, full, low, disabled, compact, small;
        half.setLabel ("DRIVE");
        full.setValue (1.0f);
        full.setAccentRole (style::rightLaneRole);
        full.setLabel ("TWO\nLINES");
        low.setValue (0.0f);
        disabled.setValue (0.7f);
        disabled.setEnabled (false);
        compact.setLayoutStyle (0);
        compact.setLabelVisible (false);
        compact.setSize (110, 44);
        compact.setValueText ("-3.0 dB");
        small.setMaxKnobDiameter (42);
        small.setLabelTextStyle ({ 9.5f, juce::Colour (0xFFAAB2BAu) });
        small.setValueTextStyle ({ 10.5f, juce::Colour (0xFFF2F4F6u) });
        small.setLabelGap (2);
        small.setValueGap (0);
        small.setValue (0.33f);
        Row row;
        // Knobs are added in declaration order, so they appear left to right in that order.
        for (auto* k : { &half, &full, &low, &disabled, &compact, &small })
            row.add (*k);
        // The &= keeps any earlier failure in ok while later snapshots still run.
        ok &= writeSnapshotAndReport (row, folder, "knobs", 3.0f);
    }
    {
        // One accent colour is shared by all seven buttons, so only their state and size differ
        // between the pictures.
        const juce::Colour accent (0xFFF67F2Du);
        controls::OnOffButton off (accent), on (accent), caption (accent);
        controls::LinkIconButton linkOff (accent), linkOn (accent);
        controls::PowerButton powerOff (accent), powerOn (accent);
        caption.setText ("AUTO GAIN");
        // The toggle state is set without notifying listeners; only the painted look changes.
        on.setToggleState (true, juce::dontSendNotification);
        caption.setToggleState (true, juce::dontSendNotification);
        linkOn.setToggleState (true, juce::dontSendNotification);
        powerOn.setToggleState (true, juce::dontSendNotification);
        off.setSize (70, 32);
        on.setSize (70, 32);
        caption.setSize (104, 28);
        linkOff.setSize (70, 32);
        linkOn.setSize (70, 32);
        powerOff.setSize (26, 26);
        powerOn.setSize (26, 26);
        Row row;
        // The explicit list of Component pointers lets three different button types share one
        // loop.
        for (juce::Component* b :
             std::initializer_list<juce::Component*> { &off, &on, &caption, &linkOff, &linkOn, &powerOff, &powerOn })
            row.add (*b);
        ok &= writeSnapshotAndReport (row, folder, "toggle-buttons", 4.0f);
    }
    {
        // The scaffold is bound to the processor's parameter state and the ids from
        // scaffoldTestIds, so setting a parameter below changes what the scaffold shows.
        quarnwell::ui_pro::testing::ScaffoldTestProcessor processor;
        auto& state = processor.state;
        const auto ids = quarnwell::ui_pro::testing::scaffoldTestIds();
        controls::EffectEditorScaffold scaffold (state, ids, style::colourFor (style::linkedLaneRole),
                                                 style::colourFor (style::cyanRole), nullptr);
        controls::KnobControl mix;
        mix.setLabel ("MIX");
        mix.setSize (170, 180);
        mix.setMaxKnobDiameter (110);
        // The mix knob is passed by pointer to appear in the scaffold's global area at the size
        // set above.
        scaffold.setGlobalExtraControl (&mix);
        scaffold.setSize (1636, 704);

        // Sets a parameter from its plain value: the parameter's own range converts it to 0..1 and
        // the host is notified, so attached controls follow. Each id must name a parameter in the
        // state. For example, inputGain2 at -6 is mapped through that parameter's range, not
        // written as -6.
        const auto set = [&] (const char* id, float plain)
        {
            auto* p = state.getParameter (id);
            p->setValueNotifyingHost (p->convertTo0to1 (plain));
        };
        set ("link", 1.0f);
        // The first picture has the lanes linked.
        ok &= writeSnapshotAndReport (scaffold, folder, "scaffold-linked", 1.0f);
        // Several parameters are changed before the second picture. The two panel pictures that
        // follow show this same state at scale 2.
        set ("link", 0.0f);
        set ("stereoMode", 1.0f);
        set ("laneBBypass", 1.0f);
        set ("autoGainOut", 1.0f);
        set ("inputGain2", -6.0f);
        ok &= writeSnapshotAndReport (scaffold, folder, "scaffold-mid-side", 1.0f);
        ok &= writeSnapshotAndReport (scaffold.getGlobalIoPanel(), folder, "global-io-panel", 2.0f);
        ok &= writeSnapshotAndReport (scaffold.getInputOutputPanel(), folder, "input-output-panel", 2.0f);
    }
    // The exit status is 0 only when every snapshot succeeded.
    return ok ? 0 : 1;
}
