// Threads: audio thread only. LaneRouter::process calls it from inside a block; whoever hands it in
// (a format layer with the host's timed events) keeps it alive for that call. Nothing fails.
#pragma once

namespace tamberlune
{
/** The parameter changes a host block carries at their sample positions. The router asks before
    each sub-block: the changes due then are applied (their values reach the parameter cache) and the
    sub-block ends where the next change falls, so a change takes effect on its own sample and a
    parameter glide starts there. Changes closer together than minimumSpacing share one sub-block:
    a change may take effect up to minimumSpacing - 1 samples early, never late, and a block of n
    samples is cut into at most n / minimumSpacing + 1 sub-blocks however many changes it carries. */
class TimedParameterChanges
{
public:
    static constexpr int minimumSpacing = 16;

    virtual ~TimedParameterChanges() = default;

    /** Applies every change that falls before `sample` (a position in the block being processed) and
        returns the position of the first change left: a value at or after `sample`, or one at or past
        the block's end when none is left. */
    virtual int applyChangesBefore (int sample) noexcept = 0;
};
} // namespace tamberlune
