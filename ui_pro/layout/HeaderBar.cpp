/*
 * Paints the editor's top strip and places child controls through an ItemStrip. The text setters
 * store their text and repaint. paint draws a gradient background with grain and a vignette, edge
 * lines, the logo, the brand word, the title and the subtitle, each in the rectangle its static
 * area function gives. The logo and brand sit at fixed x positions, while the title and subtitle
 * are centred across the bar.
 */
#include "ui_pro/layout/HeaderBar.h"

#include "ui_pro/chrome/MakerLogo.h"
#include "ui_pro/primitives/PaintingPrimitives.h"
#include "ui_pro/style/DesignTokens.h"
#include "ui_pro/style/FontFactory.h"

namespace quarnwell::ui_pro::layout
{
namespace
{
// Fixed pixel geometry: the 30 px logo starts at 29 and ends at 59, leaving 9 px before the brand
// word at 68.
constexpr int logoX = 29;
constexpr int logoSize = 30;
constexpr int brandX = 68;
constexpr int brandWidth = 190;
constexpr int titleWidth = 520;
constexpr float maximumTitleHeight = 30.0f;
} // namespace

// When the logo is null, paint skips it and hasLogo reports false.
HeaderBar::HeaderBar() : logo (chrome::MakerLogo::createDrawable()) {}

HeaderBar::~HeaderBar() = default;

void HeaderBar::setBrandText (const juce::String& text)
{
    brandText = text;
    repaint();
}

void HeaderBar::setTitleText (const juce::String& text)
{
    titleText = text;
    repaint();
}

void HeaderBar::setSubtitleText (const juce::String& text)
{
    subtitleText = text;
    repaint();
}

void HeaderBar::setStatusText (const juce::String& text)
{
    statusText = text;
    repaint();
}

void HeaderBar::addItem (juce::Component* component, juce::Rectangle<int> bounds)
{
    items.add (*this, component, bounds);
}

void HeaderBar::resized()
{
    // Children keep fixed rectangles, so a resize only reapplies them and they do not stretch with
    // the bar.
    items.apply();
}

juce::Rectangle<int> HeaderBar::logoArea (juce::Rectangle<int> bounds)
{
    // The logo is centred vertically: in a 64 px bar its top is (64 - 30) / 2 = 17.
    return { logoX, (bounds.getHeight() - logoSize) / 2, logoSize, logoSize };
}

juce::Rectangle<int> HeaderBar::brandArea (juce::Rectangle<int> bounds)
{
    return { brandX, 0, brandWidth, bounds.getHeight() };
}

juce::Rectangle<int> HeaderBar::titleArea (juce::Rectangle<int> bounds)
{
    // The title is centred horizontally: for a width of 800 it starts at (800 - 520) / 2 = 140,
    // and a bar narrower than 520 makes x negative. The subtitle area starts at y 40, right below
    // the title's 8 to 40.
    return { bounds.getX() + (bounds.getWidth() - titleWidth) / 2, 8, titleWidth, 32 };
}

juce::Rectangle<int> HeaderBar::subtitleArea (juce::Rectangle<int> bounds)
{
    return { bounds.getX() + (bounds.getWidth() - titleWidth) / 2, 40, titleWidth, 20 };
}

void HeaderBar::paint (juce::Graphics& g)
{
    const auto& colours = style::palette();
    const auto& fonts = style::fontTokens();
    const auto bounds = getLocalBounds();
    const auto area = bounds.toFloat();

    g.fillAll (colours.surfaceDeep);

    juce::ColourGradient gradient (colours.surfaceDeep.brighter (0.05f), area.getCentreX(), area.getY(),
                                   colours.surfaceDeep.darker (0.1f), area.getCentreX(), area.getBottom(), false);
    // The middle stop returns to the plain surface colour, so the fill lightens toward the top and
    // darkens toward the bottom.
    gradient.addColour (0.5, colours.surfaceDeep);
    g.setGradientFill (gradient);
    g.fillRect (area);

    primitives::paintGrain (g, area, 0.0f, 0.022f);
    primitives::paintVignette (g, area, 0.0f);

    const auto left = area.getX();
    const auto right = area.getRight();
    // A dark line on the last row with a faint light one above it, and a faint light line on the
    // top row.
    g.setColour (juce::Colours::black.withAlpha (0.4f));
    g.drawHorizontalLine (bounds.getBottom() - 1, left, right);
    g.setColour (juce::Colours::white.withAlpha (0.04f));
    g.drawHorizontalLine (bounds.getBottom() - 2, left, right);
    g.setColour (juce::Colours::white.withAlpha (0.05f));
    g.drawHorizontalLine (0, left, right);

    if (logo != nullptr)
        logo->drawWithin (g, logoArea (bounds).toFloat(),
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);

    g.setColour (colours.textPrimary);
    g.setFont (style::sansFont (fonts.brand.height, true));
    g.drawText (brandText.toUpperCase(), brandArea (bounds), juce::Justification::centredLeft, true);

    // The font is capped at 30 so the title fits its 32 px area whatever the token holds.
    g.setFont (style::sansFont (juce::jmin (fonts.title.height, maximumTitleHeight), true));
    g.drawText (titleText, titleArea (bounds), juce::Justification::centred, true);

    g.setColour (colours.textSecondary);
    g.setFont (style::sansFont (fonts.subtitle.height));
    g.drawText (subtitleText.toUpperCase(), subtitleArea (bounds), juce::Justification::centred, true);
}

} // namespace quarnwell::ui_pro::layout
