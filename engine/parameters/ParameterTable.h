#pragma once

// The plug-in's parameters, declared once, with every fact about each: ID, kind, name,
// range, default, texts, which lane records take it and where, its linked pair, and the
// shaper knobs' order. Everything else that lists, limits or shows parameters reads this
// file: the ID table, the defaults and limits, the linked pairs (ParameterIds.h), the
// texts (ParameterText.h), the audio thread's cache (ParameterCache.h), the host's
// layout, the core's cache updates, the lanes' parameter records, defaults and clamps,
// and the editor's IDs and knob order. Plain C++, no JUCE.
//
// Columns of a row:
//   field   the ID, and the name of the cache field and of the constants ids::<field>,
//           defaults::<field> and limits::<field>
//   type    bool (a switch), int (a choice: an index), float (a continuous value)
//   name    the display name the host shows
//   range   one of parameterRanges below
//   initial the default, as a plain value (a choice's index); the lanes also put it in
//           place of a value that is not finite
//   texts   the text conversions the host shows and parses (ParameterTexts)
//   lane    which lane records take the value: both, lane1, lane2 or none
//   slot    where the lane record takes the value: lane (<member>) for a LaneParameters
//           member, low (<amount>), mid (<amount>) or high (<amount>) for a band's shaper
//           amount (the mid band's are the record's own fields); none where lane is none
//   pair    1..29: the linked pair ("link" mirrors lane 1 onto lane 2), in mirroring
//           order; 0 for no pair
//
// Adding a parameter: one row here and one in the host contract of the tests
// (tests/support/ParameterContract.h), then the feature that uses it.
//
// Rows are in the core's table order, which the cache and a restore follow: the
// switches and choices first, then the floats. The host sees the switches, then the
// choices, then the floats, each in table order (parameterLayoutOrder). Saved states
// find values by ID, so a new parameter may go anywhere; appended last it keeps every
// other parameter's host index.

#include <array>
#include <cstddef>
#include <iterator>
#include <type_traits>

namespace tamberlune
{
enum class ParameterKind
{
    toggle,
    choice,
    continuous
};

enum class ParameterTexts
{
    onOff,
    choice, // the choice names
    percent,
    bipolarPercent,
    decibel,
    frequency
};

/** Which lane records take a parameter's value. */
enum class LaneRole
{
    none,
    both,
    lane1,
    lane2
};

struct ParameterRange
{
    float start = 0.0f;
    float end = 1.0f;
    /** The plain value at the normalised midpoint of a skewed range; 0 for a linear range. */
    float centre = 0.0f;
    /** A choice's names, end - start + 1 of them; nullptr otherwise. */
    const char* const* choiceNames = nullptr;
    /** How many names choiceNames holds (a count the compiler can check where it cannot
        compare addresses, as in sanitised builds). */
    int numChoiceNames = 0;
};

namespace parameterRanges
{
inline constexpr const char* qualityNames[] = { "Live", "Design", "Mix", "Master" };
inline constexpr const char* stereoModeNames[] = { "Stereo", "Mid/Side" };

inline constexpr ParameterRange toggle { 0.0f, 1.0f };
inline constexpr ParameterRange quality { 0.0f, 3.0f, 0.0f, qualityNames, static_cast<int> (std::size (qualityNames)) };
inline constexpr ParameterRange stereoMode { 0.0f, 1.0f, 0.0f, stereoModeNames,
                                             static_cast<int> (std::size (stereoModeNames)) };
inline constexpr ParameterRange unit { 0.0f, 1.0f };
inline constexpr ParameterRange bipolar { -1.0f, 1.0f };
inline constexpr ParameterRange gain { -24.0f, 24.0f };
inline constexpr ParameterRange crossover { 20.0f, 20000.0f, 1000.0f };

static_assert (std::size (qualityNames) == 4 && std::size (stereoModeNames) == 2);
} // namespace parameterRanges

/** The seven amounts that steer a band's shaper, in the shaper's order: the one list that
    BandAmounts, LaneParameters' mid-band fields, the lanes' clamps and the shaper's
    arguments follow. */
#define TAMBERLUNE_SHAPER_AMOUNTS(X)                                                                                   \
    X (drive) X (bias) X (hysteresis) X (saturation) X (memory) X (coupling) X (barkhausen)

enum class ShaperAmount
{
#define TAMBERLUNE_AMOUNT_ENUMERATOR(amount) amount,
    TAMBERLUNE_SHAPER_AMOUNTS (TAMBERLUNE_AMOUNT_ENUMERATOR)
#undef TAMBERLUNE_AMOUNT_ENUMERATOR
};
inline constexpr int numShaperAmounts = 0
#define TAMBERLUNE_COUNT_AMOUNT(amount) +1
    TAMBERLUNE_SHAPER_AMOUNTS (TAMBERLUNE_COUNT_AMOUNT);
#undef TAMBERLUNE_COUNT_AMOUNT

/** The members of a lane's record other than the shaper amounts. */
enum class LaneMember
{
    none,
    enabled,
    bypass,
    dcBlock,
    quality,
    laneBypass,
    mix,
    inputGain,
    outputTrim,
    lowMidHz,
    midHighHz,
    bandMixLo,
    bandMixMid,
    bandMixHi,
    shaperAmount // the band and amount say which
};

/** Where a lane's record takes a parameter's value: a member, or a band's shaper amount. */
struct LaneSlot
{
    LaneMember member = LaneMember::none;
    int band = -1; // 0 low, 1 mid, 2 high for a shaper amount
    ShaperAmount amount = ShaperAmount::drive;

