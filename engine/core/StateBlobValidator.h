// Threads: reads only the bytes it is handed and keeps no shared state, so any thread may call it
// (a host restores state from its own). A refusal is false or an empty result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tamberlune
{
/** Checks that a byte blob is a well-formed serialised value tree before JUCE's reader
    sees it. JUCE's reader trusts the counts it reads (a hostile property or child count
    makes it loop or allocate without bound, a deep nesting overflows the stack), so every
    count, length and nesting level is checked against the bytes that are really there
    and against fixed limits far above what a real state holds. Bytes after the tree
    (a format layer's trailer) are allowed. */
class StateBlobValidator
{
public:
    /** The most bytes a state may take in any format, the VST3 wrapper's trailer
        included (real states are a few KiB). Both format layers stop reading a host's
        stream one byte past it and refuse the state; isValid refuses a larger blob. */
    static constexpr std::size_t largestState = std::size_t { 1 } << 20;

    struct Limits
    {
        int maxDepth = 16;
        int maxPropertiesPerNode = 512;
        int maxChildrenPerNode = 4096;
        int maxArrayElements = 65536;
        std::size_t maxNameLength = 1024;
        std::size_t maxTotalNodes = 100000;
    };

    static bool isValid (const void* data, std::size_t size) noexcept;
    static bool isValid (const void* data, std::size_t size, const Limits& limits) noexcept;

    /** The root type when the bytes hold exactly one well-formed tree and nothing after it. */
    static std::optional<std::string> rootTypeOfCompleteTree (const void* data, std::size_t size);

private:
    StateBlobValidator (const uint8_t* data, std::size_t size, const Limits& limits) noexcept;

    bool readTree (int depth) noexcept;
    bool readVar (int depth) noexcept;
    bool readString (bool allowEmpty) noexcept;
    bool readCompressedInt (int& value) noexcept;
    bool skip (std::size_t count) noexcept;

    const uint8_t* bytes;
    std::size_t size;
    std::size_t pos = 0;
    std::size_t nodes = 0;
    Limits limits;
};
} // namespace tamberlune
