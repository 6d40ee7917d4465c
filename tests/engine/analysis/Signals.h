#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace tamberlune::testing
{

/** A sum of sines: {amplitude, cycles per frame of `period` samples} pairs,
    so a partial with an integer cycle count falls exactly on an FFT bin. */
struct Partial
{
    double amplitude;
    double binsPerFrame;
};

inline std::vector<float> makeTone (std::size_t length, std::size_t period, std::initializer_list<Partial> partials,
                                    std::size_t offset = 0)
{
    std::vector<float> out (length, 0.0f);
    const double twoPi = 6.283185307179586;
    for (std::size_t i = 0; i < length; ++i)
    {
        double sum = 0.0;
        for (const auto& p : partials)
            sum +=
                p.amplitude
                * std::sin (twoPi * p.binsPerFrame * static_cast<double> (i + offset) / static_cast<double> (period));
        out[i] = static_cast<float> (sum);
    }
    return out;
}

} // namespace tamberlune::testing
