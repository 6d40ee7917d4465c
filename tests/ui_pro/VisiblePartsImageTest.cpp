#include "tests/support/ComponentImages.h"
#include "ui_pro/primitives/PictureMemory.h"
#include "ui_pro/primitives/VisiblePartsImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace primitives = quarnwell::ui_pro::primitives;

namespace
{
/** A see-through panel: a gradient ellipse and a diagonal stroke. */
struct Panel : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        ++paints;
        const auto area = getLocalBounds().toFloat();
        g.setGradientFill (juce::ColourGradient (dark ? juce::Colours::darkgreen : juce::Colours::orange, 0.0f, 0.0f,
                                                 juce::Colours::teal, area.getRight(), 0.0f, false));
        g.fillEllipse (area.reduced (3.0f));
        g.setColour (juce::Colours::white.withAlpha (0.7f));
        g.drawLine (0.0f, 0.0f, area.getWidth(), area.getHeight(), 2.5f);
    }

    int paints = 0;
    bool dark = false;
};

/** Same pixels but for the level or two that a gradient's steps shift by
    where a paint's clip starts a span. */
bool alike (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            for (const auto& [u, v] : { std::pair (p.getAlpha(), q.getAlpha()), std::pair (p.getRed(), q.getRed()),
                                        std::pair (p.getGreen(), q.getGreen()), std::pair (p.getBlue(), q.getBlue()) })
                if (std::abs (u - v) > 3)
                    return false;
        }
    return true;
}

struct Cover : juce::Component
{
    Cover() { setOpaque (true); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkred); }
};

/** A window with a kept panel and, above it, an opaque cover over its middle. */
struct Window : juce::Component
{
    Panel panel;
    Cover cover;

    explicit Window (bool keepVisibleParts)
    {
        setSize (300, 220);
        addAndMakeVisible (panel);
        addAndMakeVisible (cover);
        panel.setBounds (10, 10, 280, 200);
        cover.setBounds (60, 50, 180, 120);
        if (keepVisibleParts)
            primitives::VisiblePartsImage::install (panel);
        else
            panel.setBufferedToImage (true);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkblue); }

    const juce::RectangleList<int>& built()
    {
        return dynamic_cast<primitives::VisiblePartsImage&> (*panel.getCachedComponentImage()).getBuiltArea();
    }
};
} // namespace

TEST (VisiblePartsImage, BuildsOnlyWhatShowsAndPaintsTheSamePixels)
{
    for (const bool coverShown : { true, false })
    {
        SCOPED_TRACE (coverShown ? "covered middle" : "all in view");
        Window kept (true), whole (false);
        kept.cover.setVisible (coverShown);
        whole.cover.setVisible (coverShown);

        EXPECT_TRUE (alike (test_support::paintOf (kept), test_support::paintOf (whole)));

        // The cover's middle, in the panel's coordinates, away from its edges.
        const juce::Rectangle<int> hidden (100, 70, 100, 50);
        EXPECT_EQ (kept.built().intersects (hidden), ! coverShown);
        EXPECT_TRUE (kept.built().containsRectangle ({ 0, 0, 280, 30 }));
    }
}

TEST (VisiblePartsImage, BuildsWhatComesIntoViewAndKeepsTheRest)
{
    Window kept (true), whole (false);
    test_support::paintOf (kept);
    const auto paintsWhileCovered = kept.panel.paints;

    kept.cover.setVisible (false);
    whole.cover.setVisible (false);
    EXPECT_TRUE (alike (test_support::paintOf (kept), test_support::paintOf (whole)));
    EXPECT_TRUE (kept.built().containsRectangle (kept.panel.getLocalBounds()));
    EXPECT_EQ (kept.panel.paints, paintsWhileCovered + 1); // only the uncovered middle was painted

    test_support::paintOf (kept);
    EXPECT_EQ (kept.panel.paints, paintsWhileCovered + 1); // nothing new to build

    kept.panel.repaint (20, 20, 10, 10);
    EXPECT_FALSE (kept.built().containsRectangle ({ 20, 20, 10, 10 }));
    EXPECT_TRUE (alike (test_support::paintOf (kept), test_support::paintOf (whole)));
    EXPECT_EQ (kept.panel.paints, paintsWhileCovered + 2);
}

