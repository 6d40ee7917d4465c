#include "engine/parameters/FactoryPresets.h"

namespace tamberlune
{
// Values are plain parameter values: switches as 0/1, choices as indices, gains in dB.
const std::array<FactoryPreset, numFactoryPresets> factoryPresets { {
    { "Init",
      { {
          { "enabled", 1.0f },     { "bypass", 0.0f },      { "dcBlock", 1.0f },     { "quality", 1.0f },
          { "link", 1.0f },        { "stereoMode", 0.0f },  { "inGainLink", 1.0f },  { "outGainLink", 1.0f },
          { "autoGainIn", 0.0f },  { "autoGainOut", 0.0f }, { "laneABypass", 0.0f }, { "laneBBypass", 0.0f },
          { "mix", 1.0f },         { "inputGain1", 0.0f },  { "inputGain2", 0.0f },  { "outputTrim", 0.0f },
          { "outputTrim2", 0.0f }, { "drive", 0.0f },       { "drive2", 0.0f },      { "bias", 0.0f },
          { "bias2", 0.0f },       { "hysteresis", 0.5f },  { "hysteresis2", 0.5f }, { "saturation", 0.5f },
          { "saturation2", 0.5f }, { "memory", 0.5f },      { "memory2", 0.5f },     { "coupling", 0.15f },
          { "coupling2", 0.15f },  { "barkhausen", 0.0f },  { "barkhausen2", 0.0f },
      } } },
    { "Soft Tape Kiss",
      { {
          { "enabled", 1.0f },      { "bypass", 0.0f },      { "dcBlock", 1.0f },      { "quality", 1.0f },
          { "link", 1.0f },         { "stereoMode", 0.0f },  { "inGainLink", 1.0f },   { "outGainLink", 1.0f },
          { "autoGainIn", 0.0f },   { "autoGainOut", 0.0f }, { "laneABypass", 0.0f },  { "laneBBypass", 0.0f },
          { "mix", 0.38f },         { "inputGain1", 1.5f },  { "inputGain2", 1.5f },   { "outputTrim", -1.0f },
          { "outputTrim2", -1.0f }, { "drive", 3.0f },       { "drive2", 3.0f },       { "bias", 0.03f },
          { "bias2", 0.03f },       { "hysteresis", 0.56f }, { "hysteresis2", 0.56f }, { "saturation", 0.58f },
          { "saturation2", 0.58f }, { "memory", 0.46f },     { "memory2", 0.46f },     { "coupling", 0.12f },
          { "coupling2", 0.12f },   { "barkhausen", 0.0f },  { "barkhausen2", 0.0f },
      } } },
    { "Warm Console",
      { {
          { "enabled", 1.0f },      { "bypass", 0.0f },      { "dcBlock", 1.0f },      { "quality", 1.0f },
          { "link", 1.0f },         { "stereoMode", 0.0f },  { "inGainLink", 1.0f },   { "outGainLink", 1.0f },
          { "autoGainIn", 0.0f },   { "autoGainOut", 0.0f }, { "laneABypass", 0.0f },  { "laneBBypass", 0.0f },
          { "mix", 0.55f },         { "inputGain1", 2.0f },  { "inputGain2", 2.0f },   { "outputTrim", -1.5f },
          { "outputTrim2", -1.5f }, { "drive", 5.0f },       { "drive2", 5.0f },       { "bias", 0.08f },
          { "bias2", 0.08f },       { "hysteresis", 0.6f },  { "hysteresis2", 0.6f },  { "saturation", 0.64f },
          { "saturation2", 0.64f }, { "memory", 0.52f },     { "memory2", 0.52f },     { "coupling", 0.18f },
          { "coupling2", 0.18f },   { "barkhausen", 0.02f }, { "barkhausen2", 0.02f },
      } } },
    { "Magnetic Bass",
      { {
          { "enabled", 1.0f },      { "bypass", 0.0f },      { "dcBlock", 1.0f },      { "quality", 2.0f },
          { "link", 1.0f },         { "stereoMode", 0.0f },  { "inGainLink", 1.0f },   { "outGainLink", 1.0f },
          { "autoGainIn", 0.0f },   { "autoGainOut", 0.0f }, { "laneABypass", 0.0f },  { "laneBBypass", 0.0f },
          { "mix", 0.72f },         { "inputGain1", 3.5f },  { "inputGain2", 3.5f },   { "outputTrim", -2.0f },
          { "outputTrim2", -2.0f }, { "drive", 7.5f },       { "drive2", 7.5f },       { "bias", -0.04f },
          { "bias2", -0.04f },      { "hysteresis", 0.68f }, { "hysteresis2", 0.68f }, { "saturation", 0.72f },
          { "saturation2", 0.72f }, { "memory", 0.62f },     { "memory2", 0.62f },     { "coupling", 0.24f },
          { "coupling2", 0.24f },   { "barkhausen", 0.03f }, { "barkhausen2", 0.03f },
      } } },
    { "Drum Chew",
      { {
          { "enabled", 1.0f },      { "bypass", 0.0f },      { "dcBlock", 1.0f },      { "quality", 2.0f },
          { "link", 1.0f },         { "stereoMode", 0.0f },  { "inGainLink", 1.0f },   { "outGainLink", 1.0f },
          { "autoGainIn", 0.0f },   { "autoGainOut", 0.0f }, { "laneABypass", 0.0f },  { "laneBBypass", 0.0f },
          { "mix", 0.64f },         { "inputGain1", 5.0f },  { "inputGain2", 5.0f },   { "outputTrim", -3.0f },
          { "outputTrim2", -3.0f }, { "drive", 10.0f },      { "drive2", 10.0f },      { "bias", 0.12f },
          { "bias2", 0.12f },       { "hysteresis", 0.75f }, { "hysteresis2", 0.75f }, { "saturation", 0.78f },
          { "saturation2", 0.78f }, { "memory", 0.38f },     { "memory2", 0.38f },     { "coupling", 0.2f },
          { "coupling2", 0.2f },    { "barkhausen", 0.05f }, { "barkhausen2", 0.05f },
      } } },
    { "Vocal Iron",
      { {
          { "enabled", 1.0f },      { "bypass", 0.0f },       { "dcBlock", 1.0f },       { "quality", 1.0f },
          { "link", 1.0f },         { "stereoMode", 0.0f },   { "inGainLink", 1.0f },    { "outGainLink", 1.0f },
          { "autoGainIn", 0.0f },   { "autoGainOut", 0.0f },  { "laneABypass", 0.0f },   { "laneBBypass", 0.0f },
          { "mix", 0.48f },         { "inputGain1", 2.5f },   { "inputGain2", 2.5f },    { "outputTrim", -1.5f },
          { "outputTrim2", -1.5f }, { "drive", 6.0f },        { "drive2", 6.0f },        { "bias", 0.1f },
          { "bias2", 0.1f },        { "hysteresis", 0.58f },  { "hysteresis2", 0.58f },  { "saturation", 0.62f },
          { "saturation2", 0.62f }, { "memory", 0.5f },       { "memory2", 0.5f },       { "coupling", 0.16f },
          { "coupling2", 0.16f },   { "barkhausen", 0.015f }, { "barkhausen2", 0.015f },
      } } },
    { "Stereo Push-Pull",
      { {
          { "enabled", 1.0f },      { "bypass", 0.0f },       { "dcBlock", 1.0f },       { "quality", 2.0f },
          { "link", 0.0f },         { "stereoMode", 0.0f },   { "inGainLink", 1.0f },    { "outGainLink", 1.0f },
          { "autoGainIn", 0.0f },   { "autoGainOut", 0.0f },  { "laneABypass", 0.0f },   { "laneBBypass", 0.0f },
          { "mix", 0.58f },         { "inputGain1", 3.0f },   { "inputGain2", 3.0f },    { "outputTrim", -2.0f },
          { "outputTrim2", -2.0f }, { "drive", 8.0f },        { "drive2", 8.0f },        { "bias", 0.16f },
          { "bias2", -0.16f },      { "hysteresis", 0.66f },  { "hysteresis2", 0.66f },  { "saturation", 0.68f },
          { "saturation2", 0.68f }, { "memory", 0.54f },      { "memory2", 0.54f },      { "coupling", 0.22f },
          { "coupling2", 0.22f },   { "barkhausen", 0.025f }, { "barkhausen2", 0.025f },
      } } },
    { "Mid Grit Side Air",
      { {
          { "enabled", 1.0f },      { "bypass", 0.0f },       { "dcBlock", 1.0f },      { "quality", 2.0f },
          { "link", 0.0f },         { "stereoMode", 1.0f },   { "inGainLink", 0.0f },   { "outGainLink", 0.0f },
          { "autoGainIn", 0.0f },   { "autoGainOut", 0.0f },  { "laneABypass", 0.0f },  { "laneBBypass", 0.0f },
          { "mix", 0.52f },         { "inputGain1", 4.0f },   { "inputGain2", 0.5f },   { "outputTrim", -2.0f },
          { "outputTrim2", -0.5f }, { "drive", 9.0f },        { "drive2", 3.0f },       { "bias", 0.07f },
          { "bias2", -0.04f },      { "hysteresis", 0.72f },  { "hysteresis2", 0.54f }, { "saturation", 0.75f },
          { "saturation2", 0.56f }, { "memory", 0.58f },      { "memory2", 0.42f },     { "coupling", 0.26f },
          { "coupling2", 0.1f },    { "barkhausen", 0.035f }, { "barkhausen2", 0.01f },
      } } },
    { "Barkhausen Dust",
      { {
          { "enabled", 1.0f },      { "bypass", 0.0f },      { "dcBlock", 1.0f },      { "quality", 2.0f },
          { "link", 1.0f },         { "stereoMode", 0.0f },  { "inGainLink", 1.0f },   { "outGainLink", 1.0f },
          { "autoGainIn", 0.0f },   { "autoGainOut", 0.0f }, { "laneABypass", 0.0f },  { "laneBBypass", 0.0f },
          { "mix", 0.42f },         { "inputGain1", 1.0f },  { "inputGain2", 1.0f },   { "outputTrim", -1.0f },
          { "outputTrim2", -1.0f }, { "drive", 4.0f },       { "drive2", 4.0f },       { "bias", 0.0f },
          { "bias2", 0.0f },        { "hysteresis", 0.57f }, { "hysteresis2", 0.57f }, { "saturation", 0.6f },
          { "saturation2", 0.6f },  { "memory", 0.7f },      { "memory2", 0.7f },      { "coupling", 0.28f },
          { "coupling2", 0.28f },   { "barkhausen", 0.16f }, { "barkhausen2", 0.16f },
      } } },
    { "Broken Magnet",
      { {
          { "enabled", 1.0f },      { "bypass", 0.0f },      { "dcBlock", 1.0f },     { "quality", 3.0f },
          { "link", 0.0f },         { "stereoMode", 0.0f },  { "inGainLink", 1.0f },  { "outGainLink", 1.0f },
          { "autoGainIn", 0.0f },   { "autoGainOut", 0.0f }, { "laneABypass", 0.0f }, { "laneBBypass", 0.0f },
          { "mix", 0.82f },         { "inputGain1", 6.0f },  { "inputGain2", 6.0f },  { "outputTrim", -5.0f },
          { "outputTrim2", -5.0f }, { "drive", 13.0f },      { "drive2", 11.0f },     { "bias", 0.24f },
          { "bias2", -0.2f },       { "hysteresis", 0.86f }, { "hysteresis2", 0.8f }, { "saturation", 0.86f },
          { "saturation2", 0.82f }, { "memory", 0.75f },     { "memory2", 0.68f },    { "coupling", 0.36f },
          { "coupling2", 0.3f },    { "barkhausen", 0.12f }, { "barkhausen2", 0.1f },
      } } },
} };

const FactoryPreset* factoryPreset (int index) noexcept
{
    return static_cast<unsigned> (index) < numFactoryPresets ? &factoryPresets[static_cast<std::size_t> (index)]
                                                             : nullptr;
}
} // namespace tamberlune
