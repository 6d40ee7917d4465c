#pragma once

// Stereo test material that moves the whole spectrum from one analyser frame
// to the next, as music does, and the steady tones the older checks used.
// Plain C++, deterministic (a fixed noise seed): the same kind and sample rate
// give the same samples. Shared by the editor's tests and its benchmarks.
// Threads: one owner at a time; a value fills blocks on whatever thread plays it.

#include <cmath>
#include <cstdint>

namespace test_support
{

enum class Material : int
{
    /** A 220 Hz sine at 0.4. */
    steadyTone = 0,
    /** 220 Hz and 330 Hz at 0.25 each, nothing else. */
    tonePair = 1,
    /** The tone pair with white noise at about -30 dBFS (RMS). */
    tonesWithNoise = 2,
    /** Pink noise at about -18 dBFS (RMS). */
    pinkNoise = 3,
    /** Drum-like bursts at 120 beats a minute: a falling low thump on the beat,
        a decaying noise hit on the off-beat, quiet between. */
    drumBursts = 4,
    /** Zeros, as a host streams with its transport stopped. */
    silence = 5
};

inline const char* materialName (Material m)
{
    switch (m)
    {
        case Material::steadyTone: return "steady tone";
        case Material::tonePair: return "tone pair";
        case Material::tonesWithNoise: return "tones with noise";
        case Material::pinkNoise: return "pink noise";
        case Material::drumBursts: return "drum bursts";
        case Material::silence: return "silence";
    }
    return "?";
}

/** Fills blocks of a material, continuing where the last block ended. */
class ProgrammeMaterial
{
public:
    ProgrammeMaterial (Material kindToPlay, double rate) : kind (kindToPlay), sampleRate (rate) {}

    /** The next sample of the left (channel 0) or right channel; call once
        per channel per frame, left first. */
    float next (int channel)
    {
        if (channel == 0)
            current = advance();
        // The right channel is the left a little darker: a side signal, as
        // stereo recordings have, without being silent.
        return channel == 0 ? current[0] : current[1];
    }

    /** Fills numChannels channels of n frames. */
    void fill (float* const* channels, int numChannels, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            const float left = next (0);
            const float right = next (1);
            for (int ch = 0; ch < numChannels; ++ch)
                channels[ch][i] = ch == 0 ? left : right;
        }
    }

private:
    static constexpr double twoPi = 6.283185307179586;

    /** Uniform in -1 .. 1 (a 32-bit xorshift). */
    float white()
    {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return static_cast<float> (static_cast<double> (seed) / 2147483648.0 - 1.0);
    }

    /** White noise through a bank of first-order lows: -3 dB an octave. */
    float pink()
    {
        const float w = white();
        pinkState[0] = 0.99886f * pinkState[0] + w * 0.0555179f;
        pinkState[1] = 0.99332f * pinkState[1] + w * 0.0750759f;
        pinkState[2] = 0.96900f * pinkState[2] + w * 0.1538520f;
        pinkState[3] = 0.86650f * pinkState[3] + w * 0.3104856f;
        pinkState[4] = 0.55000f * pinkState[4] + w * 0.5329522f;
        pinkState[5] = -0.7616f * pinkState[5] - w * 0.0168980f;
        const float out = pinkState[0] + pinkState[1] + pinkState[2] + pinkState[3] + pinkState[4] + pinkState[5]
                          + pinkState[6] + w * 0.5362f;
        pinkState[6] = w * 0.115926f;
        return out * 0.11f;
    }

    float tone (double hz, double& phase)
    {
        const auto s = static_cast<float> (std::sin (phase));
        phase += twoPi * hz / sampleRate;
        if (phase > twoPi)
            phase -= twoPi;
        return s;
    }

    struct Frame
    {
        float values[2];
        float operator[] (int i) const { return values[i]; }
    };

    Frame advance()
    {
        float left = 0.0f;
        switch (kind)
        {
            case Material::steadyTone: left = 0.4f * tone (220.0, phaseA); break;
            case Material::tonePair: left = 0.25f * (tone (220.0, phaseA) + tone (330.0, phaseB)); break;
            case Material::tonesWithNoise:
                // A uniform -1 .. 1 has an RMS of 0.577: 0.055 of it is -30 dBFS.
                left = 0.25f * (tone (220.0, phaseA) + tone (330.0, phaseB)) + 0.055f * white();
                break;
            case Material::pinkNoise: left = pink(); break;
            case Material::drumBursts: left = drum(); break;
            case Material::silence: left = 0.0f; break;
        }
        // A one-pole low on the right: the channels differ above a few kHz.
        darker += 0.45f * (left - darker);
        return { { left, kind == Material::silence ? 0.0f : darker } };
    }

    float drum()
    {
        const double beat = 0.5 * sampleRate; // 120 a minute
        const double t = static_cast<double> (sampleInBeat) / sampleRate;
        float out = 0.0f;
        // The thump: a sine falling from 110 Hz towards 45 Hz, fading in 0.18 s.
        const double hz = 45.0 + 65.0 * std::exp (-t / 0.04);
        out += 0.7f * static_cast<float> (std::exp (-t / 0.18)) * tone (hz, phaseA);
        // The hit on the off-beat: noise fading in 0.07 s, brighter than the thump.
        if (sampleInBeat >= static_cast<std::int64_t> (beat / 2))
        {
            const double th = t - 0.25;
            const float w = white();
            out += 0.35f * static_cast<float> (std::exp (-th / 0.07)) * (w - 0.6f * lastWhite);
            lastWhite = w;
        }
        // A quiet bed under it all, so that the quiet part is not silence.
        out += 0.003f * white();
        if (++sampleInBeat >= static_cast<std::int64_t> (beat))
            sampleInBeat = 0;
        return out;
    }

    Material kind;
    double sampleRate;
    double phaseA = 0.0, phaseB = 0.0;
    std::uint32_t seed = 0x9E3779B9u;
    float pinkState[7] {};
    float darker = 0.0f;
    float lastWhite = 0.0f;
    std::int64_t sampleInBeat = 0;
    Frame current { { 0.0f, 0.0f } };
};

} // namespace test_support
