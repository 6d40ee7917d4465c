/*
 * Checks the painting helpers by drawing into small software images over a flat backdrop and
 * comparing pixels. The grain test recomputes the first step of the texture's seeded xorshift walk
 * and checks the range of every pixel. The other tests check that empty areas and zero amounts
 * leave the backdrop untouched, and that grain tiles from the area's origin and stays clipped to
 * it. They also check that a button face uses its accent only when highlighted, and that the
 * row-by-row gradient fill matches the library's own gradient fill at several scales.
 */
#include "tests/support/ComponentImages.h"
#include "ui_pro/primitives/GrainTexture.h"
#include "ui_pro/primitives/PaintingPrimitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace primitives = quarnwell::ui_pro::primitives;
using test_support::sameImages;

namespace
{
// Opaque colour that every test image starts from; a pixel that still equals it was not painted.
const juce::Colour backdrop (0xFF336699);

// Builds a w by h ARGB software image filled with the backdrop, so the untouched check has an
// exact reference of the same size.
juce::Image filledImage (int w, int h)
{
    juce::Image image (juce::Image::ARGB, w, h, false, juce::SoftwareImageType());
    image.clear (image.getBounds(), backdrop);
    return image;
}

// True when nothing was painted, judged by comparing against a freshly filled image of the same
// size.
bool untouched (const juce::Image& image)
{
    return sameImages (image, filledImage (image.getWidth(), image.getHeight()));
}
} // namespace

TEST (GrainTexture, FirstPixelFollowsTheSeededWalkAndAllPixelsStayInRange)
{
    const auto& texture = primitives::GrainTexture::shared();
    ASSERT_EQ (texture.getWidth(), 256);
    ASSERT_EQ (texture.getHeight(), 64);

    // One xorshift step with shifts 13, 17 and 5 from the seed; the low three bits then pick an
    // offset, so the first value lies in 125..132.
    juce::uint32 s = 0xC2B2AE35u;
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    const int first = 128 + static_cast<int> (s & 7u) - 3;

    EXPECT_EQ (texture.getPixelAt (0, 0).getRed(), first);
    // 132 = 128 + 7 - 3, so the seed's first step has low bits 7; pinning the number catches any
    // change to the seed or to the walk.
    EXPECT_EQ (texture.getPixelAt (0, 0).getRed(), 132); // fixed across runs and builds

    int rowStartsAway = 0;
    for (int y = 0; y < texture.getHeight(); ++y)
    {
        const auto rowStart = texture.getPixelAt (0, y).getRed();
        // Each row restarts the walk at 128 and takes one step of -3..+4 before its first pixel,
        // hence 125..132.
        EXPECT_TRUE (rowStart >= 125 && rowStart <= 132) << "row " << y << " restarts near 128";
        // Counts rows whose first pixel has moved off 128; if none had, the walk would not be
        // stepping before the first pixel.
        rowStartsAway += rowStart != 128 ? 1 : 0;

        for (int x = 0; x < texture.getWidth(); ++x)
        {
            const auto pixel = texture.getPixelAt (x, y);
            // Every pixel is grey and opaque: all three channels equal, alpha full, and the level
            // within 96..160.
            ASSERT_EQ (pixel.getAlpha(), 255);
            ASSERT_EQ (pixel.getRed(), pixel.getGreen());
            ASSERT_EQ (pixel.getRed(), pixel.getBlue());
            ASSERT_TRUE (pixel.getRed() >= 96 && pixel.getRed() <= 160) << x << "," << y;
        }
    }

    EXPECT_GT (rowStartsAway, 0);
    // shared() returns one object on every call, and create() rebuilds an identical image, so the
    // texture depends only on its seed.
    EXPECT_EQ (&texture, &primitives::GrainTexture::shared());
    EXPECT_TRUE (sameImages (texture, primitives::GrainTexture::create()));
}

