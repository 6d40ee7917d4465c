// Anchors the hosting JUCE build: the modules compile into this library.
#include <juce_audio_processors/juce_audio_processors.h>