TEST (VisiblePartsImage, LeavesOutWhatItIsToldIsCoveredAndBuildsItWhenUncovered)
{
    // A cover that paints every pixel of itself but is not flagged opaque:
    // JUCE paints the panel beneath it, unless the panel is told.
    Window kept (true), whole (false);
    kept.cover.setOpaque (false);
    whole.cover.setOpaque (false);
    auto& picture = dynamic_cast<primitives::VisiblePartsImage&> (*kept.panel.getCachedComponentImage());
    const auto coverInPanel = kept.cover.getBounds() - kept.panel.getPosition();

    test_support::paintOf (kept);
    EXPECT_TRUE (kept.built().containsRectangle (coverInPanel)) << "without being told, everything is built";

    picture.releaseResources();
    picture.setCoveredAreas (coverInPanel);
    EXPECT_TRUE (alike (test_support::paintOf (kept), test_support::paintOf (whole)));
    const juce::Rectangle<int> hidden (coverInPanel.reduced (34));
    EXPECT_FALSE (kept.built().intersects (hidden));
    EXPECT_TRUE (kept.built().containsRectangle ({ 0, 0, 280, 30 }));

    picture.setCoveredAreas ({});
    kept.cover.setVisible (false);
    whole.cover.setVisible (false);
    EXPECT_TRUE (alike (test_support::paintOf (kept), test_support::paintOf (whole)));
    EXPECT_TRUE (kept.built().containsRectangle (kept.panel.getLocalBounds()));
}

TEST (PictureMemory, GivesAPictureBackOnlyForTheSameFormatAndSize)
{
    using primitives::PictureMemory;
    auto image = PictureMemory::take (juce::Image::ARGB, 120, 80, true);
    image.setPixelAt (3, 4, juce::Colours::red);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    const auto* pixels = data.data;

    PictureMemory::giveBack (image);
    EXPECT_TRUE (image.isNull());
    EXPECT_TRUE (PictureMemory::take (juce::Image::RGB, 120, 80, true).isValid());  // another format: a new one
    EXPECT_TRUE (PictureMemory::take (juce::Image::ARGB, 121, 80, true).isValid()); // another size: a new one

    auto again = PictureMemory::take (juce::Image::ARGB, 120, 80, false);
    EXPECT_EQ (juce::Image::BitmapData (again, juce::Image::BitmapData::readOnly).data, pixels);
    EXPECT_EQ (again.getPixelAt (3, 4), juce::Colours::red) << "kept pixels stay unless asked to clear";

    // One still in use elsewhere is not kept.
    const auto shared = again;
    PictureMemory::giveBack (again);
    auto fresh = PictureMemory::take (juce::Image::ARGB, 120, 80, true);
    EXPECT_NE (juce::Image::BitmapData (fresh, juce::Image::BitmapData::readOnly).data, pixels);
    EXPECT_EQ (fresh.getPixelAt (3, 4), juce::Colours::transparentBlack);
}

TEST (PictureMemory, KeepsNoMoreThanItsCapAndLetsTheOldestGo)
{
    using primitives::PictureMemory;
    constexpr int side = 1024; // 4 MiB of ARGB pixels each
    std::vector<juce::Image> images;
    for (size_t i = 0; i < 2 * PictureMemory::capBytes / (4 * side * side) + 2; ++i)
        images.push_back (PictureMemory::take (juce::Image::ARGB, side, side, false));
    for (auto& image : images)
        PictureMemory::giveBack (image);
    EXPECT_LE (PictureMemory::keptBytes(), PictureMemory::capBytes);
    EXPECT_GE (PictureMemory::keptBytes(), PictureMemory::capBytes / 2);

    for (size_t i = 0; i < images.size() && PictureMemory::keptBytes() > 0; ++i)
        PictureMemory::take (juce::Image::ARGB, side, side, false);
    EXPECT_EQ (PictureMemory::keptBytes(), 0u) << "only the latest, all of one size, were kept";
}

