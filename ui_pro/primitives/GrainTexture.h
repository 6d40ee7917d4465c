// Threads: shared builds the texture once, on the first call (a function-local static), and never
// changes it after; create makes a new image on every call.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quarnwell::ui_pro::primitives
{

/** The film grain tiled over the editor background and the header: a
    256 x 64 opaque grey image of horizontal streaks, identical on every run. */
struct GrainTexture
{
    static constexpr int width = 256;
    static constexpr int height = 64;
    static constexpr juce::uint32 seed = 0xC2B2AE35u;

    /** Builds a new texture (xorshift random walk per row). */
    static juce::Image create();

    /** The shared texture, built on the first call and kept for the module's life. */
    static const juce::Image& shared();
};

} // namespace quarnwell::ui_pro::primitives
