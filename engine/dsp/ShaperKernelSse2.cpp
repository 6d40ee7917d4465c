// The shaper kernel with SSE2: four lanes in one register, or eight in two registers side by side.
#include "engine/dsp/LangevinFraction.h"
#include "engine/dsp/ShaperKernelJob.h"

#include <cmath>
#include <emmintrin.h>

namespace tamberlune
{
namespace
{
// Operations type for ShaperKernel with four floats per __m128. Its loads and stores are aligned,
// so every pointer must sit on 16 bytes. The job arrays and the kernel's x and y buffers are
// 32-byte aligned, and each group starts at a multiple of four lanes, so the pointers handed in
// meet this.
struct Sse4
{
    using V = __m128;
    using I = __m128i;
    static constexpr int width = 4;

    static V fill (float v) noexcept { return _mm_set1_ps (v); }
    static V load (const float* p) noexcept { return _mm_load_ps (p); }
    static void store (float* p, V v) noexcept { _mm_store_ps (p, v); }
    static V add (V a, V b) noexcept { return _mm_add_ps (a, b); }
    static V sub (V a, V b) noexcept { return _mm_sub_ps (a, b); }
    static V mul (V a, V b) noexcept { return _mm_mul_ps (a, b); }
    static V div (V a, V b) noexcept { return _mm_div_ps (a, b); }
    // _mm_min_ps and _mm_max_ps return the second operand when either is NaN. The kernel relies on
    // this: max (tiny, |d|) and clampUnitRange both let a NaN through.
    static V min (V a, V b) noexcept { return _mm_min_ps (a, b); }
    static V max (V a, V b) noexcept { return _mm_max_ps (a, b); }
    // Ordered comparisons: a NaN lane compares false, so isFinite is false for NaN as well as for
    // infinities.
    static V lessThan (V a, V b) noexcept { return _mm_cmplt_ps (a, b); }
    static V greaterThan (V a, V b) noexcept { return _mm_cmpgt_ps (a, b); }
    static V greaterEqual (V a, V b) noexcept { return _mm_cmpge_ps (a, b); }
    static V bitAnd (V a, V b) noexcept { return _mm_and_ps (a, b); }
    static V bitOr (V a, V b) noexcept { return _mm_or_ps (a, b); }
    static V bitAndNot (V a, V b) noexcept { return _mm_andnot_ps (a, b); }
    static V select (V mask, V ifTrue, V ifFalse) noexcept
    {
        // SSE2 has no blend instruction, so select is built from and, andnot and or. This needs
        // every mask lane to be all ones or all zeros, which the compare results are; a mask lane
        // of other bits would mix bits of both inputs.
        return _mm_or_ps (_mm_and_ps (mask, ifTrue), _mm_andnot_ps (mask, ifFalse));
    }
    static bool anyLane (V mask) noexcept { return _mm_movemask_ps (mask) != 0; }
    // 0xF is the four sign bits movemask gathers, one per lane, so this is true only when every
    // lane's mask is set.
    static bool allLanes (V mask) noexcept { return _mm_movemask_ps (mask) == 0xF; }

    static I loadInt (const std::uint32_t* p) noexcept { return _mm_load_si128 (reinterpret_cast<const __m128i*> (p)); }
    static void storeInt (std::uint32_t* p, I v) noexcept { _mm_store_si128 (reinterpret_cast<__m128i*> (p), v); }
    template <int n>
    static I shiftLeft (I v) noexcept
    {
        return _mm_slli_epi32 (v, n);
    }
    template <int n>
    static I shiftRight (I v) noexcept
    {
        // A logical shift that fills with zeros, as xorshift32 on unsigned state needs. The
        // kernel's shift by 8 then leaves a value below 2^24, which toFloat turns into a
        // non-negative float exactly.
        return _mm_srli_epi32 (v, n);
    }
    static I bitXor (I a, I b) noexcept { return _mm_xor_si128 (a, b); }
    static I selectInt (V mask, I ifTrue, I ifFalse) noexcept
    {
        const I m = _mm_castps_si128 (mask);
        return _mm_or_si128 (_mm_and_si128 (m, ifTrue), _mm_andnot_si128 (m, ifFalse));
    }
    // A signed conversion, exact only for the non-negative values below 2^24 that the kernel
    // passes in.
    static V toFloat (I v) noexcept { return _mm_cvtepi32_ps (v); }
};

/** Eight lanes as two four-lane halves: two independent chains the processor overlaps. */
template <typename Half>
struct Twice
{
    struct V
    {
        typename Half::V low, high;
    };
    struct I
    {
        typename Half::I low, high;
    };
    static constexpr int width = 2 * Half::width;

