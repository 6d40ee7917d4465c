// Threads: message thread only, like every component.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quarnwell::ui_pro::controls
{

/** A full-height strip that draws one crossover line with a small knob at its top and
    maps its horizontal position to a frequency on a logarithmic axis from the left
    edge (minimum) to the right edge minus one pixel (maximum). The frequency always
    stays inside the allowed range. */
class DraggableCrossoverHandle : public juce::Component
{
public:
    struct FrequencyRange
    {
        float minimum = 20.0f;
        float maximum = 20000.0f;
        float allowedLow = 20.0f;
        float allowedHigh = 20000.0f;
    };

    static constexpr int halfStripWidth = 6;
    static constexpr int knobSize = 12;

    DraggableCrossoverHandle();
    ~DraggableCrossoverHandle() override;

    std::function<void()> onDragStart;
    std::function<void (float)> onFrequencyChanged;
    std::function<void()> onDragEnd;

    /** Switches between the low (0) and high handle; a new index moves the frequency
        to its default (250 Hz for 0, 2500 Hz otherwise). */
    void setIndex (int newIndex);
    int getIndex() const noexcept { return index; }

    void setFrequencyRange (FrequencyRange range);
    void setAllowedRange (float lo, float hi);
    FrequencyRange getFrequencyRange() const noexcept
    {
        return { minFrequency, maxFrequency, allowedLow, allowedHigh };
    }

    /** Moves the handle without calling any callback. */
    void setFrequency (float hz);
    float getFrequency() const noexcept { return frequency; }

    /** Sets the frequency as if the user had dragged there: start, change, end. */
    float applyFrequencyGesture (float hz);

    bool isDragging() const noexcept { return dragging; }

    int getHandleX() const;
    int xForFrequency (float hz) const;
    float frequencyForX (int x) const;
    juce::Rectangle<int> getKnobBounds() const;
    juce::Rectangle<int> getLineBounds() const;
    float clampToAllowedRange (float hz) const;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    bool storeFrequency (float hz);

    int index = 0;
    float minFrequency = 20.0f;
    float maxFrequency = 20000.0f;
    float allowedLow = 20.0f;
    float allowedHigh = 20000.0f;
    float frequency = 250.0f;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableCrossoverHandle)
};

} // namespace quarnwell::ui_pro::controls
