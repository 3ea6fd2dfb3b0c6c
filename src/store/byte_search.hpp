#pragma once
#include <algorithm>
#include <cstddef>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace ksd {

// The first byte from p on that is `own`, CR or LF, or end: sixteen bytes at
// a time while as many may be read (up to `readable`, at or after end), the
// rest one by one. The account file's reader looks for the end of a quoted
// text or of an item with it, its writer for what a plain text cannot carry.
inline const char* findByteOrLineEnd(const char* p, const char* end, char own,
                                     const char* readable) {
#ifdef __SSE2__
  const __m128i ownBytes = _mm_set1_epi8(own);
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; p < end && readable - p >= 16; p += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i lineEnd = _mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf));
    const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, ownBytes), lineEnd));
    if (found != 0) return std::min(p + __builtin_ctz(static_cast<unsigned>(found)), end);
  }
#else
  (void)readable;
#endif
  while (p < end && *p != own && *p != '\r' && *p != '\n') ++p;
  return std::min(p, end);
}

inline const char* findByteOrLineEnd(const char* p, const char* end, char own) {
  return findByteOrLineEnd(p, end, own, end);
}

}  // namespace ksd
