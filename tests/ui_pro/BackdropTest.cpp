/*
 * Checks that paintBackdrop draws into an image what the window shows behind a component, and that
 * transformToTopLevel gives that component's place in its top-level window. The test window stacks
 * a gradient root, a translucent sibling, an image-buffered sibling and a translated container
 * holding a hidden child, the target and a child above it. The expected picture is the whole
 * window painted with the target and the child above hidden, cut to the target's area.
 */
#include "tests/support/ComponentImages.h"
#include "ui_pro/primitives/Backdrop.h"

#include <gtest/gtest.h>

namespace primitives = quarnwell::ui_pro::primitives;

namespace
{
/** A see-through painting: a translucent ellipse and a diagonal stroke. */
struct Painting : juce::Component
{
    explicit Painting (juce::Colour c) : colour (c) {}

    void paint (juce::Graphics& g) override
    {
        const auto area = getLocalBounds().toFloat();
        g.setColour (colour.withAlpha (0.6f));
        g.fillEllipse (area.reduced (3.0f));
        g.setColour (colour.brighter());
        g.drawLine (0.0f, 0.0f, area.getWidth(), area.getHeight(), 2.5f);
    }

    juce::Colour colour;
};

/** A window: a gradient root, a translucent sibling, a buffered sibling and a
    shifted container holding a painting, the target and a sibling above it. */
struct Window : juce::Component
{
    Painting below { juce::Colours::orange }, buffered { juce::Colours::teal }, inner { juce::Colours::violet };
    Painting target { juce::Colours::white }, above { juce::Colours::red }, hidden { juce::Colours::yellow };
    juce::Component container;

    Window()
    {
        setSize (240, 180);
        // Buffered to an image, so the comparison also covers a sibling painted from its cache.
        buffered.setBufferedToImage (true);
        for (juce::Component* c : { (juce::Component*) &below, (juce::Component*) &buffered, &container })
            addAndMakeVisible (c);
        for (Painting* c : { &inner, &hidden, &target, &above })
            container.addAndMakeVisible (c);
        // Stays hidden, so the backdrop has to skip invisible children as the window's own paint
        // does.
        hidden.setVisible (false);

        below.setBounds (10, 10, 150, 120);
        buffered.setBounds (60, 40, 140, 100);
        container.setBounds (20, 15, 200, 150);
        container.setTransform (juce::AffineTransform::translation (7.0f, 5.0f));
        inner.setBounds (30, 20, 120, 110);
        hidden.setBounds (0, 0, 200, 150);
        target.setBounds (40, 30, 130, 100);
        above.setBounds (50, 40, 60, 60);
    }

    void paint (juce::Graphics& g) override
    {
        g.setGradientFill (juce::ColourGradient (juce::Colours::darkblue, 0.0f, 0.0f, juce::Colours::darkgreen, 240.0f,
                                                 180.0f, false));
        g.fillAll();
    }
};
} // namespace

TEST (Backdrop, PaintsWhatTheWindowShowsBehindItsTarget)
{
    Window window;

    // What the window shows where the target is, with the target and everything above it gone.
    window.target.setVisible (false);
    window.above.setVisible (false);
    const auto expectedArea = window.getLocalArea (&window.target, window.target.getLocalBounds());
    const auto whole = test_support::paintOf (window);
    const auto expected = whole.getClippedImage (expectedArea);
    // Shown again before the backdrop is painted, so paintBackdrop itself must leave out the
    // target and what lies above it.
    window.target.setVisible (true);
    window.above.setVisible (true);
    // The target at 40,30 in the container at 20,15, moved 7,5 by the container's transform, lands
    // at 67,50 and keeps its 130 by 100 size.
    ASSERT_EQ (expectedArea, juce::Rectangle<int> (67, 50, 130, 100));

    // Transparent and the target's size, so only what paintBackdrop draws is compared.
    juce::Image backdrop (juce::Image::ARGB, 130, 100, true, juce::SoftwareImageType());
    {
        juce::Graphics g (backdrop);
        primitives::paintBackdrop (window.target, g);
    }

    EXPECT_TRUE (test_support::sameImages (backdrop, expected.createCopy()));
    EXPECT_EQ (primitives::transformToTopLevel (window.target), juce::AffineTransform::translation (67.0f, 50.0f));
}
