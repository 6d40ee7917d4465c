// Plain data and pure conversions: any thread.
#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace quarnwell::ui_pro::controls
{

/** The four processing qualities; the index equals the "quality" choice index. */
enum class OversamplingQuality : int
{
    Live = 0,   // 1x
    Design = 1, // 2x
    Mix = 2,    // 4x
    Master = 3  // 8x
};

/** 1, 2, 4, 8 for the four qualities; 2 for any other value. */
inline int qualityToFactor (int quality) noexcept
{
    switch (quality)
    {
        case 0: return 1;
        case 1: return 2;
        case 2: return 4;
        case 3: return 8;
        default: return 2;
    }
}

inline int qualityToFactor (OversamplingQuality quality) noexcept
{
    return qualityToFactor (static_cast<int> (quality));
}

/** "Live", "Design", "Mix", "Master"; empty for any other value. */
inline juce::String qualityName (OversamplingQuality quality)
{
    switch (static_cast<int> (quality))
    {
        case 0: return "Live";
        case 1: return "Design";
        case 2: return "Mix";
        case 3: return "Master";
        default: return {};
    }
}

/** The list row text, e.g. "Mix (4x)". */
inline juce::String rowText (OversamplingQuality quality)
{
    return qualityName (quality) + " (" + juce::String (qualityToFactor (quality)) + "x)";
}

/** The qualities in list order, top row first. */
inline std::array<OversamplingQuality, 4> getRowOrder() noexcept
{
    return { OversamplingQuality::Master, OversamplingQuality::Mix, OversamplingQuality::Design,
             OversamplingQuality::Live };
}

} // namespace quarnwell::ui_pro::controls
