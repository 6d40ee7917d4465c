/*
 * Lays out and paints the lane column: one stereo frame, or two frames stacked with an 8-unit gap,
 * each with a header column (name label, power toggle, "ENABLED" label) and a content panel to its
 * right. The lane mode drives it all: applyLaneNames picks the texts, getLaneBounds splits the
 * height, layoutLanes places the header children and hides the second lane's, and paint draws the
 * frames from the same bounds.
 */
#include "ui_pro/controls/LaneStackPanel.h"

#include "ui_pro/primitives/PaintingPrimitives.h"
#include "ui_pro/primitives/VisiblePartsImage.h"
#include "ui_pro/style/DesignTokens.h"
#include "ui_pro/style/FontFactory.h"

namespace quarnwell::ui_pro::controls
{

namespace
{
constexpr int headerWidth = 140;
constexpr int laneGap = 8;

// Shared look of the header labels: bold sans text, no border, and no mouse handling, so clicks
// fall through to whatever lies beneath.
void styleLaneLabel (juce::Label& label, float fontHeight)
{
    label.setJustificationType (juce::Justification::centredLeft);
    label.setFont (style::sansFont (fontHeight, true));
    label.setBorderSize (juce::BorderSize<int> (0));
    label.setInterceptsMouseClicks (false, false);
}
} // namespace

LaneStackPanel::LaneStackPanel (juce::Colour laneA, juce::Colour laneB)
    : laneColours { laneA, laneB },
      powerButtons { PowerButton (laneA), PowerButton (laneB) }
{
    for (size_t i = 0; i < 2; ++i)
    {
        styleLaneLabel (nameLabels[i], 17.6f);
        enabledLabels[i].setText ("ENABLED", juce::dontSendNotification);
        styleLaneLabel (enabledLabels[i], 11.0f);
        enabledLabels[i].setColour (juce::Label::textColourId, style::palette().textMuted);
        nameLabels[i].setColour (juce::Label::textColourId, laneColours[i]);
        enabledLabels[i].setColour (juce::Label::textColourId, laneColours[i]);

        addAndMakeVisible (nameLabels[i]);
        addAndMakeVisible (enabledLabels[i]);
        addAndMakeVisible (powerButtons[i]);
        powerButtons[i].setClickingTogglesState (true);
    }
    applyLaneNames();
    // The lane frames are large gradient panels that change only with the
    // layout: keep them (and the few children on them) as a picture, built
    // only where they show (the lanes' own panels cover most of them).
    primitives::VisiblePartsImage::install (*this);
}

LaneStackPanel::~LaneStackPanel() = default;

// Mode 0 names only the first lane, since stereo shows one frame; unknown modes give both lanes an
// empty name.
juce::String LaneStackPanel::laneName (int mode, bool secondLane)
{
    switch (mode)
    {
        case 0: return secondLane ? juce::String() : juce::String ("STEREO");
        case 1: return secondLane ? "RIGHT" : "LEFT";
        case 2: return secondLane ? "SIDE" : "MID";
        default: return {};
    }
}

void LaneStackPanel::applyLaneNames()
{
    nameLabels[0].setText (laneName (laneMode, false), juce::dontSendNotification);
    nameLabels[1].setText (laneName (laneMode, true), juce::dontSendNotification);
}

// Repeating the current mode does nothing. A new mode changes the split and the second lane's
// visibility, so the children are laid out again at once.
void LaneStackPanel::setLaneMode (int mode)
{
    if (mode == laneMode)
        return;
    laneMode = mode;
    applyLaneNames();
    resized();
    repaint();
}

// Any lane other than 0 or 1 is ignored, and an unchanged colour causes no repaint.
void LaneStackPanel::setLaneColour (int lane, juce::Colour colour)
{
    if (lane != 0 && lane != 1)
        return;
    const auto i = static_cast<size_t> (lane);
    if (laneColours[i] == colour)
        return;
    laneColours[i] = colour;
    powerButtons[i].setAccent (colour);
    nameLabels[i].setColour (juce::Label::textColourId, colour);
    enabledLabels[i].setColour (juce::Label::textColourId, colour);
    repaint();
}

juce::Colour LaneStackPanel::getLaneColour (int lane) const
{
    return laneColours[static_cast<size_t> (laneIndex (lane))];
}

PowerButton& LaneStackPanel::getPowerButton (int lane)
{
    return powerButtons[static_cast<size_t> (laneIndex (lane))];
}

juce::Label& LaneStackPanel::getNameLabel (int lane)
{
    return nameLabels[static_cast<size_t> (laneIndex (lane))];
}

juce::Label& LaneStackPanel::getEnabledLabel (int lane)
{
    return enabledLabels[static_cast<size_t> (laneIndex (lane))];
}

bool LaneStackPanel::isLaneVisible (int lane) const
{
    return ! (lane == 1 && laneMode == 0);
}

// Stereo gives lane 0 the whole area and lane 1 an empty rectangle. Otherwise lane 0 takes the
// rounded-down half of the height less the gap, and lane 1 the rest below the gap: a height of 201
// gives half 96, lane 0 at y 0..96 and lane 1 at y 104 with height 97.
juce::Rectangle<int> LaneStackPanel::getLaneBounds (int lane) const
{
    const auto bounds = getLocalBounds();
    if (laneMode == 0)
        return lane == 0 ? bounds : juce::Rectangle<int>();

    const int half = (bounds.getHeight() - laneGap) / 2;
    if (lane == 0)
        return bounds.withHeight (half);
    return { bounds.getX(), bounds.getY() + half + laneGap, bounds.getWidth(), bounds.getHeight() - half - laneGap };
}

juce::Rectangle<int> LaneStackPanel::getLaneContentBounds (int lane) const
{
    const auto r = getLaneBounds (lane);
    if (r.getWidth() <= 0 || r.getHeight() <= 0)
        return r;
    // Insets by 140 on the left and 8 on the other sides, clamped to zero: a 400 by 96 lane gives
    // content at (140, 8) sized 252 by 80.
    return { r.getX() + headerWidth, r.getY() + 8, juce::jmax (0, r.getWidth() - headerWidth - 8),
             juce::jmax (0, r.getHeight() - 16) };
}

void LaneStackPanel::layoutLanes()
{
    for (int lane = 0; lane < 2; ++lane)
    {
        if (lane == 1 && laneMode == 0)
            continue;

        const auto r = getLaneBounds (lane);
        if (r.getWidth() < 1 || r.getHeight() < 1)
            continue;

        const auto i = static_cast<size_t> (lane);
        // Fixed offsets inside the header column: the name label ends at 134 of 140, the toggle
        // sits 10 below it, and the enabled label starts 4 right of the toggle and 2 lower.
        nameLabels[i].setBounds (r.getX() + 30, r.getY() + 18, 104, 30);
        powerButtons[i].setBounds (r.getX() + 32, nameLabels[i].getBottom() + 10, 26, 26);
        enabledLabels[i].setBounds (powerButtons[i].getRight() + 4, powerButtons[i].getY() + 2, 72, 22);
    }

    const bool secondLaneShown = laneMode != 0;
    nameLabels[1].setVisible (secondLaneShown);
    enabledLabels[1].setVisible (secondLaneShown);
    powerButtons[1].setVisible (secondLaneShown);
}

void LaneStackPanel::resized()
{
    layoutLanes();
}

void LaneStackPanel::setCoveredAreas (const juce::RectangleList<int>& areas)
{
    // Takes effect only while the cached image is the one installed in the constructor; with any
    // other cached image, or none, nothing happens.
    if (auto* picture = dynamic_cast<primitives::VisiblePartsImage*> (getCachedComponentImage()))
        picture->setCoveredAreas (areas);
}

void LaneStackPanel::paint (juce::Graphics& g)
{
    for (int lane = 0; lane < 2; ++lane)
    {
        if (lane == 1 && laneMode == 0)
            continue;

        // Each frame gets a raised panel, a one-unit dark outline drawn half a unit in so the
        // stroke stays inside, then the content panel when it has area.
        const auto r = getLaneBounds (lane).toFloat();
        primitives::paintRaisedPanel (g, r, juce::Colour (0xFF0E1217u), 6.0f);

        g.setColour (juce::Colour (0xFF05080Bu));
        g.drawRoundedRectangle (r.getX() + 0.5f, r.getY() + 0.5f, juce::jmax (0.0f, r.getWidth() - 1.0f),
                                juce::jmax (0.0f, r.getHeight() - 1.0f), 6.0f, 1.0f);

        const auto content = getLaneContentBounds (lane);
        if (content.getWidth() > 0 && content.getHeight() > 0)
            primitives::paintRaisedPanel (g, content.toFloat(), juce::Colour (0xFF181C21u), 5.0f);
    }
}

} // namespace quarnwell::ui_pro::controls
