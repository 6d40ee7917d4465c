// Constant data and pure look-ups: any thread.
#pragma once

// The parameter IDs the editor binds its controls to, all taken from the parameter
// table, so that a renamed parameter fails to compile here rather than leaving a
// control unbound.
#include "engine/parameters/ParameterChoices.h"
#include "engine/parameters/ParameterIds.h"
#include "ui_pro/controls/EffectEditorScaffold.h"

namespace tamberlune
{
/** The scaffold's switches and gain columns. */
inline quarnwell::ui_pro::controls::EffectEditorScaffold::ParameterIds scaffoldParameterIds()
{
    quarnwell::ui_pro::controls::EffectEditorScaffold::ParameterIds scaffoldIds;
    scaffoldIds.masterBypassId = ids::bypass;
    scaffoldIds.linkId = ids::link;
    scaffoldIds.stereoModeId = ids::stereoMode;
    scaffoldIds.midSideChoiceIndex = choiceIndex (StereoMode::midSide);
    scaffoldIds.laneABypassId = ids::laneABypass;
    scaffoldIds.laneBBypassId = ids::laneBBypass;
    scaffoldIds.inGainLinkId = ids::inGainLink;
    scaffoldIds.outGainLinkId = ids::outGainLink;
    scaffoldIds.autoGainInId = ids::autoGainIn;
    scaffoldIds.autoGainOutId = ids::autoGainOut;
    scaffoldIds.inputGainAId = ids::inputGain1;
    scaffoldIds.inputGainBId = ids::inputGain2;
    scaffoldIds.outputTrimAId = ids::outputTrim;
    scaffoldIds.outputTrimBId = ids::outputTrim2;
    scaffoldIds.laneModeChoiceIndices = { 0, 1, 2, 3 };
    return scaffoldIds;
}

/** The parameter of a lane's shaper knob k (in the parameter table's knob order) in band
    0 (low), 1 (mid) or 2 (high); nullptr out of range. Lane 2's (lane 1) are the link
    partners of lane 1's. */
inline const char* shaperKnobId (int lane, int band, int knob) noexcept
{
    const auto* row = lane == 0 || lane == 1 ? findShaperRow (band, knob) : nullptr;
    if (row == nullptr)
        return nullptr;
    return lane == 0 ? row->id : linkPartnerId (row->id);
}

/** A parameter's default plain value; 0 for an ID not in the table. */
inline float defaultPlainValue (const char* id) noexcept
{
    const auto* info = findParameterRow (id);
    return info != nullptr ? info->defaultValue : 0.0f;
}
} // namespace tamberlune
