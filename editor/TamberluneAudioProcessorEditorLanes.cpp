// The editor's lane panels, their shaper knob groups, the knob wiring and the
// global input/output column hosted by the effect editor scaffold.
#include "editor/TamberluneAudioProcessorEditor.h"

#include "editor/CurveView.h"
#include "editor/EditorParameterIds.h"
#include "editor/LaneOuterPanel.h"
#include "editor/ProductControlArea.h"
#include "engine/TamberluneAudioProcessor.h"
#include "engine/parameters/ParameterChoices.h"
#include "ui_pro/style/DesignTokens.h"

#include <iterator>

namespace controls = quarnwell::ui_pro::controls;
namespace style = quarnwell::ui_pro::style;

namespace
{
constexpr int plateStyle = 1;
constexpr int mixKnobDiameter = 80;

// One lane's three knob groups, titled; the knobs of group g are the parameter table's
// shaper knobs of that group, in its order.
constexpr const char* laneAreaTitles[] = { "MAGNETIC DETAIL", "HYSTERESIS CORE", "TEXTURE" };

// Where each of a lane's knobs sits: the group within the lane, the knob within the group.
constexpr int knobArea (int k)
{
    return tamberlune::shaperKnobs[k].group;
}

// Counts the earlier knobs in the same group. For example, with groups {0, 0, 1, 1, 1, 2}, knob 3
// has one earlier knob in group 1, so its index is 1.
constexpr int knobIndex (int k)
{
    int index = 0;
    for (int earlier = 0; earlier < k; ++earlier)
        index += knobArea (earlier) == knobArea (k) ? 1 : 0;
    return index;
}

// The labels of a group's knobs (at most three; "" for an empty place) and their number.
struct AreaKnobs
{
    // Unused places stay "" so ProductControlArea always receives three label pointers.
    const char* labels[3] = { "", "", "" };
    int count = 0;
};

AreaKnobs knobsOfArea (int area)
{
    AreaKnobs knobs;
    // Labels fill in table order, and count ends as the number of knobs in the group.
    for (int k = 0; k < tamberlune::numShaperKnobs; ++k)
        if (knobArea (k) == area)
            knobs.labels[knobs.count++] = tamberlune::shaperKnobs[k].label;
    return knobs;
}

// Uses the last knob's group as the highest one, so the table must list groups in rising order for
// this check to hold.
static_assert (knobArea (tamberlune::numShaperKnobs - 1) + 1 == (int) std::size (laneAreaTitles),
               "one title per group of shaper knobs");
static_assert (knobIndex (tamberlune::numShaperKnobs - 1) < 3, "a group holds three knobs at most");

juce::RangedAudioParameter* findParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    // An empty id returns null without asking the state.
    return id.isEmpty() ? nullptr : state.getParameter (id);
}
} // namespace

void TamberluneAudioProcessorEditor::createLaneViews()
{
    for (size_t lane = 0; lane < (size_t) numLanes; ++lane)
    {
        laneOuterPanels[lane] = std::make_unique<LaneOuterPanel>();
        insetPlates[lane] = std::make_unique<quarnwell::ui_pro::primitives::InsetPlate> (plateStyle);
        curveViews[lane] = std::make_unique<CurveView>();
    }

    for (size_t i = 0; i < (size_t) numProductControlAreas; ++i)
    {
        // i % 3 is the group, so area i belongs to lane i / 3; laneKnob and layOutLanes index
        // areas the same way, as lane * 3 + group.
        const int area = (int) (i % 3);
        const auto knobs = knobsOfArea (area);
        // These starting roles are replaced by refreshLaneAppearance.
        const int role = i < 3 ? style::linkedLaneRole : style::rightLaneRole;
        productControlAreas[i] = std::make_unique<ProductControlArea> (laneAreaTitles[area], role, knobs.labels[0],
                                                                       knobs.labels[1], knobs.labels[2], knobs.count);
    }
}

void TamberluneAudioProcessorEditor::createScaffold()
{
    scaffold = std::make_unique<controls::EffectEditorScaffold> (
        tamberluneProcessor.getValueTreeState(), tamberlune::scaffoldParameterIds(),
        style::colourFor (style::linkedLaneRole), style::colourFor (style::cyanRole),
        &tamberluneProcessor.getCore().getUndoManager());

    // Both scaffold callbacks re-colour the lanes first and then lay the whole editor out again.
    const auto relayout = [this]
    {
        refreshLaneAppearance();
        resized();
    };
    scaffold->onLayoutChanged = relayout;
    scaffold->onAutoGainChanged = relayout;
}

