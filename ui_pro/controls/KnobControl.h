// Threads: message thread only, like every component.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace quarnwell::ui_pro::controls
{

/** The library's rotary control: a caption row, a painted knob with a
    270-degree value arc and pointer, and a value row.

    It holds a normalised value 0..1 and knows nothing of parameters: the owner
    binds it through the four callbacks and feeds values and value texts back
    through the setters. Vertical dragging moves the value; the token
    dragPixelsPerRange (140) units of drag cover the whole range. */
class KnobControl : public juce::Component
{
public:
    /** Font height and colour of the caption or the value row. */
    struct TextStyle
    {
        float fontHeight;
        juce::Colour colour;
    };

    /** The rectangles of one layout pass, in local coordinates. */
    struct Layout
    {
        juce::Rectangle<int> caption, knob, value;
    };

    KnobControl();
    ~KnobControl() override;

    std::function<void()> onDragStart;
    std::function<void (float)> onValueChange;
    std::function<void()> onDragEnd;
    std::function<void()> onDoubleClick;

    /** Clamps to 0..1 (non-finite values give 0) and never notifies. */
    void setValue (float newValue);
    float getValue() const noexcept { return value; }

    void setLabel (const juce::String& newLabel);
    const juce::String& getLabel() const noexcept { return label; }

    void setLabelVisible (bool shouldBeVisible);
    void setValueVisible (bool shouldBeVisible);
    bool isLabelVisible() const noexcept { return labelVisible; }
    bool isValueVisible() const noexcept { return valueVisible; }

    /** 1 stacks caption, knob and value; any other value is the compact row layout. */
    void setLayoutStyle (int style);
    int getLayoutStyle() const noexcept { return layoutStyle; }

    /** Replaces the percentage in the value row; always repaints. */
    void setValueText (const juce::String& text);

    /** The text the value row shows: the override, or the rounded percentage. */
    juce::String getDisplayedValueText() const;

    void setAccentRole (int role);
    int getAccentRole() const noexcept { return accentRole; }

    /** Upper bound of the knob in the stacked layout; 0 or less uses the token diameter. */
    void setMaxKnobDiameter (int diameter);
    int getMaxKnobDiameter() const noexcept { return maxKnobDiameter; }

    /** Ignored unless the font height is finite and above 0. */
    void setLabelTextStyle (TextStyle style);
    void setValueTextStyle (TextStyle style);
    TextStyle getLabelTextStyle() const noexcept { return labelStyle; }

    /** Negative gaps are ignored. */
    void setLabelGap (int gap);
    void setValueGap (int gap);

    /** The rectangles for the current bounds, as paint() uses them. */
    Layout computeLayout() const;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;

private:
    static float clampValue (float v) noexcept;
    /** Paints the knob into its square; parts with no room left (the face
        below 14 units, the arcs below about 7) are left out, so nothing lands
        outside the square. */
    void paintKnob (juce::Graphics& g, juce::Rectangle<float> square) const;
    void paintFace (juce::Graphics& g, juce::Rectangle<float> face, juce::Point<float> centre, bool enabled) const;

    float value = 0.5f;
    juce::String label { "KNOB" };
    bool labelVisible = true;
    bool valueVisible = true;
    int layoutStyle = 1;
    std::optional<juce::String> valueText;
    int accentRole = 16;
    TextStyle labelStyle;
    TextStyle valueStyle;
    std::optional<int> labelGapOverride;
    std::optional<int> valueGapOverride;
    bool dragging = false;
    float dragStartY = 0.0f;
    float dragStartValue = 0.5f;
    int maxKnobDiameter = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobControl)
};

} // namespace quarnwell::ui_pro::controls
