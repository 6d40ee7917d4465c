/*
 * Lays out a lane stack on the left and a fixed-width right column, with the global panel above
 * the input/output panel. It binds their buttons and knobs to parameters of an
 * AudioProcessorValueTreeState. Each wire helper finds its parameter by id, disables the control
 * when the parameter is missing, keeps the attachment in a member slot, and chains its own onClick
 * after any existing one. syncFromParameters derives mode 0 (linked), 1 or 2 (mid/side) from
 * either one lane-mode choice or separate link and stereo-mode parameters, then recolours lanes
 * and gain knobs. onLayoutChanged and onAutoGainChanged notify the owner.
 */
#include "ui_pro/controls/EffectEditorScaffold.h"

#include "ui_pro/style/DesignTokens.h"

namespace quarnwell::ui_pro::controls
{

namespace
{
constexpr int rightColumnWidth = 260;
constexpr int globalBlockHeight = 348;
constexpr int columnGap = 8;

/** A plain choice value as an index: plus 0.5, truncated toward zero. */
int roundedIndex (float value) noexcept
{
    // For non-negative values this rounds half up: 1.49 gives 1, 1.5 gives 2.
    return static_cast<int> (value + 0.5f);
}

struct LaneRoles
{
    style::AccentColorRole laneA, laneB;
};

LaneRoles rolesForMode (int mode) noexcept
{
    switch (mode)
    {
        // Mode 0 colours both lanes alike, 2 uses mid and side roles, and any other mode uses left
        // and right roles.
        case 0: return { style::linkedLaneRole, style::linkedLaneRole };
        case 2: return { style::midLaneRole, style::sideLaneRole };
        default: return { style::leftLaneRole, style::rightLaneRole };
    }
}
} // namespace

EffectEditorScaffold::EffectEditorScaffold (juce::AudioProcessorValueTreeState& state, const ParameterIds& parameterIds,
                                            juce::Colour accent, juce::Colour secondary, juce::UndoManager* undo)
    : valueTreeState (state),
      ids (parameterIds),
      undoManager (undo),
      laneStack (accent, accent),
      globalIoPanel (accent, accent),
      inputOutputPanel (accent, secondary)
{
    addAndMakeVisible (laneStack);
    addAndMakeVisible (globalIoPanel);
    addAndMakeVisible (inputOutputPanel);

    wireBoolButton (ids.masterBypassId, globalIoPanel.bypassButton, masterBypassAttachment, {});

    // A lane-mode choice parameter takes precedence; the link and stereo-mode pair is wired only
    // when no choice id is given.
    if (ids.laneModeChoiceId != nullptr)
    {
        wireLaneModeChoice();
    }
    else
    {
        wireBoolButton (ids.linkId, globalIoPanel.linkButton, linkAttachment,
                        [this]
                        {
                            syncFromParameters();
                            fireLayoutChanged();
                        });
        wireMsModeButton();
    }

    const auto layoutChanged = [this] { fireLayoutChanged(); };
    // The enable parameter is preferred. The bypass fallback is wired inverted, so the power
    // button shows on while bypass is off.
    wireLaneEnableButton (ids.laneAEnableId != nullptr ? ids.laneAEnableId : ids.laneABypassId,
                          laneStack.getPowerButton (0), laneAAttachment, layoutChanged, ids.laneAEnableId == nullptr);
    wireLaneEnableButton (ids.laneBEnableId != nullptr ? ids.laneBEnableId : ids.laneBBypassId,
                          laneStack.getPowerButton (1), laneBAttachment, layoutChanged, ids.laneBEnableId == nullptr);

    const auto syncAndLayout = [this]
    {
        syncFromParameters();
        fireLayoutChanged();
    };
    const auto syncAndAutoGain = [this]
    {
        syncFromParameters();
        fireAutoGainChanged();
    };
    auto& io = inputOutputPanel;
    wireBoolButton (ids.inGainLinkId, io.inputLinkButton, inGainLinkAttachment, syncAndLayout);
    wireBoolButton (ids.outGainLinkId, io.outputLinkButton, outGainLinkAttachment, syncAndLayout);
    wireBoolButton (ids.autoGainInId, io.inputAutoGainButton, autoGainInAttachment, syncAndAutoGain);
    wireBoolButton (ids.autoGainOutId, io.outputAutoGainButton, autoGainOutAttachment, syncAndAutoGain);

    wireKnob (ids.inputGainAId, io.inputGainA, inputGainAAttachment);
    wireKnob (ids.inputGainBId, io.inputGainB, inputGainBAttachment);
    wireKnob (ids.outputTrimAId, io.outputGainA, outputTrimAAttachment);
    wireKnob (ids.outputTrimBId, io.outputGainB, outputTrimBAttachment);

    // Runs after all wiring, so lane colours and the single-lane state match the parameters before
    // the first paint.
    syncFromParameters();
}

EffectEditorScaffold::~EffectEditorScaffold() = default;

void EffectEditorScaffold::setGlobalExtraControl (juce::Component* control)
{
    globalIoPanel.setExtraControl (control);
}

void EffectEditorScaffold::refresh()
{
    syncFromParameters();
}

void EffectEditorScaffold::resized()
{
    const auto bounds = getLocalBounds();
    const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const int rx = x + w - rightColumnWidth;

    // jmax keeps sizes non-negative on a narrow editor. At 800 by 600 the lane stack is 532 by
    // 600, the column starts at x 540, and the I/O panel starts at y 356 and is 244 high.
    laneStack.setBounds (x, y, juce::jmax (0, w - rightColumnWidth - columnGap), h);
    globalIoPanel.setBounds (rx, y, rightColumnWidth, globalBlockHeight);
    inputOutputPanel.setBounds (rx, y + globalBlockHeight + columnGap, rightColumnWidth,
                                juce::jmax (0, h - globalBlockHeight - columnGap));
}

juce::RangedAudioParameter* EffectEditorScaffold::findParameter (const char* id) const
{
    // A null id yields no parameter, so an optional id simply disables its control through
    // parameterOrDisable.
    if (id == nullptr)
        return nullptr;
    return valueTreeState.getParameter (id);
}

juce::RangedAudioParameter* EffectEditorScaffold::parameterOrDisable (const char* id, juce::Component& control) const
{
    auto* parameter = findParameter (id);
    if (parameter == nullptr)
        control.setEnabled (false);
    return parameter;
}

float EffectEditorScaffold::rawValue (const char* id) const
{
    // Read from the parameter itself: while an attachment reacts to a change, the
    // state's cached plain value may not have caught up with it yet.
    if (const auto* parameter = findParameter (id))
        return parameter->convertFrom0to1 (parameter->getValue());
    // A missing parameter reads 0, so every "> 0.5f" test treats it as off.
    return 0.0f;
}

void EffectEditorScaffold::fireLayoutChanged()
{
    if (onLayoutChanged)
        onLayoutChanged();
}

void EffectEditorScaffold::fireAutoGainChanged()
{
    if (onAutoGainChanged)
        onAutoGainChanged();
}

void EffectEditorScaffold::wireBoolButton (const char* id, juce::Button& button,
                                           std::unique_ptr<juce::ButtonParameterAttachment>& slot,
                                           std::function<void()> onChange)
{
    auto* parameter = parameterOrDisable (id, button);
    if (parameter == nullptr)
        return;

    button.setClickingTogglesState (true);
    // The old attachment is destroyed before a new one binds to the same button.
    slot.reset();
    slot = std::make_unique<juce::ButtonParameterAttachment> (*parameter, button, undoManager);

    // The attachment hears the click first, so onChange sees the parameter already written.
    if (onChange)
        button.onClick = [previous = button.onClick, onChange = std::move (onChange)]
        {
            // The onClick that existed before wiring still runs first.
            if (previous)
                previous();
            onChange();
        };
}

void EffectEditorScaffold::wireLaneEnableButton (const char* id, juce::Button& button,
                                                 std::unique_ptr<juce::ParameterAttachment>& slot,
                                                 std::function<void()> onChange, bool inverted)
{
    auto* parameter = parameterOrDisable (id, button);
    if (parameter == nullptr)
        return;

    button.setClickingTogglesState (true);
    slot.reset();
    // A plain ParameterAttachment is used instead of ButtonParameterAttachment so that the shown
    // state can be inverted. With inverted set, a bypass value of 1 shows the button off.
    slot = std::make_unique<juce::ParameterAttachment> (
        *parameter,
        [&button, inverted] (float v)
        { button.setToggleState (inverted ? v <= 0.5f : v >= 0.5f, juce::dontSendNotification); },
        undoManager);
    // Pushes the current parameter value into the toggle state before any click.
    slot->sendInitialUpdate();

    button.onClick = [previous = button.onClick, &button, &slot, inverted, onChange = std::move (onChange)]
    {
        if (previous)
            previous();
        if (slot != nullptr)
            slot->setValueAsCompleteGesture (button.getToggleState() != inverted ? 1.0f : 0.0f);
        if (onChange)
            onChange();
    };
}

void EffectEditorScaffold::wireMsModeButton()
{
    auto& button = globalIoPanel.msModeButton;
    // Unbound, it would only change its own look: keep it disabled like every other unbound switch.
    auto* parameter = parameterOrDisable (ids.stereoModeId, button);
    if (parameter == nullptr)
        return;

    button.setClickingTogglesState (true);
    // A two-state parameter's plain range ends at 1, so a range ending above 1.5 means a choice
    // with three or more entries.
    msModeIsChoice = parameter->getNormalisableRange().end > 1.5f;

    if (msModeIsChoice)
    {
        msModeChoiceAttachment = std::make_unique<juce::ParameterAttachment> (
            *parameter,
            [this, &button] (float v)
            {
                // Runs on every parameter change, whether from a click, automation or undo, so the
                // lanes and layout follow each one.
                button.setToggleState (roundedIndex (v) == ids.midSideChoiceIndex, juce::dontSendNotification);
                syncFromParameters();
                fireLayoutChanged();
            },
            undoManager);
        msModeChoiceAttachment->sendInitialUpdate();

        button.onClick = [this, previous = button.onClick, &button]
        {
            if (previous)
                previous();
            if (msModeChoiceAttachment != nullptr)
                msModeChoiceAttachment->setValueAsCompleteGesture (
                    button.getToggleState() ? static_cast<float> (ids.midSideChoiceIndex) : 0.0f);
        };
        return;
    }

    // A two-state parameter uses a regular button attachment, and the click then resyncs the
    // lanes.
    msModeButtonAttachment = std::make_unique<juce::ButtonParameterAttachment> (*parameter, button, undoManager);
    button.onClick = [this, previous = button.onClick]
    {
        if (previous)
            previous();
        syncFromParameters();
        fireLayoutChanged();
    };
}

void EffectEditorScaffold::wireLaneModeChoice()
{
    auto& linkButton = globalIoPanel.linkButton;
    auto& msButton = globalIoPanel.msModeButton;
    auto* parameter = findParameter (ids.laneModeChoiceId);
    if (parameter == nullptr)
    {
        // Both buttons are disabled here because parameterOrDisable can disable only one control.
        linkButton.setEnabled (false);
        msButton.setEnabled (false);
        return;
    }

    linkButton.setClickingTogglesState (true);
    msButton.setClickingTogglesState (true);

    laneModeAttachment = std::make_unique<juce::ParameterAttachment> (
        *parameter,
        [this, &linkButton, &msButton] (float v)
        {
            const int i = roundedIndex (v);
            const auto& index = ids.laneModeChoiceIndices;
            linkButton.setToggleState (i == index[0] || i == index[2], juce::dontSendNotification);
            msButton.setToggleState (i == index[2] || i == index[3], juce::dontSendNotification);
            syncFromParameters();
            fireLayoutChanged();
        },
        undoManager);
    laneModeAttachment->sendInitialUpdate();

    const auto writeLaneMode = [this, &linkButton, &msButton]
    {
        const auto slot =
            static_cast<size_t> ((msButton.getToggleState() ? 2 : 0) + (linkButton.getToggleState() ? 0 : 1));
        if (laneModeAttachment != nullptr)
            laneModeAttachment->setValueAsCompleteGesture (static_cast<float> (ids.laneModeChoiceIndices[slot]));
        syncFromParameters();
        fireLayoutChanged();
    };
    // Both buttons share one handler because each click writes the combined state of the pair.
    linkButton.onClick = writeLaneMode;
    msButton.onClick = writeLaneMode;
}

void EffectEditorScaffold::wireKnob (const char* id, KnobControl& knob,
                                     std::unique_ptr<juce::ParameterAttachment>& slot)
{
    auto* parameter = parameterOrDisable (id, knob);
    if (parameter == nullptr)
        return;

    slot.reset();
    slot = std::make_unique<juce::ParameterAttachment> (
        *parameter,
        [parameter, &knob] (float plain)
        {
            const auto normalised = parameter->convertTo0to1 (plain);
            knob.setValue (normalised);
            knob.setValueText (parameter->getText (normalised, 0));
        },
        undoManager);

    // Drag start and end bracket the partial updates as one gesture per drag.
    knob.onDragStart = [&slot]
    {
        if (slot != nullptr)
            slot->beginGesture();
    };
    knob.onValueChange = [&slot, parameter, &knob] (float normalised)
    {
        if (slot == nullptr)
            return;
        // The text follows the drag immediately rather than waiting for the parameter to echo
        // back.
        knob.setValueText (parameter->getText (normalised, 0));
        slot->setValueAsPartOfGesture (parameter->convertFrom0to1 (normalised));
    };
    knob.onDragEnd = [&slot]
    {
        if (slot != nullptr)
            slot->endGesture();
    };
    knob.onDoubleClick = [&slot, parameter, &knob]
    {
        if (slot == nullptr)
            return;
        // getDefaultValue is already normalised; it is converted to plain only for the attachment,
        // and the reset is written as one complete gesture.
        const auto normalisedDefault = parameter->getDefaultValue();
        knob.setValue (normalisedDefault);
        knob.setValueText (parameter->getText (normalisedDefault, 0));
        slot->setValueAsCompleteGesture (parameter->convertFrom0to1 (normalisedDefault));
    };

    // Sent after all knob callbacks exist, so the first update shows both value and text.
    slot->sendInitialUpdate();
}

void EffectEditorScaffold::syncFromParameters()
{
    // Left/right is the fallback when nothing selects linked or mid/side.
    int mode = 1;
    if (ids.laneModeChoiceId != nullptr)
    {
        const int i = roundedIndex (rawValue (ids.laneModeChoiceId));
        const auto& index = ids.laneModeChoiceIndices;
        // Index 2 (link and mid/side both on) counts as linked, so linking wins over mid/side. Any
        // value matching neither list stays in mode 1.
        if (i == index[0] || i == index[2])
            mode = 0;
        else if (i == index[3])
            mode = 2;
    }
    else
    {
        const bool linked = rawValue (ids.linkId) > 0.5f;
        const bool midSide = msModeIsChoice ? roundedIndex (rawValue (ids.stereoModeId)) == ids.midSideChoiceIndex
                                            : rawValue (ids.stereoModeId) > 0.5f;
        // As above, linking wins when link and mid/side are both on.
        mode = linked ? 0 : (midSide ? 2 : 1);
    }

    const auto roles = rolesForMode (mode);
    laneStack.setLaneMode (mode);
    laneStack.setLaneColour (0, style::colourFor (roles.laneA));
    laneStack.setLaneColour (1, style::colourFor (roles.laneB));

    auto& io = inputOutputPanel;
    io.inputGainA.setAccentRole (roles.laneA);
    io.outputGainA.setAccentRole (roles.laneA);
    io.inputGainB.setAccentRole (roles.laneB);
    io.outputGainB.setAccentRole (roles.laneB);

    // Linked mode shows one lane in both panels.
    globalIoPanel.setSingleLane (mode == 0);
    io.setSingleLane (mode == 0);
    // Auto-gain states are re-read on every sync, including the ones that mode changes trigger.
    io.setInputAutoGain (rawValue (ids.autoGainInId) > 0.5f);
    io.setOutputAutoGain (rawValue (ids.autoGainOutId) > 0.5f);
}

} // namespace quarnwell::ui_pro::controls
