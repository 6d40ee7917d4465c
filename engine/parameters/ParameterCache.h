#pragma once

#include "engine/parameters/ParameterTable.h"

#include <atomic>
#include <cstddef>

namespace tamberlune
{
/** The parameters' plain values for the audio thread. Each parameter stores its own value
    in its field, on whichever thread sets it; the audio thread reads them once per
    sub-block; every field is a relaxed atomic so that reads and writes are whole. */
struct ParameterCache
{
    template <typename T>
    struct Field
    {
        Field (T initial) noexcept : value (initial) {}
        T get() const noexcept { return value.load (std::memory_order_relaxed); }
        void set (T v) noexcept { value.store (v, std::memory_order_relaxed); }
        operator T() const noexcept { return get(); }
        Field& operator= (T v) noexcept
        {
            set (v);
            return *this;
        }
        Field (const Field&) = delete;
        Field& operator= (const Field&) = delete;

    private:
        std::atomic<T> value;
    };

    // One field per parameter, in table order, named after its ID.
#define TAMBERLUNE_DECLARE_FIELD(field, type, name, range, initial, ...) Field<type> field { initial };
    TAMBERLUNE_PARAMETERS (TAMBERLUNE_DECLARE_FIELD)
#undef TAMBERLUNE_DECLARE_FIELD

    /** The field of table index i when it holds a T (bool for a switch, int for a choice, float
        for a continuous parameter); nullptr otherwise. For a parameter that stores its own value
        here; any thread. */
    template <typename T>
    Field<T>* fieldAt (std::size_t tableIndex) noexcept;

    /** The field of the float parameter at table index numSwitchParameters + floatIndex;
        nullptr from numFloatParameters on. */
    Field<float>* floatField (std::size_t floatIndex) noexcept;
    const Field<float>* floatField (std::size_t floatIndex) const noexcept;

    /** The field of table index i as a plain value: a switch as 0 or 1, a choice as its
        index; 0 for an index past the table. Lock-free, for any thread. */
    float plainValue (std::size_t tableIndex) const noexcept;

    /** The ID a float field stands for (for checks against the ID table). */
    static const char* floatFieldName (std::size_t floatIndex) noexcept;

    /** Back to the parameter defaults. */
    void resetToDefaults() noexcept;
};
} // namespace tamberlune
