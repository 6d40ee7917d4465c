// The ID table the editor hands the component library's scaffold, against the
// product's own parameters.
#include "editor/EditorParameterIds.h"
#include "engine/TamberluneAudioProcessor.h"
#include "ui_pro/controls/EffectEditorScaffold.h"
#include "ui_pro/style/DesignTokens.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace style = quarnwell::ui_pro::style;
using quarnwell::ui_pro::controls::EffectEditorScaffold;

TEST (EditorScaffoldIds, BindEveryControlOfTheScaffoldToTheProductsParameters)
{
    TamberluneAudioProcessor processor;
    auto& state = processor.getValueTreeState();
    // The scaffold is built on the processor's parameter state and the editor's ID table, and
    // setSize gives it a size so its panels are laid out before the checks below read them.
    EffectEditorScaffold scaffold (state, tamberlune::scaffoldParameterIds(), style::colourFor (style::linkedLaneRole),
                                   style::colourFor (style::cyanRole), nullptr);
    scaffold.setSize (1636, 704);

    auto& global = scaffold.getGlobalIoPanel();
    auto& io = scaffold.getInputOutputPanel();
    auto& lanes = scaffold.getLaneStack();
    // Each listed control must come out enabled. The list spans the global column, both lane power
    // buttons and the input/output panel. A failure is reported with the component's name.
    for (auto* c : std::initializer_list<juce::Component*> {
             &global.bypassButton, &global.linkButton, &global.msModeButton, &lanes.getPowerButton (0),
             &lanes.getPowerButton (1), &io.inputLinkButton, &io.outputLinkButton, &io.inputAutoGainButton,
             &io.outputAutoGainButton, &io.inputGainA, &io.inputGainB, &io.outputGainA, &io.outputGainB })
        EXPECT_TRUE (c->isEnabled()) << c->getName();

    // The lane stack shows mode 0 exactly when the raw "link" value is above 0.5.
    const bool linked = state.getRawParameterValue ("link")->load() > 0.5f;
    EXPECT_EQ (lanes.getLaneMode() == 0, linked);
    // The first input gain knob must show the same text the parameter itself formats for its
    // current normalised value.
    EXPECT_EQ (io.inputGainA.getDisplayedValueText(),
               state.getParameter ("inputGain1")->getText (state.getParameter ("inputGain1")->getValue(), 0));
}
