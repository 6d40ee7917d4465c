/*
 * Builds skewed ranges whose plain and normalised conversions run in double precision, and finds
 * the skew that places a given centre at the normalised midpoint.
 */
#include "engine/core/ExactParameterRange.h"

#include <algorithm>
#include <cmath>

namespace tamberlune
{
double skewForCentre (double start, double end, double centre) noexcept
{
    // Solves proportion^skew = 0.5: start 20, end 20000 and centre 1000 give proportion 980 /
    // 19980 ≈ 0.049 and skew ≈ 0.23. A finite positive result needs the centre strictly between
    // start and end.
    return std::log (0.5) / std::log ((centre - start) / (end - start));
}

juce::NormalisableRange<float> makeExactRange (float start, float end, double skew)
{
    // A skew within 1e-12 of 1 counts as linear and skips exp and pow.
    const bool skewed = std::abs (skew - 1.0) > 1.0e-12;
    const auto fromNormalised = [skew, skewed] (float lo, float hi, float normalised)
    {
        double proportion = std::clamp (static_cast<double> (normalised), 0.0, 1.0);
        // This computes proportion^(1 / skew), the inverse of toNormalised's pow; zero is kept
        // aside because log(0) is minus infinity.
        if (skewed && proportion > 0.0)
            proportion = std::exp (std::log (proportion) / skew);
        const double plain = static_cast<double> (lo) + (static_cast<double> (hi) - lo) * proportion;
        // The result is clamped again so that rounding at the ends cannot leave [lo, hi].
        return static_cast<float> (std::clamp (plain, static_cast<double> (lo), static_cast<double> (hi)));
    };
    const auto toNormalised = [skew, skewed] (float lo, float hi, float plain)
    {
        double proportion = (static_cast<double> (plain) - lo) / (static_cast<double> (hi) - lo);
        proportion = std::clamp (proportion, 0.0, 1.0);
        if (skewed && proportion > 0.0)
            proportion = std::pow (proportion, skew);
        return static_cast<float> (proportion);
    };
    // With no interval, snapping only clamps.
    const auto snap = [] (float lo, float hi, float plain) { return std::clamp (plain, lo, hi); };

    juce::NormalisableRange<float> range { start, end, fromNormalised, toNormalised, snap };
    // The field is set for readers only, because the lambdas above do the conversions.
    range.skew = static_cast<float> (skew);
    return range;
}
} // namespace tamberlune
