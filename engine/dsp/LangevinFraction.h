// Constant data shared by the scalar and vector Langevin functions; any thread.
#pragma once

namespace tamberlune::langevinFraction
{
/** coth(x) - 1/x ~ x P(x^2) / Q(x^2) for |x| < 8: the eleventh convergent of Lambert's continued
    fraction x / (3 + x^2 / (5 + x^2 / (7 + ...))), lowest power first. Positive coefficients, so
    nothing cancels. */
inline constexpr float numerator[6] = { 0.333333333f,    0.0260869565f,   0.000552104900f,
                                        4.03585453e-06f, 9.24947563e-09f, 3.16221389e-12f };
inline constexpr float denominator[6] = {
    1.0f, 0.144927536f, 0.00496894410f, 5.81163053e-05f, 2.37403208e-07f, 2.46652683e-10f
};
} // namespace tamberlune::langevinFraction
