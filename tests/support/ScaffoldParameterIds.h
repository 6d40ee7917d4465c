#pragma once

#include "ui_pro/controls/EffectEditorScaffold.h"

namespace quarnwell::ui_pro::testing
{

/** The scaffold's ID table as the product's editor fills it. */
inline controls::EffectEditorScaffold::ParameterIds productScaffoldIds()
{
    controls::EffectEditorScaffold::ParameterIds ids;
    ids.masterBypassId = "bypass";
    ids.linkId = "link";
    ids.stereoModeId = "stereoMode";
    ids.laneABypassId = "laneABypass";
    ids.laneBBypassId = "laneBBypass";
    ids.inGainLinkId = "inGainLink";
    ids.outGainLinkId = "outGainLink";
    ids.autoGainInId = "autoGainIn";
    ids.autoGainOutId = "autoGainOut";
    ids.inputGainAId = "inputGain1";
    ids.inputGainBId = "inputGain2";
    ids.outputTrimAId = "outputTrim";
    ids.outputTrimBId = "outputTrim2";
    return ids;
}

} // namespace quarnwell::ui_pro::testing
