#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tamberlune::clap
{

/** Walks bytes in the binary layout of juce::ValueTree::writeToStream without
    building anything, so that a truncated, padded or corrupt stream can be
    refused before JUCE reads it (JUCE itself reads a truncated tree as a
    smaller valid one, and trusts counts it finds in the data). */
class ValueTreeStreamCheck
{
public:
    /** The root type name when the bytes hold exactly one complete tree. */
    static std::optional<std::string> rootTypeOf (const void* data, size_t size);

private:
    ValueTreeStreamCheck (const uint8_t* data, size_t size) noexcept : bytes (data), end (data + size) {}

    bool readTree (int depth);
    bool readVar (int depth);
    bool readCompressedInt (int& value) noexcept;
    bool readString (std::string* text);
    bool skip (size_t count) noexcept;
    size_t remaining() const noexcept { return (size_t) (end - bytes); }

    const uint8_t* bytes;
    const uint8_t* end;
};

} // namespace tamberlune::clap
