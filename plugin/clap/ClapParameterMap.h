#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <clap/ext/params.h>

#include <cstdint>
#include <vector>

namespace tamberlune::clap
{

/** The processor's parameters as a CLAP host sees them: stable 32-bit ids
    hashed from the parameter ID strings, plain-value ranges, text conversion
    through each parameter's own functions, and an id lookup that neither
    allocates nor locks, for the audio thread. */
class ClapParameterMap
{
public:
    explicit ClapParameterMap (juce::AudioProcessor& processor);

    /** h = 31 * h + code point over the string, from 0, modulo 2^32. */
    static clap_id idForString (const juce::String& text) noexcept;

    uint32_t count() const noexcept { return (uint32_t) parameters.size(); }

    /** Index of the parameter with this id, or -1. */
    int indexOf (clap_id id) const noexcept;

    clap_id idAt (int index) const noexcept { return ids[(size_t) index]; }
    juce::AudioProcessorParameter& parameterAt (int index) const noexcept { return *parameters[(size_t) index]; }

    bool getInfo (uint32_t index, clap_param_info_t& info) const;

    double plainFromNormalised (int index, float normalised) const noexcept;
    /** The normalised value the parameter takes for a plain one: within the range and,
        when stepped, a whole step (a value between steps is truncated to the step below).
        A value that is not a finite number gives the minimum: callers keep such values
        away from the parameters. */
    float normalisedFromPlain (int index, double plain) const noexcept;
    /** True when the parameter holds a host's plain value as it was sent: finite, within
        the range and, when stepped, a whole step. Otherwise it holds another value (the
        step or bound, or its own for a value that is not a number), and the host must be
        told which. */
    bool holdsAsSent (int index, double plain) const noexcept;
    /** The value now, in plain units (read exactly where the parameter keeps one). */
    double currentPlainValue (int index) const noexcept;

    bool valueToText (clap_id id, double plain, char* display, uint32_t size) const;
    bool textToValue (clap_id id, const char* display, double& plain) const;

    /** True when no two parameters share an id. */
    bool idsAreDistinct() const noexcept { return distinct; }

private:
    struct Domain
    {
        double minimum = 0.0, maximum = 1.0;
        bool stepped = false;
        bool bypass = false;
    };

    struct IdEntry
    {
        clap_id id;
        int index;
    };

    juce::RangedAudioParameter* ranged (int index) const noexcept { return rangedParameters[(size_t) index]; }

    std::vector<juce::AudioProcessorParameter*> parameters;
    std::vector<juce::RangedAudioParameter*> rangedParameters;
    std::vector<juce::AudioParameterFloat*> floatParameters;
    std::vector<clap_id> ids;
    std::vector<Domain> domains;
    std::vector<IdEntry> byId;
    bool distinct = true;
};

} // namespace tamberlune::clap
