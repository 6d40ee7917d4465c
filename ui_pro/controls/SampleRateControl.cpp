/*
 * Sets the footer sample-rate tile's size on construction, cleans incoming rates and takes its
 * look from the sample-rate design tokens.
 */
#include "ui_pro/controls/SampleRateControl.h"

#include "ui_pro/style/DesignTokens.h"

#include <cmath>

namespace quarnwell::ui_pro::controls
{

SampleRateControl::SampleRateControl()
{
    applyPreferredSize();
}

double SampleRateControl::sanitise (double hertz)
{
    // The negated comparison also catches NaN. Zero and negative rates fall back to 48000; for
    // example, 500 becomes 1000 and 768000 becomes 384000.
    if (! std::isfinite (hertz) || ! (hertz > 0.0))
        return 48000.0;
    return juce::jlimit (1000.0, 384000.0, hertz);
}

ReadoutTile::Look SampleRateControl::getLook() const
{
    return Look::from (style::sampleRateTokens());
}

} // namespace quarnwell::ui_pro::controls
