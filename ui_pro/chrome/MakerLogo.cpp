/*
 * Builds a fresh logo drawable from the SVG bytes compiled into the resource module, parsing them
 * again on every call.
 */
#include "ui_pro/chrome/MakerLogo.h"

#include "UiProResources.h"

namespace quarnwell::ui_pro::chrome
{

std::unique_ptr<juce::Drawable> MakerLogo::createDrawable()
{
    return juce::Drawable::createFromImageData (UiProResources::quarnwelllogo_svg,
                                                static_cast<size_t> (UiProResources::quarnwelllogo_svgSize));
}

} // namespace quarnwell::ui_pro::chrome
