#pragma once
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
 #include <immintrin.h>

namespace zorbel
{
/** A biquad step's new states and output in four double lanes. */
struct WideBiquadStep
{
    __m256d y, s1, s2;
};

/** One transposed direct form II step in each of four lanes, each lane the
    same IEEE operations as zdsp::tick: output y and the next states, both set
    to 0 in a lane where both decayed below 1e-25. The flush is a branch on
    that rare event, so the common path waits for no mask. The caller stores
    the states (or keeps the old ones where a lane has no sample). */
__attribute__ ((target ("avx"), always_inline)) inline WideBiquadStep
    wideBiquadStep (__m256d b0, __m256d b1, __m256d b2, __m256d a1, __m256d a2, __m256d x, __m256d s1,
                    __m256d s2) noexcept
{
    const __m256d tiny = _mm256_set1_pd (1.0e-25);
    const __m256d noSign = _mm256_castsi256_pd (_mm256_set1_epi64x (0x7fffffffffffffffLL));
    const __m256d y = _mm256_add_pd (_mm256_mul_pd (b0, x), s1);
    __m256d n1 = _mm256_add_pd (_mm256_sub_pd (_mm256_mul_pd (b1, x), _mm256_mul_pd (a1, y)), s2);
    __m256d n2 = _mm256_sub_pd (_mm256_mul_pd (b2, x), _mm256_mul_pd (a2, y));
    const __m256d quiet = _mm256_and_pd (_mm256_cmp_pd (_mm256_and_pd (n1, noSign), tiny, _CMP_LT_OQ),
                                         _mm256_cmp_pd (_mm256_and_pd (n2, noSign), tiny, _CMP_LT_OQ));
    if (__builtin_expect (_mm256_movemask_pd (quiet) != 0, 0))
    {
        n1 = _mm256_andnot_pd (quiet, n1);
        n2 = _mm256_andnot_pd (quiet, n2);
    }
    return { y, n1, n2 };
}
} // namespace zorbel
#endif
