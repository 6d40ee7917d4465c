// Plain data: what a THD chart paints, a value its owner fills and copies on the message thread.
#pragma once

namespace quarnwell::ui_pro::controls
{

/** What a host view hands the THD chart painter: one analyser result, no history. */
struct THDChartSnapshot
{
    static constexpr int numLevels = 12;

    bool hasData = false;
    float thdPercent = 0.0f;
    float fundamentalHz = 0.0f;
    /** [0] the fundamental in dBFS; [1] .. [11] harmonics H2 .. H12 in dB relative to it. */
    float harmonicDb[numLevels] = { -200.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
};

} // namespace quarnwell::ui_pro::controls
