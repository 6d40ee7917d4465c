// Constant data, read by the half-band stages on any thread.
#pragma once

#include <array>

namespace tamberlune
{
/** Interpolation filter of one 2x oversampling stage (passband gain 2, so that the zero-stuffed
    signal keeps its level; the decimator uses half of it).

    A linear-phase half-band low-pass: a Kaiser-windowed sinc (beta 9.11, 59 taps h[1] ... h[59],
    centre h[30]) with its cut-off at a quarter of the oversampled rate. Every even tap other than
    the centre is zero and the centre is exactly 1, so the even output phase is a pure delay of 15
    input samples. The odd taps were computed in double precision and scaled so that they sum to
    exactly 1 (unity DC gain, a zero at the oversampled Nyquist frequency), then rounded to single
    precision. Relative to the lower rate: flat within 0.0003 dB up to 0.4, at least 90 dB down
    from 0.6. h[0] and h[60] ... h[65] are zero and keep the table at its polyphase size. */
inline constexpr std::array<float, 66> halfbandCoefficients { 0.0f,
                                                              1.80958468e-05f,
                                                              0.0f,
                                                              -0.000123830498f,
                                                              0.0f,
                                                              0.000406792969f,
                                                              0.0f,
                                                              -0.00101807609f,
                                                              0.0f,
                                                              0.00217594719f,
                                                              0.0f,
                                                              -0.00417672936f,
                                                              0.0f,
                                                              0.00740763918f,
                                                              0.0f,
                                                              -0.0123705612f,
                                                              0.0f,
                                                              0.0197383426f,
                                                              0.0f,
                                                              -0.0304957852f,
                                                              0.0f,
                                                              0.0463058762f,
                                                              0.0f,
                                                              -0.0705538392f,
                                                              0.0f,
                                                              0.111954853f,
                                                              0.0f,
                                                              -0.202646479f,
                                                              0.0f,
                                                              0.633377731f,
                                                              1.0f, // h[30]
                                                              0.633377731f,
                                                              0.0f,
                                                              -0.202646479f,
                                                              0.0f,
                                                              0.111954853f,
                                                              0.0f,
                                                              -0.0705538392f,
                                                              0.0f,
                                                              0.0463058762f,
                                                              0.0f,
                                                              -0.0304957852f,
                                                              0.0f,
                                                              0.0197383426f,
                                                              0.0f,
                                                              -0.0123705612f,
                                                              0.0f,
                                                              0.00740763918f,
                                                              0.0f,
                                                              -0.00417672936f,
                                                              0.0f,
                                                              0.00217594719f,
                                                              0.0f,
                                                              -0.00101807609f,
                                                              0.0f,
                                                              0.000406792969f,
                                                              0.0f,
                                                              -0.000123830498f,
                                                              0.0f,
                                                              1.80958468e-05f,
                                                              0.0f,
                                                              0.0f,
                                                              0.0f,
                                                              0.0f,
                                                              0.0f,
                                                              0.0f };
} // namespace tamberlune