    static V fill (float v) noexcept { return { Half::fill (v), Half::fill (v) }; }
    // The high half starts four floats on, which keeps it on 16 bytes when p is.
    static V load (const float* p) noexcept { return { Half::load (p), Half::load (p + Half::width) }; }
    static void store (float* p, V v) noexcept
    {
        Half::store (p, v.low);
        Half::store (p + Half::width, v.high);
    }
#define TAMBERLUNE_BOTH_HALVES(name)                                                                                   \
    static V name (V a, V b) noexcept                                                                                  \
    {                                                                                                                  \
        return { Half::name (a.low, b.low), Half::name (a.high, b.high) };                                             \
    }
    TAMBERLUNE_BOTH_HALVES (add)
    TAMBERLUNE_BOTH_HALVES (sub)
    TAMBERLUNE_BOTH_HALVES (mul)
    TAMBERLUNE_BOTH_HALVES (div)
    TAMBERLUNE_BOTH_HALVES (min)
    TAMBERLUNE_BOTH_HALVES (max)
    TAMBERLUNE_BOTH_HALVES (lessThan)
    TAMBERLUNE_BOTH_HALVES (greaterThan)
    TAMBERLUNE_BOTH_HALVES (greaterEqual)
    TAMBERLUNE_BOTH_HALVES (bitAnd)
    TAMBERLUNE_BOTH_HALVES (bitOr)
    TAMBERLUNE_BOTH_HALVES (bitAndNot)
#undef TAMBERLUNE_BOTH_HALVES
    static V select (V mask, V ifTrue, V ifFalse) noexcept
    {
        return { Half::select (mask.low, ifTrue.low, ifFalse.low),
                 Half::select (mask.high, ifTrue.high, ifFalse.high) };
    }
    static bool anyLane (V mask) noexcept
    {
        // Lanes are combined before the single movemask: OR for anyLane, AND for allLanes. This
        // gives the same answer as testing all eight lanes one by one.
        return Half::anyLane (Half::bitOr (mask.low, mask.high));
    }
    static bool allLanes (V mask) noexcept
    {
        return Half::allLanes (Half::bitAnd (mask.low, mask.high));
    }

    static I loadInt (const std::uint32_t* p) noexcept
    {
        return { Half::loadInt (p), Half::loadInt (p + Half::width) };
    }
    static void storeInt (std::uint32_t* p, I v) noexcept
    {
        Half::storeInt (p, v.low);
        Half::storeInt (p + Half::width, v.high);
    }
    template <int n>
    static I shiftLeft (I v) noexcept
    {
        return { Half::template shiftLeft<n> (v.low), Half::template shiftLeft<n> (v.high) };
    }
    template <int n>
    static I shiftRight (I v) noexcept
    {
        return { Half::template shiftRight<n> (v.low), Half::template shiftRight<n> (v.high) };
    }
    static I bitXor (I a, I b) noexcept
    {
        return { Half::bitXor (a.low, b.low), Half::bitXor (a.high, b.high) };
    }
    static I selectInt (V mask, I ifTrue, I ifFalse) noexcept
    {
        return { Half::selectInt (mask.low, ifTrue.low, ifFalse.low),
                 Half::selectInt (mask.high, ifTrue.high, ifFalse.high) };
    }
    static V toFloat (I v) noexcept
    {
        return { Half::toFloat (v.low), Half::toFloat (v.high) };
    }
};

#include "engine/dsp/ShaperKernel.h"

/** Flushes subnormal results and inputs to zero while a kernel runs (restored afterwards). */
struct ScopedFlushDenormals
{
    ScopedFlushDenormals() noexcept : saved (_mm_getcsr()) { _mm_setcsr (saved | 0x8040u); }
    // The whole saved register is written back, so any exception flags raised while the kernel ran
    // are dropped along with the flush mode.
    ~ScopedFlushDenormals() { _mm_setcsr (saved); }
    unsigned saved;
};
} // namespace

void runShaperKernelSse2 (ShaperKernelJob& job) noexcept
{
    const ScopedFlushDenormals noDenormals;
    // Up to four lanes fit in one register and one group. For example, 3 lanes run one Sse4 group
    // with groupLanes 3, while 6 lanes run one Twice group of eight with groupLanes 6. The lanes
    // past numLanes are computed from whatever the job arrays hold, but they are never copied to
    // any output.
    if (job.numLanes <= Sse4::width)
        ShaperKernel<Sse4>::run (job);
    else
        ShaperKernel<Twice<Sse4>>::run (job);
}
} // namespace tamberlune
