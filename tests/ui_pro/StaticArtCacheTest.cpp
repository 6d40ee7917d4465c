#include "tests/support/ComponentImages.h"
#include "ui_pro/primitives/StaticArtCache.h"

#include <gtest/gtest.h>

namespace primitives = quarnwell::ui_pro::primitives;

namespace
{
/** An opaque view whose static art is a gradient, a ring and a line of text. */
struct View : juce::Component
{
    View() { setOpaque (true); }

    void paint (juce::Graphics& g) override
    {
        art.draw (*this, g, 0,
                  [this] (juce::Graphics& a)
                  {
                      artPainted = artPainted.getUnion (a.getClipBounds());
                      const auto area = getLocalBounds().toFloat();
                      a.setGradientFill (juce::ColourGradient (juce::Colours::darkblue, 0.0f, 0.0f,
                                                               juce::Colours::orange, 0.0f, area.getBottom(), false));
                      a.fillRect (area);
                      a.setColour (juce::Colours::white);
                      a.drawEllipse (area.reduced (20.0f), 3.5f);
                      a.drawText ("-24 dB", area.reduced (30.0f), juce::Justification::centred);
                  });
    }

    primitives::StaticArtCache art;
    juce::Rectangle<int> artPainted; // where the art was asked to paint, in the view's units
};
} // namespace

// A window whose size rested builds its pictures a band of rows at a time:
// the art's picture is built where a band shows it, once, and has the pixels
// of one built in one go. Cases: the window's own pixels, and a scale that
// splits pixels between bands.
TEST (StaticArtCache, APictureBuiltInBandsHasThePixelsOfOneBuiltAtOnce)
{
    for (const float scale : { 1.0f, 1.37f })
    {
        SCOPED_TRACE (scale);
        View view;
        view.setSize (231, 157);
        const auto paint = [&view, scale] (juce::Rectangle<int> band)
        { return test_support::paintOfAreaAt (view, scale, band); };

        paint ({ 0, 0, 231, 29 });
        EXPECT_LE (view.artPainted.getBottom(), 31) << "the first band builds its own rows only";
        for (int top = 29; top < 157; top += 29)
            paint ({ 0, top, 231, 29 });
        const auto inBands = paint (view.getLocalBounds());
        EXPECT_EQ (view.art.getBuildCount(), 1);

        view.art.invalidate();
        EXPECT_TRUE (test_support::sameImages (inBands, paint (view.getLocalBounds())));
    }
}