void TamberluneAudioProcessorEditor::wireContentKnobs()
{
    mixKnob.setLabel ("MIX");
    mixKnob.setAccentRole (style::linkedLaneRole);
    mixKnob.setLayoutStyle (1);
    mixKnob.setMaxKnobDiameter (mixKnobDiameter);
    // The slot is appended before wiring so wireKnob can fill back(); if the parameter is missing,
    // the slot stays null.
    extraAttachments.emplace_back();
    wireKnob (mixKnob, extraAttachments.back(), tamberlune::ids::mix);

    // Each lane knob k is bound to shaperKnobId (lane, 1, k), and its attachment lives at
    // laneAttachments[lane][k].
    for (int lane = 0; lane < numLanes; ++lane)
        for (int k = 0; k < knobsPerLane; ++k)
            wireKnob (laneKnob (lane, k), laneAttachments[(size_t) lane][(size_t) k],
                      tamberlune::shaperKnobId (lane, 1, k));
}

controls::KnobControl& TamberluneAudioProcessorEditor::laneKnob (int lane, int k)
{
    // An out-of-range lane or knob is clamped to the nearest valid one, so a bad index returns an
    // edge knob rather than indexing past the areas.
    lane = juce::jlimit (0, numLanes - 1, lane);
    k = juce::jlimit (0, knobsPerLane - 1, k);
    return productControlAreas[(size_t) (lane * 3 + knobArea (k))]->getKnob (knobIndex (k));
}

void TamberluneAudioProcessorEditor::wireKnob (controls::KnobControl& knob,
                                               std::unique_ptr<juce::ParameterAttachment>& slot,
                                               const char* parameterID)
{
    auto& state = tamberluneProcessor.getValueTreeState();
    // A null or unknown id leaves the knob unwired and the slot untouched, so none of the
    // callbacks below are installed.
    auto* parameter = parameterID != nullptr ? findParameter (state, parameterID) : nullptr;
    if (parameter == nullptr)
        return;

    auto* knobControl = &knob;
    slot = std::make_unique<juce::ParameterAttachment> (
        *parameter,
        [knobControl, parameter] (float)
        {
            // The parameter's own value: a notification may carry a value it refused.
            const auto normalised = parameter->getValue();
            // Knob position and text both follow the stored normalised value.
            knobControl->setValue (normalised);
            knobControl->setValueText (parameter->getText (normalised, 0));
        },
        &tamberluneProcessor.getCore().getUndoManager());

    // The slot owns the attachment; the knob callbacks hold only this raw pointer to it.
    auto* attachment = slot.get();
    const auto finishEdit = [this]
    {
        // Taking a copy writes the parameter values into the state tree. It records
        // no undo: the tree has no undo manager, and the core's step recorder made
        // the gesture one undo step when it ended.
        (void) tamberluneProcessor.getValueTreeState().copyState();
        commandController.refreshControls();
    };

    // Drag start opens a gesture, each change is sent inside it, and drag end closes it, so one
    // drag is one gesture.
    knob.onDragStart = [attachment] { attachment->beginGesture(); };
    knob.onValueChange = [knobControl, parameter, attachment] (float normalised)
    {
        // The text follows the knob at once, without waiting for the attachment's callback.
        knobControl->setValueText (parameter->getText (normalised, 0));
        // The attachment takes a denormalised value, so the knob's 0..1 value is converted first.
        attachment->setValueAsPartOfGesture (parameter->convertFrom0to1 (normalised));
    };
    knob.onDragEnd = [attachment, finishEdit]
    {
        attachment->endGesture();
        finishEdit();
    };
    knob.onDoubleClick = [knobControl, parameter, attachment, finishEdit]
    {
        // getDefaultValue is normalised, so the knob takes it directly and only the attachment
        // gets the converted value.
        const auto normalisedDefault = parameter->getDefaultValue();
        knobControl->setValue (normalisedDefault);
        knobControl->setValueText (parameter->getText (normalisedDefault, 0));
        attachment->setValueAsCompleteGesture (parameter->convertFrom0to1 (normalisedDefault));
        finishEdit();
    };

    // Pushes the current value so the knob shows it before any edit.
    attachment->sendInitialUpdate();
}

bool TamberluneAudioProcessorEditor::getBoolParameter (const juce::String& parameterID) const
{
    if (auto* parameter = findParameter (tamberluneProcessor.getValueTreeState(), parameterID))
        return parameter->convertFrom0to1 (parameter->getValue()) >= 0.5f;
    return false;
}

int TamberluneAudioProcessorEditor::getChoiceParameter (const juce::String& parameterID) const
{
    if (auto* parameter = findParameter (tamberluneProcessor.getValueTreeState(), parameterID))
        return static_cast<int> (parameter->convertFrom0to1 (parameter->getValue()) + 0.5f);
    return 0;
}

int TamberluneAudioProcessorEditor::laneAccentRole (bool linked, bool midSide, int lane)
{
    // Link takes precedence over mid/side; any lane other than 0 gets the second role.
    if (linked)
        return style::linkedLaneRole;
    if (midSide)
        return lane == 0 ? style::midLaneRole : style::sideLaneRole;
    return lane == 0 ? style::leftLaneRole : style::rightLaneRole;
}

