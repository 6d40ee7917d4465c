#pragma once

#include "ui_pro/controls/SupportDiagnosticsPanel.h"

namespace quarnwell::ui_pro::testing
{

/** A filled-in record for the support panel's tests, pictures and benchmarks:
    a two-word product name and no host name (stand-alone). */
inline controls::SupportDiagnosticsPanel::SystemInfo exampleSystemInfo()
{
    controls::SupportDiagnosticsPanel::SystemInfo info;
    info.pluginName = "Zuzo Rudo";
    info.version = "1.2.1";
    info.format = "VST3";
    info.architecture = "x64";
    info.pluginType = "Hysteresis / Saturation";
    info.osName = "Linux";
    info.cpuName = "Example CPU";
    info.channelLayout = "Stereo";
    info.ramMb = 16384;
    info.numInputs = 2;
    info.numOutputs = 2;
    info.bufferSize = 512;
    info.sampleRate = 44100.0;
    return info;
}

} // namespace quarnwell::ui_pro::testing
