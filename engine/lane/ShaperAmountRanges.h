// Compile-time checks, no state: any thread.
#pragma once

#include "engine/dsp/JilesAthertonShaper.h"
#include "engine/parameters/ParameterTable.h"

#include <array>
#include <cstddef>

namespace tamberlune
{
// The shaper's amounts in the table's order of them.
#define TAMBERLUNE_CHECK_SMOOTHER_ORDER(amount)                                                                        \
    static_assert (static_cast<int> (ShaperAmount::amount) == JilesAthertonShaper::amount##Smoother);
TAMBERLUNE_SHAPER_AMOUNTS (TAMBERLUNE_CHECK_SMOOTHER_ORDER)
#undef TAMBERLUNE_CHECK_SMOOTHER_ORDER

/** Whether the shaper clamps every amount to the range of the rows that set it: a range widened
    in the table alone would play its wider part as the shaper's end. The lanes check the table
    with it as they compile. */
template <std::size_t N>
constexpr bool shaperTakesTheRangesOf (const std::array<ParameterRow, N>& rows) noexcept
{
    for (const auto& row : rows)
    {
        if (! row.laneSlot.isShaperAmount())
            continue;
        const auto& range = JilesAthertonShaper::amountRanges[static_cast<std::size_t> (row.laneSlot.amount)];
        if (range.low < row.range.start || row.range.start < range.low || range.high < row.range.end
            || row.range.end < range.high)
            return false;
    }
    return true;
}

static_assert (shaperTakesTheRangesOf (parameterTable),
               "the shaper clamps an amount to another range than the parameter table's");
} // namespace tamberlune
