// The built Tamberlune.vst3 loaded as a host loads it: its editor opens in a
// desktop window and closes again, twice. Needs a display.
#include "HostedPlugin.h"

#include <gtest/gtest.h>

using tamberlune::testing::HostedPlugin;

TEST (Vst3Editor, OpensInAWindowAndClosesTwice)
{
    juce::String error;
    auto plugin = HostedPlugin::create (48000.0, 512, &error);
    ASSERT_NE (plugin, nullptr) << error;
    ASSERT_TRUE (plugin->hasEditor());

    for (int round = 0; round < 2; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> window (plugin->createEditorIfNeeded());
        ASSERT_NE (window, nullptr) << "round " << round;
        EXPECT_EQ (plugin->getActiveEditor(), window.get());

        // The module's editor opens at half its design canvas.
        EXPECT_EQ (window->getWidth(), 836) << "round " << round;
        EXPECT_EQ (window->getHeight(), 434) << "round " << round;

        window->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        window->setVisible (true);
        EXPECT_TRUE (window->isOnDesktop());
        EXPECT_EQ (window->getWidth(), 836);
        EXPECT_GT (window->getNumChildComponents(), 0) << "the module's view is embedded";

        window.reset();
        EXPECT_EQ (plugin->getActiveEditor(), nullptr);
    }

    plugin->releaseResources();
}
