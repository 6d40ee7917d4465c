/*
 * Paints a bold left-aligned heading above a two-pixel rule: a grey line over a black one.
 */
#include "ui_pro/primitives/SectionTitle.h"

#include "ui_pro/style/DesignTokens.h"
#include "ui_pro/style/FontFactory.h"

namespace quarnwell::ui_pro::primitives
{

SectionTitle::SectionTitle (juce::String titleText) : text (std::move (titleText))
{
    // Clicks pass through to whatever lies beneath.
    setInterceptsMouseClicks (false, false);
}

SectionTitle::~SectionTitle() = default;

void SectionTitle::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    // For example, at a height of 20 the text gets 14 rows and the rule lies on rows 14 and 15; at
    // a height of 4 the text area is empty and the rule sits on rows 0 and 1.
    const int ruleGap = juce::jmin (bounds.getHeight(), 6);
    const auto textArea = bounds.withTrimmedBottom (ruleGap);

    g.setColour (style::palette().textPrimary);
    g.setFont (style::sansFont (13.0f, true));
    g.drawText (text, textArea, juce::Justification::centredLeft, true);

    const int ruleY = bounds.getBottom() - ruleGap;
    g.setColour (juce::Colour (0xFF3A4650u));
    g.fillRect (bounds.getX(), ruleY, bounds.getWidth(), 1);
    g.setColour (juce::Colours::black);
    g.fillRect (bounds.getX(), ruleY + 1, bounds.getWidth(), 1);
}

} // namespace quarnwell::ui_pro::primitives