    static constexpr LaneSlot of (LaneMember m) noexcept { return { m, -1, ShaperAmount::drive }; }
    static constexpr LaneSlot shaper (int b, ShaperAmount a) noexcept { return { LaneMember::shaperAmount, b, a }; }
    constexpr bool isShaperAmount() const noexcept { return member == LaneMember::shaperAmount; }
    constexpr bool operator== (const LaneSlot& other) const noexcept
    {
        return member == other.member && (! isShaperAmount() || (band == other.band && amount == other.amount));
    }
    constexpr bool operator!= (const LaneSlot& other) const noexcept { return ! (*this == other); }
};

/** One knob of a lane's shaper controls: the amount it sets, its short label and the group it sits in. */
struct ShaperKnob
{
    ShaperAmount amount;
    const char* label;
    int group;
};

/** The shaper knobs in the editor's order; a lane shows them in groups 0, 1 and 2, each
    group's knobs in this order, and binds them to the band on show. */
inline constexpr ShaperKnob shaperKnobs[] = {
    { ShaperAmount::bias, "BIAS", 0 },       { ShaperAmount::saturation, "SAT", 0 },
    { ShaperAmount::memory, "MEM", 0 },      { ShaperAmount::drive, "DRIVE", 1 },
    { ShaperAmount::hysteresis, "HYST", 1 }, { ShaperAmount::coupling, "COUP", 2 },
    { ShaperAmount::barkhausen, "BARK", 2 },
};
inline constexpr int numShaperKnobs = static_cast<int> (std::size (shaperKnobs));
inline constexpr int numShaperBands = 3; // 0 low, 1 mid, 2 high

/** Group numbers start at 0 and go up by one at most from knob to knob. */
constexpr bool shaperKnobGroupsFollowOneAnother() noexcept
{
    for (int k = 0; k < numShaperKnobs; ++k)
    {
        const int previous = k == 0 ? 0 : shaperKnobs[k - 1].group;
        if (shaperKnobs[k].group != previous && shaperKnobs[k].group != previous + 1)
            return false;
    }
    return true;
}
static_assert (shaperKnobGroupsFollowOneAnother());

// clang-format off
#define TAMBERLUNE_PARAMETERS(X) \
  /*  field           type   name                range       initial   texts           lane   slot               pair */ \
    X (enabled,       bool,  "Enabled",          toggle,     true,     onOff,          both,  lane (enabled),    0) \
    X (bypass,        bool,  "Bypass",           toggle,     false,    onOff,          both,  lane (bypass),     0) \
    X (dcBlock,       bool,  "DC Block",         toggle,     true,     onOff,          both,  lane (dcBlock),    0) \
    X (quality,       int,   "Quality",          quality,    1,        choice,         both,  lane (quality),    0) \
    X (link,          bool,  "Link L/R",         toggle,     true,     onOff,          none,  none,              0) \
    X (stereoMode,    int,   "Stereo Mode",      stereoMode, 0,        choice,         none,  none,              0) \
    X (inGainLink,    bool,  "Input Gain Link",  toggle,     true,     onOff,          none,  none,              0) \
    X (outGainLink,   bool,  "Output Gain Link", toggle,     true,     onOff,          none,  none,              0) \
    X (autoGainIn,    bool,  "Input Auto Gain",  toggle,     false,    onOff,          none,  none,              0) \
    X (autoGainOut,   bool,  "Output Auto Gain", toggle,     false,    onOff,          none,  none,              0) \
    X (laneABypass,   bool,  "Lane 1 Bypass",    toggle,     false,    onOff,          lane1, lane (laneBypass), 10) \
    X (laneBBypass,   bool,  "Lane 2 Bypass",    toggle,     false,    onOff,          lane2, lane (laneBypass), 10) \
    X (mix,           float, "Mix",              unit,       1.0f,     percent,        both,  lane (mix),        0) \
    X (inputGain1,    float, "Input 1",          gain,       0.0f,     decibel,        lane1, lane (inputGain),  1) \
    X (inputGain2,    float, "Input 2",          gain,       0.0f,     decibel,        lane2, lane (inputGain),  1) \
    X (outputTrim,    float, "Output Trim",      gain,       0.0f,     decibel,        lane1, lane (outputTrim), 2) \
    X (outputTrim2,   float, "Output Trim 2",    gain,       0.0f,     decibel,        lane2, lane (outputTrim), 2) \
    X (drive,         float, "Drive",            gain,       0.0f,     decibel,        lane1, mid (drive),       3) \
    X (drive2,        float, "Drive 2",          gain,       0.0f,     decibel,        lane2, mid (drive),       3) \
    X (bias,          float, "Bias",             bipolar,    0.0f,     bipolarPercent, lane1, mid (bias),        4) \
    X (bias2,         float, "Bias 2",           bipolar,    0.0f,     bipolarPercent, lane2, mid (bias),        4) \
    X (hysteresis,    float, "Hysteresis",       unit,       0.5f,     percent,        lane1, mid (hysteresis),  5) \
    X (hysteresis2,   float, "Hysteresis 2",     unit,       0.5f,     percent,        lane2, mid (hysteresis),  5) \
    X (saturation,    float, "Saturation",       unit,       0.5f,     percent,        lane1, mid (saturation),  6) \
    X (saturation2,   float, "Saturation 2",     unit,       0.5f,     percent,        lane2, mid (saturation),  6) \
    X (memory,        float, "Memory",           unit,       0.5f,     percent,        lane1, mid (memory),      7) \
    X (memory2,       float, "Memory 2",         unit,       0.5f,     percent,        lane2, mid (memory),      7) \
    X (coupling,      float, "Coupling",         unit,       0.15f,    percent,        lane1, mid (coupling),    8) \
    X (coupling2,     float, "Coupling 2",       unit,       0.15f,    percent,        lane2, mid (coupling),    8) \
    X (barkhausen,    float, "Barkhausen",       unit,       0.0f,     percent,        lane1, mid (barkhausen),  9) \
    X (barkhausen2,   float, "Barkhausen 2",     unit,       0.0f,     percent,        lane2, mid (barkhausen),  9) \
    X (lowMidHz1,     float, "Low/Mid 1",        crossover,  20.0f,    frequency,      lane1, lane (lowMidHz),   11) \
    X (lowMidHz2,     float, "Low/Mid 2",        crossover,  20.0f,    frequency,      lane2, lane (lowMidHz),   11) \
    X (midHighHz1,    float, "Mid/High 1",       crossover,  20000.0f, frequency,      lane1, lane (midHighHz),  12) \
    X (midHighHz2,    float, "Mid/High 2",       crossover,  20000.0f, frequency,      lane2, lane (midHighHz),  12) \
    X (bandMixLo1,    float, "Band Mix Lo 1",    unit,       1.0f,     percent,        lane1, lane (bandMixLo),  13) \
    X (bandMixLo2,    float, "Band Mix Lo 2",    unit,       1.0f,     percent,        lane2, lane (bandMixLo),  13) \
    X (bandMixMid1,   float, "Band Mix Mid 1",   unit,       1.0f,     percent,        lane1, lane (bandMixMid), 14) \
    X (bandMixMid2,   float, "Band Mix Mid 2",   unit,       1.0f,     percent,        lane2, lane (bandMixMid), 14) \
    X (bandMixHi1,    float, "Band Mix Hi 1",    unit,       1.0f,     percent,        lane1, lane (bandMixHi),  15) \
    X (bandMixHi2,    float, "Band Mix Hi 2",    unit,       1.0f,     percent,        lane2, lane (bandMixHi),  15) \
    X (biasLo,        float, "Bias Lo",          bipolar,    0.0f,     bipolarPercent, lane1, low (bias),        16) \
    X (biasLo2,       float, "Bias Lo 2",        bipolar,    0.0f,     bipolarPercent, lane2, low (bias),        16) \
    X (biasHi,        float, "Bias Hi",          bipolar,    0.0f,     bipolarPercent, lane1, high (bias),       17) \
    X (biasHi2,       float, "Bias Hi 2",        bipolar,    0.0f,     bipolarPercent, lane2, high (bias),       17) \
    X (saturationLo,  float, "Saturation Lo",    unit,       0.5f,     percent,        lane1, low (saturation),  18) \
    X (saturationLo2, float, "Saturation Lo 2",  unit,       0.5f,     percent,        lane2, low (saturation),  18) \
    X (saturationHi,  float, "Saturation Hi",    unit,       0.5f,     percent,        lane1, high (saturation), 19) \
    X (saturationHi2, float, "Saturation Hi 2",  unit,       0.5f,     percent,        lane2, high (saturation), 19) \
    X (memoryLo,      float, "Memory Lo",        unit,       0.5f,     percent,        lane1, low (memory),      20) \
    X (memoryLo2,     float, "Memory Lo 2",      unit,       0.5f,     percent,        lane2, low (memory),      20) \
    X (memoryHi,      float, "Memory Hi",        unit,       0.5f,     percent,        lane1, high (memory),     21) \
    X (memoryHi2,     float, "Memory Hi 2",      unit,       0.5f,     percent,        lane2, high (memory),     21) \
    X (driveLo,       float, "Drive Lo",         gain,       0.0f,     decibel,        lane1, low (drive),       22) \
    X (driveLo2,      float, "Drive Lo 2",       gain,       0.0f,     decibel,        lane2, low (drive),       22) \
    X (driveHi,       float, "Drive Hi",         gain,       0.0f,     decibel,        lane1, high (drive),      23) \
    X (driveHi2,      float, "Drive Hi 2",       gain,       0.0f,     decibel,        lane2, high (drive),      23) \
    X (hysteresisLo,  float, "Hysteresis Lo",    unit,       0.5f,     percent,        lane1, low (hysteresis),  24) \
    X (hysteresisLo2, float, "Hysteresis Lo 2",  unit,       0.5f,     percent,        lane2, low (hysteresis),  24) \
    X (hysteresisHi,  float, "Hysteresis Hi",    unit,       0.5f,     percent,        lane1, high (hysteresis), 25) \
    X (hysteresisHi2, float, "Hysteresis Hi 2",  unit,       0.5f,     percent,        lane2, high (hysteresis), 25) \
    X (couplingLo,    float, "Coupling Lo",      unit,       0.15f,    percent,        lane1, low (coupling),    26) \
    X (couplingLo2,   float, "Coupling Lo 2",    unit,       0.15f,    percent,        lane2, low (coupling),    26) \
    X (couplingHi,    float, "Coupling Hi",      unit,       0.15f,    percent,        lane1, high (coupling),   27) \
    X (couplingHi2,   float, "Coupling Hi 2",    unit,       0.15f,    percent,        lane2, high (coupling),   27) \
    X (barkhausenLo,  float, "Barkhausen Lo",    unit,       0.0f,     percent,        lane1, low (barkhausen),  28) \
    X (barkhausenLo2, float, "Barkhausen Lo 2",  unit,       0.0f,     percent,        lane2, low (barkhausen),  28) \
    X (barkhausenHi,  float, "Barkhausen Hi",    unit,       0.0f,     percent,        lane1, high (barkhausen), 29) \
    X (barkhausenHi2, float, "Barkhausen Hi 2",  unit,       0.0f,     percent,        lane2, high (barkhausen), 29)

// The slot column as a LaneSlot: TAMBERLUNE_LANE_SLOT (mid (drive)).
#define TAMBERLUNE_LANE_SLOT(slot) TAMBERLUNE_LANE_SLOT_##slot
#define TAMBERLUNE_LANE_SLOT_none ::tamberlune::LaneSlot {}
#define TAMBERLUNE_LANE_SLOT_lane(member) ::tamberlune::LaneSlot::of (::tamberlune::LaneMember::member)
#define TAMBERLUNE_LANE_SLOT_low(amount) ::tamberlune::LaneSlot::shaper (0, ::tamberlune::ShaperAmount::amount)
#define TAMBERLUNE_LANE_SLOT_mid(amount) ::tamberlune::LaneSlot::shaper (1, ::tamberlune::ShaperAmount::amount)
#define TAMBERLUNE_LANE_SLOT_high(amount) ::tamberlune::LaneSlot::shaper (2, ::tamberlune::ShaperAmount::amount)

// For rows given to an X that filters: TAMBERLUNE_IF_FLOAT_<type>(...) keeps its
// arguments only for a float row.
#define TAMBERLUNE_IF_FLOAT_float(...) __VA_ARGS__
#define TAMBERLUNE_IF_FLOAT_bool(...)
#define TAMBERLUNE_IF_FLOAT_int(...)
// clang-format on

/** One row of the table, as data. */
struct ParameterRow
{
    const char* id;
    const char* name;
    ParameterKind kind;
    ParameterRange range;
    float defaultValue; // plain; a choice's index, 0 or 1 for a switch
    ParameterTexts texts;
    LaneRole lane;
    LaneSlot laneSlot; // where a lane's record takes the value
    int linkedPair;    // index into linkedParameterPairs, or -1

