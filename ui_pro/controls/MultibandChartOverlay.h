// Threads: message thread only, like every component.
#pragma once

#include "ui_pro/controls/DraggableCrossoverHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

namespace quarnwell::ui_pro::controls
{

/** A transparent layer over a chart that shows and edits a three-band split: two
    crossover handles on a logarithmic 20 Hz - 20 kHz axis, a draggable frequency tag
    above each, a highlight over the selected band and one mix box per band whose
    height is that band's mix. The top and bottom 9 pixels are margins that let
    clicks through to the chart below, except over a mix box.

    The setters never call the callbacks, so an owner that pushes parameter values
    into the overlay causes no feedback. */
class MultibandChartOverlay : public juce::Component
{
public:
    enum class Band : int
    {
        Low = 0,
        Mid = 1,
        High = 2
    };

    /** The handle the overlay uses: it takes clicks only on its strip, so every other
        click inside its bounds reaches the overlay. */
    class HitForwardingHandle : public DraggableCrossoverHandle
    {
    public:
        bool hitTest (int x, int y) override;
    };

    /** A small label rotated to read upwards that shows a handle's frequency and drags it. */
    class FrequencyTag : public juce::Component
    {
    public:
        FrequencyTag();
        ~FrequencyTag() override;

        std::function<void()> onDragStart;
        std::function<void (int x)> onDrag; // the new handle position in the parent's coordinates
        std::function<void()> onDragEnd;

        void setFrequency (float hz);
        float getFrequency() const noexcept { return frequency; }

        /** Where the handle's line crosses the tag, from its left edge: the middle
            unless the tag stands aside to keep a label clear. */
        void setHandleOffset (int x) noexcept { handleOffset = x; }
        int getHandleOffset() const noexcept { return handleOffset; }

        /** "Create band" at the end stops, else the frequency in Hz or kHz. */
        static juce::String textFor (float hz);

        void paint (juce::Graphics& g) override;
        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;

    private:
        float frequency = 0.0f;
        int grabX = 0;
        int handleOffset = tagWidth / 2;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrequencyTag)
    };

    static constexpr int margin = 9;
    static constexpr float mixBoxWidth = 64.0f;
    static constexpr float mixBoxHeight = 18.0f;
    static constexpr int minimumBandWidth = 4;
    static constexpr int tagWidth = 22;
    static constexpr int tagHeight = 74;
    static constexpr int tagTop = 15;
    static constexpr float lowEndStop = 20.5f;
    static constexpr float highEndStop = 19999.5f;

    MultibandChartOverlay();
    ~MultibandChartOverlay() override;

    std::function<void (float)> onLowCrossoverChanged;
    std::function<void (float)> onHighCrossoverChanged;
    std::function<void (Band, float)> onMixChanged;
    std::function<void (Band)> onBandSelected;
    std::function<void()> onCrossoverDragStarted;
    std::function<void()> onCrossoverDragEnded;
    /** A press in a band's mix box starts a mix drag; the next mouse-up ends it. */
    std::function<void()> onMixDragStarted;
    std::function<void()> onMixDragEnded;

    void setCrossovers (float lowHz, float highHz);
    float getLowCrossover() const noexcept;
    float getHighCrossover() const noexcept;

    /** Bands outside 0..2 are ignored; a mix that is not a number counts as 0. */
    void setBandMix (int band, float percent);
    float getBandMix (int band) const noexcept;

    void setSelectedBand (int band);
    int getSelectedBand() const noexcept { return selectedBand; }

    void setBandColours (juce::Colour low, juce::Colour mid, juce::Colour high);
    juce::Colour getBandColour (int band) const noexcept;

    /** Areas, in overlay coordinates, that the tags and mix boxes leave uncovered:
        the labels and controls of the chart below. A tag or box that would cover
        one moves by the least distance that clears them all, a tag staying on its
        handle's line and a box on its band and its mix line; where no such place
        exists it stays where it would be without them. */
    void setKeepClearAreas (std::vector<juce::Rectangle<float>> areas);
    /** Called after a tag or mix box moved, appeared or vanished, so that an owner
        can redraw what it uncovered. */
    std::function<void()> onMarksMoved;

    /** The mix box of a band (clamped to 0..2) for the given crossover positions. */
    juce::Rectangle<float> mixBoxBounds (int band, int lowX, int highX) const;
    /** The mix boxes that are shown now (bands at least minimumBandWidth wide). */
    std::vector<juce::Rectangle<float>> getShownMixBoxes() const;

    HitForwardingHandle& getHandle (int i) noexcept { return handles[(size_t) (i != 0)]; }
    FrequencyTag& getTag (int i) noexcept { return tags[(size_t) (i != 0)]; }
    const FrequencyTag& getTag (int i) const noexcept { return tags[(size_t) (i != 0)]; }

    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool hitTest (int x, int y) override;
    juce::MouseCursor getMouseCursor() override;

private:
    void wireHandle (int i);
    void handleFrequencyChanged (int i, float hz);
    void updateAllowedRanges();
    void updateTagBounds();
    juce::Rectangle<int> tagBoundsFor (int i) const;
    bool isClear (juce::Rectangle<float> area) const;
    /** Calls onMarksMoved when the tags or the shown mix boxes differ from the last call. */
    void noteMarks();
    bool bandIsWideEnough (int band, int lowX, int highX) const;
    /** The band whose (visible) mix box holds p, or -1. */
    int mixBoxAt (juce::Point<int> p) const;

    std::array<HitForwardingHandle, 2> handles;
    std::array<FrequencyTag, 2> tags;
    std::array<float, 3> bandMix { 100.0f, 100.0f, 100.0f };
    std::array<juce::Colour, 3> bandColours { juce::Colour (0xFF8A92A0u), juce::Colour (0xFFF67F2Du),
                                              juce::Colour (0xFF8A92A0u) };
    int selectedBand = 1;
    int dragBand = -1;
    std::vector<juce::Rectangle<float>> keepClear;
    std::vector<juce::Rectangle<float>> notedMarks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandChartOverlay)
};

} // namespace quarnwell::ui_pro::controls
