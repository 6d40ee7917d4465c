// Threads: message thread, where drawables are made and painted.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace quarnwell::ui_pro::chrome
{

/** The maker's logo, an SVG drawing compiled into the module. */
struct MakerLogo
{
    /** A new drawable of the logo, or null when the drawing cannot be parsed. */
    static std::unique_ptr<juce::Drawable> createDrawable();
};

} // namespace quarnwell::ui_pro::chrome