    /** A choice's number of entries; 0 for any other kind. */
    constexpr int numChoices() const noexcept
    {
        return kind == ParameterKind::choice ? static_cast<int> (range.end - range.start) + 1 : 0;
    }
};

namespace detail
{
template <typename T>
constexpr ParameterKind kindOf() noexcept
{
    static_assert (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float>);
    return std::is_same_v<T, bool>  ? ParameterKind::toggle
           : std::is_same_v<T, int> ? ParameterKind::choice
                                    : ParameterKind::continuous;
}

constexpr bool sameText (const char* a, const char* b) noexcept
{
    if (a == nullptr || b == nullptr)
        return false;
    for (; *a != '\0' && *a == *b; ++a, ++b)
    {
    }
    return *a == *b;
}

/** Equal values, without an equality operator on floats. */
constexpr bool sameValue (float a, float b) noexcept
{
    return ! (a < b) && ! (b < a);
}

} // namespace detail

#define TAMBERLUNE_PARAMETER_SPEC(field, type, name, range, initial, texts, lane, slot, pair)                          \
    ParameterRow { #field,                                                                                             \
                   name,                                                                                               \
                   detail::kindOf<type>(),                                                                             \
                   parameterRanges::range,                                                                             \
                   static_cast<float> (initial),                                                                       \
                   ParameterTexts::texts,                                                                              \
                   LaneRole::lane,                                                                                     \
                   TAMBERLUNE_LANE_SLOT (slot),                                                                        \
                   static_cast<int> (pair) - 1 },
#define TAMBERLUNE_COUNT_ONE(...) +1
#define TAMBERLUNE_COUNT_FLOAT(field, type, ...) TAMBERLUNE_IF_FLOAT_##type (+1)

constexpr std::size_t numParameters = 0 TAMBERLUNE_PARAMETERS (TAMBERLUNE_COUNT_ONE);
constexpr std::size_t numFloatParameters = 0 TAMBERLUNE_PARAMETERS (TAMBERLUNE_COUNT_FLOAT);
constexpr std::size_t numSwitchParameters = numParameters - numFloatParameters; // switches and choices lead

/** The parameters in table order. */
inline constexpr std::array<ParameterRow, numParameters> parameterTable { { TAMBERLUNE_PARAMETERS (
    TAMBERLUNE_PARAMETER_SPEC) } };

#undef TAMBERLUNE_PARAMETER_SPEC
#undef TAMBERLUNE_COUNT_ONE
#undef TAMBERLUNE_COUNT_FLOAT

/** Index of an ID in the rows, or -1. */
template <std::size_t N>
constexpr int parameterIndexIn (const std::array<ParameterRow, N>& rows, const char* id) noexcept
{
    for (std::size_t i = 0; i < N; ++i)
        if (detail::sameText (rows[i].id, id))
            return static_cast<int> (i);
    return -1;
}

/** Index of an ID in the table, or -1. */
constexpr int parameterIndex (const char* id) noexcept
{
    return parameterIndexIn (parameterTable, id);
}

/** The row of an ID, or nullptr. */
constexpr const ParameterRow* findParameterRow (const char* id) noexcept
{
    const int index = parameterIndex (id);
    return index < 0 ? nullptr : &parameterTable[static_cast<std::size_t> (index)];
}

/** The number of linked pairs: the highest pair number in the rows. */
template <std::size_t N>
constexpr std::size_t countLinkedPairsIn (const std::array<ParameterRow, N>& rows) noexcept
{
    int highest = -1;
    for (const auto& info : rows)
        highest = info.linkedPair > highest ? info.linkedPair : highest;
    return static_cast<std::size_t> (highest + 1);
}

constexpr std::size_t countLinkedPairs() noexcept
{
    return countLinkedPairsIn (parameterTable);
}

/** The band whose shaper a row's slot sets (0 low, 1 mid, 2 high); -1 for any other slot. */
constexpr int shaperBandOf (const ParameterRow& row) noexcept
{
    return row.laneSlot.isShaperAmount() ? row.laneSlot.band : -1;
}

/** The shaper knob a row's slot belongs to (its index in shaperKnobs), or -1. */
constexpr int shaperKnobOf (const ParameterRow& row) noexcept
{
    if (! row.laneSlot.isShaperAmount())
        return -1;
    for (int k = 0; k < numShaperKnobs; ++k)
        if (shaperKnobs[k].amount == row.laneSlot.amount)
            return k;
    return -1;
}

/** The index of lane 1's row for shaper knob k in band b (0 low, 1 mid, 2 high), or -1.
    An index rather than a pointer, so that the rules below stay constant expressions
    in a sanitizer build, which does not fold pointer comparisons. */
template <std::size_t N>
constexpr int findShaperRowIndexIn (const std::array<ParameterRow, N>& rows, int band, int knob) noexcept
{
    for (std::size_t i = 0; i < N; ++i)
        if (rows[i].lane == LaneRole::lane1 && shaperBandOf (rows[i]) == band && shaperKnobOf (rows[i]) == knob)
            return static_cast<int> (i);
    return -1;
}

/** Lane 1's row for shaper knob k in band b, or nullptr. */
template <std::size_t N>
constexpr const ParameterRow* findShaperRowIn (const std::array<ParameterRow, N>& rows, int band, int knob) noexcept
{
    const int index = findShaperRowIndexIn (rows, band, knob);
    return index < 0 ? nullptr : &rows[static_cast<std::size_t> (index)];
}

constexpr const ParameterRow* findShaperRow (int band, int knob) noexcept
{
    return findShaperRowIn (parameterTable, band, knob);
}

/** Table indices in the order the host sees the parameters: switches, choices, floats. */
constexpr std::array<int, numParameters> makeParameterLayoutOrder() noexcept
{
    std::array<int, numParameters> order {};
    std::size_t next = 0;
    for (auto kind : { ParameterKind::toggle, ParameterKind::choice, ParameterKind::continuous })
        for (std::size_t i = 0; i < numParameters; ++i)
            if (parameterTable[i].kind == kind)
                order[next++] = static_cast<int> (i);
    return order;
}

inline constexpr std::array<int, numParameters> parameterLayoutOrder = makeParameterLayoutOrder();

/** The rules every table keeps (a test hands it broken tables). */
template <std::size_t N>
constexpr bool parameterRowsAreSound (const std::array<ParameterRow, N>& rows) noexcept
{
    std::size_t switches = 0;
    for (const auto& info : rows)
        switches += info.kind == ParameterKind::continuous ? 0 : 1;
    for (std::size_t i = 0; i < N; ++i)
    {
        const auto& info = rows[i];
        // IDs are unique; the switches and choices lead the floats.
        if (parameterIndexIn (rows, info.id) != static_cast<int> (i))
            return false;
        if ((info.kind == ParameterKind::continuous) != (i >= switches))
            return false;
        // Texts fit the kind; a default lies inside the range; a choice has its names.
        const bool onOff = info.texts == ParameterTexts::onOff, choice = info.texts == ParameterTexts::choice;
        if (onOff != (info.kind == ParameterKind::toggle) || choice != (info.kind == ParameterKind::choice))
            return false;
        if (info.range.numChoiceNames != info.numChoices())
            return false;
        if (! (info.range.start < info.range.end) || info.defaultValue < info.range.start
            || info.defaultValue > info.range.end)
            return false;
        // A linked parameter belongs to one lane; its pair has exactly one member per
        // lane, and both fill the same member of their lane's record.
        if (info.linkedPair >= 0)
        {
            if (info.lane != LaneRole::lane1 && info.lane != LaneRole::lane2)
                return false;
            int members = 0;
            for (const auto& other : rows)
                if (other.linkedPair == info.linkedPair && other.laneSlot == info.laneSlot)
                    members += other.lane == info.lane ? 1 : 16;
            if (members != 17)
                return false;
        }
    }
    for (std::size_t i = 0; i < N; ++i)
    {
        const auto& a = rows[i];
        if ((a.lane == LaneRole::none) != (a.laneSlot.member == LaneMember::none))
            return false;
        if (a.laneSlot.isShaperAmount() && (a.laneSlot.band < 0 || a.laneSlot.band >= numShaperBands))
            return false;
        for (std::size_t j = i + 1; j < N; ++j)
        {
            const auto& b = rows[j];
            // No two rows fill the same member of one lane's record.
            const bool shareALane = a.lane != LaneRole::none && b.lane != LaneRole::none
                                    && (a.lane == b.lane || a.lane == LaneRole::both || b.lane == LaneRole::both);
            if (shareALane && a.laneSlot == b.laneSlot)
                return false;
            // Rows that fill one member (in either lane) or one shaper amount (in any band)
            // share its range, default and texts: the lanes clamp every band and both lanes
            // alike, and the editor shows any band's amount on the same knob.
            const bool sameMember = a.lane != LaneRole::none && a.laneSlot == b.laneSlot;
            const bool sameAmount = shaperKnobOf (a) >= 0 && shaperKnobOf (a) == shaperKnobOf (b);
            if ((sameMember || sameAmount)
                && (a.kind != b.kind || a.texts != b.texts || ! detail::sameValue (a.range.start, b.range.start)
                    || ! detail::sameValue (a.range.end, b.range.end)
                    || ! detail::sameValue (a.range.centre, b.range.centre)
                    || ! detail::sameValue (a.defaultValue, b.defaultValue)))
                return false;
        }
    }
    // Pair numbers leave no gap.
    for (int pair = 0; pair < static_cast<int> (countLinkedPairsIn (rows)); ++pair)
    {
        bool found = false;
        for (const auto& info : rows)
            found = found || info.linkedPair == pair;
        if (! found)
            return false;
    }
    // Every shaper knob has lane 1's parameter in every band.
    for (int k = 0; k < numShaperKnobs; ++k)
        for (int band = 0; band < numShaperBands; ++band)
            if (findShaperRowIndexIn (rows, band, k) < 0)
                return false;
    return true;
}

/** The table's own rules, checked as it compiles. */
constexpr bool parameterTableIsSound() noexcept
{
    return parameterRowsAreSound (parameterTable);
}

static_assert (parameterTableIsSound(), "the parameter table breaks one of its rules (see parameterRowsAreSound)");
} // namespace tamberlune