void TamberluneAudioProcessorEditor::layOutLanes()
{
    const bool linked = getBoolParameter (tamberlune::ids::link);

    // Linked, the first panel spans both lanes: 78 + 704 = 782, which is where the hidden second
    // panel (434 + 348) ends.
    const juce::Rectangle<int> laneArea { 12, 78, 1368, linked ? 704 : 348 };
    laneOuterPanels[0]->setBounds (laneArea);
    laneOuterPanels[1]->setBounds (12, 434, 1368, 348);
    laneOuterPanels[1]->setVisible (! linked);

    // Plate height is the panel height less 147, at least 196: linked 704 - 147 = 557; unlinked
    // 348 - 147 = 201, matching the second plate.
    insetPlates[0]->setBounds (160, laneArea.getY() + 10, 1210, juce::jmax (laneArea.getHeight() - 147, 196));
    insetPlates[1]->setBounds (160, 444, 1210, 201);
    insetPlates[1]->setVisible (! linked);

    for (size_t lane = 0; lane < (size_t) numLanes; ++lane)
    {
        const auto plate = insetPlates[lane]->getBounds();
        // The curve view leaves out the same right column, min (width, 90), that layOutFooter
        // gives the lane's meter strip.
        const auto view = plate.withTrimmedRight (juce::jmin (plate.getWidth(), 90));
        curveViews[lane]->setBounds (view);
        layoutControlAreaRow (view, *productControlAreas[lane * 3], *productControlAreas[lane * 3 + 1],
                              *productControlAreas[lane * 3 + 2]);
    }

    curveViews[1]->setVisible (! linked);
    // Areas from index 3 on belong to the second lane.
    for (size_t i = 3; i < (size_t) numProductControlAreas; ++i)
        productControlAreas[i]->setVisible (! linked);

    // The lane panels hide most of the lane frames beneath them: their
    // picture need not be built there.
    auto& laneStack = scaffold->getLaneStack();
    // Opaque areas of the visible panels, converted into the lane stack's coordinates.
    juce::RectangleList<int> covered;
    for (const auto& panel : laneOuterPanels)
        if (panel->isVisible())
            for (const auto& area : panel->getOpaqueArea())
                covered.add (laneStack.getLocalArea (panel.get(), area));
    laneStack.setCoveredAreas (covered);
}

void TamberluneAudioProcessorEditor::layoutControlAreaRow (juce::Rectangle<int> view, ProductControlArea& a1,
                                                           ProductControlArea& a2, ProductControlArea& a3)
{
    // The row is a third of the view, capped at 378, and centred under it. For example, a
    // 1120-wide view at x 160 gives a row of 373 at 160 + 373 = 533.
    const int rowWidth = juce::jmin (juce::jmax (view.getWidth() / 3, 0), 378);
    const int left = view.getX() + juce::jmax ((view.getWidth() - rowWidth) / 2, 0);
    const int top = view.getBottom() + 4;
    constexpr int height = 128;

    // With a row of 373, w1 = 146; 227 is left, so w2 = 112; rest = 115, so the third area is 107
    // wide. There are 4-pixel gaps between areas.
    const int w1 = juce::jmin (rowWidth, 146);
    a1.setBounds (left, top, w1, height);

    // When under 116 is left after the first area, the second takes that remainder less its gap,
    // down to 0.
    const int w2 = juce::jmax (rowWidth - w1 < 116 ? rowWidth - w1 - 4 : 112, 0);
    a2.setBounds (a1.getRight() + 4, top, w2, height);

    const int rest = rowWidth - w2 - w1;
    // Under 9 left, the third area gets zero width.
    a3.setBounds (a2.getRight() + 4, top, rest >= 9 ? rest - 8 : 0, height);
}

void TamberluneAudioProcessorEditor::refreshLaneAppearance()
{
    const bool linked = getBoolParameter (tamberlune::ids::link);
    const bool midSide =
        tamberlune::stereoModeAt (getChoiceParameter (tamberlune::ids::stereoMode)) == tamberlune::StereoMode::midSide;

    for (int lane = 0; lane < numLanes; ++lane)
    {
        const int laneRole = laneAccentRole (linked, midSide, lane);
        auto& view = *curveViews[(size_t) lane];
        auto& bandOverlay = view.getOverlay();

        const int band = bandOverlay.getSelectedBand();
        // Band 0 takes the role one step down, band 2 the role one step up, and any other
        // selection the lane role; all three of the lane's areas share it.
        const int bandRole = band == 0   ? shiftAccentRole (laneRole, -1)
                             : band == 2 ? shiftAccentRole (laneRole, 1)
                                         : laneRole;
        for (int i = 0; i < 3; ++i)
            productControlAreas[(size_t) (lane * 3 + i)]->setAccentRole (bandRole);

        const auto colourOf = [] (int role) { return style::colourFor (static_cast<style::AccentColorRole> (role)); };
        // The overlay always shows all three band colours, whichever band is selected.
        bandOverlay.setBandColours (colourOf (shiftAccentRole (laneRole, -1)), colourOf (laneRole),
                                    colourOf (shiftAccentRole (laneRole, 1)));
        view.setAccentRole (laneRole);
    }
}