TEST (PaintingPrimitives, EmptyRectanglesPaintNothing)
{
    using Painter = std::function<void (juce::Graphics&, juce::Rectangle<float>)>;
    const juce::Colour orange (0xFFF67F2D);

    const std::vector<std::pair<const char*, Painter>> painters = {
        { "raised", [orange] (auto& g, auto r) { primitives::paintRaisedPanel (g, r, orange, 4.0f); } },
        { "inset", [orange] (auto& g, auto r) { primitives::paintInsetPanel (g, r, orange, 4.0f); } },
        { "vignette", [] (auto& g, auto r) { primitives::paintVignette (g, r, 4.0f); } },
        { "edge", [] (auto& g, auto r) { primitives::paintEdgeHighlight (g, r, 4.0f, 1.0f); } },
        { "shadow", [] (auto& g, auto r) { primitives::paintInnerShadow (g, r, 4.0f, 1.0f); } },
        { "focus", [orange] (auto& g, auto r) { primitives::paintFocusGlow (g, r, orange, 4.0f, 1.0f); } },
        { "knob", [orange] (auto& g, auto r) { primitives::paintKnobFace (g, r, orange, orange); } },
        { "button", [orange] (auto& g, auto r) { primitives::paintButtonFace (g, r, true, orange, 4.0f); } },
        { "meter", [] (auto& g, auto r) { primitives::paintMeterTrack (g, r, 4.0f); } },
        { "grain", [] (auto& g, auto r) { primitives::paintGrain (g, r, 4.0f, 1.0f); } },
    };

    // Zero width, zero height and negative width; every painter must leave the image exactly as
    // filled.
    const juce::Rectangle<float> emptyAreas[] = { { 4, 4, 0, 20 }, { 4, 4, 20, 0 }, { 4, 4, -5, 20 } };

    for (const auto& [name, paint] : painters)
    {
        for (const auto& area : emptyAreas)
        {
            auto image = filledImage (32, 32);
            {
                juce::Graphics g (image);
                // The Graphics goes out of scope before the check, so drawing has finished when
                // the pixels are read.
                paint (g, area);
            }
            EXPECT_TRUE (untouched (image)) << name << " over " << area.toString();
        }
    }
}

TEST (PaintingPrimitives, NonPositiveAmountsPaintNothing)
{
    const juce::Colour orange (0xFFF67F2D);
    // Each case keeps a non-empty place but sets the amount, radius or opacity that scales the
    // painting to zero.
    const std::vector<std::pair<const char*, std::function<void (juce::Graphics&)>>> cases = {
        { "focus glow 0",
          [orange] (auto& g) {
              primitives::paintFocusGlow (g, { 4, 4, 20, 20 }, orange, 4.0f, 0.0f);
          } },
        { "glow dot amount 0",
          [orange] (auto& g) {
              primitives::paintGlowDot (g, { 16, 16 }, 8.0f, orange, 0.0f);
          } },
        { "glow dot radius 0",
          [orange] (auto& g) {
              primitives::paintGlowDot (g, { 16, 16 }, 0.0f, orange, 1.0f);
          } },
        { "grain opacity 0",
          [] (auto& g) {
              primitives::paintGrain (g, { 4, 4, 20, 20 }, 0.0f, 0.0f);
          } },
    };

    for (const auto& [name, paint] : cases)
    {
        auto image = filledImage (32, 32);
        {
            juce::Graphics g (image);
            paint (g);
        }
        EXPECT_TRUE (untouched (image)) << name;
    }
}

TEST (PaintingPrimitives, GrainTilesFromTheAreaOriginAndStaysInsideIt)
{
    const auto& texture = primitives::GrainTexture::shared();
    auto image = filledImage (640, 120);
    {
        juce::Graphics g (image);
        // With these arguments every pixel inside the area must equal a texture pixel exactly,
        // with no blend over the backdrop. The texture is indexed from the area's origin modulo
        // 256 by 64: (522, 69) maps to (0, 0) because 512 % 256 = 0 and 64 % 64 = 0, while (609,
        // 104) is the last pixel of the area.
        primitives::paintGrain (g, { 10, 5, 600, 100 }, 0.0f, 1.0f);
    }

    // Tiles at x = 10, 266, 522 and y = 5, 69.
    for (const auto& [x, y] : std::vector<std::pair<int, int>> {
             { 10, 5 }, { 265, 68 }, { 266, 5 }, { 522, 69 }, { 609, 104 }, { 300, 70 } })
        EXPECT_EQ (image.getPixelAt (x, y), texture.getPixelAt ((x - 10) % 256, (y - 5) % 64)) << x << "," << y;

    // One pixel past each edge of the area (left, right, top and bottom) must keep the backdrop.
    for (const auto& [x, y] : std::vector<std::pair<int, int>> { { 9, 50 }, { 610, 50 }, { 300, 4 }, { 300, 105 } })
        EXPECT_EQ (image.getPixelAt (x, y), backdrop) << x << "," << y;
}

