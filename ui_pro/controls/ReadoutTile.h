// Threads: message thread only, like every component.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarnwell::ui_pro::controls
{

/** The footer read-out tile shared by the display-only footer controls: an
    inset face with a hairline outline, a small caption line and a larger
    value line, both shortened with an ellipsis. It takes no mouse or
    keyboard input; a derived tile stores its value and names its texts. */
class ReadoutTile : public juce::Component
{
public:
    /** Sizes, fonts and colours of a tile, read from its token section on every use. */
    struct Look
    {
        int width = 0, height = 0, cornerRadius = 4, paddingX = 8, labelY = 6, valueY = 20;
        float labelFontHeight = 11.0f, valueFontHeight = 15.0f;
        juce::Colour face, faceDisabled, border, labelColour, valueColour, textDisabled;

        template <typename Section>
        static Look from (const Section& s)
        {
            return { s.width,  s.height,          s.cornerRadius,    s.paddingX,    s.labelY,
                     s.valueY, s.labelFontHeight, s.valueFontHeight, s.face,        s.faceDisabled,
                     s.border, s.labelColour,     s.valueColour,     s.textDisabled };
        }
    };

    virtual juce::String getCaptionText() const = 0;
    virtual juce::String getValueText() const = 0;

    /** The caption, a line feed and the value text. */
    juce::String getSummaryText() const { return getCaptionText() + "\n" + getValueText(); }

    /** (0, 0, width, height) of the tile's token section. */
    juce::Rectangle<int> getPreferredBounds() const;

    void paint (juce::Graphics& g) override;

    /** Cleans a load or time value: anything not finite or not above 0 gives
        0 (so plus infinity shows 0.0), everything else at most 999.9. */
    static float clampAmount (float value);

protected:
    ReadoutTile() = default;

    virtual Look getLook() const = 0;

    /** The width both text lines share before the padding is taken off. */
    virtual int getTextColumnWidth() const { return getWidth(); }

    /** Gives the tile the size of its token section. */
    void applyPreferredSize();

    /** Stores an already cleaned value and repaints, but only when it differs. */
    template <typename Value>
    void storeValue (Value& stored, Value cleaned)
    {
        if (juce::exactlyEqual (stored, cleaned))
            return;
        stored = cleaned;
        repaint();
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReadoutTile)
};

} // namespace quarnwell::ui_pro::controls
