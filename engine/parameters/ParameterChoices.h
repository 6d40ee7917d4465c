// The meanings of the choice parameters' indices, as named constants: constant data
// and pure functions, any thread. Plain C++, no JUCE.
#pragma once

#include "engine/parameters/ParameterIds.h"

#include <cstddef>
#include <iterator>

namespace tamberlune
{
/** The "quality" choice: how many times the shapers oversample (Live 1x, Design 2x,
    Mix 4x, Master 8x). Mix and Master also step the shaper's model in fourth order. */
enum class Quality : int
{
    live = 0,
    design = 1,
    mix = 2,
    master = 3
};

/** The "stereoMode" choice: how unlinked lanes share the two channels. */
enum class StereoMode : int
{
    stereo = 0,
    midSide = 1
};

/** A choice's index, as the parameter and its cache hold it. */
constexpr int choiceIndex (Quality quality) noexcept
{
    return static_cast<int> (quality);
}

constexpr int choiceIndex (StereoMode mode) noexcept
{
    return static_cast<int> (mode);
}

/** The quality of an index; the parameter's default for an index outside the choice. */
constexpr Quality qualityAt (int index) noexcept
{
    return static_cast<Quality> (limits::quality.choice (index));
}

/** The stereo mode of an index; the parameter's default for an index outside the choice. */
constexpr StereoMode stereoModeAt (int index) noexcept
{
    return static_cast<StereoMode> (limits::stereoMode.choice (index));
}

/** 1, 2, 4 or 8: how many times a quality oversamples. */
constexpr int oversamplingFactor (Quality quality) noexcept
{
    return 1 << choiceIndex (quality);
}

/** Whether the index names the entry of a choice list that reads `name`. */
template <std::size_t N>
constexpr bool choiceNamed (const char* const (&names)[N], int index, const char* name) noexcept
{
    return index >= 0 && static_cast<std::size_t> (index) < N && detail::sameText (names[index], name);
}

// Each enumerator is the index of its entry in the table's choice list, and the last
// one ends the list.
static_assert (choiceNamed (parameterRanges::qualityNames, choiceIndex (Quality::live), "Live")
               && choiceNamed (parameterRanges::qualityNames, choiceIndex (Quality::design), "Design")
               && choiceNamed (parameterRanges::qualityNames, choiceIndex (Quality::mix), "Mix")
               && choiceNamed (parameterRanges::qualityNames, choiceIndex (Quality::master), "Master")
               && choiceIndex (Quality::master) + 1 == static_cast<int> (std::size (parameterRanges::qualityNames)));
static_assert (choiceNamed (parameterRanges::stereoModeNames, choiceIndex (StereoMode::stereo), "Stereo")
               && choiceNamed (parameterRanges::stereoModeNames, choiceIndex (StereoMode::midSide), "Mid/Side")
               && choiceIndex (StereoMode::midSide) + 1
                      == static_cast<int> (std::size (parameterRanges::stereoModeNames)));
} // namespace tamberlune
