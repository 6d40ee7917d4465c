#pragma once

#include "engine/dsp/HalfbandCoefficients.h"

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
        std::vector<float> out (in.size() * static_cast<std::size_t> (factor));
        upsample (in.data(), static_cast<int> (in.size()), out.data(), channel);
        return out;
    }

    std::vector<float> downsample (const std::vector<float>& in, int channel = 0)
    {
        std::vector<float> out (in.size() / static_cast<std::size_t> (factor));
        downsample (in.data(), static_cast<int> (out.size()), out.data(), channel);
        return out;
    }

    /** n base-rate samples in, n * factor out. */
    void upsample (const float* in, int n, float* out, int channel = 0)
    {
        const int stages = stagesFor (factor);
        if (stages == 0)
            std::copy (in, in + n, out);
        const float* source = in;
        for (int stage = 0; stage < stages; ++stage)
        {
            float* target = stage == stages - 1 ? out : scratchFor (stage, n << (stage + 1));
            upStage (lines[channel][stage], source, n << stage, target);
            source = target;
        }
    }

    /** n * factor samples in, n base-rate samples out. */
    void downsample (const float* in, int n, float* out, int channel = 0)
    {
        const int stages = stagesFor (factor);
        if (stages == 0)
            std::copy (in, in + n, out);
        const float* source = in;
        for (int stage = stages - 1; stage >= 0; --stage)
        {
            float* target = stage == 0 ? out : scratchFor (stage, n << stage);
            downStage (lines[channel][stage], source, n << stage, target);
            source = target;
        }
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

    float* scratchFor (int stage, int size)
    {
        auto& buffer = scratch[stage];
        if (buffer.size() < static_cast<std::size_t> (size))
            buffer.resize (static_cast<std::size_t> (size));
        return buffer.data();
    }

    // n inputs, 2n outputs.
    static void upStage (StageLines& s, const float* in, int n, float* out)
    {
        const auto& h = halfbandCoefficients;
        for (int i = 0; i < n; ++i)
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
    }

    // 2n inputs, n outputs.
    static void downStage (StageLines& s, const float* in, int n, float* out)
    {
        const auto& h = halfbandCoefficients;
        for (int i = 0; i < n; ++i)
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
    }

    int factor;
    StageLines lines[2][3];
    std::vector<float> scratch[3];
};
} // namespace tamberlune::reference
