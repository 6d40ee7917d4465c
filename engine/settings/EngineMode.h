// Plain data and pure conversions: any thread.
#pragma once

#include <juce_core/juce_core.h>

#include <string_view>

namespace quarnwell::engine::settings
{

/** The per-user engine mode. Its index equals the plug-in's "quality" choice. */
enum class EngineMode : int
{
    Live = 0,
    Design = 1,
    Mix = 2,
    Master = 3
};

constexpr int numEngineModes = 4;

constexpr bool isValidEngineModeIndex (int index) noexcept
{
    return index >= 0 && index < numEngineModes;
}

/** Reads a stored or passed index as a mode; anything outside the table is Design. */
constexpr EngineMode engineModeFromIndex (int index) noexcept
{
    return isValidEngineModeIndex (index) ? static_cast<EngineMode> (index) : EngineMode::Design;
}

constexpr int toIndex (EngineMode mode) noexcept
{
    return static_cast<int> (mode);
}

/** "LIVE", "DESIGN", "MIX", "MASTER"; out of range gives the Live entry. */
juce::String engineModeShortName (EngineMode mode);

/** "Live", "Production", "Mix Bus", "Mastering"; out of range gives the Live entry. */
juce::String engineModeDisplayName (EngineMode mode);

/** "1×", "2×", "4×", "8×"; out of range gives the Live entry. */
juce::String engineModeFactorLabel (EngineMode mode);

/** The engine-mode file's token: "live", "prod", "mix", "master"; out of range gives "live". */
std::string_view engineModeToken (EngineMode mode);

/** Exactly one of the file tokens (case-sensitive) gives its mode; any other text gives Live. */
EngineMode parseEngineModeToken (std::string_view token);

} // namespace quarnwell::engine::settings
