// The shaper kernel with AVX2: eight lanes in one register. Every function below the target
// pragmas (the kernel template included) is built for AVX2 but not FMA, so every lane rounds
// exactly as in the SSE2 kernel; the rest of the file, and everything it includes, is built for
// the baseline, so no shared inline function is built for AVX2 here. gcc and clang spell the
// pragma differently; both give the functions the target attribute. Only called where the
// processor reports AVX2.
#include "engine/dsp/LangevinFraction.h"
#include "engine/dsp/ShaperKernelJob.h"

#include <cmath>
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace tamberlune
{
namespace
{
struct Avx8
{
    using V = __m256;
    using I = __m256i;
    static constexpr int width = 8;

    static V fill (float v) noexcept { return _mm256_set1_ps (v); }
    static V load (const float* p) noexcept { return _mm256_load_ps (p); }
    static void store (float* p, V v) noexcept { _mm256_store_ps (p, v); }
    static V add (V a, V b) noexcept { return _mm256_add_ps (a, b); }
    static V sub (V a, V b) noexcept { return _mm256_sub_ps (a, b); }
    static V mul (V a, V b) noexcept { return _mm256_mul_ps (a, b); }
    static V div (V a, V b) noexcept { return _mm256_div_ps (a, b); }
    static V min (V a, V b) noexcept { return _mm256_min_ps (a, b); }
    static V max (V a, V b) noexcept { return _mm256_max_ps (a, b); }
    static V lessThan (V a, V b) noexcept { return _mm256_cmp_ps (a, b, _CMP_LT_OQ); }
    static V greaterThan (V a, V b) noexcept { return _mm256_cmp_ps (a, b, _CMP_GT_OQ); }
    static V greaterEqual (V a, V b) noexcept { return _mm256_cmp_ps (a, b, _CMP_GE_OQ); }
    static V bitAnd (V a, V b) noexcept { return _mm256_and_ps (a, b); }
    static V bitOr (V a, V b) noexcept { return _mm256_or_ps (a, b); }
    static V bitAndNot (V a, V b) noexcept { return _mm256_andnot_ps (a, b); }
    static V select (V mask, V ifTrue, V ifFalse) noexcept { return _mm256_blendv_ps (ifFalse, ifTrue, mask); }
    static bool anyLane (V mask) noexcept { return _mm256_movemask_ps (mask) != 0; }
    static bool allLanes (V mask) noexcept { return _mm256_movemask_ps (mask) == 0xFF; }

    static I loadInt (const std::uint32_t* p) noexcept
    {
        return _mm256_load_si256 (reinterpret_cast<const __m256i*> (p));
    }
    static void storeInt (std::uint32_t* p, I v) noexcept { _mm256_store_si256 (reinterpret_cast<__m256i*> (p), v); }
    template <int n>
    static I shiftLeft (I v) noexcept
    {
        return _mm256_slli_epi32 (v, n);
    }
    template <int n>
    static I shiftRight (I v) noexcept
    {
        return _mm256_srli_epi32 (v, n);
    }
    static I bitXor (I a, I b) noexcept { return _mm256_xor_si256 (a, b); }
    static I selectInt (V mask, I ifTrue, I ifFalse) noexcept
    {
        return _mm256_blendv_epi8 (ifFalse, ifTrue, _mm256_castps_si256 (mask));
    }
    static V toFloat (I v) noexcept { return _mm256_cvtepi32_ps (v); }
};

#include "engine/dsp/ShaperKernel.h"

/** Flushes subnormal results and inputs to zero while a kernel runs (restored afterwards). */
struct ScopedFlushDenormals
{
    ScopedFlushDenormals() noexcept : saved (_mm_getcsr()) { _mm_setcsr (saved | 0x8040u); }
    ~ScopedFlushDenormals() { _mm_setcsr (saved); }
    unsigned saved;
};
} // namespace

void runShaperKernelAvx2 (ShaperKernelJob& job) noexcept
{
    const ScopedFlushDenormals noDenormals;
    ShaperKernel<Avx8>::run (job);
    _mm256_zeroupper();
}
} // namespace tamberlune

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
