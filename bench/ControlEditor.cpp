#include "bench/ControlEditor.h"

#include <juce_audio_utils/juce_audio_utils.h>

// The demo is written for a project header that brings JUCE's names in.
using namespace juce;
#include <AudioPluginDemo.h>

namespace tamberlune::bench
{

std::unique_ptr<juce::AudioProcessor> makeControlProcessor()
{
    return std::make_unique<JuceDemoPluginAudioProcessor>();
}

} // namespace tamberlune::bench
