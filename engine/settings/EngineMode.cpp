/*
 * Maps each engine mode to its short, display, factor and file-token texts through one table
 * indexed by the mode, and reads a file token back to a mode. Every lookup goes through namesOf,
 * which uses the first entry for an index outside the table.
 */
#include "engine/settings/EngineMode.h"

#include <array>

namespace quarnwell::engine::settings
{

namespace
{
struct EngineModeNames
{
    const char* shortName;
    const char* displayName;
    const char* factorLabel;
    std::string_view token;
};

// Rows must stay in enum order: namesOf indexes by toIndex, and parseEngineModeToken casts a row's
// position back to a mode.
constexpr std::array<EngineModeNames, numEngineModes> engineModeNames { {
    { "LIVE", "Live", "1\xc3\x97", "live" },
    { "DESIGN", "Production", "2\xc3\x97", "prod" },
    { "MIX", "Mix Bus", "4\xc3\x97", "mix" },
    { "MASTER", "Mastering", "8\xc3\x97", "master" },
} };

const EngineModeNames& namesOf (EngineMode mode)
{
    const auto index = toIndex (mode);
    // An out-of-range mode such as index 7 gets row 0 (Live), unlike engineModeFromIndex, which
    // gives Design.
    return engineModeNames[(size_t) (isValidEngineModeIndex (index) ? index : 0)];
}
} // namespace

juce::String engineModeShortName (EngineMode mode)
{
    return namesOf (mode).shortName;
}

juce::String engineModeDisplayName (EngineMode mode)
{
    return namesOf (mode).displayName;
}

juce::String engineModeFactorLabel (EngineMode mode)
{
    // The factor labels hold non-ASCII bytes, so they are read as UTF-8.
    return juce::String::fromUTF8 (namesOf (mode).factorLabel);
}

std::string_view engineModeToken (EngineMode mode)
{
    return namesOf (mode).token;
}

EngineMode parseEngineModeToken (std::string_view token)
{
    for (size_t i = 0; i < engineModeNames.size(); ++i)
        if (engineModeNames[i].token == token)
            return static_cast<EngineMode> (i);

    // Matching is exact and case-sensitive, so "Live" or an empty token also lands here.
    return EngineMode::Live;
}

} // namespace quarnwell::engine::settings
