#include "ui_pro/primitives/GrainTexture.h"

namespace quarnwell::ui_pro::primitives
{

juce::Image GrainTexture::create()
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::uint32 state = seed;

    for (int y = 0; y < height; ++y)
    {
        int grey = 128;

        for (int x = 0; x < width; ++x)
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;

            grey = juce::jlimit (96, 160, grey + static_cast<int> (state & 7u) - 3);
            const auto level = static_cast<juce::uint8> (grey);
            image.setPixelAt (x, y, juce::Colour (level, level, level, static_cast<juce::uint8> (255)));
        }
    }

    return image;
}

const juce::Image& GrainTexture::shared()
{
    // A function-local image (not a leaked heap object): it is released at
    // module unload, before JUCE's leak detectors look.
    static const juce::Image texture = create();
    return texture;
}

} // namespace quarnwell::ui_pro::primitives
