// Threads: message thread only, like every component.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarnwell::ui_pro::controls
{

/** A vertical strip of two segmented bars (input and output, 32 segments each) with
    captions over them, a dB scale at the right and an optional gain-reduction column.
    Shows linear gains in a -48 to +12 dB window; bars rise at once and fall by at
    most 36 dB per second of wall-clock time. Display only: takes no clicks. */
class MeterStrip : public juce::Component
{
public:
    /** Where the strip's parts go for a given size. */
    struct Layout
    {
        int captionTop = 0, captionHeight = 0;
        int barTop = 0, barHeight = 0;
        int scaleX = 0, scaleWidth = 0;
        int columnWidth = 0, totalWidth = 0;
        int columnX[3] {};
    };

    static constexpr int numSegments = 32;

    MeterStrip();
    ~MeterStrip() override;

    void setLevels (float inLinear, float outLinear);
    /** The same as setLevels() with the clock reading given, in milliseconds. */
    void setLevelsAt (float inLinear, float outLinear, double nowMs);

    /** Shows the gain-reduction column with the magnitude of dB, at most 36. */
    void setGainReduction (float dB);
    void setColours (juce::Colour in, juce::Colour out);
    void setGainReductionColour (juce::Colour colour);
    void setCaptions (juce::String in, juce::String out);

    float getInDb() const noexcept { return inDb; }
    float getOutDb() const noexcept { return outDb; }
    float getGainReductionDb() const noexcept { return gainReductionDb; }
    bool isShowingGainReduction() const noexcept { return showGainReduction; }

    static Layout layoutFor (juce::Rectangle<int> bounds, bool withGainReduction);

    void paint (juce::Graphics& g) override;

private:
    static void paintSegmentBar (juce::Graphics& g, juce::Rectangle<int> bar, float levelDb, juce::Colour colour);
    void paintGainReduction (juce::Graphics& g, juce::Rectangle<int> column) const;
    static void paintScale (juce::Graphics& g, const Layout& layout);

    float inDb = -48.0f;
    float outDb = -48.0f;
    float gainReductionDb = 0.0f;
    double lastUpdateMs = 0.0;
    juce::Colour inColour { 0xFF444B4Du };
    juce::Colour outColour { 0xFF444B4Du };
    juce::Colour gainReductionColour { 0xFFFF665Fu };
    juce::String inCaption { "IN" };
    juce::String outCaption { "OUT" };
    bool showGainReduction = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterStrip)
};

} // namespace quarnwell::ui_pro::controls
