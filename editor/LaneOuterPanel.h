// Threads: message thread only, like every component.
#pragma once

#include "editor/TamberluneAudioProcessorEditor.h"

/** The raised background of one lane's content area. It lets every mouse
    click through and leaves its left 140 units clear for the lane strip
    painted underneath. */
class TamberluneAudioProcessorEditor::LaneOuterPanel : public juce::Component
{
public:
    static constexpr int laneStripWidth = 140;

    LaneOuterPanel();
    ~LaneOuterPanel() override;

    /** What its raised panel covers with opaque paint, in its coordinates:
        all of it but the lane strip and the rounded corners. */
    juce::RectangleList<int> getOpaqueArea() const;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LaneOuterPanel)
};
