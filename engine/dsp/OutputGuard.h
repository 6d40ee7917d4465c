#pragma once

namespace tamberlune
{
/** Cleans a lane's two output channels in place: non-finite samples become silence and the level
    is limited to +-8.5 (both skipped in bypass), and tiny values are flushed to 0. */
class OutputGuard
{
public:
    void process (float* left, float* right, int n, bool bypassed) const noexcept;
};
} // namespace tamberlune
