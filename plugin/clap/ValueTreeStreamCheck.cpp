/*
 * Checks that bytes hold exactly one tree in the layout ValueTree writes, without building it:
 * each reader advances one shared cursor and fails rather than pass the end, readTree walks type,
 * properties (each value through readVar) and children recursively, and rootTypeOf accepts only a
 * walk that ends on the last byte.
 */
#include "ValueTreeStreamCheck.h"

namespace tamberlune::clap
{

namespace
{
    // Bounds the recursion of nested children and of nested array values alike.
    constexpr int maximumDepth = 64;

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
}

std::optional<std::string> ValueTreeStreamCheck::rootTypeOf (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return std::nullopt;

    ValueTreeStreamCheck check (static_cast<const uint8_t*> (data), size);
    std::string type;

    // The root's type is read twice: once here for the caller, once inside readTree.
    ValueTreeStreamCheck peek (static_cast<const uint8_t*> (data), size);

    // Bytes left over after a complete tree refuse the stream as padded.
    if (! peek.readString (&type) || ! check.readTree (0) || check.remaining() != 0)
        return std::nullopt;

    return type;
}

bool ValueTreeStreamCheck::readTree (int depth)
{
    if (depth > maximumDepth)
        return false;

    std::string type;

    if (! readString (&type) || type.empty())
        return false;

    int numProperties = 0;

    // Each property takes at least one byte, so a count above the bytes left can never be met and
    // is refused before the loop: 1000 with 10 bytes left fails at once.
    if (! readCompressedInt (numProperties) || numProperties < 0 || (size_t) numProperties > remaining())
        return false;

    for (int i = 0; i < numProperties; ++i)
    {
        std::string name;

        if (! readString (&name) || name.empty() || ! readVar (depth + 1))
            return false;
    }

    int numChildren = 0;

    if (! readCompressedInt (numChildren) || numChildren < 0 || (size_t) numChildren > remaining())
        return false;

    for (int i = 0; i < numChildren; ++i)
        if (! readTree (depth + 1))
            return false;

    return true;
}

bool ValueTreeStreamCheck::readVar (int depth)
{
    if (depth > maximumDepth)
        return false;

    int numBytes = 0;

    if (! readCompressedInt (numBytes) || numBytes < 0 || (size_t) numBytes > remaining())
        return false;

    if (numBytes == 0)
        return true; // void

    // numBytes was checked against the bytes left, so the marker and the whole payload,
    // bytes[payload - 1] below included, lie inside the data.
    const auto marker = *bytes++;
    const auto payload = (size_t) numBytes - 1;

    switch (marker)
    {
        case markerInt:         return payload == 4 && skip (4);
        case markerInt64:
        case markerDouble:      return payload == 8 && skip (8);
        case markerBoolTrue:
        case markerBoolFalse:
        case markerUndefined:   return payload == 0;
        case markerString:      return payload >= 1 && bytes[payload - 1] == 0 && skip (payload);
        case markerBinary:      return skip (payload);

        case markerArray:
        {
            const auto* arrayEnd = bytes + payload;
            int count = 0;

            // An array's elements must stay inside its own stated length and end exactly at
            // arrayEnd.
            if (! readCompressedInt (count) || count < 0 || bytes > arrayEnd || (size_t) count > (size_t) (arrayEnd - bytes))
                return false;

            for (int i = 0; i < count; ++i)
                if (! readVar (depth + 1) || bytes > arrayEnd)
                    return false;

            return bytes == arrayEnd;
        }

        // Markers not listed above are skipped by their stated length.
        default:                return skip (payload);
    }
}

// The first byte is 0 for zero; otherwise its low seven bits count the little-endian bytes that
// follow (at most 4) and its top bit marks a negative: 0x02 0x10 0x01 reads 272, and 0x82 0x10
// 0x01 reads -272.
bool ValueTreeStreamCheck::readCompressedInt (int& value) noexcept
{
    if (remaining() < 1)
        return false;

    const auto sizeByte = *bytes++;

    if (sizeByte == 0)
    {
        value = 0;
        return true;
    }

    const auto numBytes = (size_t) (sizeByte & 0x7f);

    if (numBytes > 4 || remaining() < numBytes)
        return false;

    uint32_t magnitude = 0;

    for (size_t i = 0; i < numBytes; ++i)
        magnitude |= (uint32_t) bytes[i] << (8 * i);

    bytes += numBytes;

    // Magnitudes above INT_MAX are refused, so the cast and the negation stay inside int's range.
    if (magnitude > 0x7fffffffu)
        return false;

    value = (sizeByte & 0x80) != 0 ? -(int) magnitude : (int) magnitude;
    return true;
}

bool ValueTreeStreamCheck::readString (std::string* text)
{
    // Without a NUL before the end the string fails and the cursor stays put; a null text only
    // skips the string.
    for (auto* p = bytes; p < end; ++p)
    {
        if (*p == 0)
        {
            if (text != nullptr)
                text->assign (reinterpret_cast<const char*> (bytes), (size_t) (p - bytes));

            bytes = p + 1;
            return true;
        }
    }

    return false;
}

bool ValueTreeStreamCheck::skip (size_t count) noexcept
{
    if (remaining() < count)
        return false;

    bytes += count;
    return true;
}

} // namespace tamberlune::clap
