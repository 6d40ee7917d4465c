#include "MakerLogo.h"

#include "TamberluneResources.h"

namespace quarnwell::ui_pro::chrome
{

std::unique_ptr<juce::Drawable> MakerLogo::createDrawable()
{
    return juce::Drawable::createFromImageData (TamberluneResources::quarnwelllogo_svg,
                                                static_cast<size_t> (TamberluneResources::quarnwelllogo_svgSize));
}

} // namespace quarnwell::ui_pro::chrome
