#pragma once

#include "HalfbandCoefficients.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tamberlune::reference
{
/** Plain scalar oversampler used to check the fast one: the full 66-tap polyphase sums on delay
    lines of 33 values that shift by one place per sample (newest at index 0). The decimator keeps
    the even-time output of the filter: the even taps read the even-phase line and the odd taps
    the odd-phase line one pair back. */
class ReferenceOversampler
{
public:
    explicit ReferenceOversampler (int oversamplingFactor) : factor (oversamplingFactor) {}

    std::vector<float> upsample (const std::vector<float>& in, int channel = 0)
    {
        std::vector<float> signal = in;
        for (int stage = 0; stage < stagesFor (factor); ++stage)
            signal = upStage (lines[channel][stage], signal);
        return signal;
    }

    std::vector<float> downsample (const std::vector<float>& in, int channel = 0)
    {
        std::vector<float> signal = in;
        for (int stage = stagesFor (factor) - 1; stage >= 0; --stage)
            signal = downStage (lines[channel][stage], signal);
        return signal;
    }

    static int stagesFor (int f) { return f == 8 ? 3 : (f == 4 ? 2 : (f == 2 ? 1 : 0)); }

private:
    using Line = std::array<float, 33>;
    struct StageLines
    {
        Line up {}, even {}, odd {};
    };

    static void push (Line& line, float x)
    {
        std::copy_backward (line.begin(), line.end() - 1, line.end());
        line[0] = x;
    }

    static std::vector<float> upStage (StageLines& s, const std::vector<float>& in)
    {
        const auto& h = halfbandCoefficients;
        std::vector<float> out (2 * in.size());
        for (std::size_t i = 0; i < in.size(); ++i)
        {
            push (s.up, in[i]);
            float evenSum = 0.0f, oddSum = 0.0f;
            for (int k = 0; k <= 32; ++k)
                evenSum += h[static_cast<std::size_t> (2 * k)] * s.up[static_cast<std::size_t> (k)];
            for (int k = 0; k <= 31; ++k)
                oddSum += h[static_cast<std::size_t> (2 * k + 1)] * s.up[static_cast<std::size_t> (k)];
            out[2 * i] = evenSum;
            out[2 * i + 1] = oddSum;
        }
        return out;
    }

    static std::vector<float> downStage (StageLines& s, const std::vector<float>& in)
    {
        const auto& h = halfbandCoefficients;
        std::vector<float> out (in.size() / 2);
        for (std::size_t i = 0; i < out.size(); ++i)
        {
            push (s.even, in[2 * i]);
            push (s.odd, in[2 * i + 1]);
            float sum = 0.0f;
            for (int k = 0; k <= 32; ++k)
                sum += 0.5f * h[static_cast<std::size_t> (2 * k)] * s.even[static_cast<std::size_t> (k)];
            for (int k = 0; k <= 31; ++k)
                sum += 0.5f * h[static_cast<std::size_t> (2 * k + 1)] * s.odd[static_cast<std::size_t> (k + 1)];
            out[i] = sum;
        }
        return out;
    }

    int factor;
    StageLines lines[2][3];
};
} // namespace tamberlune::reference
