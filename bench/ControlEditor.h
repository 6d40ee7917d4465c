#pragma once

// The control the editor's open and resize figures are read against: JUCE's
// own resizable demo plug-in (examples/Plugins/AudioPluginDemo.h, built here
// with our flags), whose editor paints a plain background and a few stock
// controls.
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace tamberlune::bench
{

/** A new instance of JUCE's demo plug-in; its createEditor makes its editor. */
std::unique_ptr<juce::AudioProcessor> makeControlProcessor();

} // namespace tamberlune::bench
