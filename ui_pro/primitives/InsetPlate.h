// Threads: message thread only, like every component and paint.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace quarnwell::ui_pro::primitives
{

/** A recessed plate behind charts and readouts, in five styles:
    0 textured (smudges and speckles), 1 recessed, 2 framed, 3 accent-framed,
    4 dashed. Any other style paints like style 0 without its texture. */
class InsetPlate : public juce::Component
{
public:
    /** One dark fleck of the textured style, in the painter's coordinates. */
    struct Speckle
    {
        juce::Rectangle<float> area;
        float alpha;
    };

    explicit InsetPlate (int plateStyle);
    ~InsetPlate() override;

    void paint (juce::Graphics& g) override;

    int getStyle() const noexcept { return style; }

    /** The speckles of the textured style over an area. They depend only on
        the integer cell positions, so they stay put across repaints. */
    static std::vector<Speckle> specklesFor (juce::Rectangle<float> area);

private:
    int style = 0;
    int accentRole = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InsetPlate)
};

/** Paints a plate of the given style; style 3 uses the accent for its rim and wash. */
void paintInsetPlate (juce::Graphics& g, juce::Rectangle<float> area, int style, juce::Colour accent);

} // namespace quarnwell::ui_pro::primitives
