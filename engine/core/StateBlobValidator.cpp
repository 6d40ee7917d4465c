/*
 * Walks a serialised value tree by recursive descent without building anything. readTree reads a
 * node's non-empty type name, then its property count and each name-value pair (the value through
 * readVar), then its child count and each child. readVar reads a length, then a marker, checks the
 * fixed sizes and recurses into arrays. Every read advances pos and is checked against size first,
 * so no byte past the blob is touched. The nodes counter spans the whole walk. isValid allows
 * bytes after the tree, and rootTypeOfCompleteTree does not.
 */
#include "engine/core/StateBlobValidator.h"

namespace tamberlune
{
namespace
{
// Value markers of the serialised variant format.
enum Marker : uint8_t
{
    markerInt = 1,
    markerBoolTrue = 2,
    markerBoolFalse = 3,
    markerDouble = 4,
    markerString = 5,
    markerInt64 = 6,
    markerArray = 7,
    markerBinary = 8,
    markerUndefined = 9
};
} // namespace

StateBlobValidator::StateBlobValidator (const uint8_t* data, std::size_t numBytes, const Limits& l) noexcept
    : bytes (data),
      size (numBytes),
      limits (l)
{
}

bool StateBlobValidator::isValid (const void* data, std::size_t numBytes) noexcept
{
    return isValid (data, numBytes, Limits {});
}

bool StateBlobValidator::isValid (const void* data, std::size_t numBytes, const Limits& limits) noexcept
{
    // A null pointer, an empty blob or one over largestState is refused before any byte is read.
    if (data == nullptr || numBytes == 0 || numBytes > largestState)
        return false;
    StateBlobValidator validator (static_cast<const uint8_t*> (data), numBytes, limits);
    return validator.readTree (0);
}

std::optional<std::string> StateBlobValidator::rootTypeOfCompleteTree (const void* data, std::size_t numBytes)
{
    if (data == nullptr || numBytes == 0)
        return std::nullopt;
    StateBlobValidator validator (static_cast<const uint8_t*> (data), numBytes, Limits {});
    // Unlike isValid, this also refuses any bytes left after the tree.
    if (! validator.readTree (0) || validator.pos != numBytes)
        return std::nullopt;
    const auto* type = static_cast<const char*> (data);
    // The walk succeeded, so the first string is non-empty and its zero lies inside the blob. The
    // copy therefore stops within the bytes.
    return std::string (type); // the root type is the first zero-terminated string
}

bool StateBlobValidator::skip (std::size_t count) noexcept
{
    // Comparing against size - pos rather than pos + count cannot overflow, because pos never
    // passes size.
    if (count > size - pos)
        return false;
    pos += count;
    return true;
}

bool StateBlobValidator::readCompressedInt (int& value) noexcept
{
    if (pos >= size)
        return false;
    const uint8_t sizeByte = bytes[pos++];
    // The low seven bits give the byte count and the top bit the sign. For example, 0x82 0x01 0x01
    // reads two little-endian bytes as 257 and yields -257. A count of 0 yields 0.
    const int numBytes = sizeByte & 0x7f;
    if (numBytes > 4 || static_cast<std::size_t> (numBytes) > size - pos)
        return false;
    uint32_t v = 0;
    for (int i = 0; i < numBytes; ++i)
        v |= static_cast<uint32_t> (bytes[pos + static_cast<std::size_t> (i)]) << (8 * i);
    pos += static_cast<std::size_t> (numBytes);
    // Anything above INT_MAX is refused, which keeps both the cast and the negation inside int.
    if (v > 0x7fffffffu)
        return false;
    value = (sizeByte & 0x80) != 0 ? -static_cast<int> (v) : static_cast<int> (v);
    return true;
}

bool StateBlobValidator::readString (bool allowEmpty) noexcept
{
    const std::size_t start = pos;
    while (pos < size && bytes[pos] != 0)
    {
        ++pos;
        // The length is checked while scanning. A name of exactly maxNameLength bytes passes, and
        // one byte more fails.
        if (pos - start > limits.maxNameLength)
            return false;
    }
    if (pos >= size)
        return false; // no terminating zero
    const bool empty = pos == start;
    ++pos;
    return allowEmpty || ! empty;
}

bool StateBlobValidator::readVar (int depth) noexcept
{
    if (depth > limits.maxDepth)
        return false;
    int numBytes = 0;
    if (! readCompressedInt (numBytes) || numBytes < 0)
        return false;
    // A zero length is a value with no marker and no payload.
    if (numBytes == 0)
        return true;
    // The declared length includes the marker byte, and all of it must fit in the bytes left.
    if (static_cast<std::size_t> (numBytes) > size - pos)
        return false;

    const std::size_t end = pos + static_cast<std::size_t> (numBytes);
    const uint8_t marker = bytes[pos++];
    switch (marker)
    {
        // An int takes its marker plus 4 bytes, and an int64 or double its marker plus 8. Any
        // other declared length is refused.
        case markerInt: return numBytes == 5 && skip (4);
        case markerInt64:
        case markerDouble: return numBytes == 9 && skip (8);
        case markerBoolTrue:
        case markerBoolFalse:
        case markerUndefined: return skip (static_cast<std::size_t> (numBytes - 1));
        case markerString:
        case markerBinary: return skip (static_cast<std::size_t> (numBytes - 1));
        case markerArray:
        {
            int count = 0;
            // Array elements are read at depth + 1 but do not count toward maxTotalNodes.
            if (! readCompressedInt (count) || count < 0 || count > limits.maxArrayElements)
                return false;
            for (int i = 0; i < count; ++i)
                if (! readVar (depth + 1) || pos > end)
                    return false;
            // The elements must fill the declared length exactly, with neither gap nor overrun.
            return pos == end;
        }
        // An unknown marker is skipped by its declared length rather than refused.
        default: return skip (static_cast<std::size_t> (numBytes - 1));
    }
}

bool StateBlobValidator::readTree (int depth) noexcept
{
    // nodes is never reset, so maxTotalNodes bounds the whole tree, not one level of it.
    if (depth > limits.maxDepth || ++nodes > limits.maxTotalNodes)
        return false;
    if (! readString (false))
        return false;

    int numProperties = 0;
    if (! readCompressedInt (numProperties) || numProperties < 0 || numProperties > limits.maxPropertiesPerNode)
        return false;
    for (int i = 0; i < numProperties; ++i)
        if (! readString (false) || ! readVar (depth))
            return false;

    int numChildren = 0;
    if (! readCompressedInt (numChildren) || numChildren < 0 || numChildren > limits.maxChildrenPerNode)
        return false;
    // Every child needs at least three bytes (a one-letter type, its zero, two counts).
    if (static_cast<std::size_t> (numChildren) > (size - pos) / 3 + 1)
        return false;
    // The count has already been held against the bytes left. With 7 bytes left, for example, at
    // most 3 children get this far.
    for (int i = 0; i < numChildren; ++i)
        if (! readTree (depth + 1))
            return false;
    // Success here does not mean every byte was used; callers compare pos themselves if they need
    // that.
    return true;
}
} // namespace tamberlune
