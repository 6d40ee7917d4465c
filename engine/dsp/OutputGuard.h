// Threads: holds no state, so any thread may call it; a lane calls process on the audio thread.
// Nothing allocates or fails.
#pragma once

namespace tamberlune
{
/** Cleans a lane's two output channels in place: non-finite samples become silence and the level
    is limited to +-8.5 (both skipped in bypass), and tiny values are flushed to 0. */
class OutputGuard
{
public:
    void process (float* left, float* right, int n, bool bypassed) const noexcept;

    /** Turns every subnormal sample into a zero of its sign, in place; every other value
        (normal numbers, zeros, infinities, NaN) stays bit for bit. The last step of
        the plug-in's output on every path, so that a pass-through of subnormal input
        never hands them on. Any thread; no allocation. */
    static void flushSubnormals (float* data, int n) noexcept;
};
} // namespace tamberlune
