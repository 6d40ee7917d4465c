// Threads: message thread only, like every component.
#pragma once

#include "editor/TamberluneAudioProcessorEditor.h"
#include "ui_pro/controls/KnobControl.h"

#include <array>

/** A titled group of one to three shaper knobs under a lane's analysis view.
    The outline and title take the area's accent colour, and so do its knobs. */
class TamberluneAudioProcessorEditor::ProductControlArea : public juce::Component
{
public:
    static constexpr int maxKnobs = 3;

    ProductControlArea (const juce::String& areaTitle, int role, const juce::String& label1, const juce::String& label2,
                        const juce::String& label3, int count);
    ~ProductControlArea() override;

    /** The knob at index, clamped to 0..2. */
    quarnwell::ui_pro::controls::KnobControl& getKnob (int index) noexcept;

    /** Stores the role, hands it to every knob and repaints (on every call). */
    void setAccentRole (int role);
    int getAccentRole() const noexcept { return accentRole; }

    const juce::String& getTitle() const noexcept { return title; }
    int getKnobCount() const noexcept { return knobCount; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::String title;
    int accentRole = 16;
    int knobCount = 1;
    std::array<quarnwell::ui_pro::controls::KnobControl, maxKnobs> knobs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProductControlArea)
};
