// The memchr of Wine 8.0's msvcrt looks at one byte at a time, slow
// enough to show in an export. Every 64-bit Windows processor has SSE2, so
// the search compares sixteen bytes at once, as the C library's own search
// does on Linux; the last few bytes, and any processor without SSE2, go
// eight bytes at a time.
#include "platform/byte_search.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tt {

#if defined(__SSE2__)

namespace {

constexpr std::size_t kBlock = sizeof(__m128i);

// A bit for each byte of the block at `at` that equals the pattern's.
unsigned matchesAt(const char* at, __m128i pattern)
{
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, pattern)));
}

}  // namespace

std::size_t findByte(std::string_view bytes, char wanted)
{
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    const __m128i pattern = _mm_set1_epi8(wanted);
    std::size_t at = 0;
    // Two blocks a turn while both fit: long texts (a whole file) pay one
    // branch for 32 bytes.
    for (; at + 2 * kBlock <= size; at += 2 * kBlock) {
        const unsigned first = matchesAt(data + at, pattern);
        const unsigned second = matchesAt(data + at + kBlock, pattern);
        if (first != 0)
            return at + static_cast<std::size_t>(std::countr_zero(first));
        if (second != 0)
            return at + kBlock + static_cast<std::size_t>(std::countr_zero(second));
    }
    if (at + kBlock <= size) {
        if (const unsigned found = matchesAt(data + at, pattern))
            return at + static_cast<std::size_t>(std::countr_zero(found));
        at += kBlock;
    }
    return at + findByteByWords(bytes.substr(at), wanted);
}

#else

std::size_t findByte(std::string_view bytes, char wanted)
{
    return findByteByWords(bytes, wanted);
}

#endif

}  // namespace tt
