/*
 * Builds index lookups into the cache from the parameter table's X-macro rows: member pointers and
 * names for the float rows, and one reader per row that yields its value as a float. The indexed
 * accessors check bounds and give nullptr or 0 past the end. fieldAt instead walks the rows with a
 * counter, and resetToDefaults assigns each row's initial value.
 */
#include "engine/parameters/ParameterCache.h"

#include <type_traits>

namespace tamberlune
{
namespace
{
using FloatMember = ParameterCache::Field<float> ParameterCache::*;

// Non-float rows expand to nothing, so the list holds only float fields. Since floats follow the
// switches and choices, entry 0 is mix.
#define TAMBERLUNE_FLOAT_MEMBER(field, type, ...) TAMBERLUNE_IF_FLOAT_##type (&ParameterCache::field, )
constexpr FloatMember floatMembers[] = { TAMBERLUNE_PARAMETERS (TAMBERLUNE_FLOAT_MEMBER) };
#undef TAMBERLUNE_FLOAT_MEMBER

#define TAMBERLUNE_FLOAT_NAME(field, type, ...) TAMBERLUNE_IF_FLOAT_##type (#field, )
constexpr const char* floatNames[] = { TAMBERLUNE_PARAMETERS (TAMBERLUNE_FLOAT_NAME) };
#undef TAMBERLUNE_FLOAT_NAME

// Keeps float indices in step with numFloatParameters; floatNames follows the same filter.
static_assert (sizeof (floatMembers) / sizeof (floatMembers[0]) == numFloatParameters);

using PlainReader = float (*) (const ParameterCache&) noexcept;
// Each captureless lambda converts to the function pointer; a bool reads as 0 or 1 and an int as
// its index.
#define TAMBERLUNE_PLAIN_READER(field, ...)                                                                            \
    [] (const ParameterCache& cache) noexcept { return static_cast<float> (cache.field.get()); },
constexpr PlainReader plainReaders[] = { TAMBERLUNE_PARAMETERS (TAMBERLUNE_PLAIN_READER) };
#undef TAMBERLUNE_PLAIN_READER

static_assert (sizeof (plainReaders) / sizeof (plainReaders[0]) == numParameters);
} // namespace

float ParameterCache::plainValue (std::size_t tableIndex) const noexcept
{
    return tableIndex < numParameters ? plainReaders[tableIndex](*this) : 0.0f;
}

ParameterCache::Field<float>* ParameterCache::floatField (std::size_t floatIndex) noexcept
{
    return floatIndex < numFloatParameters ? &(this->*floatMembers[floatIndex]) : nullptr;
}

const ParameterCache::Field<float>* ParameterCache::floatField (std::size_t floatIndex) const noexcept
{
    return floatIndex < numFloatParameters ? &(this->*floatMembers[floatIndex]) : nullptr;
}

const char* ParameterCache::floatFieldName (std::size_t floatIndex) noexcept
{
    return floatIndex < numFloatParameters ? floatNames[floatIndex] : nullptr;
}

namespace
{
template <typename T, typename U>
ParameterCache::Field<T>* ifHolds (ParameterCache::Field<U>& field) noexcept
{
    if constexpr (std::is_same_v<T, U>)
        return &field;
    else
        return nullptr;
}
} // namespace

template <typename T>
ParameterCache::Field<T>* ParameterCache::fieldAt (std::size_t tableIndex) noexcept
{
    std::size_t index = 0;
// Counts each row as the expansion passes it, and the matching row returns its field only when its
// type is T. So fieldAt<float>(0) is nullptr, because row 0 is the bool enabled.
#define TAMBERLUNE_FIELD_AT(field, ...)                                                                                \
    if (index++ == tableIndex)                                                                                         \
        return ifHolds<T> (field);
    TAMBERLUNE_PARAMETERS (TAMBERLUNE_FIELD_AT)
#undef TAMBERLUNE_FIELD_AT
    return nullptr;
}

template ParameterCache::Field<bool>* ParameterCache::fieldAt<bool> (std::size_t) noexcept;
template ParameterCache::Field<int>* ParameterCache::fieldAt<int> (std::size_t) noexcept;
template ParameterCache::Field<float>* ParameterCache::fieldAt<float> (std::size_t) noexcept;

void ParameterCache::resetToDefaults() noexcept
{
#define TAMBERLUNE_RESET_FIELD(field, type, name, range, initial, ...) field = initial;
    TAMBERLUNE_PARAMETERS (TAMBERLUNE_RESET_FIELD)
#undef TAMBERLUNE_RESET_FIELD
}
} // namespace tamberlune
