/*
 * Fills a periodic Hann window (divided by length, not length − 1) and measures its mean amplitude
 * factor.
 */
#include "engine/analysis/HannWindow.h"

#include <algorithm>
#include <cmath>

namespace tamberlune
{

void HannWindow::fill (float* window, std::size_t length) noexcept
{
    if (window == nullptr || length == 0)
        return;

    for (std::size_t i = 0; i < length; ++i)
        window[i] = 0.5f - 0.5f * std::cos (static_cast<float> (i) * 6.2831855f / static_cast<float> (length));
}

float HannWindow::gain (const float* window, std::size_t length) noexcept
{
    if (window == nullptr || length == 0)
        return 0.1f;

    double sum = 0.0;
    for (std::size_t i = 0; i < length; ++i)
        sum += window[i];
    // Summed in double; the 0.1 floor keeps callers from dividing by zero, e.g. for length 1,
    // whose only value is 0.
    return std::max (static_cast<float> (sum / static_cast<double> (length)), 0.1f);
}

} // namespace tamberlune