TEST (PaintingPrimitives, ButtonFaceShowsTheAccentOnlyWhenHighlighted)
{
    for (bool highlighted : { false, true })
    {
        // Paints a fresh image on each call, so the two accents are compared from the same
        // starting pixels.
        auto paintWith = [highlighted] (juce::Colour accent)
        {
            auto image = filledImage (40, 32);
            juce::Graphics g (image);
            primitives::paintButtonFace (g, { 2, 2, 36, 28 }, highlighted, accent, 5.0f);
            return image;
        };

        // Unhighlighted, red and blue accents must give identical images; highlighted, the two
        // images must differ.
        EXPECT_EQ (sameImages (paintWith (juce::Colours::red), paintWith (juce::Colours::blue)), ! highlighted)
            << "highlighted " << highlighted;
    }
}

TEST (PaintingPrimitives, AGradientFilledByRowsLooksLikeTheGradientFill)
{
    // A gradient straight down through opaque colours over a rounded area at
    // a fractional place: by rows at whole device scales, the gradient fill
    // itself at others, where rows would split device pixels.
    juce::ColourGradient gradient (juce::Colour (0xFF2A3038), 0.0f, 10.3f, juce::Colour (0xFF0C1014), 0.0f, 190.7f,
                                   false);
    // A middle stop at 0.42 gives the fill two segments instead of a single blend.
    gradient.addColour (0.42, juce::Colour (0xFF1B2026));
    // Fractional position and size put the rounded edges between device pixels.
    const juce::Rectangle<float> area (6.5f, 10.3f, 140.0f, 180.4f);

    for (const float scale : { 1.0f, 2.0f, 1.25f, 0.5f })
    {
        SCOPED_TRACE (scale);
        const auto paint = [&] (bool byRows)
        {
            // The image size follows the scale, so the area, which ends near 146.5 by 190.7 units,
            // stays inside at every scale.
            const int w = juce::roundToInt (160.0f * scale), h = juce::roundToInt (200.0f * scale);
            juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            if (byRows)
                primitives::fillGradientRoundedRectangle (g, area, 5.0f, gradient);
            else
            {
                g.setGradientFill (gradient);
                g.fillRoundedRectangle (area, 5.0f);
            }
            return image;
        };
        // The same area is drawn both ways, each on its own cleared image.
        const auto rows = paint (true), fill = paint (false);

        int alphaDiffers = 0, colourFarOff = 0;
        for (int y = 0; y < rows.getHeight(); ++y)
            for (int x = 0; x < rows.getWidth(); ++x)
            {
                const auto p = rows.getPixelAt (x, y), q = fill.getPixelAt (x, y);
                // Coverage may differ by at most 1 in alpha anywhere, which checks that the edges
                // match.
                alphaDiffers += std::abs (p.getAlpha() - q.getAlpha()) > 1 ? 1 : 0;
                // Colour is compared only where both pixels are fully opaque, since edge pixels
                // blend with transparency; each channel may differ by at most 2.
                if (p.getAlpha() == 255 && q.getAlpha() == 255
                    && (std::abs (p.getRed() - q.getRed()) > 2 || std::abs (p.getGreen() - q.getGreen()) > 2
                        || std::abs (p.getBlue() - q.getBlue()) > 2))
                    ++colourFarOff;
            }
        EXPECT_EQ (alphaDiffers, 0);
        EXPECT_EQ (colourFarOff, 0);
    }
}
