// Threads: message thread only, like every component.
#pragma once

#include "ui_pro/controls/PowerButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace quarnwell::ui_pro::controls
{

/** The lane column of an effect editor: one lane frame (stereo) or two stacked
    frames (left/right or mid/side). Each frame has a 140-unit header column with
    the lane's name, a power toggle and "ENABLED", and a content panel to its
    right that the owner covers with its own lane content. */
class LaneStackPanel : public juce::Component
{
public:
    LaneStackPanel (juce::Colour laneA, juce::Colour laneB);
    ~LaneStackPanel() override;

    /** 0 stereo (one lane), 1 left/right, 2 mid/side; other values show two unnamed lanes. */
    void setLaneMode (int mode);
    int getLaneMode() const noexcept { return laneMode; }

    /** Colours lane 0 or 1: its power toggle and both of its labels. */
    void setLaneColour (int lane, juce::Colour colour);
    juce::Colour getLaneColour (int lane) const;

    PowerButton& getPowerButton (int lane);
    juce::Label& getNameLabel (int lane);
    juce::Label& getEnabledLabel (int lane);

    /** True unless it is the second lane in stereo mode. */
    bool isLaneVisible (int lane) const;

    juce::Rectangle<int> getLaneBounds (int lane) const;
    juce::Rectangle<int> getLaneContentBounds (int lane) const;

    /** The name of a lane in a mode: "STEREO", "LEFT"/"RIGHT", "MID"/"SIDE", else empty. */
    static juce::String laneName (int mode, bool secondLane);

    /** Areas, in its own coordinates, that the owner's opaque lane content
        covers completely: the lane frames' picture is neither built nor drawn
        there (see primitives::VisiblePartsImage::setCoveredAreas). */
    void setCoveredAreas (const juce::RectangleList<int>& areas);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    static int laneIndex (int lane) noexcept { return lane == 0 ? 0 : 1; }
    void applyLaneNames();
    void layoutLanes();

    int laneMode = 0;
    std::array<juce::Colour, 2> laneColours;
    std::array<PowerButton, 2> powerButtons;
    std::array<juce::Label, 2> nameLabels;
    std::array<juce::Label, 2> enabledLabels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LaneStackPanel)
};

} // namespace quarnwell::ui_pro::controls
