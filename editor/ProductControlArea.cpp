/*
 * Builds a titled group of up to three knobs. The constructor clamps the count to 1..3, then
 * styles and shows only that many knobs. resized spreads them in a centred row below a title
 * strip, and paint draws the outline and title in the accent colour. setAccentRole keeps the
 * stored role and every knob's role in step, so the title and the knobs agree.
 */
#include "editor/ProductControlArea.h"

#include "ui_pro/style/DesignTokens.h"
#include "ui_pro/style/FontFactory.h"

namespace style = quarnwell::ui_pro::style;

namespace
{
constexpr int largestKnobDiameter = 42;
constexpr int knobLabelGap = 2;
constexpr int knobValueGap = 0;
constexpr float knobLabelHeight = 9.5f;
constexpr float knobValueHeight = 10.5f;
constexpr float titleFontHeight = 10.5f;
constexpr int titleRowHeight = 20;
constexpr float outlineCorner = 4.0f;
} // namespace

TamberluneAudioProcessorEditor::ProductControlArea::ProductControlArea (const juce::String& areaTitle, int role,
                                                                        const juce::String& label1,
                                                                        const juce::String& label2,
                                                                        const juce::String& label3, int count)
    : title (areaTitle),
      accentRole (role),
      knobCount (juce::jlimit (1, maxKnobs, count))
{
    // Labels past knobCount are never applied: with a count of 2, label3 is ignored.
    const std::array<juce::String, maxKnobs> labels { label1, label2, label3 };
    const auto& knobStyle = style::knobTokens();

    for (int i = 0; i < knobCount; ++i)
    {
        auto& knob = knobs[(size_t) i];
        knob.setLabel (labels[(size_t) i]);
        knob.setAccentRole (accentRole);
        knob.setMaxKnobDiameter (largestKnobDiameter);
        knob.setLabelGap (knobLabelGap);
        knob.setValueGap (knobValueGap);
        knob.setLabelTextStyle ({ knobLabelHeight, knobStyle.labelColour });
        knob.setValueTextStyle ({ knobValueHeight, knobStyle.valueColour });
        addAndMakeVisible (knob);
    }
}

TamberluneAudioProcessorEditor::ProductControlArea::~ProductControlArea() = default;

quarnwell::ui_pro::controls::KnobControl& TamberluneAudioProcessorEditor::ProductControlArea::getKnob (
    int index) noexcept
{
    // An out-of-range index is clamped instead of failing: -1 gives knob 0 and 5 gives knob 2. An
    // index at or past knobCount returns a knob the constructor left unstyled and hidden.
    return knobs[(size_t) juce::jlimit (0, maxKnobs - 1, index)];
}

void TamberluneAudioProcessorEditor::ProductControlArea::setAccentRole (int role)
{
    // An unchanged role skips both the knob updates and the repaint.
    if (role == accentRole)
        return;
    accentRole = role;
    // All three knobs take the role, including the ones past knobCount.
    for (auto& knob : knobs)
        knob.setAccentRole (role);
    repaint();
}

void TamberluneAudioProcessorEditor::ProductControlArea::paint (juce::Graphics& g)
{
    // An untitled area draws nothing, neither outline nor title.
    if (title.isEmpty())
        return;

    const auto bounds = getLocalBounds().toFloat();
    g.setColour (juce::Colours::black);
    // The half-pixel inset puts the 1-pixel stroke on pixel centres. Width and height shrink by
    // one and are clamped at zero, so a tiny area never gives a negative rectangle.
    g.drawRoundedRectangle ({ bounds.getX() + 0.5f, bounds.getY() + 0.5f, juce::jmax (bounds.getWidth() - 1.0f, 0.0f),
                              juce::jmax (bounds.getHeight() - 1.0f, 0.0f) },
                            outlineCorner, 1.0f);

    g.setColour (style::colourFor (static_cast<style::AccentColorRole> (accentRole)));
    g.setFont (style::sansFont (titleFontHeight, true));
    // The title is centred in the top 20 pixels, on one line, squeezed to fit.
    g.drawFittedText (title, getLocalBounds().withHeight (titleRowHeight), juce::Justification::centred, 1);
}

void TamberluneAudioProcessorEditor::ProductControlArea::resized()
{
    const auto bounds = getLocalBounds();
    const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const int n = knobCount;

    // Six pixels are held back, and the title takes up to 18. For example, h = 100 gives inner 94
    // and knobHeight 76, and the knobs start at y + 21.
    const int inner = juce::jmax (h - 6, 0);
    const int titleHeight = juce::jmin (inner, 18);
    const int top = y + titleHeight;
    const int knobHeight = inner - titleHeight;

    // For n = 3 and w = 200: x0 = x + 96 - 65 + 4 = x + 35, and the knobs sit at 35, 79 and 123,
    // ending at 165. That row is centred on 100. For n = 2, the knobs sit at 51 and 101.
    const int spacing = n < 3 ? 50 : 44;
    const int knobWidth = n < 3 ? 48 : 42;
    const int x0 = x + juce::jmax (w - 8, 0) / 2 - (spacing * n - 2) / 2 + 4;

    for (int i = 0; i < n; ++i)
        knobs[(size_t) i].setBounds (x0 + i * spacing, top + 3, knobWidth, knobHeight);
}
