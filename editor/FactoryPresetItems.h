// Threads: message thread (it reads the processor's program list for the editor's browser).
#pragma once

#include "ui_pro/controls/PresetItem.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace tamberlune
{

/** One browser entry per program of the processor, keyed by program index. */
std::vector<quarnwell::ui_pro::controls::PresetItem> makeFactoryPresetItems (juce::AudioProcessor& processor);

} // namespace tamberlune
