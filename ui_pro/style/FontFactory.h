#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quarnwell::ui_pro::style
{

/** The library's fonts: JUCE's default sans-serif at a height in design units. */
juce::Font sansFont (float height, bool bold = false);

/** JUCE's default monospaced face at a height in design units. */
juce::Font monoFont (float height, bool bold = false);

} // namespace quarnwell::ui_pro::style