TEST (VisiblePartsImage, ANewPictureInAnEarlierOnesMemoryShowsNothingOfIt)
{
    // The first window builds all of its panel; the second, of the same size,
    // builds its picture in that memory, with a panel that paints otherwise.
    {
        Window first (true);
        first.cover.setVisible (false);
        test_support::paintOf (first);
    }

    for (const bool coverShown : { true, false })
    {
        SCOPED_TRACE (coverShown ? "covered middle" : "all in view");
        Window kept (true), whole (false);
        kept.panel.dark = whole.panel.dark = true;
        kept.cover.setVisible (coverShown);
        whole.cover.setVisible (coverShown);
        EXPECT_TRUE (alike (test_support::paintOf (kept), test_support::paintOf (whole)));
    }
}

TEST (PictureMemory, APictureMappedInAtOnceIsClearAndPaintsAndDrawsLikeAnyOther)
{
    using primitives::PictureMemory;
    // Odd widths: rows of RGB pixels are padded to whole words.
    for (const auto format : { juce::Image::ARGB, juce::Image::RGB, juce::Image::SingleChannel })
    {
        SCOPED_TRACE (static_cast<int> (format));
        auto mapped = PictureMemory::take (format, 131, 77, true, PictureMemory::Coverage::whole);
        juce::Image plain (format, 131, 77, true, juce::SoftwareImageType());
        ASSERT_EQ (mapped.getFormat(), format);
        EXPECT_TRUE (alike (mapped, plain)) << "a new picture is clear";

        for (auto* image : { &mapped, &plain })
        {
            juce::Graphics g (*image);
            g.setGradientFill (juce::ColourGradient (juce::Colours::orange, 0.0f, 0.0f,
                                                     juce::Colours::teal.withAlpha (0.5f), 131.0f, 77.0f, false));
            g.fillEllipse (2.5f, 3.0f, 120.0f, 70.0f);
            g.setColour (juce::Colours::white);
            g.drawLine (0.0f, 76.0f, 130.0f, 0.0f, 2.0f);
        }
        EXPECT_TRUE (alike (mapped, plain));
        EXPECT_EQ (mapped.getPixelAt (130, 76), plain.getPixelAt (130, 76)) << "the last pixel of the last row";

        // Drawn into a window, scaled or not, and copied.
        for (const auto& transform :
             { juce::AffineTransform(), juce::AffineTransform::scale (0.5f).translated (7.0f, 3.0f) })
        {
            juce::Image fromMapped (juce::Image::ARGB, 150, 90, true), fromPlain (juce::Image::ARGB, 150, 90, true);
            juce::Graphics (fromMapped).drawImageTransformed (mapped, transform);
            juce::Graphics (fromPlain).drawImageTransformed (plain, transform);
            EXPECT_TRUE (alike (fromMapped, fromPlain));
        }
        auto copy = mapped.createCopy();
        EXPECT_TRUE (alike (copy, plain));
        copy.setPixelAt (5, 5, juce::Colours::red);
        EXPECT_TRUE (alike (mapped, plain)) << "a copy has pixels of its own";

        PictureMemory::giveBack (mapped);
        EXPECT_TRUE (alike (PictureMemory::take (format, 131, 77, true), juce::Image (format, 131, 77, true)));
    }
}

