/*
 * Defines the ten factory programs as compile-time data and hands them out by index. The first
 * program, Init, is built by copying the first numPresetValues rows of the parameter table with
 * their defaults. The other nine list their values by hand, each as an ID from ids:: and a plain
 * value. Every program holds the same 31 IDs in table order, enabled through barkhausen2, so none
 * carries a crossover, band mix or low or high band shaper value. A static_assert runs the order
 * check over the finished array, so a misplaced or misspelt entry stops the build.
 */
#include "engine/parameters/FactoryPresets.h"

#include "engine/parameters/ParameterIds.h"

namespace tamberlune
{
namespace
{
/** "Init": the parameters a program sets, each at the table's default. */
constexpr FactoryPreset initProgram() noexcept
{
    // The empty braces value-initialise every entry to a null ID and 0.0f. The loop then
    // overwrites all numPresetValues of them, so no entry stays null.
    FactoryPreset init { "Init", {} };
    // Copies row i's ID pointer and default, so Init's quality is 1 (Design), mix 1.0, hysteresis
    // 0.5 and coupling 0.15, and its IDs are the table's own strings. Because factoryPresets is
    // constexpr, an index past the table's end would fail constant evaluation and stop the build
    // rather than read past the array.
    for (std::size_t i = 0; i < numPresetValues; ++i)
        init.values[i] = { parameterTable[i].id, parameterTable[i].defaultValue };
    // Returned by value; the array initialiser places it in slot 0, ahead of the hand-written
    // programs.
    return init;
}

/** Every program sets the table's first parameters, in table order. */
constexpr bool programsSetTheTablesFirstParameters (const std::array<FactoryPreset, numFactoryPresets>& programs)
{
    // Compares the text of each ID, not its address, because the ids:: constants and the table's
    // IDs are separate string literals whose pointers need not be equal. sameText also returns
    // false on a null ID, so an entry left empty fails. For example, swapping the bias and bias2
    // entries of any program fails at i = 19.
    for (const auto& program : programs)
        for (std::size_t i = 0; i < numPresetValues; ++i)
            if (! detail::sameText (program.values[i].parameterID, parameterTable[i].id))
                return false;
    // Reached only when all ten programs matched the table at every one of the 31 positions.
    return true;
}
} // namespace

// Values are plain parameter values: switches as 0/1, choices as indices, gains in dB.
constexpr std::array<FactoryPreset, numFactoryPresets> factoryPresets { {
    initProgram(),
    { "Soft Tape Kiss",
      { {
          { ids::enabled, 1.0f },      { ids::bypass, 0.0f },       { ids::dcBlock, 1.0f },
          { ids::quality, 1.0f },      { ids::link, 1.0f },         { ids::stereoMode, 0.0f },
          { ids::inGainLink, 1.0f },   { ids::outGainLink, 1.0f },  { ids::autoGainIn, 0.0f },
          { ids::autoGainOut, 0.0f },  { ids::laneABypass, 0.0f },  { ids::laneBBypass, 0.0f },
          { ids::mix, 0.38f },         { ids::inputGain1, 1.5f },   { ids::inputGain2, 1.5f },
          { ids::outputTrim, -1.0f },  { ids::outputTrim2, -1.0f }, { ids::drive, 3.0f },
          { ids::drive2, 3.0f },       { ids::bias, 0.03f },        { ids::bias2, 0.03f },
          { ids::hysteresis, 0.56f },  { ids::hysteresis2, 0.56f }, { ids::saturation, 0.58f },
          { ids::saturation2, 0.58f }, { ids::memory, 0.46f },      { ids::memory2, 0.46f },
          { ids::coupling, 0.12f },    { ids::coupling2, 0.12f },   { ids::barkhausen, 0.0f },
          { ids::barkhausen2, 0.0f },
      } } },
    { "Warm Console",
      { {
          { ids::enabled, 1.0f },      { ids::bypass, 0.0f },       { ids::dcBlock, 1.0f },
          { ids::quality, 1.0f },      { ids::link, 1.0f },         { ids::stereoMode, 0.0f },
          { ids::inGainLink, 1.0f },   { ids::outGainLink, 1.0f },  { ids::autoGainIn, 0.0f },
          { ids::autoGainOut, 0.0f },  { ids::laneABypass, 0.0f },  { ids::laneBBypass, 0.0f },
          { ids::mix, 0.55f },         { ids::inputGain1, 2.0f },   { ids::inputGain2, 2.0f },
          { ids::outputTrim, -1.5f },  { ids::outputTrim2, -1.5f }, { ids::drive, 5.0f },
          { ids::drive2, 5.0f },       { ids::bias, 0.08f },        { ids::bias2, 0.08f },
          { ids::hysteresis, 0.6f },   { ids::hysteresis2, 0.6f },  { ids::saturation, 0.64f },
          { ids::saturation2, 0.64f }, { ids::memory, 0.52f },      { ids::memory2, 0.52f },
          { ids::coupling, 0.18f },    { ids::coupling2, 0.18f },   { ids::barkhausen, 0.02f },
          { ids::barkhausen2, 0.02f },
      } } },
    { "Magnetic Bass",
      { {
          { ids::enabled, 1.0f },      { ids::bypass, 0.0f },       { ids::dcBlock, 1.0f },
          { ids::quality, 2.0f },      { ids::link, 1.0f },         { ids::stereoMode, 0.0f },
          { ids::inGainLink, 1.0f },   { ids::outGainLink, 1.0f },  { ids::autoGainIn, 0.0f },
          { ids::autoGainOut, 0.0f },  { ids::laneABypass, 0.0f },  { ids::laneBBypass, 0.0f },
          { ids::mix, 0.72f },         { ids::inputGain1, 3.5f },   { ids::inputGain2, 3.5f },
          { ids::outputTrim, -2.0f },  { ids::outputTrim2, -2.0f }, { ids::drive, 7.5f },
          { ids::drive2, 7.5f },       { ids::bias, -0.04f },       { ids::bias2, -0.04f },
          { ids::hysteresis, 0.68f },  { ids::hysteresis2, 0.68f }, { ids::saturation, 0.72f },
          { ids::saturation2, 0.72f }, { ids::memory, 0.62f },      { ids::memory2, 0.62f },
          { ids::coupling, 0.24f },    { ids::coupling2, 0.24f },   { ids::barkhausen, 0.03f },
          { ids::barkhausen2, 0.03f },
      } } },
    { "Drum Chew",
      { {
          { ids::enabled, 1.0f },      { ids::bypass, 0.0f },       { ids::dcBlock, 1.0f },
          { ids::quality, 2.0f },      { ids::link, 1.0f },         { ids::stereoMode, 0.0f },
          { ids::inGainLink, 1.0f },   { ids::outGainLink, 1.0f },  { ids::autoGainIn, 0.0f },
          { ids::autoGainOut, 0.0f },  { ids::laneABypass, 0.0f },  { ids::laneBBypass, 0.0f },
          { ids::mix, 0.64f },         { ids::inputGain1, 5.0f },   { ids::inputGain2, 5.0f },
          { ids::outputTrim, -3.0f },  { ids::outputTrim2, -3.0f }, { ids::drive, 10.0f },
          { ids::drive2, 10.0f },      { ids::bias, 0.12f },        { ids::bias2, 0.12f },
          { ids::hysteresis, 0.75f },  { ids::hysteresis2, 0.75f }, { ids::saturation, 0.78f },
          { ids::saturation2, 0.78f }, { ids::memory, 0.38f },      { ids::memory2, 0.38f },
          { ids::coupling, 0.2f },     { ids::coupling2, 0.2f },    { ids::barkhausen, 0.05f },
          { ids::barkhausen2, 0.05f },
      } } },
    { "Vocal Iron",
      { {
          { ids::enabled, 1.0f },       { ids::bypass, 0.0f },       { ids::dcBlock, 1.0f },
          { ids::quality, 1.0f },       { ids::link, 1.0f },         { ids::stereoMode, 0.0f },
          { ids::inGainLink, 1.0f },    { ids::outGainLink, 1.0f },  { ids::autoGainIn, 0.0f },
          { ids::autoGainOut, 0.0f },   { ids::laneABypass, 0.0f },  { ids::laneBBypass, 0.0f },
          { ids::mix, 0.48f },          { ids::inputGain1, 2.5f },   { ids::inputGain2, 2.5f },
          { ids::outputTrim, -1.5f },   { ids::outputTrim2, -1.5f }, { ids::drive, 6.0f },
          { ids::drive2, 6.0f },        { ids::bias, 0.1f },         { ids::bias2, 0.1f },
          { ids::hysteresis, 0.58f },   { ids::hysteresis2, 0.58f }, { ids::saturation, 0.62f },
          { ids::saturation2, 0.62f },  { ids::memory, 0.5f },       { ids::memory2, 0.5f },
          { ids::coupling, 0.16f },     { ids::coupling2, 0.16f },   { ids::barkhausen, 0.015f },
          { ids::barkhausen2, 0.015f },
      } } },
    { "Stereo Push-Pull",
      { {
          { ids::enabled, 1.0f },       { ids::bypass, 0.0f },       { ids::dcBlock, 1.0f },
          { ids::quality, 2.0f },       { ids::link, 0.0f },         { ids::stereoMode, 0.0f },
          { ids::inGainLink, 1.0f },    { ids::outGainLink, 1.0f },  { ids::autoGainIn, 0.0f },
          { ids::autoGainOut, 0.0f },   { ids::laneABypass, 0.0f },  { ids::laneBBypass, 0.0f },
          { ids::mix, 0.58f },          { ids::inputGain1, 3.0f },   { ids::inputGain2, 3.0f },
          { ids::outputTrim, -2.0f },   { ids::outputTrim2, -2.0f }, { ids::drive, 8.0f },
          { ids::drive2, 8.0f },        { ids::bias, 0.16f },        { ids::bias2, -0.16f },
          { ids::hysteresis, 0.66f },   { ids::hysteresis2, 0.66f }, { ids::saturation, 0.68f },
          { ids::saturation2, 0.68f },  { ids::memory, 0.54f },      { ids::memory2, 0.54f },
          { ids::coupling, 0.22f },     { ids::coupling2, 0.22f },   { ids::barkhausen, 0.025f },
          { ids::barkhausen2, 0.025f },
      } } },
    { "Mid Grit Side Air",
      { {
          { ids::enabled, 1.0f },      { ids::bypass, 0.0f },       { ids::dcBlock, 1.0f },
          { ids::quality, 2.0f },      { ids::link, 0.0f },         { ids::stereoMode, 1.0f },
          { ids::inGainLink, 0.0f },   { ids::outGainLink, 0.0f },  { ids::autoGainIn, 0.0f },
          { ids::autoGainOut, 0.0f },  { ids::laneABypass, 0.0f },  { ids::laneBBypass, 0.0f },
          { ids::mix, 0.52f },         { ids::inputGain1, 4.0f },   { ids::inputGain2, 0.5f },
          { ids::outputTrim, -2.0f },  { ids::outputTrim2, -0.5f }, { ids::drive, 9.0f },
          { ids::drive2, 3.0f },       { ids::bias, 0.07f },        { ids::bias2, -0.04f },
          { ids::hysteresis, 0.72f },  { ids::hysteresis2, 0.54f }, { ids::saturation, 0.75f },
          { ids::saturation2, 0.56f }, { ids::memory, 0.58f },      { ids::memory2, 0.42f },
          { ids::coupling, 0.26f },    { ids::coupling2, 0.1f },    { ids::barkhausen, 0.035f },
          { ids::barkhausen2, 0.01f },
      } } },
    { "Barkhausen Dust",
      { {
          { ids::enabled, 1.0f },      { ids::bypass, 0.0f },       { ids::dcBlock, 1.0f },
          { ids::quality, 2.0f },      { ids::link, 1.0f },         { ids::stereoMode, 0.0f },
          { ids::inGainLink, 1.0f },   { ids::outGainLink, 1.0f },  { ids::autoGainIn, 0.0f },
          { ids::autoGainOut, 0.0f },  { ids::laneABypass, 0.0f },  { ids::laneBBypass, 0.0f },
          { ids::mix, 0.42f },         { ids::inputGain1, 1.0f },   { ids::inputGain2, 1.0f },
          { ids::outputTrim, -1.0f },  { ids::outputTrim2, -1.0f }, { ids::drive, 4.0f },
          { ids::drive2, 4.0f },       { ids::bias, 0.0f },         { ids::bias2, 0.0f },
          { ids::hysteresis, 0.57f },  { ids::hysteresis2, 0.57f }, { ids::saturation, 0.6f },
          { ids::saturation2, 0.6f },  { ids::memory, 0.7f },       { ids::memory2, 0.7f },
          { ids::coupling, 0.28f },    { ids::coupling2, 0.28f },   { ids::barkhausen, 0.16f },
          { ids::barkhausen2, 0.16f },
      } } },
    { "Broken Magnet",
      { {
          { ids::enabled, 1.0f },      { ids::bypass, 0.0f },       { ids::dcBlock, 1.0f },
          { ids::quality, 3.0f },      { ids::link, 0.0f },         { ids::stereoMode, 0.0f },
          { ids::inGainLink, 1.0f },   { ids::outGainLink, 1.0f },  { ids::autoGainIn, 0.0f },
          { ids::autoGainOut, 0.0f },  { ids::laneABypass, 0.0f },  { ids::laneBBypass, 0.0f },
          { ids::mix, 0.82f },         { ids::inputGain1, 6.0f },   { ids::inputGain2, 6.0f },
          { ids::outputTrim, -5.0f },  { ids::outputTrim2, -5.0f }, { ids::drive, 13.0f },
          { ids::drive2, 11.0f },      { ids::bias, 0.24f },        { ids::bias2, -0.2f },
          { ids::hysteresis, 0.86f },  { ids::hysteresis2, 0.8f },  { ids::saturation, 0.86f },
          { ids::saturation2, 0.82f }, { ids::memory, 0.75f },      { ids::memory2, 0.68f },
          { ids::coupling, 0.36f },    { ids::coupling2, 0.3f },    { ids::barkhausen, 0.12f },
          { ids::barkhausen2, 0.1f },
      } } },
} };
// Evaluated at compile time over the finished array, so any program whose IDs drift out of table
// order stops the build. Values are plain: stereoMode 1 in Mid Grit Side Air is Mid/Side, and
// quality 3 in Broken Magnet is Master. The programs with link 0 (Stereo Push-Pull, Mid Grit Side
// Air, Broken Magnet) are the only ones whose lane-1 and lane-2 values differ, such as drive 13
// against drive2 11.
static_assert (programsSetTheTablesFirstParameters (factoryPresets));

// The returned pointer refers to the static array, so it stays valid for the whole run of the
// program.
const FactoryPreset* factoryPreset (int index) noexcept
{
    // Casting to unsigned turns a negative index into a large one, so a single comparison rejects
    // both ends. For example, -1 becomes UINT_MAX and gives nullptr, 9 gives Broken Magnet, and 10
    // gives nullptr.
    return static_cast<unsigned> (index) < numFactoryPresets ? &factoryPresets[static_cast<std::size_t> (index)]
                                                             : nullptr;
}
} // namespace tamberlune
