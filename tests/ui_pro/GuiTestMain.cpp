// GoogleTest entry point for tests that need JUCE's GUI classes. Runs every
// test inside one JUCE GUI initialiser (off-screen: no window is opened).
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI gui;
    return RUN_ALL_TESTS();
}