// A window dragged back to a size it had drew every picture anew (hundreds of
// milliseconds a step at large sizes). The pictures of earlier sizes are kept,
// with every repaint since taken out of them too.
TEST (VisiblePartsImage, ASizeItHadBeforeIsDrawnFromItsPictureLessWhatWasRepaintedSince)
{
    struct Case
    {
        const char* name;
        std::function<void (Window&)> whileAway; // at the other size
        int paintsOnReturn;
    };
    const Case cases[] = {
        { "nothing changed", [] (Window&) {}, 0 },
        { "a corner repainted", [] (Window& w) { w.panel.repaint (0, 0, 20, 20); }, 1 },
        { "all repainted",
          [] (Window& w)
          {
              w.panel.dark = true;
              w.panel.repaint();
          },
          1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Window kept (true), whole (false);
        kept.cover.setVisible (false);
        whole.cover.setVisible (false);
        test_support::paintOf (kept);

        kept.panel.setSize (200, 150);
        test_support::paintOf (kept);
        c.whileAway (kept);
        test_support::paintOf (kept);

        const auto paintsBefore = kept.panel.paints;
        kept.panel.setSize (280, 200);
        whole.panel.dark = kept.panel.dark;
        EXPECT_TRUE (alike (test_support::paintOf (kept), test_support::paintOf (whole)));
        EXPECT_EQ (kept.panel.paints - paintsBefore, c.paintsOnReturn);
    }
}

// Cycling through three sizes let the oldest kept picture go before the one
// to take up was looked for: every return to a size built it anew.
TEST (VisiblePartsImage, EachOfTheLastThreeSizesIsDrawnFromItsPicture)
{
    Window kept (true);
    kept.cover.setVisible (false);
    const juce::Rectangle<int> sizes[] = { { 280, 200 }, { 200, 150 }, { 240, 170 } };
    for (const auto& size : sizes)
    {
        kept.panel.setSize (size.getWidth(), size.getHeight());
        test_support::paintOf (kept);
    }

    for (const auto& size : sizes)
    {
        SCOPED_TRACE (size.toString().toStdString());
        const auto paintsBefore = kept.panel.paints;
        kept.panel.setSize (size.getWidth(), size.getHeight());
        Window whole (false);
        whole.cover.setVisible (false);
        whole.panel.setSize (size.getWidth(), size.getHeight());
        EXPECT_TRUE (alike (test_support::paintOf (kept), test_support::paintOf (whole)));
        EXPECT_EQ (kept.panel.paints, paintsBefore);
    }
}

// A moving chart's many short strips reach most tiles of the owner but few of
// its pixels: they were built into the picture and copied from it, at more
// than the cost of painting them straight onto the window.
TEST (VisiblePartsImage, AKeptBackdropPaintsFewRepaintedPixelsStraightHoweverSpreadOut)
{
    struct Case
    {
        const char* name;
        juce::RectangleList<int> repainted; // in the panel's coordinates
        bool builtIntoThePicture;
    };
    juce::RectangleList<int> strips;
    for (int y = 0; y < 200; y += 40)
        for (int x = 0; x < 280; x += 32)
            strips.add ({ x + 5, y + 7, 6, 14 });
    const Case cases[] = {
        { "short strips in every tile", strips, false },
        { "most of the panel", juce::RectangleList<int> ({ 0, 0, 280, 150 }), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Window window (false);
        window.cover.setVisible (false);
        window.panel.setBufferedToImage (false);
        auto& picture =
            primitives::VisiblePartsImage::install (window.panel, primitives::VisiblePartsImage::Backing::withBackdrop);
        const auto before = test_support::paintOf (window);
        ASSERT_TRUE (picture.getBuiltArea().containsRectangle (window.panel.getLocalBounds()));

        for (const auto& area : c.repainted)
            window.panel.repaint (area);
        auto image = before.createCopy();
        {
            auto clip = c.repainted;
            clip.offsetAll (window.panel.getPosition());
            juce::Graphics g (image);
            g.reduceClipRegion (clip);
            window.paintEntireComponent (g, true);
        }
        EXPECT_TRUE (alike (image, before));
        for (const auto& area : c.repainted)
            EXPECT_EQ (picture.getBuiltArea().containsRectangle (area), c.builtIntoThePicture);
    }
}
