/*
 * Mirrors the choice index into a cache field: the field takes the current index, then every later
 * change.
 */
#include "engine/core/CachedChoiceParameter.h"

namespace tamberlune
{
void CachedChoiceParameter::storeIndexIn (ParameterCache::Field<int>& field) noexcept
{
    field.set (getIndex());
    cached = &field;
}

void CachedChoiceParameter::valueChanged (int newIndex)
{
    if (cached != nullptr)
        cached->set (newIndex);
}
} // namespace tamberlune
